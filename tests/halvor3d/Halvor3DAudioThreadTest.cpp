#include <gtest/gtest.h>

#include <cmath>

#include "AutomationAllocations.h"
#include "Halvor3DTestSupport.h"
#include "HeldStoreTurn.h"
#include "effect/AudioCallbackLock.h"
#include "values/ValueHelpers.h"

namespace
{
using H = Halvor3D;
} // namespace

// A host may automate any row from its audio thread; rendered offline, the
// blocks also renew the gain tables. None of it may allocate.
TEST (Halvor3DAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    auto effect = std::make_unique<H> (2, 2);
    effect->setNonRealtime (true);
    effect->setPlayConfigDetails (2, 2, 48000.0, 512);
    effect->prepareToPlay (48000.0, 512);
    expectAutomationAllocatesNothing (*effect, H::agitationIndex, 512);
}

// 64 sources on the built-in circle of 64 speakers, in host blocks longer
// than the effect's sub-blocks (through the framework's buffer of its own):
// every speaker sounds, the output is finite, and no block allocates.
TEST (Halvor3DAudioThread, SixtyFourChannelsInLongBlocks)
{
    constexpr int channels = 64, frames = 4096;
    auto effect = makeHalvor3D (channels, channels, 48000.0);
    effect->setNonRealtime (true);
    effect->getLayouts().makeDefaultLayout (7, channels);
    effect->setParameterValue (H::speakersSetIndex, stepIndexToValue (7, 32));
    effect->setParameterValue (H::sourcesSetIndex, stepIndexToValue (7, 32));
    effect->setParameterValue (H::sourceSizeIndex, 1.0f);
    ASSERT_EQ (effect->getLayouts().currentLayout.getCount(), channels);
    ASSERT_EQ (effect->getSources().getNumSources(), channels);
    EXPECT_EQ (effect->getParameterValueText (H::speakersSetIndex), "64 Channels");

    juce::AudioBuffer<float> buffer (channels, frames);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> peaks (channels, 1);
    auto allocations = 0;

    for (int block = 0; block < 16; ++block)
    {
        // Source k a sine of its own.
        for (int c = 0; c < channels; ++c)
            for (int n = 0; n < frames; ++n)
                buffer.setSample (c, n, 0.5f * std::sin (0.01f * (float) (c + 1) * (float) (block * frames + n)));

        {
            const ScopedAllocationCounter counter;
            effect->processBlock (buffer, midi);

            if (block > 0)
                allocations += counter.getCount();
        }

        for (int c = 0; c < channels; ++c)
        {
            for (int n = 0; n < frames; ++n)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, n))) << c << ", " << n;

            if (block == 15)
                peaks.setSample (c, 0, buffer.getMagnitude (c, 0, frames));
        }
    }

    for (int c = 0; c < channels; ++c)
        EXPECT_GT (peaks.getSample (c, 0), 1.0e-3f) << "speaker " << c;

    EXPECT_EQ (allocations, 0);
}

// Speakers Set automated in an audio callback while another thread has the
// stores (a dialog's OK, a text): the callback neither waits nor loses the
// change, which the next agitation tick makes.
TEST (Halvor3DAudioThread, ALayoutSetInABlockNeverWaitsForAnotherThread)
{
    auto effect = makeHalvor3D (2, 6);
    HeldStoreTurn other (effect->getStoreWork());
    const auto waits = AudioCallbackLock::getWaitsInAudioCallback();

    {
        const ScopedAudioCallback audio;
        effect->setParameterValue (H::speakersSetIndex, stepIndexToValue (2, 32));
    }

    EXPECT_EQ (AudioCallbackLock::getWaitsInAudioCallback(), waits);
    EXPECT_NE (effect->getLayouts().getCurrentIndex(), 2);

    other.release();
    effect->agitationTick();
    EXPECT_EQ (effect->getLayouts().getCurrentIndex(), 2);
    EXPECT_EQ (effect->getEngine().getLayout().getCount(), 4);
}
