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

/** Makes every heap allocation of exactly the given byte count (or, with
    orLarger, of at least that count) that the calling thread asks for while
    it exists fail, as an exhausted heap would: for testing the paths that
    handle a failed allocation. Under a sanitizer nothing fails (isFailing). */
class ScopedAllocationFailure
{
public:
    static constexpr bool isFailing = ScopedAllocationCounter::isCounting;

    explicit ScopedAllocationFailure (unsigned long bytes, bool orLarger = false) noexcept;
    ~ScopedAllocationFailure();

    int getFailures() const noexcept { return failures; }

private:
    unsigned long size;
    bool largerToo;
    int failures = 0;
    ScopedAllocationFailure* previous = nullptr;

    friend bool failsAllocationOf (unsigned long bytes) noexcept;
};
