#include <gtest/gtest.h>

#include "GlaskorHold.h"

namespace
{
struct Flags
{
    bool holding, holdPending, releasePending;
};

Flags flagsOf (const GlaskorHold& hold)
{
    return { hold.isHolding(), hold.isHoldPending(), hold.isReleasePending() };
}

// Blocks of the given length with a Freeze value each; returns the flags after them.
Flags run (GlaskorHold& hold, std::initializer_list<std::pair<bool, int>> blocks)
{
    for (const auto& [freeze, samples] : blocks)
    {
        hold.beginBlock (freeze, ! freeze);

        for (int i = 0; i < samples; ++i)
        {
            float factor;
            hold.step (factor);
        }
    }

    return flagsOf (hold);
}
} // namespace

// The machine as (Freeze events, samples) → flags, from recording.
TEST (GlaskorHold, FreezeEventsAndTheirThousandSampleFades)
{
    const struct
    {
        const char* what;
        std::initializer_list<std::pair<bool, int>> blocks;
        Flags expected;
    } cases[] = {
        { "recording stays", { { false, 5000 } }, { false, false, false } },
        { "capture fading out", { { true, 990 } }, { false, true, false } },
        { "hold fading in", { { true, 1010 } }, { true, true, false } },
        { "holding", { { true, 2010 } }, { true, false, false } },
        { "release: voices fading out", { { true, 2010 }, { false, 990 } }, { true, false, true } },
        { "release: capture fading in", { { true, 2010 }, { false, 1010 } }, { false, false, true } },
        { "recording again", { { true, 2010 }, { false, 2010 } }, { false, false, false } },

        // Freeze off before the hold has begun is ignored: the sound stays
        // held until Freeze goes on and off again.
        { "off during the fade-out", { { true, 500 }, { false, 1530 } }, { true, false, false } },
        { "... and on and off again", { { true, 500 }, { false, 1530 }, { true, 10 }, { false, 2010 } }, { false, false, false } },
        { "off during the hold's fade-in", { { true, 1500 }, { false, 490 } }, { true, true, true } },
        { "... is taken after it", { { true, 1500 }, { false, 1550 } }, { false, false, true } },

        // Freeze on while the voices fade out is ignored; while the capture
        // fades in, the capture fades out again from where it is.
        { "on during the voices' fade-out", { { true, 2010 }, { false, 500 }, { true, 1530 } }, { false, false, false } },
        { "on during the capture's fade-in", { { true, 2010 }, { false, 1500 }, { true, 450 } }, { false, true, false } },
        { "... holds after it", { { true, 2010 }, { false, 1500 }, { true, 1000 } }, { true, true, false } },
        { "on and off within a fade", { { true, 300 }, { false, 300 }, { true, 1410 } }, { true, false, false } },
    };

    for (const auto& c : cases)
    {
        GlaskorHold hold;
        const auto flags = run (hold, c.blocks);
        EXPECT_EQ (flags.holding, c.expected.holding) << c.what;
        EXPECT_EQ (flags.holdPending, c.expected.holdPending) << c.what;
        EXPECT_EQ (flags.releasePending, c.expected.releasePending) << c.what;
    }
}

TEST (GlaskorHold, TheCaptureFadesOutOverItsLastThousandSamples)
{
    GlaskorHold hold;
    hold.beginBlock (true, false);

    float factor = 0.0f, last = 1.0f;
    int faded = 0;

    while (! hold.isHolding() && faded < 2000)
    {
        EXPECT_EQ (hold.step (factor), GlaskorHold::Sample::recordFaded);
        EXPECT_LE (factor, last);
        last = factor;
        ++faded;
    }

    // 1000 steps of 0.001 (one more where the float sum stays above 0).
    EXPECT_GE (faded, 1000);
    EXPECT_LE (faded, 1001);
    EXPECT_LT (last, 0.0011f);

    // The voices come in from silence.
    EXPECT_EQ (hold.step (factor), GlaskorHold::Sample::play);
    EXPECT_EQ (factor, 0.0f);
}

TEST (GlaskorHold, ARestoredHoldIsHeardAtOnce)
{
    GlaskorHold hold;
    hold.restore (true);
    hold.beginBlock (true, false);

    float factor = 0.0f;
    EXPECT_EQ (hold.step (factor), GlaskorHold::Sample::play);
    EXPECT_EQ (factor, 1.0f);
    EXPECT_TRUE (hold.isHeadingForHold());
}
