#pragma once

#include <vector>

#include "Dravik.h"
#include "EffectTestSupport.h"

/*  Helpers for the tests of the moving-source effect: its quiet and clocked
    instances and the rendering of a signal through it.
*/

using QuietDravik = QuietEffect<Dravik>;
using ClockedDravik = ClockedEffect<Dravik>;

/** Runs the effect over a stereo signal in blocks of the given size and
    returns both outputs. */
inline std::vector<std::vector<float>> render (Dravik& effect, const std::vector<float>& left, const std::vector<float>& right, int blockSize = 512)
{
    const auto total = (int) left.size();
    std::vector<std::vector<float>> out (2, std::vector<float> ((size_t) total));
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, total - start);
        buffer.setSize (2, n, false, false, true);

        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, left[(size_t) (start + i)]);
            buffer.setSample (1, i, right[(size_t) (start + i)]);
        }

        effect.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                out[(size_t) c][(size_t) (start + i)] = buffer.getSample (c, i);
    }

    return out;
}
