/*
 * Checks what one parameter write does. A value from 0 to 1 goes in through setParameterValue, and
 * the tests read the outcome from the parameter itself, from the current bank record and from the
 * engine's target values, which the signal path works with. Each test gets its own effect, but the
 * rows of a case table share it and run on the state left by earlier rows. Splice requests stay
 * raised until a block is processed, so some tests run a block before the write they judge.
 * Changes of sample rate and snapping to the host's tempo are covered too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PelmoraParams.h"
#include "PelmoraTestSupport.h"

namespace
{
using P = Pelmora;
using Targets = PelmoraEngine::TargetValues;

class PelmoraSetterTest : public testing::Test
{
protected:
    // Returns a copy, so a snapshot held across a later write still shows the older targets; call
    // it again after each write.
    Targets targets() { return effect.getEngine().getTargetValues(); }

    // One block, so that the engine takes the splice requests made so far.
    void takeRequests()
    {
        // Sixteen silent samples are enough, as the audio is not looked at; the block is run for
        // its effect on the engine alone.
        juce::AudioBuffer<float> buffer (2, 16);
        buffer.clear();
        juce::MidiBuffer midi;
        effect.processBlock (buffer, midi);
    }

    QuietPelmora effect;
};
} // namespace

TEST_F (PelmoraSetterTest, EachRowSetsItsSignalTarget)
{
    struct Case
    {
        int index;
        float value;
        // Picks the one target the row is about. Switches and table numbers are turned into floats
        // so that all rows can share one comparison.
        std::function<float (const Targets&)> target;
        float expected;
    };

    // The order of the rows matters. The window row expects 264.6 samples: 12 ms at 44.1 kHz is
    // 529.2, less half of it, which holds only while the crossfade factor is still 1; the
    // crossfade row after it lowers the factor to 0.55. The transposition rows fit 1 − 2^(4v − 2):
    // a value of 1 gives 1 − 4 = −3 and 0 gives 1 − 0.25 = 0.75, while the centre is expected at
    // 0.0001 instead of 0.
    const Case cases[] = {
        { P::transpose1Index, 0.5f, [] (const Targets& t)
          { return t.slopeOffset[0]; },
          0.0001f },
        { P::transpose1Index, 1.0f, [] (const Targets& t)
          { return t.slopeOffset[0]; },
          -3.0f },
        { P::transpose2Index, 0.0f, [] (const Targets& t)
          { return t.slopeOffset[1]; },
          0.75f },
        { P::delay1Index, 0.5f, [] (const Targets& t)
          { return t.delayTarget[0]; },
          65536.0f },
        { P::delay2Index, 1.0f, [] (const Targets& t)
          { return t.delayTarget[1]; },
          131072.0f },
        { P::gain1Index, 0.0f, [] (const Targets& t)
          { return t.voiceGain[0]; },
          0.01f }, // off to the signal path
        { P::gain2Index, 0.5f, [] (const Targets& t)
          { return t.voiceGain[1]; },
          0.1f },
        { P::periodicFrequencyIndex, 1.0f, [] (const Targets& t)
          { return t.lfoFrequency; },
          20.0f },
        { P::periodicAmplitudeIndex, 0.5f, [] (const Targets& t)
          { return t.lfoDepth; },
          0.3f },
        { P::periodicPhaseIndex, 0.25f, [] (const Targets& t)
          { return t.lfoPhaseOffset; },
          0.25f },
        { P::randomFrequencyIndex, 0.0f, [] (const Targets& t)
          { return t.randomFrequency; },
          0.1f }, // never 0 Hz
        { P::randomFrequencyIndex, 1.0f, [] (const Targets& t)
          { return t.randomFrequency; },
          20.0f },
        { P::randomAmplitudeIndex, 0.4f, [] (const Targets& t)
          { return t.randomAmplitude; },
          0.4f },
        { P::randomSmoothIndex, 0.2f, [] (const Targets& t)
          { return t.randomSmoothing; },
          0.8f },
        { P::feedbackIndex, 0.7f, [] (const Targets& t)
          { return t.feedbackAmount; },
          0.7f },
        { P::stereoIndex, 0.3f, [] (const Targets& t)
          { return t.crossMix; },
          0.7f },
        { P::directIndex, 0.0f, [] (const Targets& t)
          { return t.directGain; },
          0.01f }, // -40 dB stays audible
        { P::windowIndex, PelmoraParams::textToWindow ("12"), [] (const Targets& t)
          { return t.minimumPeriod; },
          264.6f },
        { P::xfadeIndex, 0.0f, [] (const Targets& t)
          { return t.xfadeFactor; },
          0.55f },
        { P::pitchDetectorIndex, 0.3f, [] (const Targets& t)
          { return t.pitchDetectorOn ? 1.0f : 0.0f; },
          1.0f },
        { P::waveformIndex, 0.125f, [] (const Targets& t)
          { return (float) t.lfoTable; },
          1.0f },
        { P::waveformIndex, 0.1f, [] (const Targets& t)
          { return (float) t.lfoTable; },
          0.0f },
    };

    for (const auto& c : cases)
    {
        effect.setParameterValue (c.index, c.value);
        // The tolerance is a thousandth of the expected value plus 1e-6. A row that expects 0
        // keeps a little room, and the 0.0001 of the centred transposition (tolerance 1.1e-6)
        // cannot pass as 0.
        EXPECT_NEAR (c.target (targets()), c.expected, 1.0e-3f * std::abs (c.expected) + 1.0e-6f) << "row " << c.index << " at " << c.value;
        EXPECT_FLOAT_EQ (effect.getParameterValue (c.index), c.value) << "row " << c.index;
    }

    // A narrow crossfade shortens the shortest period: 12 ms less half of 0.55 of it.
    effect.setParameterValue (P::xfadeIndex, 0.0f);
    // Comes to 529.2 × 0.725 = 383.67 samples; the 12 ms window is still the one set by its row in
    // the table.
    EXPECT_NEAR (targets().minimumPeriod, 529.2f * (1.0f - 0.275f), 0.01f);

    // A new rate of the random generators draws new targets at once.
    takeRequests();
    effect.setParameterValue (P::randomFrequencyIndex, 0.5f);
    EXPECT_TRUE (targets().randomRestart);
}

TEST_F (PelmoraSetterTest, TheCentreAndTheSpreadMoveBothTranspositions)
{
    // The centre plus and minus half the spread give the two transpositions: 0.9 + 0.2 = 1.1, held
    // at 1, and 0.9 − 0.2 = 0.7.
    effect.setParameterValue (P::transposeIndex, 0.9f);
    effect.setParameterValue (P::transposeDifferenceIndex, 0.4f);

    auto& bank = effect.getCurrentBankRecord();
    EXPECT_EQ (effect.getParameterValue (P::transpose1Index), 1.0f); // 1.1, clipped
    EXPECT_FLOAT_EQ (effect.getParameterValue (P::transpose2Index), 0.7f);
    EXPECT_EQ (bank.sound.transpose1, 1.0f);
    EXPECT_FLOAT_EQ (bank.sound.transpose2, 0.7f);
    EXPECT_NEAR (targets().slopeOffset[0], -3.0f, 1e-6f);

    // The centre and the spread keep what was set.
    EXPECT_FLOAT_EQ (effect.getParameterValue (P::transposeIndex), 0.9f);
    // The clipping is not carried back: the mean of 1.0 and 0.7 would be 0.85, yet the centre
    // still reads 0.9.
    EXPECT_FLOAT_EQ (effect.getParameterValue (P::transposeDifferenceIndex), 0.4f);

    // A transposition set on its own moves them: the mean, and a spread never below 0.
    effect.setParameterValue (P::transpose1Index, 0.6f);
    // (0.6 + 0.7) / 2 = 0.65, and 0.6 − 0.7 = −0.1 is held at 0. After such a write the centre and
    // the spread no longer suffice to rebuild the two transpositions.
    EXPECT_FLOAT_EQ (effect.getParameterValue (P::transposeIndex), 0.65f);
    EXPECT_EQ (effect.getParameterValue (P::transposeDifferenceIndex), 0.0f);
}

TEST_F (PelmoraSetterTest, SwitchesPresetsAndRowsOutsideTheTable)
{
    // This switch stores a whole state, so 0.5 comes back as 1. The agitation switch below keeps
    // the raw value and turns on only above 0.5.
    effect.setParameterValue (P::loadSpeedIndex, 0.5f);
    EXPECT_EQ (effect.getParameterValue (P::loadSpeedIndex), 1.0f);
    EXPECT_EQ (effect.getCurrentBankRecord().loadSpeed, 1);

    effect.setParameterValue (P::agitationIndex, 0.5f);
    EXPECT_FALSE (effect.agitationOn.load());
    EXPECT_EQ (effect.getParameterValue (P::agitationIndex), 0.5f);
    effect.setParameterValue (P::agitationIndex, 0.51f);
    EXPECT_TRUE (effect.agitationOn.load());

    // A saved project must agitate again when it is reloaded.
    EXPECT_EQ (effect.getCurrentBankRecord().agitationSwitch, 0.51f);

    effect.setParameterValue (P::presetIndex, 1.0f);
    EXPECT_EQ (effect.targetPreset, 15);
    // The preset number is cut down, not rounded: 0.999 × 15 = 14.985 gives 14.
    effect.setParameterValue (P::presetIndex, 0.999f);
    EXPECT_EQ (effect.targetPreset, 14);
    EXPECT_TRUE (effect.hasPresetBeenLoaded());

    // Values outside 0 … 1 are taken at the nearest end.
    effect.setParameterValue (P::transpose1Index, 5.0f);
    EXPECT_EQ (effect.getParameterValue (P::transpose1Index), 1.0f);
    effect.setParameterValue (P::windowIndex, -3.0f);
    EXPECT_EQ (effect.getParameterValue (P::windowIndex), 0.0f);

    // Outside the table: marked and notified, nothing stored.
    const auto before = currentValues (effect);
    // Cleared because the writes above may have left it set; otherwise the check below would not
    // show that this write raised it.
    effect.changePending = false;
    effect.setParameterValue (51, 0.3f);
    EXPECT_TRUE (effect.changePending.load());
    EXPECT_EQ (currentValues (effect), before);
}

TEST_F (PelmoraSetterTest, EveryStoredRowLandsInTheCurrentBank)
{
    // The program is chosen before the bank reference is taken, so that the pointers in the table
    // aim at the record of program 2.
    effect.setCurrentProgram (2);
    auto& bank = effect.getCurrentBankRecord();

    // The agitation arrays start with agitation 2, so the index is the number less 2: agitation 3
    // is at [1] and agitation 4 at [2].
    const std::pair<int, float*> rows[] = {
        { P::delay1Index, &bank.sound.delay1 },
        { P::gain2Index, &bank.sound.gain2 },
        { P::windowIndex, &bank.sound.window },
        { P::pitchDetectorIndex, &bank.sound.pitchDetector },
        { P::waveformIndex, &bank.sound.waveform },
        { P::interSpeedIndex, &bank.interSpeed },
        { P::agitation3AmplIndex, &bank.agitationAmplitudes[1] },
        { P::agitation4SpeedIndex, &bank.agitationSpeeds[2] },
        { P::xfadeAgitIndex, &bank.selectors[15] },
    };

    for (const auto& [index, field] : rows)
    {
        effect.setParameterValue (index, 0.75f);
        // Compared with the value read back and not with 0.75, which leaves a row free to adjust
        // what it is given. The check against 0 keeps an untouched field from passing when both
        // sides are 0.
        EXPECT_EQ (*field, effect.getParameterValue (index)) << "row " << index;
        EXPECT_NE (*field, 0.0f) << "row " << index;
    }

    // The other programs keep theirs.
    EXPECT_EQ (effect.presetBanks[0].sound.delay1, 0.0f);
}

TEST_F (PelmoraSetterTest, DelaysAndWindowsFollowANewRateAndLineLength)
{
    // Neither parameter is written again, so each prepareToPlay must work out the targets anew
    // from the stored values. A delay target is the value times the line length, at 192 kHz 0.5 ×
    // 524288 = 262144. The window at 96 kHz is 12 ms = 1152 samples, halved by the full crossfade
    // to 576.
    effect.setParameterValue (P::delay1Index, 0.5f);
    effect.setParameterValue (P::windowIndex, PelmoraParams::textToWindow ("12"));

    // Targets in samples made at 44.1 kHz must not survive a change of rate.
    effect.prepareToPlay (96000.0, 512);
    EXPECT_EQ (targets().delayTarget[0], 131072.0f);
    EXPECT_NEAR (targets().minimumPeriod, 576.0f, 0.01f);

    effect.prepareToPlay (192000.0, 512);
    EXPECT_EQ (effect.getDelayLineLength(), 524288);
    EXPECT_EQ (targets().delayTarget[0], 262144.0f);

    // Rates at or below 22 kHz run as 44.1 kHz.
    effect.prepareToPlay (8000.0, 512);
    EXPECT_EQ (effect.getEffectSampleRate(), 44100.0);
    EXPECT_NEAR (targets().minimumPeriod, 264.6f, 0.01f);
}

TEST_F (PelmoraSetterTest, DelaysWindowsAndCrossfadesAskTheVoicesToSplice)
{
    const std::pair<int, std::array<bool, 2>> cases[] = {
        { P::delay1Index, { true, false } },
        { P::delay2Index, { false, true } },
        { P::xfadeIndex, { true, true } },
        { P::windowIndex, { true, true } },
        { P::gain1Index, { false, false } },
    };

    for (const auto& [index, expected] : cases)
    {
        // Without this the request of the row before would still be raised, and the delay 2 row
        // would show one for the first voice too.
        takeRequests();
        effect.setParameterValue (index, 0.3f);
        const auto t = targets();
        EXPECT_EQ (t.spliceRequested[0], expected[0]) << "row " << index;
        EXPECT_EQ (t.spliceRequested[1], expected[1]) << "row " << index;
    }
}

namespace
{
/** A host at 120 bpm in 4/4: a bar lasts 2000 ms. */
struct HostAt120 : juce::AudioPlayHead
{
    HostAt120()
    {
        info.setBpm (120.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    }

    // Gives the same position at each call; only the tempo and the time signature are filled in.
    juce::Optional<PositionInfo> getPosition() const override { return info; }

    PositionInfo info;
};
} // namespace

TEST_F (PelmoraSetterTest, TempoSyncSnapsDelaysInMillisecondsAndModulationAsRates)
{
    HostAt120 host;
    effect.setPlayHead (&host);
    // Has to come after setPlayHead and before the first synced write, which needs the tempo to
    // snap to.
    effect.updateHostTimeInfo();
    const auto range = effect.getDelayRangeMs();

    struct Case
    {
        int index;
        float value;
        float snappedNumber; // milliseconds for the delays, hertz for the rates
    };

    const Case cases[] = {
        { P::delay1Index, PelmoraParams::textToDelay ("520", range), 500.0f }, // a quarter note
        { P::delay2Index, PelmoraParams::textToDelay ("1100", range), 1000.0f }, // a half note
        { P::periodicFrequencyIndex, PelmoraParams::textToModulationFrequency ("3.9"), 4.0f }, // 256 ms: an eighth note, 250 ms
        { P::randomFrequencyIndex, PelmoraParams::textToModulationFrequency ("1.9"), 2.0f }, // 526 ms: a quarter note
        { P::periodicFrequencyIndex, 0.0f, 0.0f }, // no movement stays none, and finite
    };

    for (const auto& c : cases)
    {
        // Sync goes on before the value, so that the write itself does the snapping.
        effect.setParameterSyncOn (c.index, true);
        effect.setParameterValue (c.index, c.value);
        const auto v = effect.getParameterValue (c.index);
        // Delays are a share of the range in milliseconds and rates follow the modulation law;
        // both are turned back into the unit of the table.
        const auto number = c.index == P::delay1Index || c.index == P::delay2Index ? v * range : PelmoraParams::modulationFrequency (v);
        EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << c.index;
        // The tolerance is narrow enough to fail a value that was not snapped: 520 lies outside
        // 500 ± 5.01, and 3.9 outside 4 ± 0.05.
        EXPECT_NEAR (number, c.snappedNumber, c.snappedNumber * 0.01f + 0.01f) << "row " << c.index << " from " << c.value;
        effect.setParameterSyncOn (c.index, false);
    }

    // The signal path takes the snapped rate.
    effect.setParameterSyncOn (P::periodicFrequencyIndex, true);
    effect.setParameterValue (P::periodicFrequencyIndex, PelmoraParams::textToModulationFrequency ("3.9"));
    EXPECT_NEAR (targets().lfoFrequency, 4.0f, 0.05f);
    // The host is a local variable and the effect, a member of the fixture, outlives it, so the
    // pointer is taken back before the test ends.
    effect.setPlayHead (nullptr);
}
