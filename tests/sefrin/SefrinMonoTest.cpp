// The one-channel equaliser in process: its table, its setter, its signal,
// which is the two-channel effect's left channel, and its presets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "HostRows.h"
#include "SefrinFactoryCurves.h"
#include "SefrinTestSupport.h"
#include "agitation/AgitationEntry.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
using M = SefrinMono;
using S = Sefrin;
constexpr int bands = M::numBands;
constexpr int frameSize = SefrinParams::frameSize;

// Each sample takes one draw and writes it to every channel, so the draws do not depend on the
// channel count: one-channel and two-channel noise of the same seed and length agree channel by
// channel. A draw of 0.75 becomes 2 * 0.75 - 1 = 0.5 and is stored as 0.25.
juce::AudioBuffer<float> noise (int channels, int length, uint32_t seed)
{
    juce::AudioBuffer<float> b (channels, length);
    Random15 random (seed);

    for (int i = 0; i < length; ++i)
    {
        const auto v = 2.0f * randomUnit (random) - 1.0f;

        for (int c = 0; c < channels; ++c)
            b.setSample (c, i, 0.5f * v);
    }

    return b;
}

// Measures channel 0 from sample "from" to the end. The floor of -400 replaces JUCE's default of
// -100 dB, which would clip the quietest case below: noise at about -11 dB lowered by 96 dB is
// near -107 dB.
double rmsDecibels (const juce::AudioBuffer<float>& b, int from)
{
    return juce::Decibels::gainToDecibels ((double) b.getRMSLevel (0, from, b.getNumSamples() - from), -400.0);
}

// Reads the bands through the parameters, so it gives the live values, not those of a preset or of
// a glide's target.
std::vector<float> bandsOf (MyEffect& effect)
{
    std::vector<float> values;

    for (int j = 0; j < bands; ++j)
        values.push_back (effect.getParameterValue (M::firstBandIndex + j));

    return values;
}

// Copies the bytes of the glide's target into a preset, so glideTo must hold at least sizeof (p)
// bytes. The result is a snapshot: after another savePreset it has to be fetched again.
SefrinMonoPreset glideTarget (SefrinMono& effect)
{
    SefrinMonoPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

class SefrinMonoTest : public testing::Test
{
protected:
    float value (int index) { return effect.getParameterValue (index); }

    // Declared before the effect, so it is constructed first and destroyed last; keep this order.
    SefrinAt44100 rate;
    QuietSefrinMono effect;
};
} // namespace

//==============================================================================
TEST_F (SefrinMonoTest, RowsAsTheHostSeesThem)
{
    const auto unity = SefrinParams::unityBandValue();

    // "Preset" keeps its 16 steps without being discrete.
    auto first = firstFrameworkHostRows (1.0f / 15.0f, " 1.00");
    first[0].discrete = false;

    // These rows follow the framework's first rows and stand in parameter order. The level's
    // default of 96/108 is 0 dB, as the law runs from -96 to 12 dB: 108 * 96/108 - 96 = 0.
    std::vector<HostRow> own {
        { "LoadSpeed", 2, true, false, 0.0f, "off" },
        { "FFT Size", 1024, false, false, 0.6f, "4096" },
        { "Gain", 1024, false, true, unity, "  0" },
        { "Level", 1024, false, false, 96.0f / 108.0f, "   0" },
        { "Band", 1024, false, true, 0.0f, " 1:   20", 1.0f / 31.0f },
    };

    // All names are in place before the next loop takes their c_str(): a vector that grows may
    // move its strings, which would invalidate pointers taken earlier.
    std::vector<std::string> names;

    // The second space pads the one-digit numbers, so "Band  9" and "Band 10" have the same
    // length.
    for (int b = 1; b <= bands; ++b)
        names.push_back ((b < 10 ? "Band  " : "Band ") + std::to_string (b));

    for (const auto& name : names)
        own.push_back ({ name.c_str(), 1024, false, false, unity, "  0" });

    own.push_back ({ "Agitation 1 Ampl", 1024, false, false, 0.0f, "0.0 %" });
    own.push_back ({ "Agitation 1 Speed", 1024, false, false, 0.0f, "0.00 s" });
    own.push_back ({ "Agitation", 2, true, false, 0.0f, "off" });
    own.push_back ({ "Gains Agit", 8, true, false, 0.0f, "off" });
    own.push_back ({ "Level Agit", 8, true, false, 0.0f, "off" });

    expectRowsAsTheHostSeesThem (effect, hostRowsOf ({ first, own, laterGeneratorHostRows() }));

    for (int i = 0; i < M::numParameters; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FALSE (effect.isStatisticsParameter (i));
        EXPECT_EQ (effect.isFirstAgitationControl (i), i == M::agitation1AmplIndex || i == M::agitation1SpeedIndex);
        // From agitation2SpeedIndex on, each row counts as syncable here. A row added at the end
        // of the table that cannot be synced needs this condition changed.
        EXPECT_EQ (effect.isSyncable (i), i == M::interSpeedIndex || i == M::agitation1SpeedIndex || i >= M::agitation2SpeedIndex);
    }

    // Their gestures clear the undo history, as the two-channel effect's do.
    EXPECT_TRUE (effect.isPresetParameter (M::presetIndex));
    EXPECT_TRUE (effect.isSuperSliderParameter (M::superSliderIndex));
    EXPECT_EQ (effect.getProgramName (0), "Init Sefrinize");
    EXPECT_EQ (effect.getName(), "Trevant Sefrinize");
    EXPECT_EQ (effect.getProgramChunkSize(), 21304);
    EXPECT_EQ (effect.getProgramFileTag(), fourCharCode ("sf M"));
}

TEST_F (SefrinMonoTest, TextsOfValuesAndValuesOfTexts)
{
    // These are texts of values passed in, and they differ from the text of the current value: the
    // frame size gives 0.6 rounded to 1, not "4096". For the agitation selectors, 0.5 * 7 = 3.5
    // still reads "off", while 0.6 * 7 = 4.2 reads "on".
    expectTextsOfValues (effect,
                         {
                             { M::frameSizeIndex, 0.6f, "   1" },
                             { M::frameSizeIndex, 0.0f, "   0" },
                             { M::gainIndex, 1.0f, " 12" },
                             { M::levelIndex, 0.0f, "-96" },
                             { M::levelIndex, 1.0f, "  12" },
                             { M::bandIndex, 12.0f / 31.0f, "12" },
                             { M::firstBandIndex + 4, 0.0f, "-96" },
                             { M::agitationIndex, 0.1f, "on" },
                             { M::gainsAgitIndex, 0.5f, "off" },
                             { M::levelAgitIndex, 0.6f, "on" },
                         });

    // Switches read "on" as 1 and any other text as 0.
    expectValuesOfTexts (effect,
                         {
                             { M::loadSpeedIndex, "on", 1.0f },
                             { M::loadSpeedIndex, "off", 0.0f },
                             { M::agitationIndex, "on", 1.0f },
                             { M::agitationIndex, "maybe", 0.0f },
                             { M::gainsAgitIndex, "on", 1.0f },
                             { M::levelAgitIndex, "12", 0.0f },
                             { M::bandIndex, "12", 11.5f / 31.0f },
                             { M::presetIndex, "17", 16.0f / 15.0f },
                             { M::frameSizeIndex, "0.25", 0.25f },
                         });

    // The text of the current value needs the parameter set first. It joins the band number to a
    // second figure, where the text of a passed value above is the number alone.
    effect.setParameterValue (M::bandIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValueText (M::bandIndex), "31:20000");
}

TEST_F (SefrinMonoTest, BandSelectsTheBandThatGainEdits)
{
    struct Case
    {
        // The value as written, which may lie outside 0 to 1; the band beside it counts from 0.
        float v;
        int band;
    };

    // Values outside the range are clamped: -3 selects band 0 and 7 selects band 30. Inside it,
    // n/31 selects band n - 1, and values below 1/31 also select band 0, so a written 0.0 reads
    // back as 1/31.
    for (const auto& c : { Case { 0.0f, 0 }, Case { 0.01f, 0 }, Case { 1.0f / 31.0f, 0 }, Case { 2.0f / 31.0f, 1 }, Case { 1.0f, 30 }, Case { -3.0f, 0 }, Case { 7.0f, 30 } })
    {
        effect.setParameterValue (M::bandIndex, c.v);
        EXPECT_EQ (effect.getSelectedBand(), c.band) << c.v;
        EXPECT_EQ (value (M::bandIndex), (float) (c.band + 1) / 31.0f) << "reads back as the band, not as written";
    }

    // "Gain" edits the selected band alone, in the bank and the engine.
    effect.setParameterValue (M::bandIndex, 5.0f / 31.0f);
    // Taken after the band is selected, so that the comparison shows the effect of the "Gain"
    // write alone. 5/31 selects index 4, the one entry that is then changed in the expected list.
    const auto before = bandsOf (effect);
    effect.setParameterValue (M::gainIndex, 0.3f);
    auto expected = before;
    expected[4] = 0.3f;
    EXPECT_EQ (bandsOf (effect), expected);
    EXPECT_EQ (effect.getCurrentBankRecord().bands[4], 0.3f);
    // Compared exactly, because the engine's gain is expected to come from this same law with the
    // same input.
    EXPECT_EQ (effect.getEngine().getBandGain (4), SefrinParams::bandValueToGain (0.3f));
    EXPECT_EQ (value (M::gainIndex), 0.3f);

    // A band set directly becomes the selected one.
    effect.setParameterValue (M::firstBandIndex + 11, 0.9f);
    // Writing a band's own parameter moves the selection too, so "Gain" now reads 0.9, the value
    // of the band just written, and no longer the 0.3 of index 4.
    EXPECT_EQ (effect.getSelectedBand(), 11);
    EXPECT_EQ (value (M::gainIndex), 0.9f);

    // Level: the bank and the engine.
    effect.setParameterValue (M::levelIndex, 0.5f);
    EXPECT_EQ (effect.getCurrentBankRecord().level, 0.5f);
    EXPECT_EQ (effect.getEngine().getLevelGain (0), SefrinParams::levelValueToGain (0.5f));
}

TEST_F (SefrinMonoTest, GainsAgitAgitatesEveryBandWithOneGenerator)
{
    effect.setParameterValue (M::agitation2AmplIndex, 0.5f);
    effect.setParameterValue (M::gainsAgitIndex, 6.0f / 7.0f); // generator 2, on
    AgitationEntry entry;

    // The result is the generator counted from 0, or -1 if none agitates the parameter. One
    // selector covers all the bands, so each has to report generator 2 as 1.
    for (int j = 0; j < bands; ++j)
        EXPECT_EQ (effect.findAgitationEntry (M::firstBandIndex + j, entry), 1) << "band " << j + 1;

    // The level has a selector of its own: the bands' is stored in selectors[0], the level's in
    // selectors[1]. Setting one must leave the other alone.
    EXPECT_EQ (effect.findAgitationEntry (M::levelIndex, entry), -1);
    EXPECT_EQ (effect.getCurrentBankRecord().selectors[0], 6.0f / 7.0f);

    effect.setParameterValue (M::levelAgitIndex, 1.0f); // generator 1, on
    // Generator 1 is found although its amplitude still has its default of 0, so the lookup
    // follows the selector and not the amplitude.
    EXPECT_EQ (effect.findAgitationEntry (M::levelIndex, entry), 0);
    EXPECT_EQ (effect.getCurrentBankRecord().selectors[1], 1.0f);
}

TEST_F (SefrinMonoTest, MonoInAndOutIsTheOnlyLayout)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        Set input, output;
        bool supported;
    };

    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::disabled(), false },
        { Set::disabled(), Set::mono(), false },
    };

    // Each layout has exactly one input bus and one output bus. A disabled bus on either side is
    // refused, as is any stereo side, even where both sides match.
    for (const auto& c : cases)
        EXPECT_EQ (effect.checkBusesLayoutSupported ({ { c.input }, { c.output } }), c.supported) << c.input.getDescription() << " to " << c.output.getDescription();
}

TEST_F (SefrinMonoTest, FFTSizeRestartsTheFramesAtTheNextBlockAndKeeps4096)
{
    prepare (effect, 44100.0, 1, 256);
    juce::AudioBuffer<float> buffer (1, 256);
    juce::MidiBuffer midi;

    // The middle value equals the default of 0.6: writing the same value again must restart the
    // frames as well.
    for (const auto v : { 0.0f, 0.6f, 1.0f })
    {
        SCOPED_TRACE (v);

        // A loud signal fills the frames; the set asks for a restart and returns.
        for (int b = 0; b < 40; ++b)
        {
            // Refilled for each block because processBlock overwrites the buffer with its output.
            // 40 blocks of 256 are 10240 samples, well past the 3840 for which the output is
            // silent after a start.
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 256);
            effect.processBlock (buffer, midi);
        }

        // The output has to be loud just before the change, or the silence checked below would
        // prove nothing.
        ASSERT_GT (buffer.getMagnitude (0, 0, 256), 0.4f);
        effect.setParameterValue (M::frameSizeIndex, v);
        EXPECT_EQ (effect.getCurrentBankRecord().frameSize, v);
        // The bank keeps the value as written, but the text names 4096 for all three values, since
        // the number of points does not follow the parameter.
        EXPECT_EQ (effect.getParameterValueText (M::frameSizeIndex), "4096");

        // Silent for N − B samples: the frames start again at 4096 points.
        for (int b = 0; b < 15; ++b)
        {
            // The input stays loud, so the zeros can only come from frames that started again. 15
            // blocks of 256 are 3840 samples, which is 4096 - 256.
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 256);
            effect.processBlock (buffer, midi);
            ASSERT_EQ (buffer.getMagnitude (0, 0, 256), 0.0f) << "block " << b;
        }

        EXPECT_EQ (effect.getLatencySamples(), frameSize - 256);
    }
}

//==============================================================================
TEST_F (SefrinMonoTest, TheSignalIsTheTwoChannelEffectsLeftChannel)
{
    // The same bands and level on the mono and on the left side, other ones
    // on the right; blocks of a size that does not divide the frames.
    QuietSefrin stereo;
    // 4096 / 300 is about 13.7, so the frame boundaries fall inside blocks and both effects must
    // buffer across calls alike.
    prepare (effect, 48000.0, 1, 300);
    prepare (stereo, 48000.0, 2, 300);
    Random15 random (5);

    for (int j = 0; j < bands; ++j)
    {
        const auto v = randomUnit (random);
        effect.setParameterValue (M::firstBandIndex + j, v);
        stereo.setParameterValue (S::firstLeftBandIndex + j, v);
        // The right side gets other gains on purpose: if they leaked into the left channel, the
        // sample comparison would fail.
        stereo.setParameterValue (S::firstRightBandIndex + j, 0.2f);
    }

    effect.setParameterValue (M::levelIndex, 0.8f);
    stereo.setParameterValue (S::leftLevelIndex, 0.8f);

    // The same seed gives the mono input and both stereo channels identical samples.
    const auto mono = render (effect, noise (1, 8 * frameSize, 3), 300);
    const auto both = render (stereo, noise (2, 8 * frameSize, 3), 300);
    // Without this, two silent outputs would pass the comparison below.
    ASSERT_GT (mono.getMagnitude (0, frameSize, 6 * frameSize), 0.01f) << "the frames have filled";

    // Compared for equality without a tolerance, so both effects must do the same arithmetic in
    // the same order; a reordered sum in one of them can break this.
    for (int i = 0; i < mono.getNumSamples(); ++i)
        ASSERT_EQ (mono.getSample (0, i), both.getSample (0, i)) << "sample " << i;
}

TEST_F (SefrinMonoTest, BandsWithoutBinsChangeNothingAndMeterTheFloor)
{
    // 1-based: bands 3 to 5 at 96 kHz, 29 to 31 at 22.05 kHz; at 22000 Hz
    // and below the edges of 44.1 kHz, where every band has bins.
    struct Case
    {
        double rate;
        std::vector<int> empty;
    };

    // The indices count from 0, so { 2, 3, 4 } are bands 3 to 5. At 96 kHz the bins lie 96000 /
    // 4096 = 23.4 Hz apart, wider than some low bands. At 22.05 kHz the spectrum ends at 11025 Hz,
    // below the top bands.
    const Case cases[] = { { 96000.0, { 2, 3, 4 } }, { 22050.0, { 28, 29, 30 } }, { 22000.0, {} }, { 8000.0, {} } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz");
        QuietSefrinMono flat, cut;
        prepare (flat, c.rate, 1, 512);
        prepare (cut, c.rate, 1, 512);
        // The limit is strict: 22050 Hz has edges of its own, while 22000 and 8000 Hz use those of
        // 44100 Hz.
        EXPECT_EQ (cut.getEngine().getBandEdges(), SefrinParams::bandEdgesFor (c.rate > 22000.0 ? c.rate : 44100.0));

        // Value 0 is -96 dB, so a single bin belonging to one of these bands would make the two
        // outputs differ. At the two lowest rates nothing is cut, and the meter check carries the
        // case.
        for (auto j : c.empty)
            cut.setParameterValue (M::firstBandIndex + j, 0.0f);

        const auto input = noise (1, 6 * frameSize, 8);
        const auto heardFlat = render (flat, input, 512);
        const auto heardCut = render (cut, input, 512);

        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (heardCut.getSample (0, i), heardFlat.getSample (0, i)) << "sample " << i;

        float levels[bands];
        cut.getEngine().readBandLevels (levels, 1);

        for (int j = 0; j < bands; ++j)
        {
            const auto isEmpty = std::find (c.empty.begin(), c.empty.end(), j) != c.empty.end();
            // The check works both ways: a band without bins must read exactly 1.40625, and a band
            // with bins must not. The number is a sum of powers of two, so a float holds it
            // exactly and == is sound.
            EXPECT_EQ (levels[j] == 1.40625f, isEmpty) << "band " << j + 1 << ": " << levels[j];
        }
    }
}

TEST_F (SefrinMonoTest, LevelAndBandsAddUpAndABypassedLevelStillScales)
{
    struct Case
    {
        float bandValue, levelValue;
        bool bypassed;
        double decibels;
    };

    // Every band at +12 dB and the level at +12 dB: +24 dB, nothing limits
    // it. Bypassed, the bands are left out and the level still applies.
    const Case cases[] = {
        { 1.0f, 1.0f, false, 24.0 },
        { 1.0f, 0.5f, false, 12.0 + 54.0 - 96.0 },
        { 0.0f, 1.0f, true, 12.0 },
        { 1.0f, 0.0f, true, -96.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "bands " << c.bandValue << ", level " << c.levelValue << (c.bypassed ? ", bypassed" : ""));
        // A new effect for each case, so no frames or values carry over from the case before.
        QuietSefrinMono e;
        prepare (e, 48000.0, 1, 512);

        for (int j = 0; j < bands; ++j)
            e.setParameterValue (M::firstBandIndex + j, c.bandValue);

        e.setParameterValue (M::levelIndex, c.levelValue);
        const auto input = noise (1, 6 * frameSize, 4);
        // Leaves out the first three frames, 12288 samples, in which the output is still filling
        // and would lower the average.
        const auto from = 3 * frameSize;
        const auto output = render (e, input, 512, c.bypassed);
        // The expected figure is the sum of both gains in decibels. A level of 0.5 is 108 * 0.5 -
        // 96 = -42 dB, and with bands at +12 dB that makes -30 dB. In the bypassed cases the
        // bands' gain drops out: bands at -96 dB with the level at +12 dB still give +12 dB.
        EXPECT_NEAR (rmsDecibels (output, from) - rmsDecibels (input, from), c.decibels, 0.01);
    }
}

//==============================================================================
TEST_F (SefrinMonoTest, FactoryPresetsHoldTheTwoChannelCurvesInEveryBank)
{
    for (int b = 0; b < M::numBanks; ++b)
    {
        EXPECT_EQ (effect.getProgramName (b), "Init Sefrinize");

        for (int k = 0; k < 16; ++k)
        {
            SCOPED_TRACE (testing::Message() << "bank " << b << " preset " << k);
            const auto& p = effect.presetBanks[(size_t) b].presets[k];
            EXPECT_EQ (std::vector<float> (std::begin (p.bands), std::end (p.bands)), curve (k));
            // Factory presets carry state 2; a preset stored by the user carries 1, as the random
            // preset test shows.
            EXPECT_EQ (p.state, 2);
            EXPECT_EQ (p.unused, 0.5f);
            EXPECT_EQ (p.level, 96.0f / 108.0f);
            EXPECT_EQ (p.interSpeed, 1.0f / 15.0f);
            EXPECT_EQ (p.amplitudes[2], 0.0f);
            // Only the speed of a generator can follow the host's tempo, so its amplitude's record
            // is not syncable.
            EXPECT_EQ (p.syncRecords[M::agitation3SpeedIndex].syncable, 1);
            EXPECT_EQ (p.syncRecords[M::agitation3AmplIndex].syncable, 0);
        }
    }

    // The same curves as the two-channel effect's, band for band.
    QuietSefrin stereo;

    // Compares the live presets byte by byte, the mono bands against the stereo left bands; both
    // arrays must hold the same number of floats in the same order.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (std::memcmp (effect.livePresets[(size_t) k].bands, stereo.livePresets[(size_t) k].leftBands, sizeof (float) * bands), 0) << k;
}

TEST_F (SefrinMonoTest, GlidesEndOnTheClockAndOnTheirSlotsSuperSliderPosition)
{
    // InterSpeed 0: the glide ends at its first step, three ticks on, and
    // the super-slider stands on the slot of the preset, without a blend.
    ClockedSefrinMono clocked;
    // The level moves away from the preset's 96/108 next, so that its arrival there at the end is
    // visible.
    clocked.setParameterValue (M::interSpeedIndex, 0.0f);
    clocked.setParameterValue (M::levelIndex, 0.3f);
    clocked.savePreset (3, 0);
    // Two ticks on, the glide must not have moved; the third ends it in one step, from progress 0
    // to 1.
    clocked.advance (2);
    clocked.agitationTick();
    EXPECT_EQ (clocked.getInterpolationProgress(), 0.0f);
    clocked.advance (1);
    clocked.agitationTick();
    EXPECT_EQ (clocked.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (bandsOf (clocked), curve (3));
    EXPECT_EQ (clocked.getParameterValue (M::levelIndex), 96.0f / 108.0f);
    // The slider has eight slots at n/7, so preset 3 stands at 3/7.
    EXPECT_EQ (clocked.getParameterValue (M::superSliderIndex), 3.0f / 7.0f);
    // The glide's end must reach the bank's record too, not just the live parameters.
    EXPECT_EQ (clocked.getCurrentBankRecord().bands[5], curve (3)[5]);
}

TEST_F (SefrinMonoTest, RandomPresetsGlideToDrawnBandsUnlessStored)
{
    effect.getRandom().setSeed (7);

    // The bands run from 0.2 to 0.5, so a walk of up to 0.05 stays within 0 to 1 and no limit can
    // hide a wrong step.
    for (int j = 0; j < bands; ++j)
        effect.setParameterValue (M::firstBandIndex + j, 0.2f + (float) j / 100.0f);

    effect.setParameterValue (M::levelIndex, 0.4f);
    const auto live = bandsOf (effect);

    // 14 walks near the bands, 15 draws them anywhere: never the factory curves.
    effect.savePreset (14, 0);
    auto t = glideTarget (effect);
    auto moved = 0;

    for (int j = 0; j < bands; ++j)
    {
        EXPECT_NEAR (t.bands[j], live[(size_t) j], 0.05f + 1e-6f);
        moved += t.bands[j] != live[(size_t) j] ? 1 : 0;
    }

    // More than 25 of the 31 bands must have moved, not all, since a drawn step may leave a band
    // where it was.
    EXPECT_GT (moved, 25);
    EXPECT_EQ (t.level, 0.4f) << "the live values but the bands";

    // Seeded again so that the test's own generator can repeat the sequence. This holds only while
    // the effect draws one number per band, in band order, with no other draw before them.
    effect.getRandom().setSeed (9);
    effect.savePreset (15, 0);
    t = glideTarget (effect);
    Random15 draws (9);

    for (int j = 0; j < bands; ++j)
        EXPECT_EQ (t.bands[j], Random15::unitOf (draws.next())) << j;

    // Stored, it is recalled as stored.
    effect.savePreset (15, 1);
    // No tick has run since the two recalls, so the live bands are still the ramp, and that is
    // what gets stored, not the drawn target.
    EXPECT_EQ (effect.livePresets[15].state, 1);
    effect.savePreset (15, 0);
    EXPECT_EQ (std::memcmp (glideTarget (effect).bands, effect.livePresets[15].bands, sizeof (t.bands)), 0);
    EXPECT_EQ (std::memcmp (effect.getCurrentBankRecord().presets[15].bands, live.data(), sizeof (t.bands)), 0);
}

TEST_F (SefrinMonoTest, ModeThreeDrawsAgainAfterEveryGlideUntilStopped)
{
    // Stopped by the status line (state 0) or by a program change, which
    // takes the bank's presets.
    for (const auto byProgramChange : { false, true })
    {
        SCOPED_TRACE (byProgramChange ? "program change" : "status line");
        ClockedSefrinMono clocked;
        clocked.getRandom().setSeed (11);
        clocked.setParameterValue (M::interSpeedIndex, 0.0f);
        clocked.savePreset (15, 3);
        // Collects one band's value at the end of each glide. Four entries at the end mean four
        // different draws; a repeated target would leave fewer.
        std::set<float> drawn;

        for (int glide = 0; glide < 4; ++glide)
        {
            // Each step is expected to finish the running glide. Mode 3 then starts the next one
            // at once, so the progress reads 0 here and not 1.
            clocked.step();
            drawn.insert (clocked.getParameterValue (M::firstBandIndex + 20));
            EXPECT_EQ (clocked.livePresets[15].state, 3);
            EXPECT_EQ (clocked.getInterpolationProgress(), 0.0f) << "the next random glide has started";
        }

        EXPECT_EQ (drawn.size(), 4u);

        if (byProgramChange)
            clocked.setCurrentProgram (0);
        else
            clocked.finishInterpolation();

        // finishInterpolation clears the state to 0, while a program change replaces it with the
        // state held by the bank's preset. The next check makes sure that this one is not 3
        // itself.
        EXPECT_EQ (clocked.livePresets[15].state, byProgramChange ? clocked.presetBanks[0].presets[15].state : 0);
        EXPECT_NE (clocked.livePresets[15].state, 3);
        EXPECT_EQ (clocked.getInterpolationProgress(), 1.0f);
        // Taken after the stop: two further steps must change nothing, which shows that no further
        // glide was started.
        const auto values = currentValues (clocked);
        clocked.step();
        clocked.step();
        EXPECT_EQ (currentValues (clocked), values);
    }
}

TEST_F (SefrinMonoTest, AProgramChangeRestartsTheFramesAndAppliesTheBank)
{
    prepare (effect, 44100.0, 1, 512);
    // The edits go into bank 2, which is then left, so that coming back has stored values to
    // apply. Its frame size of 0.1 is there to show that it is replaced.
    effect.setCurrentProgram (2);
    effect.setParameterValue (M::firstBandIndex + 7, 0.25f);
    effect.setParameterValue (M::levelIndex, 0.7f);
    effect.setParameterValue (M::frameSizeIndex, 0.1f);
    effect.setCurrentProgram (0);

    juce::AudioBuffer<float> buffer (1, 512);
    juce::MidiBuffer midi;

    for (int b = 0; b < 20; ++b)
    {
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 512);
        effect.processBlock (buffer, midi);
    }

    // Shows that the frames are full, after 20 * 512 = 10240 samples, so the silence at the end is
    // due to the program change.
    ASSERT_GT (buffer.getMagnitude (0, 0, 512), 0.4f);
    effect.setCurrentProgram (2);
    EXPECT_EQ (value (M::firstBandIndex + 7), 0.25f);
    EXPECT_EQ (value (M::levelIndex), 0.7f);
    EXPECT_EQ (value (M::frameSizeIndex), 0.6f) << "a bank's frame size is not taken";
    // Applying the bank also overwrites its stored 0.1, so the record and the parameter agree.
    EXPECT_EQ (effect.getCurrentBankRecord().frameSize, 0.6f);

    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 512);
    effect.processBlock (buffer, midi);
    // One block is enough: a start at this block size is silent for 4096 - 512 = 3584 samples.
    EXPECT_EQ (buffer.getMagnitude (0, 0, 512), 0.0f) << "the frames start again";
}
