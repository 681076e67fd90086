#pragma once

#include <cstdint>

// Counts every call of the global operator new in this program (the benchmark binary replaces
// it), so a benchmark can report allocations per iteration.
namespace bench {

std::uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace bench
