#pragma once

#include <cstdint>

/** A four-character code as an integer, first character in the most
    significant byte: fourCharCode ("Trv ") is 0x54727620. */
constexpr int32_t fourCharCode (const char (&code)[5]) noexcept
{
    return (int32_t) (((uint32_t) (uint8_t) code[0] << 24) | ((uint32_t) (uint8_t) code[1] << 16)
                      | ((uint32_t) (uint8_t) code[2] << 8) | (uint32_t) (uint8_t) code[3]);
}
