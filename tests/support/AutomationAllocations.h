#pragma once

#include <gtest/gtest.h>

#include "../framework/AllocationCounter.h"
#include "dsp/SignalHelpers.h"
#include "effect/MyEffect.h"
#include "platform/Random15.h"

/** A host may automate any row from its audio thread, between blocks, and
    bypass the effect; an offline host also runs the agitation and glide
    ticks there. Sets every row of a prepared effect to random values, four
    blocks of random input each (the fourth bypassed), twice over, and
    expects no allocation. The agitation switch (agitationRow) stays on, so
    that agitation steps run in every block. Skipped under a sanitizer,
    where nothing is counted. */
inline void expectAutomationAllocatesNothing (MyEffect& effect, int agitationRow, int blockSize)
{
    Random15 random (7);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto& parameters = effect.getParameters();

    for (int pass = 0; pass < 2; ++pass)
    {
        for (int row = 0; row < parameters.size(); ++row)
        {
            for (int block = 0; block < 4; ++block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (c, i, randomCentred (random));

                ScopedAllocationCounter allocations;
                parameters[row]->setValue (row == agitationRow ? 1.0f : randomUnit (random));

                if (block == 3)
                    effect.processBlockBypassed (buffer, midi);
                else
                    effect.processBlock (buffer, midi);

                ASSERT_EQ (allocations.getCount(), 0) << "row " << row << ", block " << block;
            }
        }
    }

    // The rows are set all the same, for what the caller checks afterwards.
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";
}
