/*
 * Sets parameters on a fresh effect and follows each value to where it ends up: the value read
 * back, the record of the current bank, the filter engine and the rates used in processing. It
 * covers the rules that tie rows to each other, such as Low, High, Center and Width, and the
 * rounding of stepped rows. Two further tests compare tempo snapping by numbers with snapping by
 * text, and convert MIDI notes to frequency rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Kelvane.h"
#include "KelvaneParams.h"
#include "values/ValueHelpers.h"

namespace
{
using K = Kelvane;

class KelvaneSetterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setGlobalSampleRate (44100);
        // Built here and not as a plain member, which would be constructed before SetUp had set
        // the rate. The expected coefficients below assume 44100.
        effect = std::make_unique<Kelvane>();
    }

    void TearDown() override { setGlobalSampleRate (44100); }

    void set (int index, float value) { effect->setParameterValue (index, value); }
    float get (int index) { return effect->getParameterValue (index); }

    std::unique_ptr<Kelvane> effect;
};
} // namespace

TEST_F (KelvaneSetterTest, LowAndHighNeverCrossAndCenterAndWidthFollowThem)
{
    set (K::highIndex, 0.6f);
    set (K::lowIndex, 0.8f);
    EXPECT_EQ (get (K::lowIndex), 0.6f) << "Low set above High takes High";

    set (K::lowIndex, 0.3f);
    set (K::highIndex, 0.1f);
    EXPECT_EQ (get (K::highIndex), 0.3f) << "High set below Low takes Low";
    // Center and Width are worked out again from the clamped pair: (0.3 + 0.3) / 2 = 0.3 and 0.3 -
    // 0.3 = 0.
    EXPECT_FLOAT_EQ (get (K::centerIndex), 0.3f);
    EXPECT_FLOAT_EQ (get (K::widthIndex), 0.0f);

    // Center and Width keep the values set while Low and High are clamped,
    // until Low or High is set again.
    set (K::widthIndex, 0.5f);
    // Low becomes 0.9 - 0.5 / 2 = 0.65. High would be 1.15 and is held at 1, yet Center and Width
    // still read 0.9 and 0.5.
    set (K::centerIndex, 0.9f);
    EXPECT_FLOAT_EQ (get (K::lowIndex), 0.65f);
    EXPECT_FLOAT_EQ (get (K::highIndex), 1.0f);
    EXPECT_FLOAT_EQ (get (K::centerIndex), 0.9f);
    EXPECT_FLOAT_EQ (get (K::widthIndex), 0.5f);

    // Low already reads 0.65, but setting it again still counts and derives the others from the
    // clamped range: (0.65 + 1) / 2 = 0.825 and 1 - 0.65 = 0.35.
    set (K::lowIndex, 0.65f);
    EXPECT_FLOAT_EQ (get (K::centerIndex), 0.825f);
    EXPECT_FLOAT_EQ (get (K::widthIndex), 0.35f);

    const auto& bank = effect->getCurrentBankRecord();
    EXPECT_FLOAT_EQ (bank.low, 0.65f);
    EXPECT_FLOAT_EQ (bank.high, 1.0f);
    EXPECT_FLOAT_EQ (bank.center, 0.9f) << "the bank's Center is written only by Center";
}

TEST_F (KelvaneSetterTest, TheCurrentBankFollowsEveryRow)
{
    effect->setCurrentProgram (2);
    // A copy of bank 0, while the next line takes a reference to bank 2. The copy is compared at
    // the end to show that edits reach the current bank alone.
    const auto untouched = effect->presetBanks[0];
    auto& bank = effect->presetBanks[2];

    struct Case
    {
        int index;
        float value;
        // A reference, so each row of the table reads the bank's field as it is after the set, not
        // as it was when the table was built.
        const float& field;
    };

    // The order matters for High and Low: each is set on its own side of the other, so neither is
    // clamped. In the agitation arrays index 0 belongs to generator 2, so generator 4 has
    // amplitudes[2]; generator 1 has fields of its own.
    const Case cases[] = {
        { K::superSliderIndex, 0.3f, bank.superSlider },
        { K::interSpeedIndex, 0.4f, bank.interSpeed },
        { K::gainIndex, 0.6f, bank.shape.gain },
        { K::mixIndex, 0.25f, bank.mix },
        { K::highIndex, 0.9f, bank.high },
        { K::lowIndex, 0.1f, bank.low },
        { K::distributionIndex, 0.7f, bank.shape.distribution },
        { K::randomIndex, 0.2f, bank.shape.random },
        { K::sampleHoldIndex, 0.9f, bank.shape.sampleHoldRate },
        { K::filtersIndex, 0.45f, bank.shape.filters },
        { K::resonanceIndex, 0.35f, bank.shape.resonance },
        { K::typeIndex, 1.0f, bank.shape.type },
        { K::stereoIndex, 0.35f, bank.shape.stereo },
        { K::agitation1AmplIndex, 0.15f, bank.agitation.amplitude1 },
        { K::agitation1SpeedIndex, 0.55f, bank.agitation.speed1 },
        { K::agitationIndex, 1.0f, bank.agitation.switchValue },
        { K::agitation4AmplIndex, 0.6f, bank.agitation.amplitudes[2] },
        { K::agitation3SpeedIndex, 0.7f, bank.agitation.speeds[1] },
        { K::stereoAgitIndex, 1.0f, bank.agitation.selectors[9] },
    };

    for (const auto& c : cases)
    {
        set (c.index, c.value);
        EXPECT_FLOAT_EQ (c.field, c.value) << "row " << c.index;
        EXPECT_FLOAT_EQ (get (c.index), c.value) << "row " << c.index;
    }

    set (K::loadSpeedIndex, 0.5f);
    // LoadSpeed stands apart from the table because the bank keeps it as a whole number and not as
    // the float that was set.
    EXPECT_EQ (bank.loadSpeed, 1);
    EXPECT_EQ (std::memcmp (&effect->presetBanks[0], &untouched, sizeof (untouched)), 0);
}

TEST_F (KelvaneSetterTest, RowsReachTheFrameworkAndTheSignalPath)
{
    // Type takes three values.
    for (const auto& [value, quantised] : { std::pair { 0.32f, 0.0f }, { 0.33f, 0.5f }, { 0.6599f, 0.5f }, { 0.66f, 1.0f } })
    {
        set (K::typeIndex, value);
        // The steps begin exactly at 0.33 and 0.66: 0.6599 still gives the middle value and 0.66
        // the top one.
        EXPECT_EQ (get (K::typeIndex), quantised) << value;
    }

    // The count follows its one rounding; the coefficients follow Low and High.
    set (K::filtersIndex, effect->getParameterValueFromText (K::filtersIndex, "30"));
    EXPECT_EQ (effect->getEngine().getFilterCount(), 30);
    set (K::distributionIndex, 1.0f);
    set (K::lowIndex, 0.0f);
    set (K::highIndex, 0.5f);

    const auto& engine = effect->getEngine();
    // The frequency scale spans eight octaves up to 15 kHz: 15000 * 2^(8 (v - 1)). Low at 0 gives
    // 15000 / 256 = 58.59375 Hz and High at 0.5 gives 15000 / 16 = 937.5 Hz, at the first and last
    // of the 60 entries.
    EXPECT_FLOAT_EQ (engine.getBaseCoefficient (0), (float) (2.0 * std::sin (3.14159265 * 58.59375 / 44100.0)));
    EXPECT_FLOAT_EQ (engine.getBaseCoefficient (59), (float) (2.0 * std::sin (3.14159265 * 937.5 / 44100.0)));

    set (K::interSpeedIndex, 0.0f);
    EXPECT_EQ (effect->interpolationRate.load(), 1.0f);

    float rate = 0.0f;
    // The expected rate comes from the shared conversion, so this checks that the row reaches the
    // right slot, not the shape of the curve. Here generator 2 has index 1, unlike in the bank's
    // arrays.
    valueToAgitationRate (0.6f, rate);
    set (K::agitation2SpeedIndex, 0.6f);
    EXPECT_FLOAT_EQ (effect->agitationRates[1], rate);

    set (K::agitationIndex, 0.6f);
    EXPECT_TRUE (effect->agitationOn.load());
    EXPECT_EQ (effect->getParameterValueText (K::agitationIndex), "on");

    // "Preset" recalls int (15 v).
    set (K::presetIndex, 1.0f);
    // The product is cut, not rounded, so the last preset needs the full 1.0: a value of 0.99
    // gives int (14.85) = 14.
    EXPECT_EQ (effect->targetPreset, 15);
    set (K::presetIndex, 0.0f);
    EXPECT_EQ (effect->targetPreset, 0);
    EXPECT_TRUE (effect->hasPresetBeenLoaded());

    // Indices outside the table change nothing and still notify.
    effect->changePending = false;
    // The flag was cleared just before, so the earlier calls in this test cannot account for it
    // being set.
    set (36, 1.0f);
    set (-1, 1.0f);
    EXPECT_TRUE (effect->changePending.load());
}

TEST_F (KelvaneSetterTest, SynchronisedRowsSnapByNumbersAsByTheirTexts)
{
    // The same effect taking the texts' way, which formats text.
    struct TextSyncKelvane : Kelvane
    {
        bool valueToSyncNumber (int, float, float&) override { return false; }
        bool syncNumberToValue (int, float, float&) override { return false; }
    };

    TextSyncKelvane text;
    const int rows[] = { K::interSpeedIndex, K::agitation1SpeedIndex, K::agitation2SpeedIndex, K::agitation4SpeedIndex };

    // A whole note of 4000 ms is 60 beats a minute in quarter notes; 1777 ms is no round tempo, so
    // differences in rounding between the two ways have a chance to show.
    for (const auto wholeNoteMs : { 4000.0f, 1777.0f })
    {
        for (auto* e : { static_cast<Kelvane*> (effect.get()), static_cast<Kelvane*> (&text) })
            e->wholeNoteMs = wholeNoteMs;

        for (const auto row : rows)
        {
            effect->setParameterSyncOn (row, true);
            text.setParameterSyncOn (row, true);

            for (int i = 0; i <= 64; ++i)
            {
                // Sixty-fourths are exact in a float, and the 65 values include both ends of the
                // range.
                const auto v = (float) i / 64.0f;
                EXPECT_EQ (effect->quantiseToSync (row, v), text.quantiseToSync (row, v)) << "row " << row << " at " << v;
                EXPECT_EQ (effect->getSyncBars (row), text.getSyncBars (row));
                EXPECT_EQ (effect->getSyncDivision (row), text.getSyncDivision (row));
            }
        }
    }
}

TEST_F (KelvaneSetterTest, MidiNotesSetTheFrequencyRows)
{
    // Note 69 is 440 Hz on the frequency scale; other rows take value ÷ 127.
    for (const auto index : { K::lowIndex, K::highIndex, K::centerIndex })
        EXPECT_NEAR (effect->midiValueToParameter (index, 69, 0), KelvaneParams::textToFrequency ("440"), 1.0e-6f);

    // The scale starts at 58.59375 Hz, so note 0 is held at 0 and does not go negative. On the
    // same scale 440 Hz lies at 1 + log2 (440 / 15000) / 8, about 0.364.
    EXPECT_FLOAT_EQ (effect->midiValueToParameter (K::lowIndex, 0, 0), 0.0f) << "8.2 Hz lies below the scale";
    EXPECT_FLOAT_EQ (effect->midiValueToParameter (K::gainIndex, 127, 0), 1.0f);
}
