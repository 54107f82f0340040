#pragma once

/** Counts the heap allocations that the calling thread makes while it
    exists: real-time code under test must make none. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    int getCount() const noexcept { return count; }

private:
    int count = 0;
    int* previous = nullptr;
};
