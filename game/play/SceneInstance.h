#pragma once

// Where a single-instance scene component of the current runtime is kept (Runtime::Get of this
// record), so that every test's runtime has its own and nothing is a true global.
template <class T>
struct SceneInstance {
    T* instance = nullptr;
};
