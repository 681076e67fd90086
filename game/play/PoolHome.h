#pragma once

// Where a pooled object goes back when it is done with. The pools give it to every object they
// make, so the object returns itself without knowing the pools; one not made by them has none.
template <class T>
class PoolHome {
public:
    virtual void TakeBack(T* object) = 0;

protected:
    ~PoolHome() = default;
};
