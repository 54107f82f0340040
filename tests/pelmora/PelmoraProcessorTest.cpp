/*
 * Drives the processor as a host would: it asks for identity and layouts, prepares it for a rate
 * and block size, and sends audio through it block by block. Helpers build bus layouts, make sines
 * that run on across blocks and measure single frequencies, so that pitch can be judged from the
 * output. The audio tests prepare the effect first, then set parameters and process in place, and
 * the measuring ones judge only late blocks. The rendering test covers the accepted layouts at
 * several rates and block sizes, with bypassed blocks in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PelmoraParams.h"
#include "PelmoraTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
using P = Pelmora;
using Set = juce::AudioChannelSet;

// Builds a layout with one bus each way; a disabled set stands for a bus without channels.
juce::AudioProcessor::BusesLayout layoutOf (const Set& input, const Set& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// Renders in place with no MIDI events, so the input is gone afterwards and has to be filled again
// for each block.
void process (MyEffect& effect, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    juce::MidiBuffer midi;

    if (bypassed)
        effect.processBlockBypassed (buffer, midi);
    else
        effect.processBlock (buffer, midi);
}

/** A sine of amplitude 0.5 on every channel, from frame start on. */
void fillSine (juce::AudioBuffer<float>& buffer, double hertz, double rate, int64_t start)
{
    // The phase comes from the absolute frame, so blocks join without a jump if start advances by
    // the block length: a block of 512 from 0 ends at frame 511 and the next begins at 512.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hertz * (double) (start + i) / rate));
}

// Packs four characters with the first in the highest byte, so "Pq11" becomes 0x50713131. The step
// through uint8_t keeps a character above 127 from spreading its sign into the other bytes. The
// code must have at least four characters.
juce::int32 codeOf (const char* code)
{
    return (juce::int32) ((uint32_t) (uint8_t) code[0] << 24 | (uint32_t) (uint8_t) code[1] << 16 | (uint32_t) (uint8_t) code[2] << 8 | (uint8_t) code[3]);
}

/** The magnitude of one frequency in a Hann-windowed signal (Goertzel). */
double magnitudeAt (const std::vector<float>& x, double hertz, double rate)
{
    // The recurrence s0 = x + 2 cos (w) * s1 - s2 resonates at the wanted frequency, and its last
    // two states give the magnitude. The result is not divided by the length, so only magnitudes
    // from signals of equal length can be compared.
    const auto w = 2.0 * juce::MathConstants<double>::pi * hertz / rate;
    const auto c = 2.0 * std::cos (w);
    const auto n = (double) x.size();
    double s1 = 0.0, s2 = 0.0;

    for (size_t i = 0; i < x.size(); ++i)
    {
        // The window fades both ends, so that a strong partial leaks little into distant
        // frequencies and a weak one can still be measured.
        const auto hann = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) i / n);
        const auto s0 = x[i] * hann + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    return std::sqrt (s1 * s1 + s2 * s2 - c * s1 * s2);
}

/** The strongest frequency in a range, and its magnitude. */
std::pair<double, double> strongestIn (const std::vector<float>& x, double rate, double from, double to, double step)
{
    // Starting at -1 lets the first frequency win even in silence. On a tie the lower frequency
    // stays, since only a greater magnitude replaces it. The step must be positive for the loop to
    // end.
    std::pair<double, double> best { from, -1.0 };

    for (auto f = from; f <= to; f += step)
        if (const auto m = magnitudeAt (x, f, rate); m > best.second)
            best = { f, m };

    return best;
}

} // namespace

TEST (PelmoraProcessor, IdentityOfTheProduct)
{
    QuietPelmora effect;

    EXPECT_EQ (effect.getName(), "Trevant Pelmora");
    EXPECT_EQ (effect.getProductWord(), "Pelmora");
    EXPECT_EQ (effect.getProgramFileTag(), 0x54725161); // "TrQa"
    // The program chunk is the preset bank plus 12 bytes: 21288 + 12 = 21300. A change to the
    // stored layout shows up in these sizes.
    EXPECT_EQ (effect.getProgramChunkSize(), 21300);
    EXPECT_EQ (effect.getPresetBankSize(), 21288);
    EXPECT_EQ (effect.getPresetDataSize(), 1248);
    EXPECT_EQ (effect.getMaxInputChannels(), 2);
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getTailLengthSeconds(), 100000.0);
    EXPECT_TRUE (effect.acceptsMidi());
    EXPECT_FALSE (effect.producesMidi());

    // The flag turns the leading P into A, except for mono to stereo, which keeps one code for
    // both. Stereo to mono still gets a code here, although the layout test refuses it; four
    // inputs give the fallback.
    const std::tuple<Set, Set, bool, const char*> ids[] = {
        { Set::mono(), Set::mono(), false, "Pq11" },
        { Set::mono(), Set::mono(), true, "Aq11" },
        { Set::mono(), Set::stereo(), false, "Pq12" },
        { Set::mono(), Set::stereo(), true, "Pq12" },
        { Set::stereo(), Set::stereo(), false, "Pq22" },
        { Set::stereo(), Set::mono(), true, "Aq22" },
        { Set::quadraphonic(), Set::stereo(), false, "unkw" },
    };

    for (const auto& [input, output, audioSuite, code] : ids)
        EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (input, output, audioSuite), codeOf (code)) << code;
}

TEST (PelmoraProcessor, TakesMonoToMonoMonoToStereoAndStereoToStereo)
{
    QuietPelmora effect;

    // Refused are layouts with fewer outputs than inputs, with more than two channels on a side,
    // or with a disabled side.
    const std::tuple<Set, Set, bool> layouts[] = {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::stereo(), Set::quadraphonic(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    for (const auto& [input, output, accepted] : layouts)
        EXPECT_EQ (effect.checkBusesLayoutSupported (layoutOf (input, output)), accepted) << input.getDescription() << " to " << output.getDescription();
}

TEST (PelmoraProcessor, ANewInstanceStartsOnProgramZeroWithFactoryPresets)
{
    QuietPelmora effect;

    EXPECT_EQ (effect.getCurrentProgram(), 0);
    EXPECT_EQ (effect.getParameterValue (P::superSliderIndex), 0.0f);

    for (int b = 0; b < P::numBanks; ++b)
    {
        EXPECT_EQ (effect.getProgramName (b), "Init Pelmora");
        EXPECT_EQ (effect.presetBanks[(size_t) b].state, 1);

        for (const auto& preset : effect.presetBanks[(size_t) b].presets)
            EXPECT_EQ (preset.state, 2);
    }

    // Left unset on purpose of the check below: the call has to fill all 16 entries.
    int states[16];
    effect.getPresetStates (states);

    for (auto s : states)
        EXPECT_EQ (s, 2);

    // A name longer than 23 bytes keeps its first 23.
    effect.changeProgramName (1, "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ (effect.getProgramName (1), "abcdefghijklmnopqrstuvw");
    // There are five programs, so 7 is out of range and gives an empty name.
    EXPECT_EQ (effect.getProgramName (7), "");
}

TEST (PelmoraProcessor, AVoiceAnOctaveUpPutsTheStrongestPartialAnOctaveUp)
{
    QuietPelmora effect;
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    // Twelve semitones double the frequency, so 440 Hz should come out at 880. The second voice
    // and the dry path are turned down, leaving the first voice to dominate.
    effect.setParameterValue (P::transpose1Index, PelmoraParams::textToTranspose ("12"));
    effect.setParameterValue (P::gain2Index, 0.0f);
    effect.setParameterValue (P::directIndex, 0.0f);

    // Splices locked to the input's period join the read heads in phase;
    // jumps of the bare window (264 samples, 2.6 periods of 440 Hz) would
    // slip the phase at every splice and pull the pitch off the octave.
    effect.setParameterValue (P::pitchDetectorIndex, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<float> left;
    int64_t frame = 0;

    for (int b = 0; b < 200; ++b, frame += 512)
    {
        fillSine (buffer, 440.0, 44100.0, frame);
        process (effect, buffer);

        // Keeps the last 16 of 200 blocks, 8192 samples, after 184 * 512 = 94208 frames or about
        // 2.1 s of running in.
        if (b >= 184)
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }

    // The search moves in 2 Hz steps from 100, which puts 880 itself on the grid.
    const auto strongest = strongestIn (left, 44100.0, 100.0, 4000.0, 2.0);
    EXPECT_NEAR (strongest.first, 880.0, 4.0);
    // What is left of the input around 440 Hz has to be more than 20 times weaker, about 26 dB.
    EXPECT_GT (strongest.second, 20.0 * strongestIn (left, 44100.0, 430.0, 450.0, 1.0).second);
}

TEST (PelmoraProcessor, RendersEveryLayoutAtEveryRateAndBlockSize)
{
    const std::pair<Set, Set> layouts[] = { { Set::mono(), Set::mono() }, { Set::mono(), Set::stereo() }, { Set::stereo(), Set::stereo() } };
    Random15 random (3);

    for (const auto& [input, output] : layouts)
    {
        for (auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
        {
            QuietPelmora effect;
            ASSERT_TRUE (effect.setBusesLayout (layoutOf (input, output)));
            effect.prepareToPlay (rate, 8192);
            // The record comes first, so that the two values set after it stay. Full feedback is
            // the hard case for the bound on the output, as a loop that gains level would grow
            // past it.
            effect.applyPresetRecord (effect.getLivePresetData (8)); // preset 9: everything moving
            effect.setParameterValue (P::feedbackIndex, 1.0f);
            effect.setParameterValue (P::pitchDetectorIndex, 1.0f);

            // All sizes run on one prepared effect, up to the 8192 it was prepared for, so the
            // state carries over from one size to the next.
            for (auto blockSize : { 0, 64, 100, 512, 2048, 2049, 8192 })
            {
                juce::AudioBuffer<float> buffer (2, blockSize);

                for (int b = 0; b < 4; ++b)
                {
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < blockSize; ++i)
                            buffer.setSample (c, i, randomCentred (random));

                    // The last of four blocks goes through the bypass, and the next size then
                    // continues from there.
                    process (effect, buffer, b == 3);

                    for (int c = 0; c < buffer.getNumChannels(); ++c)
                        for (int i = 0; i < blockSize; ++i)
                            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)) && std::abs (buffer.getSample (c, i)) < 10.0f)
                                << input.getDescription() << " to " << output.getDescription() << " at " << rate << ", block " << blockSize;
                }
            }
        }
    }
}

TEST (PelmoraProcessor, AnEmptyBlockChangesNothing)
{
    QuietPelmora effect;
    effect.prepareToPlay (44100.0, 512);
    // The modulation runs at its top of 20 Hz, so an empty block that advanced it would change the
    // phase read below.
    effect.setParameterValue (P::periodicFrequencyIndex, 1.0f);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    // One real block first moves the engine on from its starting state.
    process (effect, buffer);

    const auto phase = effect.getEngine().getLfoPhase();
    const auto distance = effect.getEngine().getReadDistance (0);
    juce::AudioBuffer<float> empty (2, 0);
    process (effect, empty);

    EXPECT_EQ (effect.getEngine().getLfoPhase(), phase);
    EXPECT_EQ (effect.getEngine().getReadDistance (0), distance);
}

TEST (PelmoraProcessor, ChannelsFollowTheLayout)
{
    // Voices off and the dry path at unity: every output is the input.
    auto dryOnly = [] (QuietPelmora& effect)
    {
        effect.setParameterValue (P::gain1Index, 0.0f);
        effect.setParameterValue (P::gain2Index, 0.0f);
        effect.setParameterValue (P::directIndex, 1.0f);
    };

    // One input to two outputs: both carry input 0.
    QuietPelmora monoToStereo;
    ASSERT_TRUE (monoToStereo.setBusesLayout (layoutOf (Set::mono(), Set::stereo())));
    monoToStereo.prepareToPlay (44100.0, 512);
    dryOnly (monoToStereo);

    juce::AudioBuffer<float> buffer (2, 512);

    for (int b = 0; b < 100; ++b)
    {
        fillSine (buffer, 300.0, 44100.0, b * 512);
        // The second channel is silenced after the fill, so a sine in it afterwards can only come
        // from input 0.
        buffer.clear (1, 0, 512); // what a host leaves in the second channel
        process (monoToStereo, buffer);
    }

    juce::AudioBuffer<float> expected (1, 512);
    // Matches the last of the 100 blocks, number 99, by which time the changed levels have had
    // over a second to settle.
    fillSine (expected, 300.0, 44100.0, 99 * 512);

    for (int i = 0; i < 512; ++i)
    {
        ASSERT_NEAR (buffer.getSample (0, i), expected.getSample (0, i), 1e-3f) << i;
        // The two outputs must be identical, while the first may differ from the input by a small
        // rounding or settling error.
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
    }
}
