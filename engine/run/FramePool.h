#pragma once

#include <cstddef>

namespace engine {

// Where routine frames come from: blocks kept on free lists by size class, so starting a routine
// after the first few of its kind does not allocate. A freed block waits for the next frame of
// its class; the pool keeps as many blocks as were ever in use at once and gives none back.
// Frames larger than the biggest class come from the heap as usual.
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // up to 2 KiB

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;

    // Blocks waiting on the free lists, for tests.
    static std::size_t CachedBlocks();
};

}  // namespace engine
