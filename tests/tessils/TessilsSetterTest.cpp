/*
 * Sets parameter rows on a Tessils effect and follows each value to where it has to arrive: the
 * getter, the record of the current preset bank, and the engine or the members inherited from the
 * framework. First, Range, Center and Width describe the same two ends of the tap line, so setting
 * one row is checked on the others. Other tests go the opposite way: they write bank fields
 * directly, select that program and read the rows back. The last test runs two effects in step to
 * compare two routes of snapping to sync.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Tessils.h"
#include "TessilsParams.h"
#include "values/ValueHelpers.h"

namespace
{
class TessilsSetterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setGlobalSampleRate (44100);
        effect = std::make_unique<Tessils>();
    }

    void set (int index, float value) { effect->setParameterValue (index, value); }
    float get (int index) { return effect->getParameterValue (index); }

    void processSilence (int numSamples)
    {
        // JUCE leaves the samples of a new buffer undefined, so it has to be cleared. The helper
        // asserts nothing itself; it lets a block run with whatever settings the test has just
        // made.
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        effect->processBlock (buffer, midi);
    }

    std::unique_ptr<Tessils> effect;
};

constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST_F (TessilsSetterTest, FirstKeepsTheRangeUntilTheEndOfTheLine)
{
    // With First at 0.5 only half of the line is left, so a Range of 1.0 is cut to 0.5. The ends
    // are then 0.5 and 1.0, which gives a Width of 0.5 and a Center of (0.5 + 1.0) / 2 = 0.75.
    set (Tessils::firstIndex, 0.5f);
    set (Tessils::rangeIndex, 1.0f);
    EXPECT_FLOAT_EQ (get (Tessils::rangeIndex), 0.5f);
    EXPECT_FLOAT_EQ (get (Tessils::widthIndex), 0.5f);
    EXPECT_FLOAT_EQ (get (Tessils::centerIndex), 0.75f);

    // Keeping the Range of 0.5 would put the end at 1.3, so Range shrinks to 1.0 - 0.8 = 0.2.
    set (Tessils::firstIndex, 0.8f);
    EXPECT_FLOAT_EQ (get (Tessils::firstIndex), 0.8f);
    EXPECT_NEAR (get (Tessils::rangeIndex), 0.2f, 1.0e-6f);

    // The last tap sits at the end of the line.
    EXPECT_EQ (effect->getEngine().getTapTargetDelay (effect->getTapCount() - 1), 262144);
}

TEST_F (TessilsSetterTest, CenterAndWidthKeepTheirValuesWhileFirstAndLastAreClamped)
{
    // The ends would be 0.2 - 0.5 = -0.3 and 0.2 + 0.5 = 0.7. The lower one is clamped to 0, so
    // Range reads 0.7, yet Center and Width report what was set and not 0.35 and 0.7, the values
    // worked back from the clamped ends.
    set (Tessils::centerIndex, 0.2f);
    set (Tessils::widthIndex, 1.0f);

    EXPECT_EQ (get (Tessils::firstIndex), 0.0f);
    EXPECT_NEAR (get (Tessils::rangeIndex), 0.7f, 1.0e-6f);
    EXPECT_FLOAT_EQ (get (Tessils::centerIndex), 0.2f);
    EXPECT_FLOAT_EQ (get (Tessils::widthIndex), 1.0f);

    const auto& bank = effect->getCurrentBankRecord();
    EXPECT_FLOAT_EQ (bank.center, 0.2f);
    EXPECT_FLOAT_EQ (bank.width, 1.0f);
    EXPECT_NEAR (bank.sound.last, 0.7f, 1.0e-6f);
}

TEST_F (TessilsSetterTest, TheCurrentBankFollowsEveryRow)
{
    effect->setCurrentProgram (2);
    // Bank 0 is copied by value for the comparison at the end, while bank 2 is held by reference
    // so that reads through it see each write.
    const auto untouched = effect->presetBanks[0];
    auto& bank = effect->presetBanks[2];

    struct Case
    {
        int index;
        float value;
        // A reference, because the table is built before its rows are set and the check must read
        // the bank as it is afterwards.
        const float& field;
    };

    // Agitation 1 has bank fields of its own, so the arrays begin with agitation 2: number 4 is
    // amplitudes[2] and number 3 is speeds[1].
    const Case cases[] = {
        { Tessils::superSliderIndex, 0.3f, bank.superSlider },
        { Tessils::interSpeedIndex, 0.4f, bank.interSpeed },
        { Tessils::mixIndex, 0.25f, bank.mix },
        { Tessils::gainIndex, 0.6f, bank.sound.gain },
        { Tessils::firstIndex, 0.1f, bank.sound.first },
        { Tessils::tapCountIndex, 0.5f, bank.sound.tapCount },
        { Tessils::ampDistributionIndex, 0.7f, bank.sound.ampDistribution },
        { Tessils::delDistributionIndex, 0.3f, bank.sound.delDistribution },
        { Tessils::randomDelaysIndex, 0.2f, bank.sound.randomDelays },
        { Tessils::variationRateIndex, 0.9f, bank.sound.variationRate },
        { Tessils::feedbackIndex, 0.45f, bank.sound.feedback },
        { Tessils::stereoIndex, 0.35f, bank.sound.stereo },
        { Tessils::agitation1AmplIndex, 0.15f, bank.agitation.amplitude1 },
        { Tessils::agitation1SpeedIndex, 0.55f, bank.agitation.speed1 },
        { Tessils::agitationIndex, 1.0f, bank.agitation.switchValue },
        { Tessils::agitation4AmplIndex, 0.6f, bank.agitation.amplitudes[2] },
        { Tessils::agitation3SpeedIndex, 0.7f, bank.agitation.speeds[1] },
        { Tessils::mixAgitIndex, 1.0f, bank.agitation.selectors[10] },
    };

    for (const auto& c : cases)
    {
        set (c.index, c.value);
        EXPECT_FLOAT_EQ (c.field, c.value) << "row " << c.index;
        EXPECT_FLOAT_EQ (get (c.index), c.value) << "row " << c.index;
    }

    // The loop has left First at 0.1, and the bank stores the end instead of the range: 0.1 + 0.2
    // = 0.3.
    set (Tessils::rangeIndex, 0.2f);
    EXPECT_FLOAT_EQ (bank.sound.last, 0.3f);

    set (Tessils::loadSpeedIndex, 0.5f);
    EXPECT_EQ (bank.loadSpeed, 1);
    EXPECT_EQ (std::memcmp (&effect->presetBanks[0], &untouched, sizeof (untouched)), 0);
}

TEST_F (TessilsSetterTest, RowsReachTheFrameworkAndTheEngine)
{
    set (Tessils::interSpeedIndex, 0.0f);
    EXPECT_EQ (effect->interpolationRate.load(), 1.0f);

    float rate = 0.0f;
    valueToInterpolationRate (0.5f, rate);
    set (Tessils::interSpeedIndex, 0.5f);
    EXPECT_FLOAT_EQ (effect->interpolationRate.load(), rate);

    // These arrays count from agitation 1, unlike those of the bank, so number 4 is at [3] here.
    set (Tessils::agitation4AmplIndex, 0.3f);
    EXPECT_FLOAT_EQ (effect->agitationAmounts[3], 0.3f);

    valueToAgitationRate (0.6f, rate);
    set (Tessils::agitation2SpeedIndex, 0.6f);
    EXPECT_FLOAT_EQ (effect->agitationSpeeds[1], 0.6f);
    EXPECT_FLOAT_EQ (effect->agitationRates[1], rate);
    set (Tessils::agitation2SpeedIndex, 0.0f);
    EXPECT_EQ (effect->agitationRates[1], 1.0f);

    set (Tessils::agitationIndex, 0.6f);
    EXPECT_TRUE (effect->agitationOn.load());
    EXPECT_EQ (effect->getParameterValueText (Tessils::agitationIndex), "on");

    // Random Delays below 0.001 count as none.
    set (Tessils::randomDelaysIndex, 0.0009f);
    EXPECT_EQ (get (Tessils::randomDelaysIndex), 0.0f);

    // The row spreads presets 0 to 15 over 0 to 1, so 3 / 15 = 0.2 selects number 3.
    set (Tessils::presetIndex, 3.0f / 15.0f);
    EXPECT_TRUE (effect->hasPresetBeenLoaded());
    EXPECT_FLOAT_EQ (get (Tessils::presetIndex), 0.2f);

    // Indices outside the table change nothing and still notify.
    effect->changePending = false;
    set (37, 1.0f);
    set (-1, 1.0f);
    EXPECT_TRUE (effect->changePending.load());
}

TEST_F (TessilsSetterTest, ANewTapCountLaysBothSeriesOutAgain)
{
    set (Tessils::ampDistributionIndex, 1.0f);
    set (Tessils::delDistributionIndex, 0.0f);

    // Drains the changed flags raised by the two rows above, so that the checks below respond to
    // the new tap count alone.
    for (int i = 0; i < effect->getParameterCount(); ++i)
        effect->takeParameterChanged (i);

    // Counts run from 2 to 128, a span of 126, so this value gives 2 + 30 = 32 taps.
    set (Tessils::tapCountIndex, 30.0f / 126.0f);
    ASSERT_EQ (effect->getTapCount(), 32);
    EXPECT_TRUE (effect->takeParameterChanged (Tessils::ampDistributionIndex));
    EXPECT_TRUE (effect->takeParameterChanged (Tessils::delDistributionIndex));

    // The loudest tap is the last of the new count, the last position 1.
    const auto& engine = effect->getEngine();
    // The amplitudes rise by the factor r from tap to tap, so tap 30 stands at 1 / r when tap 31
    // is at 1.
    const auto r = TessilsParams::valueToDistributionRatio (1.0f);
    EXPECT_FLOAT_EQ (engine.getTapAmplitude (31), 1.0f);
    EXPECT_NEAR (engine.getTapAmplitude (30), 1.0f / r, 1.0e-5f);
    EXPECT_FLOAT_EQ (engine.getTapPosition (31), 1.0f);
    EXPECT_EQ (engine.getTapPosition (0), 0.0f);
}

TEST_F (TessilsSetterTest, ValuesFromOutsideNeverExceed128Taps)
{
    const float values[] = { 1.5f, 100.0f, 1.0e30f, -3.0f, notANumber, std::numeric_limits<float>::infinity() };

    for (const auto v : values)
    {
        set (Tessils::tapCountIndex, v);
        const auto taps = effect->getTapCount();
        EXPECT_TRUE (taps >= 2 && taps <= 128 && taps % 2 == 0) << v << " gives " << taps;

        // The arrays need room for the greatest count, as getTapDisplay is given no size to stop
        // at.
        float positions[128], heights[128];
        EXPECT_EQ (effect->getTapDisplay (positions, heights), taps);
        processSilence (512);
    }

    // The same through a bank of a chunk: hostile fields apply as finite values.
    auto& bank = effect->presetBanks[1];
    // These writes bypass the setters, so the values meet their limits only when the program is
    // selected. A tap count of 50.0 lies above the top of the row and ends as 128 taps.
    bank.sound.tapCount = 50.0f;
    bank.sound.gain = notANumber;
    bank.sound.first = std::numeric_limits<float>::infinity();
    bank.sound.ampDistribution = -7.0f;
    effect->setCurrentProgram (1);

    EXPECT_EQ (effect->getTapCount(), 128);
    EXPECT_TRUE (std::isfinite (get (Tessils::gainIndex)));
    EXPECT_TRUE (std::isfinite (get (Tessils::firstIndex)));
    processSilence (4096);

    effect->getEngine().setTapCount (1000);
    EXPECT_EQ (effect->getTapCount(), 128);
    processSilence (512);
}

TEST_F (TessilsSetterTest, AProgramChangeAppliesTheBankValues)
{
    // The bank holds both ends while the rows show First and Range, so 0.1 and 0.25 read back as
    // 0.1 and 0.15. Applying the bank must not alter the stored end either.
    auto& bank = effect->presetBanks[3];
    bank.sound.first = 0.1f;
    bank.sound.last = 0.25f;
    bank.sound.tapCount = 1.0f;
    bank.sound.gain = 0.7f;
    bank.sound.stereo = 0.2f;
    bank.mix = 0.4f;
    bank.interSpeed = 0.3f;
    bank.loadSpeed = 1;
    bank.agitation.switchValue = 1.0f;
    bank.agitation.amplitudes[0] = 0.5f;
    bank.agitation.selectors[3] = 6.0f / 7.0f;

    effect->setCurrentProgram (3);

    EXPECT_EQ (effect->getCurrentProgram(), 3);
    EXPECT_FLOAT_EQ (get (Tessils::firstIndex), 0.1f);
    EXPECT_NEAR (get (Tessils::rangeIndex), 0.15f, 1.0e-6f);
    EXPECT_EQ (effect->getTapCount(), 128);
    EXPECT_FLOAT_EQ (get (Tessils::gainIndex), 0.7f);
    EXPECT_FLOAT_EQ (get (Tessils::mixIndex), 0.4f);
    EXPECT_FLOAT_EQ (get (Tessils::stereoIndex), 0.2f);
    EXPECT_FLOAT_EQ (get (Tessils::interSpeedIndex), 0.3f);
    EXPECT_EQ (get (Tessils::loadSpeedIndex), 1.0f);
    EXPECT_EQ (get (Tessils::agitationIndex), 1.0f);
    EXPECT_FLOAT_EQ (get (Tessils::agitation2AmplIndex), 0.5f);
    EXPECT_FLOAT_EQ (get (Tessils::ampAgitIndex), 6.0f / 7.0f);
    EXPECT_FLOAT_EQ (effect->presetBanks[3].sound.last, 0.25f);

    // Back to bank 0 and its defaults.
    effect->setCurrentProgram (0);
    EXPECT_EQ (get (Tessils::firstIndex), 0.0f);
    EXPECT_EQ (effect->getTapCount(), 14);

    // Program 5 comes first so that the 0 cannot be left over from the lines above: an invalid
    // number selects bank 0 and does not keep the current one.
    effect->setCurrentProgram (5);
    effect->setCurrentProgram (-1);
    EXPECT_EQ (effect->getCurrentProgram(), 0);
}

TEST_F (TessilsSetterTest, SynchronisedRowsSnapByNumbersAsByTheirTexts)
{
    // The same effect taking the texts' way, which formats text.
    struct TextSyncTessils : Tessils
    {
        // Returning false says that there is no numeric answer, which sends the snapping through
        // the texts.
        bool valueToSyncNumber (int, float, float&) override { return false; }
        bool syncNumberToValue (int, float, float&) override { return false; }
    };

    TextSyncTessils text;
    const int rows[] = { Tessils::interSpeedIndex, Tessils::firstIndex, Tessils::rangeIndex, Tessils::agitation1SpeedIndex, Tessils::agitation4SpeedIndex };

    for (const auto wholeNoteMs : { 4000.0f, 1777.0f })
    {
        // Both effects need the same whole note, or their snaps would differ for that reason
        // alone. The casts give the list a single element type.
        for (auto* e : { static_cast<Tessils*> (effect.get()), static_cast<Tessils*> (&text) })
            e->wholeNoteMs = wholeNoteMs;

        for (const auto row : rows)
        {
            effect->setParameterSyncOn (row, true);
            text.setParameterSyncOn (row, true);

            for (int i = 0; i <= 64; ++i)
            {
                // Sixty-fourths are exact in float and take in both 0 and 1, so the two effects
                // get identical input and can be compared for equality.
                const auto v = (float) i / 64.0f;
                const auto snapped = effect->quantiseToSync (row, v);
                EXPECT_EQ (snapped, text.quantiseToSync (row, v)) << "row " << row << " at " << v;
                EXPECT_EQ (effect->getSyncBars (row), text.getSyncBars (row));
                EXPECT_EQ (effect->getSyncDivision (row), text.getSyncDivision (row));

                effect->resyncParameter (row);
                text.resyncParameter (row);
                EXPECT_EQ (effect->getParameterValue (row), text.getParameterValue (row)) << "resync, row " << row << " at " << v;
            }
        }
    }
}
