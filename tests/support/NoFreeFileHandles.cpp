#include "tests/support/NoFreeFileHandles.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

NoFreeFileHandles::NoFreeFileHandles() {
    if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0)
        throw std::runtime_error("cannot read the open file limit");
    // A new handle takes the lowest free number, so with the limit there no number is left.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowestFree < 0)
        throw std::runtime_error("cannot open /dev/null");
    ::close(lowestFree);
    rlimit tight = saved_;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    if (::setrlimit(RLIMIT_NOFILE, &tight) != 0)
        throw std::runtime_error("cannot lower the open file limit");
}

NoFreeFileHandles::~NoFreeFileHandles() {
    ::setrlimit(RLIMIT_NOFILE, &saved_);
}

}  // namespace testsupport
