#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/device/AtomicFile.h"

namespace platform::web {

void WebStorage::Sync() {
    // The page's orbfuseStorage (index.html) owns the mount; under node there is none and the
    // data folder lives as long as the run.
    EM_ASM({
        if (Module.orbfuseStorage)
            Module.orbfuseStorage.sync();
    });
}

void WebStorage::ExitWhenSynced(int status) {
    EM_ASM(
        {
            // exit() ends the program by throwing ExitStatus: the end, not an error.
            const done = () => {
                try {
                    Module._orbfuse_exit($0);
                } catch (e) {
                    if (!(e instanceof ExitStatus))
                        throw e;
                }
            };
            if (Module.orbfuseStorage)
                Module.orbfuseStorage.whenSynced(done);
            else
                done();
        },
        status);
    emscripten_exit_with_live_runtime();
    std::abort();  // not reached
}

extern "C" EMSCRIPTEN_KEEPALIVE void orbfuse_exit(int status) {
    std::exit(status);
}

namespace {

// Every save, from the first frame on, goes to the browser's storage: set before main runs.
const bool kSyncAfterWrites = [] {
    engine::AtomicFile::SetChangeListener(&WebStorage::Sync);
    return true;
}();

}  // namespace

}  // namespace platform::web
