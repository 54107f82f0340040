// The frequency remapper as a host drives it: its table, the setter's work
// on the engine and the curve, and audio through processBlock.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "DelayedSignal.h"
#include "EffectTestSupport.h"
#include "HostRows.h"
#include "Tindral.h"
#include "TindralTestSupport.h"
#include "effect/AudioCallbackLock.h"
#include "platform/HostType.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tindral;

/** A quiet instance that counts its change notifications. */
struct CountingTindral : QuietEffect<Tindral>
{
    // The request is counted and then passed on, so the effect still does what a notification
    // normally triggers.
    void requestChangeNotification() override
    {
        ++notifications;
        MyEffect::requestChangeNotification();
    }

    int notifications = 0;
};

/** Plays a mono or stereo signal through processBlock in blocks of the
    given size; returns channel 0. */
std::vector<float> play (Tindral& effect, const std::vector<float>& in, int channels, int blockSize, bool bypassed = false)
{
    // The output starts as zeros, and samples after the last whole block are not played and stay
    // 0. Choose lengths that are multiples of the block size, such as 16384 at 512, which makes 32
    // blocks.
    std::vector<float> out (in.size());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (size_t start = 0; start + (size_t) blockSize <= in.size(); start += (size_t) blockSize)
    {
        // Every channel gets the same signal, which is why returning channel 0 alone is enough for
        // the mono and stereo comparisons.
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, in.data() + start, blockSize);

        if (bypassed)
            effect.processBlockBypassed (buffer, midi);
        else
            effect.processBlock (buffer, midi);

        std::copy_n (buffer.getReadPointer (0), blockSize, out.begin() + (std::ptrdiff_t) start);
    }

    return out;
}

// The bus layout is set before prepareToPlay, so the effect prepares for the right number of
// channels. ASSERT_TRUE needs a function returning void and leaves only this helper: after a
// refused layout the calling test continues with an unprepared effect.
void prepare (Tindral& effect, int channels, int blockSize, double rate = 44100.0)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (effect.setBusesLayout (layout));
    effect.setRateAndBufferSizeDetails (rate, blockSize);
    effect.prepareToPlay (rate, blockSize);
}
} // namespace

//==============================================================================
TEST (TindralEffect, RowsAsTheHostSeesThem)
{
    QuietEffect<Tindral> effect;

    // A new instance holds the first bank with the preset of slot 0 applied:
    // "Bands" at 0.6 (N 2048 like the bank's 0.5), though the row's default
    // is 0.1.
    const std::vector<HostRow> rows {
        { "Preset", 16, true, true, 0.0f, " 1" },
        { "SuperSlider", 1024, false, true, 0.0f, nullptr },
        { "InterSpeed", 1024, false, false, 1.0f / 15.0f, "1.3 s" },
        { "LoadSpeed", 2, true, false, 0.0f, "off" },
        { "Bands", 6, true, false, 0.1f, "1024", 0.6f },
        { "Mix", 1024, false, false, 1.0f, "100 %" },
        { "Gain", 1024, false, false, 96.0f / 108.0f, "   0 dB" },
        { "Smooth", 1024, false, false, 0.0f, "  0 %" },
        { "Scale", 3, true, false, 0.0f, "linear" },
        { "Quality", 2, true, false, 1.0f, "hi res" },
        { "Interpolation", 2, true, false, 0.0f, "linear" },
        { "Input Frequency", 1024, false, false, 0.0f, "    0" },
        { "Output Frequency", 1024, false, false, 0.0f, "    0" },
        { "Not Used", 1024, false, false, 0.0f, " " },
        { "Agitation 1 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 1 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation", 2, true, false, 0.0f, "off" },
        { "Gain Agit", 8, true, false, 0.0f, "off" },
        { "Mix Agit", 8, true, false, 0.0f, "off" },
        { "Smooth Agit", 8, true, false, 0.0f, "off" },
        { "Curve Agit", 8, true, false, 0.0f, "off" },
        { "Agitation 2 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 3 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 4 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 2 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 3 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 4 Speed", 1024, false, false, 0.0f, "0.00 s" },
    };

    expectRowsAsTheHostSeesThem (effect, rows);

    EXPECT_EQ (effect.getName(), "Trevant Tools Tindral AAX");
    EXPECT_EQ (effect.getProgramName (0), "Init Tindral");
    EXPECT_EQ (effect.getNumPrograms(), 5);

    // The test is an equivalence over every row, so a row wrongly reported as a first agitation
    // control fails just like a missing one.
    for (int i = 0; i < T::numParameters; ++i)
        EXPECT_EQ (effect.isFirstAgitationControl (i), i == T::agitation1AmplIndex || i == T::agitation1SpeedIndex) << "row " << i;

    // Vectors compare in order, so the syncable rows must come back in ascending row order as well
    // as complete.
    const std::vector<int> syncable { T::interSpeedIndex, T::agitation1SpeedIndex, T::agitation2SpeedIndex, T::agitation3SpeedIndex, T::agitation4SpeedIndex };
    EXPECT_EQ (effect.getParameterRows()->syncableRows(), syncable);

    // The thread "noname" is made and never started.
    EXPECT_EQ (effect.getInterpolationThread().getThreadName(), "noname");
    EXPECT_FALSE (effect.getInterpolationThread().isThreadRunning());
}

TEST (TindralEffect, TextsOfGivenValuesAndBack)
{
    QuietEffect<Tindral> effect;

    struct ToText
    {
        int index;
        float value;
        const char* text;
    };

    // Gain spans 108 dB from −96 to 12, which puts 0 dB at 96/108. The six band counts sit 0.2
    // apart and a value between two takes one of them: 0.5 gives 1024, the same as 0.6. The two
    // kinds of switch differ: Agitation is on for a value as small as 0.01, while Curve Agit is
    // still off at exactly 0.5.
    const ToText toText[] = {
        { T::bandsIndex, 0.0f, "128" },
        { T::bandsIndex, 0.1f, "256" },
        { T::bandsIndex, 0.5f, "1024" },
        { T::bandsIndex, 1.0f, "4096" },
        { T::gainIndex, 0.0f, "-96 dB" },
        { T::gainIndex, 1.0f, "  12 dB" },
        { T::gainIndex, 96.0f / 108.0f, "   0 dB" },
        { T::mixIndex, 0.25f, " 25 %" },
        { T::scaleIndex, 0.8f, "log B" },
        { T::scaleIndex, 0.4f, "log A" },
        { T::qualityIndex, 0.0f, "low res" },
        { T::interpolationIndex, 1.0f, "curve" },
        { T::agitationIndex, 0.01f, "on" },
        { T::agitationIndex, 0.0f, "off" },
        { T::curveAgitIndex, 0.51f, "on" },
        { T::curveAgitIndex, 0.5f, "off" },
        { T::notUsedIndex, 0.7f, " " },
    };

    // Texts are compared with their padding, so the leading spaces that keep the labels aligned
    // are part of what is checked.
    for (const auto& c : toText)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, 64), c.text) << "row " << c.index << " at " << c.value;

    struct FromText
    {
        int index;
        const char* text;
        float value;
    };

    // Presets are numbered from 1 over sixteen steps, so "5" is (5 − 1) / 15. A mix of 150 is
    // limited to 1, and units or leading spaces do not disturb the number: "   0" dB is (0 + 96) /
    // 108.
    const FromText fromText[] = {
        { T::presetIndex, "5", 4.0f / 15.0f },
        { T::superSliderIndex, "0.25", 0.25f },
        { T::mixIndex, "150", 1.0f },
        { T::gainIndex, "-96 dB", 0.0f },
        { T::gainIndex, "   0", 96.0f / 108.0f },
        { T::bandsIndex, "1024", 0.0f }, // choices read no text
        { T::scaleIndex, "log B", 0.0f },
        { T::notUsedIndex, "0.5", 0.0f },
    };

    for (const auto& c : fromText)
        EXPECT_NEAR (effect.getParameterValueFromText (c.index, c.text), c.value, 1.0e-6f) << "row " << c.index << " from \"" << c.text << "\"";
}

TEST (TindralEffect, FrequencyTextsFollowTheAxisTheFrameSizeAndTheRate)
{
    QuietEffect<Tindral> effect;
    prepare (effect, 2, 512, 44100.0);

    // "1000" Hz at 44.1 kHz on the three axes, both frequency rows alike.
    const std::pair<float, float> axes[] = { { 0.0f, 0.04535f }, { 0.5f, 0.2288f }, { 1.0f, 0.3884f } };

    // On the linear axis 1000 Hz is 1000 / 22050 = 0.04535. Calling that x, the log A value agrees
    // with log(1 + 24x) / log(25) = 0.2288 and the log B value with log(1 + 120x) / log(121) =
    // 0.3884; both curves reach 0.5 at a sixth and a twelfth of Nyquist.
    for (const auto& [scale, position] : axes)
    {
        effect.setParameterValue (T::scaleIndex, scale);
        EXPECT_NEAR (effect.getParameterValueFromText (T::inputFrequencyIndex, "1000"), position, 5.0e-5f) << scale;
        EXPECT_NEAR (effect.getParameterValueFromText (T::outputFrequencyIndex, "1000"), position, 5.0e-5f) << scale;
    }

    // Half the linear axis is half of Nyquist, resolved by the frame size
    // asked for (N 512: a bin of 86.13 Hz; position 0.5 is bin 128).
    effect.setParameterValue (T::scaleIndex, 0.0f);
    effect.setParameterValue (T::bandsIndex, 0.1f);
    // No tick or block has run since the bands changed, so the text must go by the requested size
    // and not wait for the engine to adopt it.
    EXPECT_EQ (effect.getTextForParameterValue (T::outputFrequencyIndex, 0.5f, 64), "11025");
    EXPECT_EQ (effect.getTextForParameterValue (T::outputFrequencyIndex, 0.0f, 64), "    0");
}

TEST (TindralEffect, TheSetterDrivesTheFrameGeometryThroughTheTick)
{
    QuietEffect<Tindral> effect;
    prepare (effect, 2, 512);
    // These come from the initial preset: 1024 bands need a frame of 2048, and the high quality
    // setting uses an overlap of 8.
    EXPECT_EQ (effect.getEngine().getFrameSize(), 2048);
    EXPECT_EQ (effect.getEngine().getOverlap(), 8);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();

    struct Case
    {
        float bands, quality;
        int frameSize, overlap;
    };

    // The frame is twice the number of bands: 0.1 selects 256 bands and so 512 samples. The third
    // case changes only the overlap and the fourth only the frame size, so each is also seen to
    // take effect by itself.
    const Case cases[] = {
        { 0.1f, 1.0f, 512, 8 },
        { 0.5f, 1.0f, 2048, 8 },
        { 0.5f, 0.0f, 2048, 2 },
        { 1.0f, 0.0f, 8192, 2 },
        { 0.0f, 1.0f, 256, 8 },
    };

    for (const auto& c : cases)
    {
        effect.setParameterValue (T::bandsIndex, c.bands);
        effect.setParameterValue (T::qualityIndex, c.quality);

        // A frame size waits for its tables, which the tick builds; then
        // the next block start takes the geometry.
        effect.agitationTick();
        effect.processBlock (buffer, midi);

        EXPECT_EQ (effect.getEngine().getFrameSize(), c.frameSize) << c.bands;
        EXPECT_EQ (effect.getEngine().getOverlap(), c.overlap) << c.quality;
        // The bank keeps the row value as it was set, not the frame size or overlap derived from
        // it.
        EXPECT_EQ (effect.getCurrentBankRecord().bands, c.bands);
        EXPECT_EQ (effect.getCurrentBankRecord().quality, c.quality);
    }
}

TEST (TindralEffect, TheLatencyIsReportedForTheBlockSizeAndTheGeometry)
{
    struct Case
    {
        float quality;
        int latency;
    };

    // N 2048 at 512-frame blocks.
    for (const auto& c : { Case { 0.0f, 1536 }, Case { 1.0f, 2048 } })
    {
        QuietEffect<Tindral> effect;
        // The quality is set before prepare, so the engine starts with that overlap and the
        // latency is right without any tick or block.
        effect.setParameterValue (T::qualityIndex, c.quality);
        prepare (effect, 2, 512);
        EXPECT_EQ (effect.getLatencySamples(), c.latency) << c.quality;
        // The literal numbers above fix the result itself; this comparison ties the reported value
        // to the engine's own calculation, which the last part of the test relies on.
        EXPECT_EQ (effect.getLatencySamples(), TindralEngine::latencyFor (2048, c.quality > 0.5f ? 8 : 2, 512));
    }

    // A frame size changed under audio is reported once its streams restart.
    QuietEffect<Tindral> effect;
    effect.setParameterValue (T::qualityIndex, 0.0f);
    prepare (effect, 2, 512);
    // The order of the following calls matters: the tick builds the tables for the 512 frame, the
    // block makes the engine switch to it, and only then is there a new latency to report.
    effect.setParameterValue (T::bandsIndex, 0.1f);
    effect.agitationTick();
    play (effect, std::vector<float> (512, 0.0f), 2, 512);
    effect.reportPendingLatency();
    EXPECT_EQ (effect.getLatencySamples(), TindralEngine::latencyFor (512, 2, 512));
}

TEST (TindralEffect, MixZeroAndBypassGiveTheInputAfterTheLatencyMonoAndStereo)
{
    const auto in = TindralTest::noise (16384, 7);

    for (int channels : { 1, 2 })
    {
        for (float quality : { 0.0f, 1.0f })
        {
            for (bool bypassed : { false, true })
            {
                SCOPED_TRACE (testing::Message() << channels << " channels, quality " << quality << (bypassed ? ", bypassed" : ", mix 0"));
                QuietEffect<Tindral> effect;
                effect.setParameterValue (T::qualityIndex, quality);
                // Bypass is tested with the mix fully wet, so a match with the input can come only
                // from the bypass path and not from the dry signal of the mix.
                effect.setParameterValue (T::mixIndex, bypassed ? 1.0f : 0.0f);
                prepare (effect, channels, 512);

                const auto out = play (effect, in, channels, 512, bypassed);
                // The latency is read from the effect, so this fails if the reported delay and the
                // real one differ, even by a sample: noise does not match a shifted copy of
                // itself.
                EXPECT_LT (delayedDifference (in, out, effect.getLatencySamples()), 1.0e-4f);
            }
        }
    }
}

TEST (TindralEffect, ADrawnCurveReachesTheSoundAtTheNextTick)
{
    // A 1 kHz sine through a curve that doubles every frequency comes out at
    // 2 kHz once the tick has built the tables; until then it stays.
    QuietEffect<Tindral> effect;
    effect.setParameterValue (T::qualityIndex, 0.0f);
    prepare (effect, 1, 512);

    // Output comes before input here: the second point maps input 0.5 to output 1, so the straight
    // line has a slope of 2 and 1 kHz goes to 2 kHz.
    const CurvePoint doubling[] = { { 0.0f, 0.0f, 0 }, { 1.0f, 0.5f, 0 } };
    effect.setCurve (doubling, 2, 1);

    const auto in = TindralTest::sines (16384, 44100.0, { { 1000.0, 0.5f } });
    auto out = play (effect, in, 1, 512);
    EXPECT_GT (TindralTest::amplitudeAt (out, 1000.0, 44100.0, 4096), 0.3);

    effect.agitationTick();
    // The same effect plays on with its streams running, so the new tables have to be taken up in
    // the middle of audio, without another prepare.
    out = play (effect, in, 1, 512);
    // The old tone must be gone as well; a new tone at 2 kHz alone would also appear if the bins
    // were copied instead of moved.
    EXPECT_LT (TindralTest::amplitudeAt (out, 1000.0, 44100.0, 4096), 0.01);
    EXPECT_GT (TindralTest::amplitudeAt (out, 2000.0, 44100.0, 4096), 0.2);
}

TEST (TindralEffect, TheSelectedPointMovesBetweenItsNeighbours)
{
    QuietEffect<Tindral> effect;

    // The first point of the identity stops 0.001 short of the second.
    effect.setParameterValue (T::inputFrequencyIndex, 1.0f);
    // The row, the live curve and the bank record must all hold the confined value. If the row
    // kept the requested 1.0, the host would show a position the point does not have.
    EXPECT_FLOAT_EQ (effect.getParameterValue (T::inputFrequencyIndex), 0.999f);
    EXPECT_FLOAT_EQ (effect.getCurve().points[0].input, 0.999f);
    EXPECT_FLOAT_EQ (effect.getCurrentBankRecord().points[0].input, 0.999f);

    // The middle point has input 0.4 and output 0.5; the flag of 1 on it is there to show later
    // that moving the point leaves it alone.
    const CurvePoint three[] = { { 0.0f, 0.0f, 0 }, { 0.5f, 0.4f, 1 }, { 1.0f, 1.0f, 0 } };

    // The input is what the host asks for; confined is where the point must end up.
    struct Case
    {
        int selected;
        float input, confined;
    };

    // The limits are the neighbours' inputs with 0.001 kept free: the last point cannot go below
    // 0.4 + 0.001, and the first cannot go above 0.4 − 0.001.
    const Case cases[] = {
        { 1, 0.0f, 0.001f }, // not below the previous point
        { 1, 1.0f, 0.999f }, // nor above the next one
        { 1, 0.7f, 0.7f },
        { 2, 0.0f, 0.401f }, // the last point stays after the one before it
        { 0, 0.9f, 0.399f },
    };

    for (const auto& c : cases)
    {
        // The curve is set afresh for each case, so one move does not shift the neighbours of the
        // next.
        effect.setCurve (three, 3, c.selected);
        effect.setParameterValue (T::inputFrequencyIndex, c.input);
        EXPECT_NEAR (effect.getCurve().points[(size_t) c.selected].input, c.confined, 1.0e-6f) << c.selected << " to " << c.input;
    }

    // Outputs are not confined; the flag words stay.
    effect.setCurve (three, 3, 1);
    effect.setParameterValue (T::outputFrequencyIndex, 0.9f);
    const auto curve = effect.getCurve();
    EXPECT_FLOAT_EQ (curve.points[1].output, 0.9f);
    EXPECT_EQ (curve.points[1].flag, 1u);
    EXPECT_FLOAT_EQ (effect.getParameterValue (T::outputFrequencyIndex), 0.9f);
    EXPECT_FLOAT_EQ (effect.getCurrentBankRecord().points[1].output, 0.9f);
}

TEST (TindralEffect, TheSelectedPointsRowsDefaultToWhereThePointIs)
{
    // A host's reset of either row leaves the point where it stands.
    QuietEffect<Tindral> effect;
    const CurvePoint three[] = { { 0.0f, 0.0f, 0 }, { 0.7f, 0.4f, 0 }, { 1.0f, 1.0f, 0 } };
    effect.setCurve (three, 3, 1);

    // Both rows follow the selected point, so their default values change with it and are not
    // constants of the parameter table.
    for (const auto index : { T::inputFrequencyIndex, T::outputFrequencyIndex })
    {
        auto* row = effect.getParameters()[index];
        EXPECT_FLOAT_EQ (row->getDefaultValue(), row->getValue()) << row->getName (64);
        // The value goes through the row itself, the way a host writes it, and not through the
        // effect's setter.
        row->setValue (row->getDefaultValue());
    }

    // The input stays 0.4 and the output 0.7. The two differ, so rows that were swapped would be
    // noticed.
    const auto point = effect.getCurve().points[1];
    EXPECT_FLOAT_EQ (point.input, 0.4f);
    EXPECT_FLOAT_EQ (point.output, 0.7f);
}

TEST (TindralEffect, AudioCallbacksNeverWaitForAnotherWriterOfTheCurve)
{
    // While another writer holds the live curve, an offline block (whose
    // tick rebuilds the tables) and the host's automation of "Scale",
    // "Interpolation" and the selected point in an audio callback go on
    // without waiting; the tick after the writer has let go makes what they
    // owed.
    QuietEffect<Tindral> effect;
    // Offline mode makes the block run the tick itself, so rebuilding the tables also meets the
    // held lock.
    effect.setNonRealtime (true);
    prepare (effect, 2, 512);
    const CurvePoint three[] = { { 0.0f, 0.0f, 0 }, { 0.4f, 0.5f, 0 }, { 1.0f, 1.0f, 0 } };
    effect.setCurve (three, 3, 1);
    // The counter is read beforehand because it is shared by the whole process; only its change
    // during this test counts.
    const auto waits = AudioCallbackLock::getWaitsInAudioCallback();
    auto& rows = effect.getParameters();
    std::atomic<bool> done { false };
    // The thread is declared outside the locked scope so that it can be joined after the lock is
    // released. Joining it while the lock is held would never end if the callback did wait.
    std::thread audio;

    {
        const AudioCallbackLock::ScopedLock held (effect.getLiveCurve().getWriterLock());
        audio = std::thread ([&]
                             {
                                 {
                                     // The guard marks this thread as being inside an audio
                                     // callback while the four rows are set, which is the state a
                                     // host's automation would find.
                                     const ScopedAudioCallback callback;
                                     rows[T::scaleIndex]->setValue (1.0f);
                                     rows[T::interpolationIndex]->setValue (1.0f);
                                     rows[T::inputFrequencyIndex]->setValue (0.7f);
                                     rows[T::outputFrequencyIndex]->setValue (0.2f);
                                 }

                                 play (effect, std::vector<float> (512, 0.0f), 2, 512);
                                 done = true; });

        // The five-second limit turns a blocked callback into a failed expectation instead of a
        // test that hangs.
        const auto end = juce::Time::getMillisecondCounter() + 5000;

        while (! done.load() && juce::Time::getMillisecondCounter() < end)
            std::this_thread::yield();

        // This has to be an EXPECT: an ASSERT would return with the thread still joinable, and
        // destroying such a std::thread ends the whole program.
        EXPECT_TRUE (done.load()) << "an audio callback waited for the curve";
    }

    audio.join();
    // This also catches a wait too short to reach the time limit above.
    EXPECT_EQ (AudioCallbackLock::getWaitsInAudioCallback(), waits);

    // The lock is free now, so the tick in this block can apply the four changes left pending. The
    // requested input of 0.7 lies between the neighbours at 0 and 1 and arrives unconfined.
    play (effect, std::vector<float> (512, 0.0f), 2, 512);
    const auto curve = effect.getCurve();
    EXPECT_EQ (curve.scale, TindralParams::logBScale);
    EXPECT_TRUE (curve.spline);
    EXPECT_FLOAT_EQ (curve.points[1].input, 0.7f);
    EXPECT_FLOAT_EQ (curve.points[1].output, 0.2f);
    EXPECT_FLOAT_EQ (effect.getCurrentBankRecord().points[1].input, 0.7f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (T::outputFrequencyIndex), 0.2f);
}

TEST (TindralEffect, TheEditorsCurveIsTakenWholeOrNotAtAll)
{
    QuietEffect<Tindral> effect;
    const CurvePoint four[] = { { 0.0f, 0.0f, 0 }, { 0.3f, 0.2f, 0 }, { 0.6f, 0.5f, 0 }, { 1.0f, 1.0f, 0 } };

    // A selection of 40 is brought down to 3, the last index of four points, while the points
    // themselves are accepted.
    effect.setCurve (four, 4, 40);
    auto curve = effect.getCurve();
    EXPECT_EQ (curve.count, 4);
    EXPECT_EQ (effect.getSelectedPoint(), 3) << "clamped to the count";
    EXPECT_FLOAT_EQ (curve.points[2].output, 0.6f);
    EXPECT_FLOAT_EQ (curve.points[4].input, 1.0f) << "the filler beyond the count";
    EXPECT_FLOAT_EQ (curve.points[4].output, 1.0f);
    EXPECT_EQ (effect.getCurrentBankRecord().pointCount, 4);
    EXPECT_EQ (effect.getCurrentBankRecord().selectedPoint, 3);

    // Counts outside 2 … 32 change nothing.
    for (int count : { 0, 1, 33 })
    {
        // The array has only four points, so a count of 33 must be refused before any point is
        // read.
        effect.setCurve (four, count, 0);
        EXPECT_EQ (effect.getCurve().count, 4) << count;
    }

    // "Scale" and "Interpolation" set the curve's axis and form.
    effect.setParameterValue (T::scaleIndex, 0.8f);
    effect.setParameterValue (T::interpolationIndex, 1.0f);
    // The curve is fetched again because getCurve returned a copy earlier, which the two setter
    // calls do not touch.
    curve = effect.getCurve();
    EXPECT_EQ (curve.scale, TindralParams::logBScale);
    EXPECT_TRUE (curve.spline);
}

TEST (TindralEffect, APresetFromSamplitudeInItsFirstSecondIsIgnored)
{
    // The second host is the control: the same call at the same age must go through there, which
    // shows that the host's identity decides.
    for (const auto host : { HostType::Host::magixSamplitude, HostType::Host::reaper })
    {
        // The override is in place before the effect is constructed and ends with the loop pass,
        // so neither host carries over to the other.
        const HostType::ScopedOverride installed ({ host, "host" });
        CountingTindral effect;
        // Requests counted while the effect was being set up are cleared, so only those caused by
        // the preset remain.
        effect.notifications = 0;

        // The value 3/15 selects the fourth of sixteen presets. The effect has only just been
        // made, so the call falls within its first second.
        effect.setParameterValue (T::presetIndex, 3.0f / 15.0f);
        const auto ignored = host == HostType::Host::magixSamplitude;
        EXPECT_EQ (effect.notifications == 0, ignored);
        // An ignored preset leaves the row at 0, so what the host reads back still matches the
        // preset that is in force.
        EXPECT_EQ (effect.getParameterValue (T::presetIndex), ignored ? 0.0f : 3.0f / 15.0f);
        EXPECT_EQ (effect.hasPresetBeenLoaded(), ! ignored);
    }
}

TEST (TindralEffect, TheSetterWritesTheBankHead)
{
    QuietEffect<Tindral> effect;
    // This is a reference to the live record, so the values written below can be seen through it
    // without fetching it again.
    auto& bank = effect.getCurrentBankRecord();

    // The values 0.25, 0.5 and 0.75 are exact in binary, so the record can be compared for
    // equality. They also differ from one another, which reveals a value stored in the wrong
    // field.
    effect.setParameterValue (T::mixIndex, 0.25f);
    effect.setParameterValue (T::gainIndex, 0.5f);
    effect.setParameterValue (T::smoothIndex, 0.75f);
    effect.setParameterValue (T::agitationIndex, 1.0f);
    effect.setParameterValue (T::curveAgitIndex, 1.0f);

    EXPECT_EQ (bank.mix, 0.25f);
    EXPECT_EQ (bank.gain, 0.5f);
    EXPECT_EQ (bank.smooth, 0.75f);
    EXPECT_EQ (bank.agitationSwitch, 1.0f) << "a program change reads it back";
    // The selector is compared with what the row reports, not with the 1.0 that was set, so the
    // two must agree whatever value the setter settles on; the line after makes sure it still
    // counts as on.
    EXPECT_EQ (bank.selectors[3], effect.getParameterValue (T::curveAgitIndex));
    EXPECT_GT (bank.selectors[3], 0.5f);
}
