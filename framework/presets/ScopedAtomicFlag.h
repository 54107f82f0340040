#pragma once

#include <atomic>

/** Sets an atomic flag for a scope and gives it back its earlier value on
    leaving, so that nested scopes restore what they found. */
class ScopedAtomicFlag
{
public:
    ScopedAtomicFlag (std::atomic<bool>& f, bool value) noexcept : flag (f), previous (f.exchange (value)) {}
    ~ScopedAtomicFlag() { flag = previous; }

    ScopedAtomicFlag (const ScopedAtomicFlag&) = delete;
    ScopedAtomicFlag& operator= (const ScopedAtomicFlag&) = delete;

private:
    std::atomic<bool>& flag;
    const bool previous;
};
