#pragma once

#include <sys/resource.h>

namespace testsupport {

// While alive, the process can open no more files: every open fails with "too many open files",
// as on a device that ran out of file handles. The limit is lowered to the handles already open
// and put back on destruction.
class NoFreeFileHandles {
public:
    NoFreeFileHandles();
    ~NoFreeFileHandles();
    NoFreeFileHandles(const NoFreeFileHandles&) = delete;
    NoFreeFileHandles& operator=(const NoFreeFileHandles&) = delete;

private:
    rlimit saved_{};
};

}  // namespace testsupport
