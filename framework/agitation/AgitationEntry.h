#pragma once

#include <cstdint>

/** One parameter moved by an agitation generator, along straight segments
    from start to target around its centre. */
struct AgitationEntry
{
    int32_t parameter = 0;
    float selector = 0.0f; // selector value with which the entry was made
    float start = 0.0f;
    float target = 0.0f;
    float centre = 0.0f;
    float phase = 1.0f;    // position in the segment, 1 = finished
};
