#pragma once

#include <cstdint>

/** One step of the undo history of parameter edits. */
struct UndoEntry
{
    int32_t parameter = 0;
    float value = 0.0f;
    bool gestureStart = false;
};
