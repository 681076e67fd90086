#include "engine/run/FramePool.h"

#include <mutex>
#include <new>

namespace engine {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;  // routines run on the main thread; the lock only guards odd callers
    FreeBlock* heads[FramePool::kClasses] = {};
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
    if (!kPools || c >= kClasses)
        return ::operator new(size);
    Lists& lists = TheLists();
    {
        std::lock_guard lock(lists.mutex);
        if (FreeBlock* block = lists.heads[c]) {
            lists.heads[c] = block->next;
            return block;
        }
    }
    return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    const std::size_t c = ClassOf(size);
    if (!kPools || c >= kClasses) {
        ::operator delete(p, size);
        return;
    }
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = lists.heads[c];
    lists.heads[c] = block;
}

}  // namespace engine
