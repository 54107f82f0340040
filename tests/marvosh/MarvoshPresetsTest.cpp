/*
 * Checks how banks and presets are filled, stored, recalled and left, and what a program change
 * does to the engine. savePreset serves several purposes by its second argument: 0 recalls, 1
 * stores and 3 starts the continuous mode. A recall only sets up a glide from glideFrom to
 * glideTo, and the live values arrive as the clocked effect steps, so the tests either read the
 * target or run the glide first. A program change likewise leaves the players alone until the next
 * processed block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "MarvoshParams.h"
#include "MarvoshTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using M = Marvosh;
using MP = MarvoshParams;

// The target is kept as raw storage, which has to hold at least a whole MarvoshPreset. Copying the
// bytes avoids reading it through a pointer of another type.
MarvoshPreset glideTarget (Marvosh& effect)
{
    MarvoshPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

// The nine values that a random preset draws. Gain is a sound field as well but is missing here,
// because a draw leaves it as it is; the random preset test relies on that count of nine.
float MarvoshSoundFields::*const randomFields[] = {
    &MarvoshSoundFields::fragment,
    &MarvoshSoundFields::envelope,
    &MarvoshSoundFields::delay,
    &MarvoshSoundFields::initialPitch,
    &MarvoshSoundFields::finalPitch,
    &MarvoshSoundFields::randomPitch,
    &MarvoshSoundFields::feedback,
    &MarvoshSoundFields::density,
    &MarvoshSoundFields::stereo
};
} // namespace

TEST (MarvoshPresets, ANewInstance)
{
    QuietMarvosh effect;
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getCurrentProgram(), 0);

    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (effect.getProgramName (b), "Init MarvoshStereo");

    int states[16];
    effect.getPresetStates (states);

    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (states[k], 2) << k;

    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ (effect.getSuperPresetSlot (k), k);
        // Eight slots spread evenly over the slider, so the first lies at 0 and the last at 7 / 7
        // = 1.
        EXPECT_FLOAT_EQ (effect.superPresetPositions[k], (float) k / 7.0f);
    }

    const auto& bank = effect.presetBanks[2];
    // -1 stands for no stored delay; 0 could not, as it is a delay in its own right.
    EXPECT_EQ (bank.restartDelays[0], -1.0f);
    EXPECT_EQ (bank.restartDelays[1], -1.0f);
    EXPECT_EQ (bank.mix, 1.0f);
    EXPECT_EQ (bank.editorWidth, 0);

    // A bank name keeps at most 23 bytes.
    effect.changeProgramName (1, "A name that is far too long for a bank");
    // The cut falls after the space behind "too", which is the 23rd byte and stays in the name.
    EXPECT_EQ (effect.getProgramName (1), "A name that is far too ");
}

TEST (MarvoshPresets, FactoryRowsInEveryBank)
{
    QuietMarvosh effect;

    // A selection of rows, written as typed texts where the value comes from a reader. The same
    // rows are expected in all five banks.
    const std::tuple<int, float MarvoshSoundFields::*, float> cases[] = {
        { 0, &MarvoshSoundFields::fragment, MP::fragmentTimeFromText ("100") },
        { 1, &MarvoshSoundFields::fragment, MP::fragmentTimeFromText ("700") },
        { 2, &MarvoshSoundFields::envelope, 0.37f },
        { 4, &MarvoshSoundFields::randomPitch, 0.001f },
        { 6, &MarvoshSoundFields::initialPitch, MP::pitchFromText ("-5") },
        { 9, &MarvoshSoundFields::density, 0.33f },
        { 10, &MarvoshSoundFields::delay, MP::delayTimeFromText ("0.4") },
        { 12, &MarvoshSoundFields::fragment, 0.0f }, // 0.5 ms is 1 ms
        { 13, &MarvoshSoundFields::finalPitch, 1.0f },
        { 15, &MarvoshSoundFields::stereo, 1.0f },
        { 15, &MarvoshSoundFields::gain, 1.0f },
    };

    for (int b = 0; b < 5; ++b)
    {
        for (const auto& [k, field, expected] : cases)
        {
            const auto& preset = effect.presetBanks[(size_t) b].presets[k];
            EXPECT_FLOAT_EQ (preset.sound.*field, expected) << "bank " << b << ", preset " << k;
            EXPECT_EQ (preset.state, 2);
            EXPECT_EQ (preset.mix, 1.0f);
            EXPECT_FLOAT_EQ (preset.interSpeed, 2.0f / 30.0f);
            EXPECT_EQ (preset.syncRecords[M::agitation3SpeedIndex].syncable, 1);
            EXPECT_EQ (preset.syncRecords[M::fragmentIndex].syncable, 0);
        }
    }
}

TEST (MarvoshPresets, RecallGlidesToAPresetAtTheFirstStepWithoutGlideTime)
{
    ClockedMarvosh effect;
    effect.setParameterValue (M::interSpeedIndex, 0.0f);
    effect.savePreset (3, 0);
    effect.step();

    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    // A glide time of 0 makes the first step also the last, so the live values already equal the
    // preset's.
    EXPECT_FLOAT_EQ (effect.getParameterValue (M::fragmentIndex), effect.livePresets[3].sound.fragment);
    EXPECT_FLOAT_EQ (effect.getParameterValue (M::randomPitchIndex), 0.01f);
    // The preset itself holds 2 / 30, so a recall that took the glide time along would show here.
    EXPECT_EQ (effect.getParameterValue (M::interSpeedIndex), 0.0f) << "LoadSpeed is off";

    // With LoadSpeed on a stored preset's glide time comes with it.
    effect.setParameterValue (M::interSpeedIndex, 0.1f);
    effect.setParameterValue (M::stereoIndex, 0.4f);
    effect.savePreset (5, 1);
    // Both live values are moved away from what was stored, so that only the recall can bring back
    // 0.1 and 0.4.
    effect.setParameterValue (M::interSpeedIndex, 0.0f);
    effect.setParameterValue (M::stereoIndex, 1.0f);
    effect.setParameterValue (M::loadSpeedIndex, 1.0f);
    effect.savePreset (5, 0);
    effect.glideToTheEnd();
    EXPECT_FLOAT_EQ (effect.getParameterValue (M::interSpeedIndex), 0.1f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (M::stereoIndex), 0.4f);
}

TEST (MarvoshPresets, RandomPresetsDrawTheirNineSoundValues)
{
    ClockedMarvosh effect;
    effect.getRandom().setSeed (99);
    effect.setParameterValue (M::gainIndex, 0.7f);
    effect.setParameterValue (M::mixIndex, 0.6f);

    // Preset 15 (index 14): each value moves by at most 0.05.
    effect.savePreset (14, 0);
    auto target = glideTarget (effect);

    for (auto field : randomFields)
    {
        MarvoshPreset start;
        std::memcpy (&start, effect.glideFrom.data(), sizeof (start));
        // The extra 1.0e-6 allows for float rounding in the difference of the two values.
        EXPECT_LE (std::abs (target.sound.*field - start.sound.*field), 0.05f + 1.0e-6f);
    }

    EXPECT_EQ (target.sound.gain, 0.7f);
    EXPECT_EQ (target.mix, 0.6f);

    // Preset 16 (index 15) in the continuous mode draws anew at every glide's end.
    effect.finishInterpolation();
    effect.savePreset (15, 3);
    const auto first = glideTarget (effect);
    effect.glideToTheEnd();
    // The step after the end starts the next glide, and only then does the target hold a new draw.
    effect.step();
    const auto second = glideTarget (effect);
    int moved = 0;

    for (auto field : randomFields)
        moved += first.sound.*field != second.sound.*field ? 1 : 0;

    EXPECT_EQ (moved, 9);
    EXPECT_EQ (second.sound.gain, 0.7f);

    int states[16];
    effect.getPresetStates (states);
    EXPECT_EQ (states[15], 3);
    // Finishing also leaves the continuous mode, so the state falls from 3 to 0 and no further
    // draw follows.
    effect.finishInterpolation();
    effect.getPresetStates (states);
    EXPECT_EQ (states[15], 0);

    // Stored by the user, preset 15 recalls what was stored.
    effect.setParameterValue (M::fragmentIndex, 0.123f);
    effect.savePreset (14, 1);
    effect.setParameterValue (M::fragmentIndex, 0.9f);
    effect.savePreset (14, 0);
    // A random draw would start from the live 0.9 and stay within 0.05 of it, so 0.123 can only
    // come from the stored preset.
    EXPECT_EQ (glideTarget (effect).sound.fragment, 0.123f);
}

TEST (MarvoshPresets, AProgramChangeRestartsThePlayersAtTheAudioThreadsNextBlock)
{
    QuietMarvosh effect;
    prepareStereo (effect, 44100.0);
    effect.presetBanks[2].restartDelays[0] = 20000.0f;
    effect.presetBanks[2].restartDelays[1] = -1.0f;
    // Envelope 0 gives a fade of one sample, so the fade is complete within the 64-sample block.
    effect.presetBanks[2].sound.envelope = 0.0f;

    auto& engine = effect.getEngine();
    auto& b = engine.getPlayer (MarvoshEngine::playerB);
    effect.setCurrentProgram (2);

    // Nothing moves on the calling thread; the chunk writer sees the delays.
    EXPECT_FALSE (b.active);
    EXPECT_EQ (engine.getRestartDelay (0), 20000.0f);

    // Two channels for the main input and two for the side chain; the first two also take the
    // output.
    juce::AudioBuffer<float> block (4, 64);
    block.clear();
    juce::MidiBuffer midi;
    effect.processBlock (block, midi);

    EXPECT_TRUE (b.active);
    EXPECT_EQ (b.delay, 20000);
    EXPECT_EQ (b.fade, 1.0f);
    EXPECT_TRUE (engine.getPlayer (MarvoshEngine::playerD).active) << "pair C/D at random";
    // Before the block this was the delay waiting to be used, now it is the one player B runs
    // with. The value is the same, so a state saved at either moment keeps it.
    EXPECT_EQ (engine.getRestartDelay (0), 20000.0f) << "B sounds on: its own delay";

    // A bank without delays restarts nothing, not even what a program
    // change before it left for the next block.
    effect.setCurrentProgram (2);
    EXPECT_EQ (engine.getRestartDelay (0), 20000.0f);
    const auto position = b.position;
    effect.setCurrentProgram (0);
    effect.processBlock (block, midi);
    EXPECT_EQ (b.delay, 20000);
    // The player just runs on for 64 samples at normal speed, wrapped at the buffer's end. A
    // restart left over from program 2 would have moved it elsewhere.
    EXPECT_FLOAT_EQ (b.position, std::fmod (position + 64.0f, 131072.0f));
}

TEST (MarvoshPresets, EachBankKeepsItsSuperPresetSlotsAndSlider)
{
    QuietMarvosh effect;
    effect.setSuperPresetSlot (3, 9);
    effect.setParameterValue (M::superSliderIndex, 0.5f);
    effect.setCurrentProgram (2);
    // Bank 2 still has its default slot. The edits went into bank 0 when it was left, which is why
    // they are back after the return.
    EXPECT_EQ (effect.getSuperPresetSlot (3), 3);
    effect.setCurrentProgram (0);
    EXPECT_EQ (effect.getSuperPresetSlot (3), 9);
    EXPECT_EQ (effect.getParameterValue (M::superSliderIndex), 0.5f);
}

TEST (MarvoshPresets, BusLayouts)
{
    QuietMarvosh effect;
    using Set = juce::AudioChannelSet;

    const std::tuple<Set, Set, Set, bool> cases[] = {
        { Set::stereo(), Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::disabled(), Set::stereo(), true },
        { Set::stereo(), Set::create5point1(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), Set::stereo(), false },
        { Set::stereo(), Set::stereo(), Set::mono(), false },
        { Set::stereo(), Set::stereo(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), Set::stereo(), false },
    };

    for (const auto& [input, side, output, taken] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // The order matters: the first input bus is the main path, the second the side chain,
        // which may have any of these widths or be off.
        layout.inputBuses.add (input);
        layout.inputBuses.add (side);
        layout.outputBuses.add (output);
        EXPECT_EQ (effect.checkBusesLayoutSupported (layout), taken) << input.getDescription() << " + " << side.getDescription() << " to " << output.getDescription();
    }
}
