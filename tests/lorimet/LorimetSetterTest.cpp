/*
 * Checks what else moves when one parameter is set, looking at the values read back and at the
 * bank record and filter targets behind them. Each channel's band is held as two edges, a centre
 * and a width that must agree, and the right channel's parameters lie channelStride above the
 * left's, so one check can serve either side by adding that offset. Linking, copying and flipping
 * carry values between the channels under the same limits, and the last tests cover MIDI notes and
 * the agitation settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LorimetParams.h"
#include "LorimetTestSupport.h"

namespace
{
using L = Lorimet;

// GoogleTest builds a new fixture for each test, so no edit carries over from one to the next.
class LorimetSetterTest : public testing::Test
{
protected:
    float value (int index) { return effect.getParameterValue (index); }
    void set (int index, float v) { effect.setParameterValue (index, v); }

    // Sets a channel's band by its edges, wholly, whatever band it had.
    void setBand (int channel, float low, float high)
    {
        const auto p = channel * L::channelStride;
        // An edge is held at the other one, so the low edge goes to 0 first to let the high edge
        // reach its value. Without this step, moving [0.6, 0.9] to [0.2, 0.3] would stop the high
        // edge at 0.6. It needs low <= high, and the link off if the other channel is to stay.
        set (L::lLowIndex + p, 0.0f);
        set (L::lHighIndex + p, high);
        set (L::lLowIndex + p, low);
    }

    // Declared before the effect, so it is constructed first and destroyed last. The index checks
    // in this fixture count on a top index of 511.
    At44100 rate;
    QuietLorimet effect;
};
} // namespace

TEST_F (LorimetSetterTest, EdgesKeepTheirOrderAndSetTheCentreAndBandwidth)
{
    // An edge change recomputes centre and width: high 0.9 with low 0.4 gives 0.65 and 0.5. A
    // centre or width change recomputes the edges: centre 0.95 with width 0.2 asks for 0.85 and
    // 1.05, and the upper one stops at 1.0 while the width still reads 0.2, so high - low can be
    // less than the width.
    struct Case
    {
        int index;
        float v;
        float high, low, center, bandWidth;
    };

    // From the band [0.4, 0.6] of each channel.
    const Case cases[] = {
        { L::lHighIndex, 0.3f, 0.4f, 0.4f, 0.4f, 0.0f }, // held at the low edge
        { L::rLowIndex, 0.7f, 0.6f, 0.6f, 0.6f, 0.0f }, // held at the high edge
        { L::lHighIndex, 0.9f, 0.9f, 0.4f, 0.65f, 0.5f },
        { L::rCenterIndex, 0.95f, 1.0f, 0.85f, 0.95f, 0.2f }, // clamped, the centre kept as given
        { L::lCenterIndex, 0.05f, 0.15f, 0.0f, 0.05f, 0.2f },
        { L::rBandWidthIndex, 0.6f, 0.8f, 0.2f, 0.5f, 0.6f },
        { L::lBandWidthIndex, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f },
    };

    for (const auto& c : cases)
    {
        // Both bands start afresh, so a case does not depend on the one before it.
        setBand (0, 0.4f, 0.6f);
        setBand (1, 0.4f, 0.6f);
        set (c.index, c.v);

        // The cases' indices from rGainIndex up belong to the right channel; p then shifts the
        // left channel's indices to it.
        const auto p = c.index >= L::rGainIndex ? L::channelStride : 0;
        SCOPED_TRACE (testing::Message() << "index " << c.index << " to " << c.v);
        EXPECT_NEAR (value (L::lHighIndex + p), c.high, 1e-6f);
        EXPECT_NEAR (value (L::lLowIndex + p), c.low, 1e-6f);
        EXPECT_NEAR (value (L::lCenterIndex + p), c.center, 1e-6f);
        EXPECT_NEAR (value (L::lBandWidthIndex + p), c.bandWidth, 1e-6f);

        // The bank holds what the channel holds, and the other channel stays.
        const auto& bank = effect.getCurrentBankRecord().channels[p == 0 ? 0 : 1];
        // Exact, where the checks above allow for rounding: the bank must hold the very floats
        // that the getter returns.
        EXPECT_EQ (bank.high, value (L::lHighIndex + p));
        EXPECT_EQ (bank.low, value (L::lLowIndex + p));
        EXPECT_EQ (bank.center, value (L::lCenterIndex + p));
        // Subtracting p picks the untouched channel: lHighIndex when the right one was changed,
        // rHighIndex itself when p is 0.
        EXPECT_EQ (value (L::rHighIndex - p), 0.6f);
    }

    // The signal path's edges are table indices, 3 + x (511 - 3).
    setBand (1, 0.25f, 0.5f);
    // That is 257, and 130 for the low edge.
    EXPECT_FLOAT_EQ (effect.getFilterPath().getHighIndexTarget (1), 3.0f + 0.5f * 508.0f);
    EXPECT_FLOAT_EQ (effect.getFilterPath().getLowIndexTarget (1), 3.0f + 0.25f * 508.0f);
}

TEST_F (LorimetSetterTest, ALinkedChangeCrossesOnceAndDoesNotComeBack)
{
    setBand (0, 0.2f, 0.8f);
    setBand (1, 0.1f, 0.3f);

    set (L::lLowIndex, 0.5f);
    EXPECT_EQ (value (L::rLowIndex), 0.1f); // unlinked: the right channel stays

    set (L::linkIndex, 1.0f);
    // The right low edge is sent 0.45 and stops at its high edge, 0.3. If that result came back
    // over the link, the left edge would read 0.3 as well.
    set (L::lLowIndex, 0.45f);
    EXPECT_EQ (value (L::lLowIndex), 0.45f);
    EXPECT_EQ (value (L::rLowIndex), 0.3f); // clamped there, and not sent back

    // The link works from right to left too, and for the gain and the pass or reject switch as
    // well as the edges.
    set (L::rGainIndex, 0.25f);
    set (L::rPassRejectIndex, 1.0f);
    EXPECT_EQ (value (L::lGainIndex), 0.25f);
    EXPECT_EQ (value (L::lPassRejectIndex), 1.0f);
}

TEST_F (LorimetSetterTest, CopyActsOnEveryOnAndFlipOnlyWhenSwitchedOn)
{
    setBand (0, 0.2f, 0.3f);
    setBand (1, 0.6f, 0.9f);

    set (L::copyLToRIndex, 1.0f);
    EXPECT_EQ (value (L::rHighIndex), 0.3f);

    set (L::rHighIndex, 0.5f);
    set (L::copyLToRIndex, 1.0f); // on again: copies again
    EXPECT_EQ (value (L::rHighIndex), 0.3f);

    set (L::rHighIndex, 0.5f);
    set (L::copyLToRIndex, 0.0f); // off only clears the flag
    EXPECT_EQ (value (L::copyLToRIndex), 0.0f);
    EXPECT_EQ (value (L::rHighIndex), 0.5f);

    // Makes both edges of the right band differ from the left's, so the flip at the end shows in
    // all four values.
    setBand (1, 0.6f, 0.9f);
    set (L::flipIndex, 0.5f); // the flag, no flip
    EXPECT_EQ (value (L::flipIndex), 1.0f);
    EXPECT_EQ (value (L::lHighIndex), 0.3f);

    set (L::flipIndex, 1.0f); // already on: no flip
    EXPECT_EQ (value (L::lHighIndex), 0.3f);

    // Going through off makes the next on a real switch, and this one exchanges the bands.
    set (L::flipIndex, 0.0f);
    set (L::flipIndex, 1.0f);
    EXPECT_EQ (value (L::lHighIndex), 0.9f);
    EXPECT_EQ (value (L::lLowIndex), 0.6f);
    EXPECT_EQ (value (L::rHighIndex), 0.3f);
    EXPECT_EQ (value (L::rLowIndex), 0.2f);
}

TEST_F (LorimetSetterTest, BandsCopiedOrFlippedOntoABandWhollyAboveOrBelowArriveExactly)
{
    struct Case
    {
        int index;
        float leftLow, leftHigh, rightLow, rightHigh;
    };

    // The bands lie apart in both directions because no fixed order of edge writes suits both.
    // Writing [0.1, 0.2] over [0.7, 0.9] with the high edge first would hold it at 0.7; writing
    // [0.7, 0.9] over [0.1, 0.2] with the low edge first would hold it at 0.2.
    const Case cases[] = {
        { L::copyLToRIndex, 0.1f, 0.2f, 0.7f, 0.9f },
        { L::copyLToRIndex, 0.7f, 0.9f, 0.1f, 0.2f },
        { L::copyRToLIndex, 0.1f, 0.2f, 0.7f, 0.9f },
        { L::copyRToLIndex, 0.7f, 0.9f, 0.1f, 0.2f },
        { L::flipIndex, 0.1f, 0.2f, 0.7f, 0.9f },
        { L::flipIndex, 0.7f, 0.9f, 0.1f, 0.2f },
    };

    for (const auto& c : cases)
    {
        setBand (0, c.leftLow, c.leftHigh);
        setBand (1, c.rightLow, c.rightHigh);
        set (L::lGainIndex, 0.1f);
        set (L::rGainIndex, 0.9f);
        set (L::lPassRejectIndex, 1.0f);
        set (L::rPassRejectIndex, 0.0f);
        // A flip needs the change from off to on, and an earlier flip case leaves the flag on. The
        // copy switches need no such reset, since they act on every on.
        set (L::flipIndex, 0.0f);
        set (c.index, 1.0f);

        SCOPED_TRACE (testing::Message() << "index " << c.index << " left " << c.leftLow << " right " << c.rightLow);
        const auto flips = c.index == L::flipIndex;
        const auto toRight = c.index == L::copyLToRIndex;
        const float left[] = { c.leftLow, c.leftHigh, 0.1f, 1.0f };
        const float right[] = { c.rightLow, c.rightHigh, 0.9f, 0.0f };
        // Copying to the right leaves the left values on both sides, copying to the left leaves
        // the right ones, and a flip exchanges them.
        const auto* expectedLeft = flips || ! toRight ? right : left;
        const auto* expectedRight = flips || ! toRight ? (flips ? left : right) : left;

        for (int side = 0; side < 2; ++side)
        {
            const auto p = side * L::channelStride;
            const auto* expected = side == 0 ? expectedLeft : expectedRight;
            EXPECT_EQ (value (L::lLowIndex + p), expected[0]) << side;
            EXPECT_EQ (value (L::lHighIndex + p), expected[1]) << side;
            EXPECT_EQ (value (L::lGainIndex + p), expected[2]) << side;
            EXPECT_EQ (value (L::lPassRejectIndex + p), expected[3]) << side;
        }
    }
}

TEST_F (LorimetSetterTest, MidiNotesSetTheEdgesAndCentresByTheirFrequency)
{
    // Note 69 is the A at 440 Hz, so it must land where the text for that frequency does.
    EXPECT_NEAR (effect.midiValueToParameter (L::lHighIndex, 69, 0), LorimetParams::frequencyFromText (" 440"), 1e-6f);

    for (const auto index : { L::lLowIndex, L::lCenterIndex, L::rHighIndex, L::rLowIndex, L::rCenterIndex })
        EXPECT_EQ (effect.midiValueToParameter (index, 69, 0), effect.midiValueToParameter (L::lHighIndex, 69, 0)) << index;

    EXPECT_EQ (effect.midiValueToParameter (L::mixIndex, 127, 0), 1.0f);
    // The bandwidth takes the plain scale of note / 127, here about 0.543, as Mix does, and not
    // the frequency scale of the edges and centres.
    EXPECT_EQ (effect.midiValueToParameter (L::lBandWidthIndex, 69, 0), 69.0f / 127.0f);
}

TEST_F (LorimetSetterTest, AgitationValuesGoToTheFrameworkAndTheBank)
{
    set (L::agitation3AmplIndex, 0.4f);
    set (L::agitation1SpeedIndex, 0.3f);
    set (L::agitationIndex, 0.6f);
    set (L::mixAgitIndex, 5.0f / 7.0f);

    const auto& bank = effect.getCurrentBankRecord();
    // The same amplitude is numbered differently in its two places: entry 2 in the framework's
    // array, entry 1 in the bank's.
    EXPECT_EQ (effect.agitationAmounts[2], 0.4f);
    EXPECT_EQ (bank.amplitudes[1], 0.4f);
    EXPECT_EQ (bank.speed1, value (L::agitation1SpeedIndex));
    // 0.6 counts as on, and the bank stores the switch as 1.0 rather than as the value given.
    EXPECT_TRUE (effect.agitationOn);
    EXPECT_EQ (bank.agitationSwitch, 1.0f);
    EXPECT_EQ (bank.selectors[4], value (L::mixAgitIndex));
    EXPECT_EQ (value (L::mixAgitIndex), 5.0f / 7.0f);
}
