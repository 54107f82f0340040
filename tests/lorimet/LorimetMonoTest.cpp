// The one-channel band-pass filter in process: its table where it differs
// from the two-channel one, its setter, its glide and its signal, which is
// the two-channel effect's left channel.

#include <gtest/gtest.h>

#include <cmath>

#include "HostRows.h"
#include "LorimetParams.h"
#include "LorimetTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
using M = LorimetMono;
using L = Lorimet;

// The seed alone decides the content, so a block number used as seed gives repeatable noise. One
// generator runs through the channels in turn, so they carry different noise.
void fillNoise (juce::AudioBuffer<float>& buffer, uint32_t seed)
{
    Random15 random (seed);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);
}

// The layout comes first, then rate and block size, then prepareToPlay, so that the effect
// prepares for the channels it will get. A failed ASSERT_TRUE leaves this helper only; the calling
// test runs on.
void prepare (MyEffect& effect, double rate, int channels, int block)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    ASSERT_TRUE (effect.setBusesLayout ({ { set }, { set } }));
    effect.setRateAndBufferSizeDetails (rate, block);
    effect.prepareToPlay (rate, block);
}

class LorimetMonoTest : public testing::Test
{
protected:
    float value (int index) { return effect.getParameterValue (index); }

    // Constructed before the effect and destroyed after it. The frequency defaults depend on the
    // process-wide rate, and the expected numbers hold at 44100 Hz.
    At44100 rate;
    QuietLorimetMono effect;
};
} // namespace

TEST_F (LorimetMonoTest, RowsAsTheHostSeesThem)
{
    // Center and BandWidth follow from the edges: (0.751424 + 0.374230) / 2 = 0.562827 and
    // 0.751424 - 0.374230 = 0.377194. As the frequency scale is logarithmic, the middle value
    // reads as the geometric mean, sqrt(4000 * 300) = 1095 Hz. Gain runs from -96 to 12 dB, so 0
    // dB lies at 96 / 108.
    const auto rows = hostRowsOf ({
        firstFrameworkHostRows (1.0f / 15.0f, " 1.00"),
        {
            { "Mix", 1024, false, false, 1.0f, "100 %" },
            { "Gain", 1024, false, false, 96.0f / 108.0f, "   0 dB" },
            { "High", 1024, false, true, 0.751424f, "4000 Hz" },
            { "Low", 1024, false, true, 0.374230f, " 300 Hz" },
            { "Center", 1024, false, true, 0.562827f, "1095 Hz" },
            { "BandWidth", 1024, false, true, 0.377194f, "3.56" },
            { "Pass/Reject", 2, true, false, 0.0f, "pass" },
        },
        loadSpeedAndFirstGeneratorHostRows(),
        selectorHostRows ({ "Center Agit", "Band Agit", "Mix Agit", "Gain Agit" }),
        laterGeneratorHostRows(),
    });

    expectRowsAsTheHostSeesThem (effect, rows);

    for (int i = 0; i < M::numParameters; ++i)
        EXPECT_EQ (effect.isSoundParameter (i), i >= M::mixIndex && i <= M::passRejectIndex) << "row " << i;

    EXPECT_EQ (effect.getProgramName (0), "Init Lorimet Mono");
    EXPECT_TRUE (effect.isFirstAgitationControl (11) && effect.isFirstAgitationControl (12));
    EXPECT_FALSE (effect.isFirstAgitationControl (18));
}

TEST_F (LorimetMonoTest, TextsWhereTheyDifferFromTheTwoChannelTable)
{
    struct ToText
    {
        int index;
        float value;
        const char* text;
    };

    // "Agitation" reads "Off" only at exactly 0 (the two-channel table: "off" up to 0.5).
    const ToText toText[] = {
        { M::agitationIndex, 0.0f, "Off" },
        { M::agitationIndex, 0.3f, "On" },
        { M::passRejectIndex, 0.5f, "reject" },
        { M::loadSpeedIndex, 0.49f, "off" },
        { M::gainIndex, 0.0f, "-96 dB" },
        { M::bandWidthIndex, 1.0f, "31.00" },
        { M::bandAgitIndex, 1.0f, "1 on" },
    };

    for (const auto& c : toText)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, 64), c.text) << c.index << " at " << c.value;

    // Read as a frequency, 2.50 would lie below the 23 Hz bottom of that scale and give 0, so the
    // nonzero result shows which reader serves the row.
    EXPECT_NEAR (effect.getParameterValueFromText (M::bandWidthIndex, "2.50"), 0.273637f, 2e-6f) << "a bandwidth, not a frequency";
    EXPECT_EQ (effect.getParameterValueFromText (M::superSliderIndex, " 3.50"), 0.0f) << "no conversion";

    // The current text of "Agitation" follows the switch as the setter took it.
    for (const auto& [v, text] : { std::pair { 0.3f, "off" }, std::pair { 0.51f, "on" } })
    {
        // The setter stores a flag, so 0.3 becomes off here, although the same 0.3 asked as a
        // given value above reads "On".
        effect.setParameterValue (M::agitationIndex, v);
        EXPECT_EQ (effect.getParameterValueText (M::agitationIndex), text) << v;
    }

    effect.setParameterValue (M::loadSpeedIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValueText (M::loadSpeedIndex), "on");

    // MIDI notes give the frequencies' values, other rows the framework's.
    EXPECT_NEAR (effect.midiValueToParameter (M::highIndex, 69, 0), LorimetParams::frequencyFromText (" 440"), 1e-4f);
    EXPECT_NEAR (effect.midiValueToParameter (M::highIndex, 69, 0), 0.4300f, 1e-4f);
    EXPECT_NEAR (effect.midiValueToParameter (M::mixIndex, 69, 0), 69.0f / 127.0f, 1e-6f);
}

TEST_F (LorimetMonoTest, EdgesKeepTheirOrderAndTheCentreMayLeaveTheBandUnbalanced)
{
    struct Case
    {
        int index;
        float v;
        float high, low, center, bandWidth;
    };

    // From the band [0.4, 0.6].
    const Case cases[] = {
        { M::highIndex, 0.3f, 0.4f, 0.4f, 0.4f, 0.0f },
        { M::lowIndex, 0.7f, 0.6f, 0.6f, 0.6f, 0.0f },
        { M::highIndex, 0.9f, 0.9f, 0.4f, 0.65f, 0.5f },
        { M::bandWidthIndex, 0.6f, 0.8f, 0.2f, 0.5f, 0.6f },
    };

    const auto setBand = [this]
    {
        // Low goes to 0 first because an edge cannot pass the other: with Low out of the way High
        // reaches 0.6 from whatever band the last case left.
        effect.setParameterValue (M::lowIndex, 0.0f);
        effect.setParameterValue (M::highIndex, 0.6f);
        effect.setParameterValue (M::lowIndex, 0.4f);
    };

    for (const auto& c : cases)
    {
        setBand();
        effect.setParameterValue (c.index, c.v);
        SCOPED_TRACE (testing::Message() << "index " << c.index << " to " << c.v);
        EXPECT_NEAR (value (M::highIndex), c.high, 1e-6f);
        EXPECT_NEAR (value (M::lowIndex), c.low, 1e-6f);
        EXPECT_NEAR (value (M::centerIndex), c.center, 1e-6f);
        EXPECT_NEAR (value (M::bandWidthIndex), c.bandWidth, 1e-6f);
        EXPECT_EQ (effect.getCurrentBankRecord().band.high, value (M::highIndex));
    }

    // Centre 0.9 with bandwidth 0.4: the high edge is clamped at 1.
    setBand();
    effect.setParameterValue (M::bandWidthIndex, 0.4f);
    // The band is [0.3, 0.7] before this. Centre 0.9 asks for 0.9 + 0.2 = 1.1, which is cut to 1,
    // while Low still takes 0.7. The centre row keeps 0.9 as set, although the middle of [0.7, 1]
    // is 0.85.
    effect.setParameterValue (M::centerIndex, 0.9f);
    EXPECT_FLOAT_EQ (value (M::highIndex), 1.0f);
    EXPECT_FLOAT_EQ (value (M::lowIndex), 0.7f);
    EXPECT_FLOAT_EQ (value (M::centerIndex), 0.9f);
    EXPECT_FLOAT_EQ (effect.getFilterPath().getHighIndexTarget (0), 511.0f);
}

TEST (LorimetMono, AGlideBlendsTheSelectorsAndSwitchesTheModeHalfWay)
{
    const At44100 rate;
    ClockedLorimetMono effect;
    // The second argument of savePreset is a command: 1 stores the live values in the preset, 0
    // recalls it. Preset 6 is stored with these values, then the rows go back to 0 so that the
    // recall has a way to travel.
    effect.setParameterValue (M::passRejectIndex, 1.0f);
    effect.setParameterValue (M::centerAgitIndex, 6.0f / 7.0f);
    effect.setParameterValue (M::agitationIndex, 1.0f);
    effect.setParameterValue (M::interSpeedIndex, 0.2f);
    effect.savePreset (6, 1);

    effect.setParameterValue (M::passRejectIndex, 0.0f);
    effect.setParameterValue (M::centerAgitIndex, 0.0f);
    effect.setParameterValue (M::agitationIndex, 0.0f);
    effect.savePreset (6, 0);
    auto sawBetween = false;

    while (effect.getInterpolationProgress() < 1.0f)
    {
        effect.step();
        const auto p = effect.getInterpolationProgress();
        SCOPED_TRACE (p);
        EXPECT_NEAR (effect.getParameterValue (M::centerAgitIndex), 6.0f / 7.0f * p, 1e-5f);
        EXPECT_EQ (effect.getParameterValue (M::passRejectIndex), p >= 0.5f ? 1.0f : 0.0f);
        // Without a step seen well inside the glide, one jump straight to the end would satisfy
        // the loop.
        sawBetween = sawBetween || (p > 0.1f && p < 0.9f);
    }

    EXPECT_TRUE (sawBetween);
    EXPECT_FLOAT_EQ (effect.getParameterValue (M::centerAgitIndex), 6.0f / 7.0f);
    EXPECT_EQ (effect.getParameterValue (M::agitationIndex), 1.0f);
}

TEST (LorimetMono, TheOutputIsTheTwoChannelEffectsLeftChannel)
{
    const At44100 rate;

    for (const auto reject : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (reject);
        QuietLorimetMono mono;
        QuietLorimet stereo;
        prepare (mono, 48000.0, 1, 512);
        prepare (stereo, 48000.0, 2, 512);

        // Only the left rows of the two-channel effect are set; its right channel keeps the
        // defaults and is not compared. High comes before Low, and 0.7 lies above the default Low
        // of 0.374, so neither edge is stopped by the other.
        const std::pair<int, int> rows[] = { { M::highIndex, L::lHighIndex }, { M::lowIndex, L::lLowIndex }, { M::gainIndex, L::lGainIndex }, { M::passRejectIndex, L::lPassRejectIndex }, { M::mixIndex, L::mixIndex } };
        const float values[] = { 0.7f, 0.45f, 0.8f, reject, 0.9f };

        for (size_t k = 0; k < std::size (rows); ++k)
        {
            mono.setParameterValue (rows[k].first, values[k]);
            stereo.setParameterValue (rows[k].second, values[k]);
        }

        juce::AudioBuffer<float> input (2, 512), one (1, 512), two (2, 512);
        juce::MidiBuffer midi;

        // Two seconds for the edges, the gain and the mix to settle, then compare.
        for (int b = 0; b < 200; ++b)
        {
            // processBlock works in place, so the noise stays in input and the effects get copies.
            // Blocks 0 to 189 last 190 * 512 / 48000 = 2.03 s; the last ten are compared.
            fillNoise (input, (uint32_t) b);
            one.copyFrom (0, 0, input, 0, 0, 512);
            two.makeCopyOf (input);
            mono.processBlock (one, midi);
            stereo.processBlock (two, midi);

            if (b >= 190)
            {
                for (int i = 0; i < 512; ++i)
                    ASSERT_NEAR (one.getSample (0, i), two.getSample (0, i), 1e-6f) << "block " << b << " sample " << i;
            }
        }

        EXPECT_EQ (mono.getMaxIndex(), 504);
        // Two effects that merely passed the noise through would agree as well, so the last
        // block's output must also differ from its input.
        EXPECT_GT (std::abs (one.getSample (0, 100) - input.getSample (0, 100)), 1e-3f) << "it filters";
    }
}

TEST (LorimetMono, TheRateSetsTheTopIndexAndTheMixZeroReturnsTheInput)
{
    struct Case
    {
        double rate;
        int maxIndex;
        float globalRate;
    };

    // Below 44100 Hz the process-wide rate stays at 44100, so 32 kHz keeps index 511. Above it the
    // index falls as 511 ln 1000 / ln (S / 44.1): 459.28 at 96 kHz and 421.28 at 192 kHz, cut to
    // 459 and 421.
    const Case cases[] = { { 32000.0, 511, 44100.0f }, { 96000.0, 459, 96000.0f }, { 192000.0, 421, 192000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        QuietLorimetMono effect;
        // High is set before prepare, so its index target dates from the earlier rate and has to
        // be worked out anew.
        effect.setParameterValue (M::highIndex, 1.0f);
        effect.setParameterValue (M::mixIndex, 0.0f);
        prepare (effect, c.rate, 1, 2048);
        EXPECT_EQ (effect.getMaxIndex(), c.maxIndex);
        EXPECT_EQ (globalSampleRate(), c.globalRate);
        EXPECT_FLOAT_EQ (effect.getFilterPath().getHighIndexTarget (0), (float) c.maxIndex) << "recomputed at the new rate";

        juce::AudioBuffer<float> input (1, 2048), buffer (1, 2048);
        juce::MidiBuffer midi;
        fillNoise (input, 9);

        for (int b = 0; b < 100; ++b)
        {
            buffer.makeCopyOf (input);
            effect.processBlock (buffer, midi);
        }

        // Equality is exact: at mix 0 the filtered signal may not leave even a rounding error in
        // the output.
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << i;

        // The rate belongs to the process, not the effect, so it is put back before the next case
        // builds its effect.
        setGlobalSampleRate (44100);
    }
}

TEST_F (LorimetMonoTest, FactoryPresetsCarryStateWordZeroAsStoredChunksDo)
{
    for (const auto& bank : effect.presetBanks)
        for (const auto& preset : bank.presets)
            EXPECT_EQ (preset.state, 0);

    // Storing marks the live preset with state 1; the assertion makes sure that the reset has a
    // mark to remove.
    effect.savePreset (4, 1);
    ASSERT_EQ (effect.livePresets[4].state, 1);

    // The reset command gives the factory values back, with their state word.
    effect.savePreset (4, 2);
    EXPECT_EQ (effect.livePresets[4].state, 0);
    EXPECT_EQ (effect.presetBanks[0].presets[4].state, 0);
}
