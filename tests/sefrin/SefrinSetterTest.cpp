#include <gtest/gtest.h>

#include <vector>

#include "SefrinTestSupport.h"

namespace
{
using S = Sefrin;
constexpr int bands = S::numBands;

class SefrinSetterTest : public testing::Test
{
protected:
    float value (int index) { return effect.getParameterValue (index); }
    void set (int index, float v) { effect.setParameterValue (index, v); }

    /** Distinct bands on each side: left band j at j / 100, right at 0.5 + j / 100. */
    void giveDistinctSides()
    {
        for (int j = 0; j < bands; ++j)
        {
            set (S::firstLeftBandIndex + j, (float) j / 100.0f);
            set (S::firstRightBandIndex + j, 0.5f + (float) j / 100.0f);
        }
    }

    std::vector<float> side (int first)
    {
        std::vector<float> values;

        for (int j = 0; j < bands; ++j)
            values.push_back (value (first + j));

        return values;
    }

    SefrinAt44100 rate;
    QuietSefrin effect;
};
} // namespace

TEST_F (SefrinSetterTest, EveryRowReachesTheBankAndTheEngine)
{
    auto& bank = effect.getCurrentBankRecord();
    auto& engine = effect.getEngine();

    set (S::firstLeftBandIndex + 9, 0.3f);
    set (S::firstRightBandIndex + 30, 1.0f);
    set (S::rightLevelIndex, 0.0f);
    set (S::frameSizeIndex, 0.25f);
    set (S::linkIndex, 1.0f);
    set (S::loadSpeedIndex, 1.0f);
    set (S::agitation3AmplIndex, 0.4f);

    EXPECT_EQ (bank.leftBands[9], 0.3f);
    EXPECT_EQ (bank.rightBands[30], 1.0f);
    EXPECT_EQ (bank.rightLevel, 0.0f);
    EXPECT_EQ (bank.frameSize, 0.25f);
    EXPECT_EQ (bank.link, 1);
    EXPECT_EQ (bank.loadSpeed, 1);
    EXPECT_EQ (bank.amplitudes[1], 0.4f);
    EXPECT_FLOAT_EQ (engine.getBandGain (9), SefrinParams::bandValueToGain (0.3f));
    EXPECT_FLOAT_EQ (engine.getBandGain (bands + 30), 3.9810717f); // +12 dB
    EXPECT_FLOAT_EQ (engine.getLevelGain (1), 1.5848932e-5f); // -96 dB
    EXPECT_FLOAT_EQ (engine.getLevelGain (0), 1.0f);

    // A set band becomes its side's selected one, which the gain row edits.
    EXPECT_EQ (effect.getSelectedBand (0), 9);
    EXPECT_EQ (effect.getSelectedBand (1), 30);
    set (S::leftGainIndex, 0.8f);
    EXPECT_EQ (value (S::firstLeftBandIndex + 9), 0.8f);
    EXPECT_EQ (bank.leftBands[9], 0.8f);
    EXPECT_FLOAT_EQ (engine.getBandGain (9), SefrinParams::bandValueToGain (0.8f));

    // The selectors choose a band and store nothing.
    struct Selection
    {
        float v;
        int band;
    };

    for (const auto& c : { Selection { 0.0f, 0 }, Selection { 0.01f, 0 }, Selection { 1.0f / 31.0f, 0 }, Selection { 2.0f / 31.0f, 1 }, Selection { 1.0f, 30 } })
    {
        set (S::rightBandIndex, c.v);
        EXPECT_EQ (effect.getSelectedBand (1), c.band) << c.v;
        EXPECT_FLOAT_EQ (value (S::rightBandIndex), (float) (c.band + 1) / 31.0f);
    }

    EXPECT_EQ (effect.getSelectedBand (0), 9);
}

TEST_F (SefrinSetterTest, ALinkedChangeCrossesOnceAndDoesNotComeBack)
{
    set (S::linkIndex, 1.0f);
    set (S::leftBandIndex, 0.0f);
    set (S::rightBandIndex, 0.0f);
    effect.takeParameterChanged (S::rightGainIndex);

    // The tenth left band: the tenth right band takes the value, both sides
    // select it, and the right set does not set the left band again.
    set (S::firstLeftBandIndex + 9, 0.55f);
    EXPECT_EQ (value (S::firstRightBandIndex + 9), 0.55f);
    EXPECT_EQ (effect.getSelectedBand (0), 9);
    EXPECT_EQ (effect.getSelectedBand (1), 9);
    EXPECT_TRUE (effect.takeParameterChanged (S::rightGainIndex)) << "the right gain shows another band";

    // A gain of the selected band crosses to the same band on the other side.
    set (S::rightBandIndex, 20.0f / 31.0f);
    set (S::rightGainIndex, 0.2f);
    EXPECT_EQ (effect.getSelectedBand (0), 19);
    EXPECT_EQ (value (S::firstLeftBandIndex + 19), 0.2f);
    EXPECT_EQ (value (S::firstRightBandIndex + 19), 0.2f);

    // Levels cross too; unlinked nothing does.
    set (S::rightLevelIndex, 0.3f);
    EXPECT_EQ (value (S::leftLevelIndex), 0.3f);
    set (S::linkIndex, 0.0f);
    set (S::leftLevelIndex, 0.6f);
    set (S::firstLeftBandIndex + 2, 0.1f);
    EXPECT_EQ (value (S::rightLevelIndex), 0.3f);
    EXPECT_NE (value (S::firstRightBandIndex + 2), 0.1f);
    EXPECT_EQ (effect.getSelectedBand (1), 19);
}

TEST_F (SefrinSetterTest, CopyActsOnEveryOnAndFlipOncePerRise)
{
    giveDistinctSides();
    const auto left = side (S::firstLeftBandIndex);
    const auto right = side (S::firstRightBandIndex);

    // At 0 nothing is copied; every set to 1 copies, also a second one.
    set (S::copyLToRIndex, 0.0f);
    EXPECT_EQ (side (S::firstRightBandIndex), right);
    set (S::copyLToRIndex, 1.0f);
    EXPECT_EQ (side (S::firstRightBandIndex), left);
    set (S::firstRightBandIndex + 4, 0.9f);
    set (S::copyLToRIndex, 1.0f);
    EXPECT_EQ (side (S::firstRightBandIndex), left);
    EXPECT_EQ (value (S::copyLToRIndex), 1.0f);

    giveDistinctSides();
    set (S::copyRToLIndex, 1.0f);
    EXPECT_EQ (side (S::firstLeftBandIndex), right);

    // Flip swaps once per rise above 0.5; exactly 0.5 turns it on without swapping.
    struct Step
    {
        float v;
        bool swapped;
    };

    const Step steps[] = { { 0.5f, false }, { 1.0f, false }, { 0.0f, false }, { 1.0f, true }, { 1.0f, false }, { 0.2f, false }, { 0.6f, true } };
    giveDistinctSides();
    auto swaps = 0;

    for (const auto& step : steps)
    {
        set (S::flipIndex, step.v);
        swaps += step.swapped ? 1 : 0;
        SCOPED_TRACE (testing::Message() << "flip at " << step.v);
        EXPECT_EQ (side (S::firstLeftBandIndex), swaps % 2 == 0 ? left : right);
        EXPECT_EQ (side (S::firstRightBandIndex), swaps % 2 == 0 ? right : left);
        EXPECT_EQ (value (S::flipIndex), step.v >= 0.5f ? 1.0f : 0.0f);
    }
}

TEST_F (SefrinSetterTest, FlipSwapsTheSidesLinkedOrNot)
{
    // Linked, each side still takes the other's bands, and the bank and
    // engine with them.
    giveDistinctSides();
    const auto left = side (S::firstLeftBandIndex);
    const auto right = side (S::firstRightBandIndex);
    set (S::linkIndex, 1.0f);
    set (S::flipIndex, 1.0f);

    EXPECT_EQ (side (S::firstLeftBandIndex), right);
    EXPECT_EQ (side (S::firstRightBandIndex), left);
    EXPECT_EQ (effect.getCurrentBankRecord().rightBands[7], left[7]);
    EXPECT_FLOAT_EQ (effect.getEngine().getBandGain (7), SefrinParams::bandValueToGain (right[7]));

    // Linked, a copy leaves both sides with the copied side's bands.
    set (S::copyRToLIndex, 1.0f);
    EXPECT_EQ (side (S::firstLeftBandIndex), left);
    EXPECT_EQ (side (S::firstRightBandIndex), left);
}

TEST_F (SefrinSetterTest, TheFrameSizeRowRestartsTheFramesAtTheNextBlockWithoutWaiting)
{
    effect.setRateAndBufferSizeDetails (44100.0, 256);
    effect.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // A loud signal fills the frames; the set asks for a restart and returns.
    for (int b = 0; b < 40; ++b)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 256);

        effect.processBlock (buffer, midi);
    }

    ASSERT_GT (buffer.getMagnitude (0, 0, 256), 0.4f);
    set (S::frameSizeIndex, 0.0f);

    // From the next block on the frames start again: silent for N − B samples.
    for (int b = 0; b < 15; ++b)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 256);

        effect.processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f) << "block " << b;
    }

    EXPECT_EQ (effect.getLatencySamples(), 3840);
}

TEST_F (SefrinSetterTest, AGainsSelectorAgitatesEveryBandOfItsSideWithOneGenerator)
{
    set (S::agitation2AmplIndex, 0.5f);
    set (S::leftGainsAgitIndex, 6.0f / 7.0f); // generator 2, on

    for (int j = 0; j < bands; ++j)
    {
        AgitationEntry entry;
        EXPECT_EQ (effect.findAgitationEntry (S::firstLeftBandIndex + j, entry), 1) << "left band " << j;
        EXPECT_EQ (effect.findAgitationEntry (S::firstRightBandIndex + j, entry), -1) << "right band " << j;
    }

    EXPECT_EQ (value (S::leftGainsAgitIndex), 6.0f / 7.0f);
    EXPECT_EQ (effect.getCurrentBankRecord().selectors[0], 6.0f / 7.0f);

    set (S::leftGainsAgitIndex, 1.0f / 7.0f); // generator 2, off
    AgitationEntry entry;

    for (int j = 0; j < bands; ++j)
        EXPECT_EQ (effect.findAgitationEntry (S::firstLeftBandIndex + j, entry), -1) << "left band " << j;

    set (S::rightLevelAgitIndex, 1.0f); // generator 1, on
    EXPECT_EQ (effect.findAgitationEntry (S::rightLevelIndex, entry), 0);
    EXPECT_EQ (effect.findAgitationEntry (S::leftLevelIndex, entry), -1);
}
