#pragma once

#include <cstddef>

namespace engine {

// Where routine frames come from: blocks kept on free lists by size class, so starting a routine
// after the first few of its kind does not allocate. A freed block waits for the next frame of
// its class; the pool keeps as many blocks as were ever in use at once and gives none back.
// Frames larger than the biggest class come from the heap as usual. The sanitizer build gives
// every frame its own heap block instead, so that a frame used after it was freed is caught.
class FramePool {
public:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPools = false;
#else
    static constexpr bool kPools = true;
#endif
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // up to 2 KiB

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine
