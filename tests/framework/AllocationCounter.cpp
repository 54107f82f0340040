// Replaces the global allocation functions of the test binary with ones that
// count, per thread, while a ScopedAllocationCounter asks them to.

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local int* threadCounter = nullptr;

void* allocate (std::size_t size)
{
    if (threadCounter != nullptr)
        ++*threadCounter;

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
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

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
