/*
 * Checks the functions that turn normalised values from 0 to 1 into display texts, read such texts
 * back, and step a text up or down in place. Most tests run a table of cases through the small
 * helpers write and step, which supply the buffer and return the result as a string. Other tests
 * cover the mappings beneath the texts, the selectors that pack two choices into one value, and
 * the behaviour with short buffers, bad numbers and a locale with a decimal comma. Writers,
 * readers and steppers have to agree, since the text one produces is the input of the next.
 */
#include "values/ValueHelpers.h"
#include "values/SpatialValues.h"
#include "values/ValueTexts.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

namespace
{
constexpr size_t textSize = 18;

using Writer = std::function<void (float, char*, size_t)>;
using Reader = std::function<float (const char*)>;
using Stepper = std::function<void (char*, size_t, bool)>;

// Runs a writer on a buffer filled with '#', so stray or missing characters show in the
// comparison. The buffer holds no zero beforehand, so the writer has to terminate its text itself.
std::string write (const Writer& writer, float x)
{
    char text[textSize];
    std::memset (text, '#', sizeof (text));
    writer (x, text, sizeof (text));
    return text;
}

// Steppers edit their text in place, so the start text is first copied into a writable buffer, cut
// to 17 characters if it is longer.
std::string step (const Stepper& stepper, const char* start, bool coarse)
{
    char text[textSize] = {};
    std::snprintf (text, sizeof (text), "%s", start);
    stepper (text, sizeof (text), coarse);
    return text;
}

struct TextCase
{
    const char* name;
    Writer writer;
    // The normalised value, not the number shown.
    float x;
    // Compared character by character, including the leading blanks that pad the number.
    const char* expected;
};

struct ReadCase
{
    const char* name;
    Reader reader;
    const char* text;
    float expected;
};

struct StepCase
{
    const char* name;
    Stepper stepper;
    const char* start;
    // Chooses the larger of the stepper's two step sizes.
    bool coarse;
    const char* expected;
};

struct Kind
{
    const char* name;
    Writer writer;
    Reader reader;
    float tolerance; // in normalised units, from the text's resolution
};
} // namespace

//==============================================================================
TEST (ValueHelpers, CurveConstantsHaveTheirValues)
{
    EXPECT_NEAR (Ka, 1.865736f, 1e-6f);
    EXPECT_NEAR (Ks, 0.1490947f, 1e-7f);
    // Floats near 9.39 lie about 9.5e-7 apart, so this tolerance allows a difference of one such
    // step at most.
    EXPECT_NEAR (Ki, 9.391059f, 1e-6f);
    EXPECT_NEAR (Kg, -121.45792f, 1e-4f);
}

TEST (ValueHelpers, WritersGiveTheirTexts)
{
    // Level is linear, x * 120 - 96 dB, so 0.8 gives 0 dB. The curved times and amounts fit
    // (e^(ax) - 1) / (e^a - 1) times their top, with a = 2 for glide, 4 for amount and 6 for
    // speed: glide at 0.25 is 60 * 0.6487 / 6.389 = 6.1 s. The period is the reciprocal of 5 * (2x
    // - 1)^2 Hz with the sign of 2x - 1, so the last case has 5 * 0.2 = 1 Hz and shows 1.00.
    const std::vector<TextCase> cases {
        { "percent 0", percentToText, 0.0f, "  0 %" },
        { "percent 0.5", percentToText, 0.5f, " 50 %" },
        { "percent 1", percentToText, 1.0f, "100 %" },
        { "level floor", levelToText, 0.0f, "-96 dB" },
        { "level 0 dB", levelToText, 0.8f, "   0 dB" },
        { "level top", levelToText, 1.0f, "  24 dB" },
        { "gain 0", gainToText, 0.0f, "  -96 dB" },
        { "gain 0.25", gainToText, 0.25f, "  -45 dB" },
        { "gain 0.5", gainToText, 0.5f, "  -15 dB" },
        { "gain 0.75", gainToText, 0.75f, "    2 dB" },
        { "gain 1", gainToText, 1.0f, "   12 dB" },
        { "glide 0", interpolationTimeToText, 0.0f, "0.0 s" },
        { "glide 0.25", interpolationTimeToText, 0.25f, "6.1 s" },
        { "glide 0.5", interpolationTimeToText, 0.5f, "16.1 s" },
        { "glide 1", interpolationTimeToText, 1.0f, "60.0 s" },
        { "amount 0.25", agitationAmountToText, 0.25f, "3.2 %" },
        { "amount 0.5", agitationAmountToText, 0.5f, "11.9 %" },
        { "amount 1", agitationAmountToText, 1.0f, "100.0 %" },
        { "speed 0.25", agitationSpeedToText, 0.25f, "0.52 s" },
        { "speed 0.5", agitationSpeedToText, 0.5f, "2.85 s" },
        { "speed 1", agitationSpeedToText, 1.0f, "60.00 s" },
        { "percent200 1", percent200ToText, 1.0f, "200 %" },
        { "signed percent 0", signedPercentToText, 0.0f, "-100 %" },
        { "signed percent 0.75", signedPercentToText, 0.75f, "  50 %" },
        { "ten seconds 0.5", tenSecondsToText, 0.5f, " 5.0 s" },
        { "degrees 0.25", degreesToText, 0.25f, " 90" },
        { "bipolar 0", bipolarToText, 0.0f, "-1.00" },
        { "bipolar 0.75", bipolarToText, 0.75f, " 0.50" },
        { "rotation stopped", rotationSpeedToText, 0.5f, "0.000" },
        { "rotation top", rotationSpeedToText, 1.0f, "10.000" },
        { "rotation bottom", rotationSpeedToText, 0.0f, "-10.000" },
        { "period stopped", signedFrequencyToPeriodText, 0.5f, "--" },
        { "period fastest", signedFrequencyToPeriodText, 1.0f, "0.20" },
        { "period fastest backwards", signedFrequencyToPeriodText, 0.0f, "-0.20" },
        { "period 1 s", signedFrequencyToPeriodText, 0.5f + 0.5f * std::sqrt (0.2f), "1.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (write (c.writer, c.x), c.expected) << c.name;
}

TEST (ValueHelpers, ReadersApplyTheirFormulasAndClamp)
{
    // Level -9 reads as (-9 + 96) / 120 = 0.725. The escaped bytes are the infinity sign in UTF-8;
    // a plain number parse would find 0 there, which is 0.8 on the level scale, so the reader has
    // to recognise the sign. Degrees clamp and do not wrap, so 720 gives 1. A period of 0 counts
    // as the shortest forward period, and -0.05 is held at -0.20.
    const std::vector<ReadCase> cases {
        { "unit", textToUnit, "0.25", 0.25f },
        { "unit above", textToUnit, "3", 1.0f },
        { "unit below", textToUnit, "-3", 0.0f },
        { "percent", textToPercent, " 50 %", 0.5f },
        { "percent above", textToPercent, "250", 1.0f },
        { "no number", textToPercent, "abc", 0.0f },
        { "level floor", textToLevel, "-96 dB", 0.0f },
        { "level -9", textToLevel, "-9", 0.725f },
        { "level below", textToLevel, "-100", 0.0f },
        { "level infinity", textToLevel, "-\xe2\x88\x9e dB", 0.0f },
        { "level top", textToLevel, "24", 1.0f },
        { "gain +12", textToGain, "12", 1.0f },
        { "gain above the curve", textToGain, "25.5", 1.0f },
        { "gain far above", textToGain, "1000", 1.0f },
        { "gain below", textToGain, "-200", 0.0f },
        { "gain floor", textToGain, "-96", 0.0f },
        { "glide below", textToInterpolationTime, "-30", 0.0f },
        { "glide top", textToInterpolationTime, "60", 1.0f },
        { "glide above", textToInterpolationTime, "600", 1.0f },
        { "amount -5", textToAgitationAmount, "-5", 0.0f },
        { "amount 100", textToAgitationAmount, "100", 1.0f },
        { "speed below", textToAgitationSpeed, "-1", 0.0f },
        { "speed top", textToAgitationSpeed, "60", 1.0f },
        { "percent200", percent200FromText, "100 %", 0.5f },
        { "signed percent", signedPercentFromText, "-50", 0.25f },
        { "ten seconds", tenSecondsFromText, "2.5 s", 0.25f },
        { "degrees", degreesFromText, "720", 1.0f },
        { "bipolar", bipolarFromText, "-0.5", 0.25f },
        { "rotation 10", rotationSpeedFromText, "10", 1.0f },
        { "rotation -10", rotationSpeedFromText, "-10", 0.0f },
        { "rotation 0", rotationSpeedFromText, "0.000", 0.5f },
        { "period stopped", periodTextToUnit, "--", 0.5f },
        { "period 0.2", periodTextToUnit, "0.20", 1.0f },
        { "period -0.2", periodTextToUnit, "-0.20", 0.0f },
        { "period 0", periodTextToUnit, "0", 1.0f },
        { "period too short", periodTextToUnit, "-0.05", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.reader (c.text), c.expected, 1e-6f) << c.name << " \"" << c.text << "\"";
}

TEST (ValueHelpers, TextsReadBackToTheirValues)
{
    // On the linear scales the tolerance is half of the last digit shown, divided by the range:
    // half a decibel of 120, or 0.005 of the 2 units from -1 to 1. The curved scales have no
    // uniform resolution and get 0.01. Gain is left out because its whole decibels are too coarse
    // where the curve is flat; it is read back through a finer text in its own test.
    const std::vector<Kind> kinds {
        { "percent", percentToText, textToPercent, 0.005f },
        { "level", levelToText, textToLevel, 0.5f / 120.0f },
        { "glide", interpolationTimeToText, textToInterpolationTime, 0.01f },
        { "amount", agitationAmountToText, textToAgitationAmount, 0.01f },
        { "speed", agitationSpeedToText, textToAgitationSpeed, 0.01f },
        { "percent200", percent200ToText, percent200FromText, 0.0025f },
        { "signed percent", signedPercentToText, signedPercentFromText, 0.0025f },
        { "ten seconds", tenSecondsToText, tenSecondsFromText, 0.005f },
        { "degrees", degreesToText, degreesFromText, 0.5f / 360.0f },
        { "bipolar", bipolarToText, bipolarFromText, 0.0025f },
        { "rotation", rotationSpeedToText, rotationSpeedFromText, 0.01f },
    };

    for (const auto& kind : kinds)
    {
        for (auto x : { 0.0f, 0.1f, 0.25f, 0.5f, 0.63f, 0.75f, 0.9f, 1.0f })
        {
            const auto text = write (kind.writer, x);
            EXPECT_NEAR (kind.reader (text.c_str()), x, kind.tolerance) << kind.name << " \"" << text << "\"";
        }
    }
}

TEST (ValueHelpers, ShownSecondsAreTheNumbersOfTheTexts)
{
    // Tempo sync reads these numbers on the audio thread instead of the texts.
    struct Pair
    {
        const char* name;
        Writer writer;
        Reader reader;
        // Gives the rounded number that the text would show, not the exact time.
        std::function<float (float)> shown;
        std::function<float (float)> fromSeconds;
    };

    const Pair pairs[] = {
        { "glide time", interpolationTimeToText, textToInterpolationTime, interpolationTimeShown, secondsToInterpolationTime },
        { "agitation speed", agitationSpeedToText, textToAgitationSpeed, agitationSpeedShown, secondsToAgitationSpeed },
    };

    for (const auto& p : pairs)
    {
        for (int i = 0; i <= 1000; ++i)
        {
            const auto x = (float) i / 1000.0f;
            const auto text = write (p.writer, x);
            // Exact equality is the point: glide at 0.25 is about 6.09 s but must give the 6.1 of
            // its text, or a snap made from numbers would differ from one made from texts.
            EXPECT_EQ (p.shown (x), parseFloat (text.c_str())) << p.name << " at " << x;
            EXPECT_EQ (p.fromSeconds (p.shown (x)), p.reader (text.c_str())) << p.name << " at " << x;
        }

        // Infinity does not clamp to the top of the scale; like a value that is not a number, it
        // gives 0.
        EXPECT_EQ (p.fromSeconds (std::numeric_limits<float>::infinity()), 0.0f) << p.name;
        EXPECT_EQ (p.fromSeconds (std::nanf ("")), 0.0f) << p.name;
    }
}

TEST (ValueHelpers, GainCurveRunsFromMinus96ToPlus12Decibels)
{
    EXPECT_NEAR (20.0f * std::log10 (valueToGain (0.0f)), -96.0f, 1e-3f);
    // The curve passes -44.6 dB here, which the gain text rounds to -45.
    EXPECT_NEAR (20.0f * std::log10 (valueToGain (0.25f)), -44.6f, 0.05f);
    EXPECT_NEAR (20.0f * std::log10 (valueToGain (0.5f)), -15.0f, 0.05f);
    EXPECT_NEAR (20.0f * std::log10 (valueToGain (1.0f)), 12.0f, 1e-3f);

    // The gain text has no decimals, so read the curve back through a finer text.
    for (auto x : { 0.1f, 0.3f, 0.6f, 0.9f })
    {
        char text[textSize];
        std::snprintf (text, sizeof (text), "%f", 20.0 * std::log10 (valueToGain (x)));
        EXPECT_NEAR (textToGain (text), x, 1e-5f) << text;
    }
}

TEST (ValueHelpers, LevelIsAStraightDecibelScale)
{
    // The result is 10^((120x - 96) / 20): 0.8 gives 10^0 = 1, and 0.5 gives -36 dB.
    EXPECT_NEAR (unitToDecades (0.8f), 1.0f, 1e-5f);
    EXPECT_NEAR (unitToDecades (0.0f), std::pow (10.0f, -4.8f), 1e-9f);
    EXPECT_NEAR (20.0f * std::log10 (unitToDecades (0.5f)), -36.0f, 1e-3f);
}

TEST (ValueHelpers, DurationsAreInTicksWithTheirReciprocalAsRate)
{
    // Starts at a value that no duration yields, so a rate left unwritten would fail the check.
    float rate = -1.0f;
    // There are 60 ticks to the second, so the longest glide of 60 s is 3600 ticks. The duration
    // is returned and its reciprocal comes back through the reference.
    EXPECT_NEAR (valueToInterpolationRate (1.0f, rate), 3600.0f, 0.01f);
    EXPECT_NEAR (rate, 1.0f / 3600.0f, 1e-9f);

    EXPECT_NEAR (valueToInterpolationRate (0.5f, rate), 16.1366f * 60.0f, 0.1f);
    // The call writes rate while the product reads it, in no fixed order. That does not matter
    // here, because the line above has already left the rate for the same 0.5.
    EXPECT_NEAR (rate * valueToInterpolationRate (0.5f, rate), 1.0f, 1e-6f);

    EXPECT_NEAR (valueToAgitationRate (1.0f, rate), 3600.0f, 0.01f);
    EXPECT_NEAR (valueToAgitationRate (0.25f, rate), 0.5191f * 60.0f, 0.01f);
    EXPECT_NEAR (rate, 1.0f / (0.5191f * 60.0f), 1e-4f);

    // No finite reciprocal of a zero duration: the rate that ends at once.
    EXPECT_EQ (valueToInterpolationRate (0.0f, rate), 0.0f);
    // Without this special case the reciprocal would be a division by zero.
    EXPECT_EQ (rate, 1.0f);
    EXPECT_EQ (valueToAgitationRate (0.0f, rate), 0.0f);
    EXPECT_EQ (rate, 1.0f);

    EXPECT_NEAR (valueToAgitationAmount (0.5f), 11.9203f / 100.0f, 1e-5f);
    EXPECT_EQ (valueToAgitationAmount (1.0f), 1.0f);
}

//==============================================================================
TEST (ValueHelpers, SteppersMoveByTheirStepsWithinTheirLimits)
{
    // Fine and coarse steps are 1 and 5 for percent, and 1 and 6 for level and gain. A result past
    // a limit is held at it, so 98 % plus 5 gives 100 %. Level's infinity counts as -96 dB, so one
    // fine step up gives -95. A stepper may format differently from the writer: gain comes back
    // with six decimals and no unit, rotation with two decimals instead of three.
    // stepSecondsHundredthUp shows hundredths but moves by 0.1, from 0.52 to 0.62.
    const std::vector<StepCase> cases {
        { "percent up", stepPercentUp, " 50 %", false, " 51 %" },
        { "percent up coarse", stepPercentUp, " 50 %", true, " 55 %" },
        { "percent up at the top", stepPercentUp, " 98 %", true, "100 %" },
        { "percent down at the floor", stepPercentDown, "  3 %", true, "  0 %" },
        { "level up from the floor", stepLevelUp, "-96 dB", true, " -90 dB" },
        { "level down to the floor", stepLevelDown, " -90 dB", true, "-96 dB" },
        { "level down fine", stepLevelDown, "   0 dB", false, "  -1 dB" },
        { "level stays at the top", stepLevelUp, "  24 dB", true, "  24 dB" },
        { "level up from infinity", stepLevelUp, "-\xe2\x88\x9e dB", false, " -95 dB" },
        { "level down from infinity", stepLevelDown, "-\xe2\x88\x9e", false, "-96 dB" },
        { "gain up", stepGainUp, "  -15 dB", true, "-9.000000" },
        { "gain up at the top", stepGainUp, "   10 dB", true, "12.000000" },
        { "gain down at the floor", stepGainDown, "  -95 dB", true, "-96.000000" },
        { "glide up", stepSecondsTenthUp, "6.1 s", false, "6.2 s" },
        { "glide up at the top", stepSecondsTenthUp, "59.5 s", true, "60.0 s" },
        { "glide down", stepSecondsTenthDown, "0.5 s", true, "0.0 s" },
        { "amount up", stepPercentTenthUp, "3.2 %", false, "3.3 %" },
        { "amount up at the top", stepPercentTenthUp, "99.5 %", true, "100.0 %" },
        { "amount down", stepPercentTenthDown, "0.05 %", false, "0.0 %" },
        { "speed up", stepSecondsHundredthUp, "0.52 s", false, "0.62 s" },
        { "speed up at the top", stepSecondsHundredthUp, "59.50 s", true, "60.00 s" },
        { "speed down", stepSecondsHundredthDown, "0.52 s", true, "0.00 s" },
        { "percent200 up at the top", stepPercent200Up, "198 %", true, "200 %" },
        { "percent200 down", stepPercent200Down, "100 %", false, " 99 %" },
        { "signed percent down at the floor", stepSignedPercentDown, " -98 %", true, "-100 %" },
        { "signed percent up", stepSignedPercentUp, "   0 %", true, "   5 %" },
        { "small percent up", stepSmallPercentUp, " 1.0 %", false, " 1.1 %" },
        { "small percent up at the top", stepSmallPercentUp, " 9.5 %", true, "10.0 %" },
        { "degrees up at the top", stepDegreesUp, "355", true, "360" },
        { "degrees down", stepDegreesDown, " 90", false, " 89" },
        { "bipolar up", stepBipolarUp, " 0.50", false, " 0.51" },
        { "bipolar down at the floor", stepBipolarDown, "-0.95", true, "-1.00" },
        { "rotation up at the top", stepRotationSpeedUp, "9.500", true, "10.00" },
        { "rotation down", stepRotationSpeedDown, "0.000", false, "-0.10" },
        { "no number counts as 0", stepPercentUp, "abc", false, "  1 %" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (step (c.stepper, c.start, c.coarse), c.expected) << c.name;
}

TEST (ValueHelpers, PeriodSteppersKeepClearOfTheShortestPeriod)
{
    // Steps are 0.1 fine and 10 coarse, added to or taken from the signed number. A period never
    // crosses zero: 0.25 - 0.1 would be 0.15 and is held at 0.20, and -0.20 + 10 stays at -0.20.
    // From "--" the first step enters at the longest period, 999 going down and -999 going up.
    const std::vector<StepCase> cases {
        { "stopped, down", stepPeriodDown, "--", false, "999" },
        { "stopped, up", stepPeriodUp, "--", false, "-999" },
        { "down to the shortest", stepPeriodDown, "0.25", false, "0.20" },
        { "down at the shortest", stepPeriodDown, "0.20", false, "0.20" },
        { "down", stepPeriodDown, "1.00", false, "0.90" },
        { "down coarse", stepPeriodDown, "999", true, "989.00" },
        { "down, negative grows", stepPeriodDown, "-1.00", false, "-1.10" },
        { "up, positive grows", stepPeriodUp, "1.00", true, "11.00" },
        { "up, negative shrinks", stepPeriodUp, "-1.00", false, "-0.90" },
        { "up to the shortest", stepPeriodUp, "-0.25", false, "-0.20" },
        { "up at the shortest", stepPeriodUp, "-0.20", true, "-0.20" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (step (c.stepper, c.start, c.coarse), c.expected) << c.name;

    // Feeds a stepper its own output: the 0.20 it has just written must read back as the limit and
    // not slip below it.
    EXPECT_EQ (step (stepPeriodDown, step (stepPeriodDown, "0.25", false).c_str(), false), "0.20");
}

TEST (ValueHelpers, StepperResultsReadBackThroughTheirReaders)
{
    struct Pair
    {
        const char* name;
        Stepper up;
        Reader reader;
        const char* start;
        // The unit value after one coarse step. Level goes from -96 to -90 dB, 6 of 120 dB or
        // 0.05; the other cases run into a limit.
        float expected;
    };

    const std::vector<Pair> pairs {
        { "level", stepLevelUp, textToLevel, "-96 dB", 6.0f / 120.0f },
        { "gain", stepGainUp, textToGain, "   11 dB", 1.0f },
        { "glide", stepSecondsTenthUp, textToInterpolationTime, "59.5 s", 1.0f },
        { "amount", stepPercentTenthUp, textToAgitationAmount, "99.5 %", 1.0f },
        { "period", stepPeriodUp, periodTextToUnit, "-0.25", 0.0f },
    };

    for (const auto& p : pairs)
        EXPECT_NEAR (p.reader (step (p.up, p.start, true).c_str()), p.expected, 1e-5f) << p.name;
}

//==============================================================================
TEST (ValueHelpers, AgitationSelectorEncodesGeneratorAndSwitch)
{
    // The eight combinations are numbered 0 to 7 and divided by 7. Off counts up with the
    // generator, on counts down from 7: generator 3 is 3/7 when off and 4/7 when on. Every on
    // value thus lies above 0.5, so the ordinary switch test reads it without knowing about
    // generators.
    for (int g = 0; g < 4; ++g)
    {
        for (auto on : { false, true })
        {
            const auto x = agitationSelectorValue (on, g);
            EXPECT_EQ (agitationSelectorGenerator (x), g) << g << " " << on;
            EXPECT_EQ (isSwitchOn (x), on) << g << " " << on;
        }
    }

    EXPECT_EQ (agitationSelectorValue (true, 0), 1.0f);
    EXPECT_EQ (agitationSelectorValue (false, 0), 0.0f);
    EXPECT_FLOAT_EQ (agitationSelectorValue (true, 3), 4.0f / 7.0f);
    EXPECT_EQ (agitationSelectorGenerator (4.0f / 7.0f), 3);
    EXPECT_TRUE (isSwitchOn (4.0f / 7.0f));

    // Values a hostile chunk might hold still name one of the four generators.
    for (auto x : { -1.0f, 1.5f, 100.0f, std::nanf ("") })
    {
        const auto g = agitationSelectorGenerator (x);
        // The result may be used as an index, so even a value that is not a number has to land
        // between 0 and 3.
        EXPECT_TRUE (g >= 0 && g <= 3) << x;
    }
}

TEST (ValueHelpers, AgitationSelectorTextFitsTheLengthGiven)
{
    char text[textSize];

    // The length counts characters without the terminating zero. "1 on" needs four, so with three
    // the blank is dropped. The text counts generators from 1.
    agitationSelectorToText (1.0f, text, 3);
    EXPECT_STREQ (text, "1on");
    agitationSelectorToText (1.0f, text, 64);
    EXPECT_STREQ (text, "1 on");
    agitationSelectorToText (3.0f / 7.0f, text, 64);
    EXPECT_STREQ (text, "4 off");
    agitationSelectorToText (5.0f / 7.0f, text, 4);
    EXPECT_STREQ (text, "3 on");

    // Never more than maxLength characters.
    std::memset (text, '#', sizeof (text));
    agitationSelectorToText (0.0f, text, 2);
    EXPECT_STREQ (text, "1o");
    // Two characters and the terminator fill positions 0 to 2, so position 3 must still hold its
    // filler.
    EXPECT_EQ (text[3], '#');
}

TEST (ValueHelpers, StepIndicesRoundToTheNearestStep)
{
    // With 16 steps the value is scaled by 15: 0.5 gives 7.5, which rounds up to 8.
    EXPECT_EQ (valueToStepIndex (0.5f, 16), 8);
    EXPECT_EQ (valueToStepIndex (0.0f, 16), 0);
    EXPECT_EQ (valueToStepIndex (1.0f, 16), 15);
    EXPECT_EQ (valueToStepIndex (0.49f / 15.0f, 16), 0);
    // 1.2 * 5 = 6 is one past the last index of 5, so callers that index a table must check the
    // range themselves.
    EXPECT_EQ (valueToStepIndex (1.2f, 6), 6); // not limited
    EXPECT_EQ (valueToStepIndex (std::nanf (""), 16), 0);
    EXPECT_EQ (stepIndexToValue (15, 16), 1.0f);
    EXPECT_FLOAT_EQ (stepIndexToValue (1, 3), 0.5f);
    // A single step leaves no interval to divide by, and gives 0.
    EXPECT_EQ (stepIndexToValue (0, 1), 0.0f);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (valueToStepIndex (stepIndexToValue (i, 16), 16), i);
}

TEST (ValueHelpers, EasingSelectorEncodesCurveAndVariant)
{
    // Ten curves with four variants each make 40 combinations, spread evenly from 0 for the first
    // to 1 for the last.
    EXPECT_EQ (easingSelectorValue (9, 3), 1.0f);
    EXPECT_EQ (easingSelectorValue (0, 0), 0.0f);
    EXPECT_EQ (easingSelectorCurve (1.0f), 9);
    EXPECT_EQ (easingSelectorVariant (1.0f), 3);

    for (int curve = 0; curve < 10; ++curve)
    {
        for (int variant = 0; variant < 4; ++variant)
        {
            // Each pair must survive the trip through a float, for a rounding slip would change
            // the curve or the variant.
            const auto x = easingSelectorValue (curve, variant);
            EXPECT_EQ (easingSelectorCurve (x), curve);
            EXPECT_EQ (easingSelectorVariant (x), variant);
        }
    }

    const char* const curves[] = { "Linear", "2", "3", "4", "5", "Exp", "Circle", "Sine", "Elastic", "Bounce" };
    char text[textSize];

    for (int curve = 0; curve < 10; ++curve)
    {
        // The buffer and its size come first and the value last, the reverse of the writers tested
        // above. The variant is fixed at 2 to show that it does not affect the curve's name.
        easingCurveToText (text, sizeof (text), easingSelectorValue (curve, 2));
        EXPECT_STREQ (text, curves[curve]);
    }

    easingVariantToText (text, sizeof (text), easingSelectorValue (4, 1));
    EXPECT_STREQ (text, "B");

    // Numbers beyond the tables leave the text alone.
    std::snprintf (text, sizeof (text), "keep");
    easingCurveToText (text, sizeof (text), 1.2f);
    easingVariantToText (text, sizeof (text), -0.5f);
    EXPECT_STREQ (text, "keep");
}

TEST (ValueHelpers, AnglesWrapIntoOneTurn)
{
    const auto twoPi = juce::MathConstants<float>::twoPi;

    EXPECT_NEAR (unitToAngle (0.25f), twoPi / 4.0f, 1e-6f);
    // Wrapping this to 0 would make the top of the range indistinguishable from the bottom, and
    // the round trip of 1.0 at the end would fail.
    EXPECT_EQ (unitToAngle (1.0f), twoPi); // one turn stays one turn
    EXPECT_NEAR (unitToAngle (1.25f), twoPi / 4.0f, 1e-6f);
    EXPECT_NEAR (unitToAngle (-0.25f), 0.75f * twoPi, 1e-6f);
    EXPECT_EQ (angleToUnit (twoPi), 1.0f);
    EXPECT_NEAR (angleToUnit (-twoPi / 4.0f), 0.75f, 1e-6f);

    // Beyond one extra turn the unit still stays in [0, 1].
    EXPECT_NEAR (angleToUnit (2.5f * twoPi), 0.5f, 1e-6f);
    // -3.25 turns plus four whole turns leave 0.75.
    EXPECT_NEAR (angleToUnit (-3.25f * twoPi), 0.75f, 1e-6f);

    for (auto x : { 0.0f, 0.1f, 0.5f, 0.9f, 1.0f })
        EXPECT_NEAR (angleToUnit (unitToAngle (x)), x, 1e-6f);
}

TEST (ValueHelpers, SpatialSpeedsAndFrequencies)
{
    const auto twoPi = juce::MathConstants<float>::twoPi;

    // Speeds are in radians per millisecond: ten turns a second are 10 * 2 pi / 1000.
    EXPECT_NEAR (unitToRotationSpeed (1.0f), 10.0f * twoPi / 1000.0f, 1e-7f);
    EXPECT_NEAR (unitToRotationSpeed (0.0f), -10.0f * twoPi / 1000.0f, 1e-7f);
    // The distance from the centre is raised to the fourth power with its sign kept: 0.75 becomes
    // 0.5, and 0.5^4 = 0.0625.
    EXPECT_NEAR (unitToRotationSpeed (0.75f), 10.0f * 0.0625f * twoPi / 1000.0f, 1e-7f);
    EXPECT_NEAR (unitToSignedFrequency (1.0f), 0.005f, 1e-9f);
    // Frequencies use the square instead, in cycles per millisecond: 0.25 becomes -0.5, and its
    // square 0.25 times 5 Hz is 1.25 Hz, backwards.
    EXPECT_NEAR (unitToSignedFrequency (0.25f), -5.0f * 0.25f / 1000.0f, 1e-9f);
    EXPECT_EQ (unitToTenSecondsMs (0.5f), 5000.0f);

    // The centre is missing from these values because it has no period and shows "--", which the
    // tables above cover.
    for (auto x : { 0.0f, 0.1f, 0.3f, 0.7f, 0.9f, 1.0f })
    {
        char text[textSize];
        signedFrequencyToPeriodText (x, text, sizeof (text));
        EXPECT_NEAR (periodTextToUnit (text), x, 0.01f) << text;
    }
}

//==============================================================================
TEST (ValueHelpers, ParseFloatReadsTheLeadingNumber)
{
    // The number ends at the first character that does not fit, so "2,5" is 2. Words such as "nan"
    // and "inf", which the C library's parser accepts, give 0, and overflow stops at the largest
    // float. The result is therefore finite in each of these cases.
    const std::vector<std::pair<const char*, float>> cases {
        { "0.5", 0.5f },
        { "  -12.25 dB", -12.25f },
        { "+3", 3.0f },
        { ".5 s", 0.5f },
        { "1e2 %", 100.0f },
        { "2,5", 2.0f },
        { "dB 5", 0.0f },
        { "", 0.0f },
        { "-", 0.0f },
        { "nan", 0.0f },
        { "inf", 0.0f },
        { "-infinity", 0.0f },
        { "1e999", FLT_MAX },
        { "-1e39", -FLT_MAX },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (parseFloat (text), expected) << "\"" << text << "\"";

    EXPECT_EQ (parseFloat (nullptr), 0.0f);
    EXPECT_EQ (textToPercent (nullptr), 0.0f);
    // Null parses as 0, and a period of 0 reads as the shortest forward one, hence 1 and not 0.
    EXPECT_EQ (periodTextToUnit (nullptr), 1.0f);
}

TEST (ValueHelpers, MappingPrimitives)
{
    EXPECT_EQ (mapFromUnit (0.25f, -100.0f, 100.0f), -50.0f);
    EXPECT_EQ (mapToUnit (-50.0f, -100.0f, 100.0f), 0.25f);
    EXPECT_EQ (mapToUnit (300.0f, 0.0f, 200.0f), 1.5f); // callers clamp
    // An empty range would divide by zero, so it gives 0.
    EXPECT_EQ (mapToUnit (3.0f, 2.0f, 2.0f), 0.0f);
    // The limits come first and the value last.
    EXPECT_EQ (clampValue (0.0f, 1.0f, -0.5f), 0.0f);
    EXPECT_EQ (clampValue (0.0f, 1.0f, 1.5f), 1.0f);
    EXPECT_EQ (clampValue (0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_EQ (invertUnit (0.25f), 0.75f);
    EXPECT_EQ (unitToValue (0.3f), 0.3f);
    EXPECT_TRUE (isSwitchOn (0.51f));
    // The switch needs more than 0.5; exactly half is off.
    EXPECT_FALSE (isSwitchOn (0.5f));
}

TEST (ValueHelpers, GlobalSampleRateKeepsTheLastPlausibleRate)
{
    // The rate is shared by the whole process, so it is restored at the end to keep later tests
    // independent of this one.
    const auto before = globalSampleRate();

    setGlobalSampleRate (96000);
    EXPECT_EQ (globalSampleRate(), 96000.0f);
    // Zero and negative rates are ignored, so 96000 has to survive both calls.
    setGlobalSampleRate (0);
    setGlobalSampleRate (-48000);
    EXPECT_EQ (globalSampleRate(), 96000.0f);

    setGlobalSampleRate ((int) before);
}

//==============================================================================
TEST (ValueHelpers, WritersNeverPassTheBufferSize)
{
    char text[8];

    std::memset (text, '#', sizeof (text));
    // The size passed is smaller than the array, so that a write past it lands in a filler
    // character that can be checked. The size includes the terminator: 4 leaves room for "123".
    formatFloat (text, 4, "%f", 1234.5f);
    EXPECT_STREQ (text, "123");
    EXPECT_EQ (text[4], '#');

    std::memset (text, '#', sizeof (text));
    levelToText (0.0f, text, 3);
    EXPECT_STREQ (text, "-9");

    std::memset (text, '#', sizeof (text));
    // The buffer holds only filler, which counts as 0. One step down gives "-1.000000", cut to
    // four characters and a terminator.
    stepGainDown (text, 5, false); // not even terminated on the way in
    EXPECT_STREQ (text, "-1.0");
    EXPECT_EQ (text[5], '#');

    std::memset (text, '#', sizeof (text));
    easingCurveToText (text, 4, 1.0f);
    EXPECT_STREQ (text, "Bou");

    // Nothing happens without room.
    std::memset (text, '#', sizeof (text));
    percentToText (0.5f, text, 0);
    stepPeriodUp (text, 0, true);
    signedFrequencyToPeriodText (0.5f, text, 0);
    agitationSelectorToText (1.0f, text, -1);
    // One check serves all four calls above, since each would have to change the first character
    // to write anything.
    EXPECT_EQ (text[0], '#');
    percentToText (0.5f, nullptr, 18);
    stepLevelUp (nullptr, 18, true);
}

TEST (ValueHelpers, FormatFloatReplacesTheFirstComma)
{
    char text[textSize];
    // The format yields "3,5,5". Only the first comma becomes a point, as a formatted number has
    // at most one decimal comma; later ones are ordinary text. printFloat below makes no
    // replacement.
    formatFloat (text, sizeof (text), "%1.0f,5,5", 3.0f);
    EXPECT_STREQ (text, "3.5,5");

    printFloat (text, sizeof (text), "%1.0f,5", 3.0f);
    EXPECT_STREQ (text, "3,5");
}

TEST (ValueHelpers, TextsKeepTheDecimalPointInACommaLocale)
{
    locale_t commaLocale = (locale_t) nullptr;

    // Locale names differ between systems, so the first one that can be created is used.
    for (auto name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "it_IT.UTF-8", "nl_NL.UTF-8", "de_DE" })
        if (commaLocale == (locale_t) nullptr)
            commaLocale = newlocale (LC_NUMERIC_MASK, name, (locale_t) nullptr);

    if (commaLocale == (locale_t) nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    // uselocale switches only the calling thread, so other threads keep their locale.
    const auto previous = uselocale (commaLocale);
    char text[textSize];

    // Plain snprintf serves as a control: if it printed a point, the other results would prove
    // nothing.
    std::snprintf (text, sizeof (text), "%4.2f", 0.5);
    const std::string localeText = text;

    formatFloat (text, sizeof (text), "%4.2f", 0.5f);
    const std::string formatted = text;

    interpolationTimeToText (0.25f, text, sizeof (text));
    const std::string glide = text;
    const auto glideBack = textToInterpolationTime (text);

    char stepped[textSize] = "0.52 s";
    stepSecondsHundredthUp (stepped, sizeof (stepped), false);

    // The old locale returns before the other is freed, because a locale in use must not be freed.
    // The results were copied beforehand, so the expectations run and print in the normal locale.
    uselocale (previous);
    freelocale (commaLocale);

    EXPECT_EQ (localeText, "0,50"); // the locale really has a comma
    EXPECT_EQ (formatted, "0.50");
    EXPECT_EQ (glide, "6.1 s");
    EXPECT_NEAR (glideBack, 0.25f, 0.01f);
    EXPECT_STREQ (stepped, "0.62 s");
}

TEST (ValueHelpers, ShownWithDecimalsRoundsAsPrintf)
{
    // 2.5, 3.5 and 0.125 are exact in binary and fall halfway between two results. printf rounds
    // such ties to the even digit, giving 2, 4 and 0.12, where rounding halves away from zero
    // would give 3, 4 and 0.13.
    for (auto v : { 0.0f, 2.5f, 3.5f, 0.125f, 1.25f, -0.375f, 2971.9f, 1234.5678f, 0.014999f })
    {
        for (int decimals = 0; decimals <= 3; ++decimals)
        {
            char text[32];
            std::snprintf (text, sizeof (text), "%.*f", decimals, (double) v);
            EXPECT_EQ (shownWithDecimals (v, decimals), (float) std::atof (text)) << v << " " << decimals;
        }
    }
}

TEST (ValueTexts, WritersAndSwitchWordsAsStrings)
{
    EXPECT_EQ (valueTextOf (percentToText, 0.5f), " 50 %");
    EXPECT_EQ (formattedValueText ("%2.0f", 16.0f), "16");

    // Case and surrounding blanks do not matter. Text that is neither word, even "1", returns the
    // fallback of 0.25.
    const std::pair<const char*, float> words[] = { { "on", 1.0f }, { " OFF ", 0.0f }, { "On", 1.0f }, { "1", 0.25f }, { "", 0.25f } };

    for (const auto& [word, value] : words)
        EXPECT_EQ (switchValueFromText (word, 0.25f), value) << "\"" << word << "\"";
}

TEST (ValueHelpers, LevelsOfAnotherTopStepAndWriteAsTheLevelTexts)
{
    // The fields are start, coarse, up and result. With the top at 0 dB, -3 + 6 stops at 0, and
    // -93 - 6 stops at the floor of -96.
    const std::tuple<const char*, bool, bool, const char*> steps[] = {
        { "-96 dB", false, true, " -95 dB" },
        { "  -3 dB", true, true, "   0 dB" },
        { "   0 dB", false, true, "   0 dB" },
        { " -93 dB", true, false, "-96 dB" },
    };

    for (const auto& [from, coarse, up, to] : steps)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%s", from);
        stepLevelWithin (text, sizeof (text), coarse, up, 0.0f);
        EXPECT_STREQ (text, to) << from;
    }

    char text[32];
    decibelsToLevelText (-96.0f, text, sizeof (text));
    EXPECT_STREQ (text, "-96 dB");
    // Only the floor itself has the unpadded text. -95.9 also rounds to -96 but keeps the leading
    // blank of ordinary levels.
    decibelsToLevelText (-95.9f, text, sizeof (text));
    EXPECT_STREQ (text, " -96 dB");
    stepLevelWithin (nullptr, 8, true, true, 0.0f);
}
