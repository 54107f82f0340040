#pragma once

#include <cstddef>
#include <new>
#include <vector>

/** Gives the buffer count elements of value, or leaves it empty when the
    memory cannot be had: an engine without its buffers stays silent, where
    an exception would go through a host's plug-in factory or its prepare
    call. Returns whether the buffer has them. Message thread (it allocates).
*/
template <typename T>
bool allocateOrEmpty (std::vector<T>& buffer, size_t count, const T& value = T {}) noexcept
{
    try
    {
        buffer.assign (count, value);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        std::vector<T>().swap (buffer);
        return false;
    }
}
