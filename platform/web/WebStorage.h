#pragma once

namespace platform::web {

// The data folder in the browser's persistent storage. The page mounts it (IDBFS) and loads it
// before the game starts; from then on every change the game makes to a file there is copied
// back at once, so a reload or a closed tab keeps the board and everything the player owns.
class WebStorage {
public:
    // Copies the data folder to the browser's storage now (one copy in flight at a time;
    // a change meanwhile gets another copy after it).
    static void Sync();
    // Ends the program with status once the copies in flight are done.
    [[noreturn]] static void ExitWhenSynced(int status);
};

}  // namespace platform::web
