// State chunks and values of the moving-source effect from outside, built to
// break it; the suite's sanitised twin runs them under AddressSanitizer and
// UBSan, every chunk in a heap block of exactly its size.

#include <cmath>
#include <gtest/gtest.h>

#include "DravikTestSupport.h"
#include "PlayableAfterRead.h"

namespace
{
using D = Dravik;

// Wherever a state sends the sources, their positions stay finite.
void positionsAreFinite (QuietDravik& effect)
{
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    effect.processBlock (buffer, midi);

    float x1, y1, x2, y2;
    effect.getSourcePositions (x1, y1, x2, y2);
    ASSERT_TRUE (std::isfinite (x1) && std::isfinite (y1) && std::isfinite (x2) && std::isfinite (y2));
}
} // namespace

TEST (DravikHostileState, MutatedChunksAreRefusedOrLeaveAPlayableEffect)
{
    QuietDravik source;
    source.setCurrentProgram (1);
    source.setParameterValue (D::circleAmplitudeIndex, 0.7f);
    source.setParameterSyncOn (D::circleFrequencyIndex, true);
    source.savePreset (3, 1);

    Random15 random (2025);
    EXPECT_GT (readMutatedChunks<QuietDravik> (stateOf (source), programOf (source), 120, random, positionsAreFinite), 60)
        << "values are repaired rather than refused";
}

TEST (DravikHostileState, AnyOldFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (78);
    readRandomOldFormats<QuietDravik> (sizeof (DravikOldBank), 5, 12, random, positionsAreFinite);
}

TEST (DravikHostileState, ValuesFromOutsideTheRangeKeepTheSignalFinite)
{
    // The setter's own callers clamp; values set directly must still leave
    // the tables and lines in bounds.
    QuietDravik effect;
    effect.prepareToPlay (44100.0, 512);
    const float values[] = { -1.0e30f, 1.0e30f, std::nanf (""), INFINITY, -INFINITY, 2.0f, -0.5f };
    Random15 random (9);

    for (auto v : values)
    {
        for (int i = D::mixIndex; i <= D::phaseIndex; ++i)
            effect.setParameterValue (i, v);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, randomCentred (random));

        effect.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << v;
    }
}
