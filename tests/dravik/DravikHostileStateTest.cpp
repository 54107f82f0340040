// Values from outside the range, set directly, built to break the moving-
// source effect; the suite's sanitised twin runs them under AddressSanitizer
// and UBSan. Its hostile state chunks are the shared state suite's.

#include <cmath>
#include <gtest/gtest.h>

#include "DravikTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "parameters/TrevantParameter.h"

namespace
{
using D = Dravik;
} // namespace

TEST (DravikHostileState, ValuesFromOutsideTheRangeAreTakenAsTheNearestEndAndKeepTheSignalFinite)
{
    // A direct call is clamped like a host's: what is stored, in the live
    // values and the current bank, is in range, and the tables and lines
    // stay in bounds.
    QuietDravik effect;
    effect.prepareToPlay (44100.0, 512);
    const float values[] = { -1.0e30f, 1.0e30f, std::nanf (""), INFINITY, -INFINITY, 2.0f, -0.5f };
    Random15 random (9);

    for (auto v : values)
    {
        SCOPED_TRACE (v);

        for (int i = D::mixIndex; i <= D::phaseIndex; ++i)
        {
            effect.setParameterValue (i, v);
            EXPECT_EQ (effect.getParameterValue (i), TrevantParameter::sanitise (v)) << effect.getParameterDisplayName (i);
        }

        EXPECT_EQ (effect.getCurrentBankRecord().motion.xPos, TrevantParameter::sanitise (v));
        EXPECT_EQ (effect.getCurrentBankRecord().mix, TrevantParameter::sanitise (v));

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, randomCentred (random));

        effect.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
}
