#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Unique.h"

namespace engine {

namespace detail {
// The next serial of all pools together; counted in its own unit so that every user of a pool
// does not read <atomic>.
std::uint64_t NextPoolSerial();
}

// Records reused by slot. Each record handed out is stamped with a serial unique for the whole
// program, so a handle (slot, serial) kept after its record was freed or reused finds nothing,
// even in a later runtime. T is default-constructible with `serial` (0 while free) and `slot`
// members. Records are heap-held: a reference stays valid while the pool grows.
template <class T>
class SerialPool {
public:
    T& Acquire() {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(MakeUnique<T>());
        }
        T& record = *slots_[slot];
        record.serial = detail::NextPoolSerial();
        record.slot = slot;
        ++live_;
        return record;
    }

    // Makes records up front, so that the first `count` in use at once come without allocating.
    void Reserve(std::size_t count) {
        if (count <= slots_.size())
            return;
        const std::size_t first = slots_.size();
        slots_.reserve(count);
        free_.reserve(count);
        for (std::size_t i = first; i < count; ++i)
            slots_.push_back(MakeUnique<T>());
        for (std::size_t i = count; i-- > first;)
            free_.push_back(static_cast<std::uint32_t>(i));
    }

    // Resets the record and makes its slot free again.
    void Release(T& record) {
        const std::uint32_t slot = record.slot;
        record = T{};
        free_.push_back(slot);
        --live_;
    }

    T* Find(std::uint32_t slot, std::uint64_t serial) const {
        if (serial == 0 || slot >= slots_.size())
            return nullptr;
        T* record = slots_[slot].get();
        return record->serial == serial ? record : nullptr;
    }
    // Whether the record at slot still carries serial.
    bool Holds(std::uint32_t slot, std::uint64_t serial) const {
        return slots_[slot]->serial == serial;
    }

    // Every slot, live or free (free ones have serial 0).
    std::size_t size() const { return slots_.size(); }
    T& operator[](std::size_t slot) const { return *slots_[slot]; }
    std::size_t live() const { return live_; }

private:
    std::vector<Unique<T>> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine
