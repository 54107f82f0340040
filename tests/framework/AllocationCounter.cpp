// Replaces the allocation functions of the test binary with ones that count,
// per thread, while a ScopedAllocationCounter asks them to: C++'s and the C
// library's (aligned ones included), since JUCE's containers and messages
// allocate with malloc and FFTW with posix_memalign. A
// ScopedAllocationFailure makes them fail instead.
// A sanitizer replaces them itself: there the counter counts nothing and
// nothing fails.

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local int* threadCounter = nullptr;
thread_local ScopedAllocationFailure* threadFailure = nullptr;
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : previous (threadCounter)
{
    threadCounter = &count;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    threadCounter = previous;
}

ScopedAllocationFailure::ScopedAllocationFailure (unsigned long bytes, bool orLarger) noexcept
    : size (bytes), largerToo (orLarger), previous (threadFailure)
{
    threadFailure = this;
}

ScopedAllocationFailure::~ScopedAllocationFailure()
{
    threadFailure = previous;
}

bool failsAllocationOf (unsigned long bytes) noexcept
{
    if (threadFailure == nullptr || (bytes != threadFailure->size && ! (threadFailure->largerToo && bytes > threadFailure->size)))
        return false;

    ++threadFailure->failures;
    return true;
}

#if ! TREVANT_SANITIZED
namespace
{
void countAllocation() noexcept
{
    if (threadCounter != nullptr)
        ++*threadCounter;
}

void* allocate (std::size_t size)
{
    // Counted by malloc.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

// The C library's allocator stays the one in use; these only count on the way
// to it. Exported, so that the shared libraries' calls come here too.
extern "C"
{
    void* __libc_malloc (std::size_t) noexcept;
    void* __libc_calloc (std::size_t, std::size_t) noexcept;
    void* __libc_realloc (void*, std::size_t) noexcept;
    void* __libc_memalign (std::size_t, std::size_t) noexcept;
    void __libc_free (void*) noexcept;

    __attribute__ ((visibility ("default"))) void* malloc (std::size_t size) noexcept
    {
        countAllocation();
        return failsAllocationOf (size) ? nullptr : __libc_malloc (size);
    }

    __attribute__ ((visibility ("default"))) int posix_memalign (void** p, std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        *p = failsAllocationOf (size) ? nullptr : __libc_memalign (alignment, size);
        return *p != nullptr ? 0 : 12; // ENOMEM
    }

    __attribute__ ((visibility ("default"))) void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        return failsAllocationOf (size) ? nullptr : __libc_memalign (alignment, size);
    }

    __attribute__ ((visibility ("default"))) void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        return failsAllocationOf (size) ? nullptr : __libc_memalign (alignment, size);
    }

    __attribute__ ((visibility ("default"))) void* calloc (std::size_t count, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    __attribute__ ((visibility ("default"))) void* realloc (void* p, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_realloc (p, size);
    }

    __attribute__ ((visibility ("default"))) void free (void* p) noexcept
    {
        __libc_free (p);
    }
}
#endif
