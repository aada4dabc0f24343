#ifndef TESTS_STORECHUNKFILE_ALLOCATIONPROBE_H
#define TESTS_STORECHUNKFILE_ALLOCATIONPROBE_H

#include <cstddef>

// Watches the sizes of the allocations made through operator new while it lives (this test
// program replaces the global operator new for that).
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    size_t getLargest() const;
};

#endif
