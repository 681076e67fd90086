#include "engine/run/FramePool.h"

#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ORBFUSE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ORBFUSE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ORBFUSE_POISON(p, n) ((void)(p), (void)(n))
#define ORBFUSE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;  // routines run on the main thread; the lock only guards odd callers
    FreeBlock* heads[FramePool::kClasses] = {};
    std::size_t cached = 0;
};

// Never destroyed: a frame freed during static destruction must still find its list.
Lists& TheLists() {
    static Lists* lists = new Lists;
    return *lists;
}

// Class c holds blocks of (c + 1) granules.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / FramePool::kGranule;
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses)
        return ::operator new(size);
    Lists& lists = TheLists();
    {
        std::lock_guard lock(lists.mutex);
        if (FreeBlock* block = lists.heads[c]) {
            ORBFUSE_UNPOISON(block, (c + 1) * kGranule);
            lists.heads[c] = block->next;
            --lists.cached;
            return block;
        }
    }
    return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p, size);
        return;
    }
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = lists.heads[c];
    lists.heads[c] = block;
    ++lists.cached;
    // A routine frame touched after it was freed shows up in the sanitizer build.
    ORBFUSE_POISON(block, (c + 1) * kGranule);
}

std::size_t FramePool::CachedBlocks() {
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    return lists.cached;
}

}  // namespace engine
