#pragma once

/** Counts the heap allocations that the calling thread makes while it
    exists: real-time code under test must make none. Under a sanitizer,
    which owns the allocation functions, it counts nothing (isCounting). */
class ScopedAllocationCounter
{
public:
#if TREVANT_SANITIZED
    static constexpr bool isCounting = false;
#else
    static constexpr bool isCounting = true;
#endif

    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    int getCount() const noexcept { return count; }

private:
    int count = 0;
    int* previous = nullptr;
};
