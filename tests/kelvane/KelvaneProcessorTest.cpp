/*
 * Runs a whole effect as a host would: it builds an instance, offers it bus layouts, prepares it
 * at various rates and block sizes, then passes noise or impulses through it block by block and
 * measures what comes out. Audio is processed in place, so a test that needs the input afterwards
 * copies it first. The sample rate is global and prepareToPlay changes it, which is why the
 * fixture sets it around each test. Signal tests run many blocks before measuring, because pans
 * and bypass glide to their targets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvane.h"
#include "KelvaneParams.h"
#include "dsp/SignalHelpers.h"
#include "platform/HostType.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

namespace
{
using K = Kelvane;
using Set = juce::AudioChannelSet;

void process (MyEffect& effect, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    juce::MidiBuffer midi;

    if (bypassed)
        effect.processBlockBypassed (buffer, midi);
    else
        effect.processBlock (buffer, midi);
}

// Takes the generator by reference, so successive blocks continue one sequence; with the fixed
// seeds used below every run gets the same noise. The mapping sends a unit value of 0 to -1 and
// 0.5 to 0.
void fillNoise (juce::AudioBuffer<float>& buffer, Random15& random)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);
}

float peakOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}

class KelvaneProcessorTest : public testing::Test
{
protected:
    // Without the reset, a test ending at 96000 would hand that rate to the next one, whose
    // coefficients would then differ.
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};
} // namespace

TEST_F (KelvaneProcessorTest, IdentityOfTheProduct)
{
    Kelvane effect;
    EXPECT_EQ (effect.getName(), "Trevant Kelvane");
    EXPECT_EQ (effect.getTailLengthSeconds(), 100000.0);
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getProgramName (4), "Init Kelvane");
    EXPECT_EQ (effect.getMaxInputChannels(), 2);
    EXPECT_EQ (effect.getProgramChunkSize(), 17160);
    EXPECT_EQ (effect.getProgramFileTag(), fourCharCode ("TrKv"));
    EXPECT_EQ (effect.getPresetDataSize(), 1004);
    EXPECT_FALSE (effect.followsInputChannelCount());

    // The 29 characters given come back as the first 23, so a name that is too long is shortened
    // and not refused.
    effect.changeProgramName (1, "A name of thirty bytes, no mo");
    EXPECT_EQ (effect.getProgramName (1), "A name of thirty bytes,");

    // The standalone application's instance shows its longer name.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    // JUCE reads the announced wrapper type while a processor is being constructed, so the call
    // before this line has to come first; the earlier instance keeps its short name.
    Kelvane standalone;
    // Put back at once, or processors built later on this thread would also take themselves for
    // standalone ones.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (standalone.getName(), "Trevant Kelvane Stereo");
}

TEST_F (KelvaneProcessorTest, BusCheckTakesTheRowsOfTheOutputTable)
{
    struct Case
    {
        Set input, output;
        bool admitted;
    };

    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::quadraphonic(), true },
        { Set::stereo(), Set::create5point0(), true },
        { Set::stereo(), Set::create5point1(), true },
        { Set::stereo(), Set::create7point1(), true },
        { Set::stereo(), Set::discreteChannels (8), true },
        { Set::stereo(), Set::mono(), false },
        { Set::stereo(), Set::createLCR(), false },
        { Set::stereo(), Set::create7point0(), false },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::mono(), Set::createLCR(), true },
        { Set::mono(), Set::create5point1(), true },
        { Set::mono(), Set::create7point1(), true },
        { Set::mono(), Set::create7point0(), false },
        { Set::createLCR(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    // One instance serves all the rows, because checkBusesLayoutSupported only asks and applies
    // nothing. The answer depends on the pair, not on the output alone: LCR is admitted from mono
    // and refused from stereo.
    Kelvane effect;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (effect.checkBusesLayoutSupported (layout), c.admitted) << c.input.getDescription() << " into " << c.output.getDescription();
    }
}

TEST_F (KelvaneProcessorTest, EightOutputsAskedForUnderReaperAndMaxAreTakenAndReachEveryChannel)
{
    for (const auto host : { HostType::Host::reaper, HostType::Host::max, HostType::Host::unknown })
    {
        // The override must stand before the effect is built, since the output count is expected
        // right after construction. It ends with each pass of the loop, so the next host starts
        // from the real one.
        HostType::ScopedOverride scoped (HostType (host, "host"));
        Kelvane effect;
        const auto eight = host != HostType::Host::unknown;
        ASSERT_EQ (effect.getTotalNumOutputChannels(), eight ? 8 : 2);

        if (! eight)
            continue;

        // The pans of the new instance were drawn for two outputs; prepare
        // draws them again for the eight the host gave.
        effect.prepareToPlay (48000.0, 512);
        ASSERT_EQ (effect.numOutputs, 8);

        Random15 random (3);
        juce::AudioBuffer<float> buffer (8, 512);

        // 400 blocks of 512 at 48 kHz make about 4.3 seconds, which leaves the pans time to
        // arrive. The peaks after the loop come from the last block alone.
        for (int block = 0; block < 400; ++block)
        {
            fillNoise (buffer, random);
            process (effect, buffer);
        }

        for (int c = 0; c < 8; ++c)
            EXPECT_GT (peakOf (buffer, c), 1.0e-3f) << "channel " << c;
    }
}

TEST_F (KelvaneProcessorTest, PrepareTakesThePlausibleRateAndComputesTheCoefficientsAgain)
{
    Kelvane effect;
    effect.setParameterValue (K::highIndex, 1.0f);
    // Each filter owns two coefficient entries, so the last one in use is 2 * count - 1, for
    // example 59 with 30 filters. With High at 1 it lies at 15 kHz.
    const auto top = 2 * effect.getEngine().getFilterCount() - 1;

    struct Case
    {
        double rate;
        float global;
    };

    for (const auto& c : { Case { 22000.0, 44100.0f }, Case { 48000.7, 48000.0f }, Case { 0.0, 44100.0f }, Case { 96000.0, 96000.0f } })
    {
        effect.prepareToPlay (c.rate, 512);
        // 48000.7 is cut to 48000, not rounded up. A rate of 0 gives 44100 although 48000 was in
        // force just before, so the fallback is a fixed rate and not the previous one.
        ASSERT_EQ (globalSampleRate(), c.global) << c.rate;

        // The coefficient is 2 sin (pi f / rate). For 15 kHz that is about 1.75 at 44100, 1.66 at
        // 48000 and 0.94 at 96000, so a coefficient left over from another rate would miss by far.
        const auto expected = (float) (2.0 * std::sin (3.14159265 * 15000.0 / (double) c.global));
        EXPECT_FLOAT_EQ (effect.getEngine().getBaseCoefficient (top), expected) << c.rate;
        EXPECT_FLOAT_EQ (effect.getEngine().getCoefficient (top), expected) << "in use at once, at " << c.rate;
    }
}

TEST_F (KelvaneProcessorTest, ANewInstanceAtTheTopOfTheRangeStaysFiniteAndBounded)
{
    // Factory presets 7, 8, 9 and 15 reach 15 kHz; at 44.1 kHz their top
    // filters would outgrow the starting damping.
    for (const auto preset : { 7, 8, 9, 15 })
    {
        Kelvane effect;
        // The lowest rate accepted above is the hardest case: 15 kHz gives a coefficient of about
        // 1.75 here, close to the 2 that the sine formula can reach at most.
        effect.prepareToPlay (44100.0, 512);
        effect.savePreset (preset, 0);
        effect.finishInterpolation();
        effect.setParameterValue (K::superSliderIndex, 0.0f);
        effect.setParameterValue (K::highIndex, 1.0f);
        effect.setParameterValue (K::filtersIndex, 1.0f);

        Random15 random ((uint32_t) preset);
        juce::AudioBuffer<float> buffer (2, 512);

        // Each sample of each block is checked, so a burst that dies away before the end fails
        // too. The bound of 100 is 40 dB above full scale: it allows loud resonance but not
        // runaway growth.
        for (int block = 0; block < 200; ++block)
        {
            fillNoise (buffer, random);
            process (effect, buffer);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)) && std::abs (buffer.getSample (c, i)) < 100.0f) << "preset " << preset << ", block " << block;
        }
    }
}

TEST_F (KelvaneProcessorTest, BypassGlidesToTheDryInputAndBack)
{
    Kelvane effect;
    effect.prepareToPlay (44100.0, 512);
    Random15 random (5);
    juce::AudioBuffer<float> buffer (2, 512), dry (2, 512);

    for (int block = 0; block < 100; ++block)
    {
        fillNoise (buffer, random);
        // The copy has to be taken before processing, which overwrites the buffer. After the loop
        // both buffers hold the same last block, one processed and one not.
        dry.makeCopyOf (buffer);
        process (effect, buffer, true);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), dry.getSample (c, i), 1.0e-4f);

    // Carries on with the same instance, so the way back starts from a finished bypass and not
    // from a fresh effect.
    for (int block = 0; block < 100; ++block)
    {
        fillNoise (buffer, random);
        dry.makeCopyOf (buffer);
        process (effect, buffer);
    }

    // Subtracting the dry block leaves what the effect added. If bypass were still in force, the
    // rest would stay within about 1e-4, far below the 0.1 asked for.
    buffer.addFrom (0, 0, dry, 0, 0, 512, -1.0f);
    EXPECT_GT (peakOf (buffer, 0), 0.1f) << "the wet signal is back";
}

TEST_F (KelvaneProcessorTest, AMonoInputPansBothEntriesOfEveryFilter)
{
    Kelvane effect;
    // The layout is changed before prepareToPlay, as JUCE expects. The test stops if it is
    // refused, since everything below relies on a mono input.
    ASSERT_TRUE (effect.setBusesLayout ({ { Set::mono() }, { Set::stereo() } }));
    effect.prepareToPlay (44100.0, 512);
    ASSERT_TRUE (effect.hasMonoInput());

    // Each entry has a frequency of its own and a pan position of its own.
    effect.setParameterValue (K::stereoIndex, 0.0f);

    // Goes through all 64 filters, however many are in use. With Stereo at 0 both entries of each
    // one aim at the middle, 0.5.
    for (int f = 0; f < 64; ++f)
        for (int c = 0; c < 2; ++c)
        {
            ASSERT_FLOAT_EQ (effect.getEngine().getPanTarget (c, f, 0), 0.5f);
            ASSERT_FLOAT_EQ (effect.getEngine().getPanTarget (c, f, 2), 0.5f);
        }

    EXPECT_NE (effect.getEngine().getBaseCoefficient (0), effect.getEngine().getBaseCoefficient (1));

    // Both channels carry the bank and the dry input.
    juce::AudioBuffer<float> buffer (2, 512);
    Random15 random (9);

    for (int block = 0; block < 400; ++block)
    {
        fillNoise (buffer, random);
        // Only channel 0 carries input, so whatever is measured on channel 1 after the loop has
        // come across from the mono input.
        buffer.clear (1, 0, 512);
        process (effect, buffer);
    }

    EXPECT_GT (peakOf (buffer, 1), 0.01f);
}

TEST_F (KelvaneProcessorTest, HostBlockSizesFrom64To8192GiveTheSameSettledSound)
{
    // Once the pans have reached their targets the block size no longer
    // matters: the filters run sample by sample whatever the blocks are.
    juce::AudioBuffer<float> reference;

    for (const auto blockSize : { 64, 441, 2048, 8192 })
    {
        Kelvane effect;
        // Seeded before Stereo is set and before prepareToPlay, so that pans drawn from here on
        // are the same for each block size. With different pans the comparison below would mean
        // nothing.
        effect.getRandom().setSeed (21);
        effect.setParameterValue (K::stereoIndex, 0.7f);
        effect.prepareToPlay (44100.0, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);

        // Silence lets the pans settle without leaving the filters ringing. Even the smallest
        // blocks give 2000 * 64 = 128000 samples, about 2.9 seconds.
        for (int block = 0; block < 2000; ++block)
        {
            buffer.clear();
            process (effect, buffer);
        }

        juce::AudioBuffer<float> impulse (2, 8192);
        impulse.clear();
        impulse.setSample (0, 0, 1.0f);
        // A second impulse at another time and level makes swapped or merged channels show up in
        // the comparison.
        impulse.setSample (1, 5, 0.5f);

        for (int start = 0; start < 8192; start += blockSize)
        {
            // The view points into the impulse buffer and copies nothing, so the output collects
            // there. The last block may be short: with 441 samples, 18 full blocks end at 7938 and
            // 254 remain.
            juce::AudioBuffer<float> view (impulse.getArrayOfWritePointers(), 2, start, std::min (blockSize, 8192 - start));
            process (effect, view);
        }

        // The first size, 64, supplies the reference: a default buffer has no samples until then.
        if (reference.getNumSamples() == 0)
        {
            reference.makeCopyOf (impulse);
            continue;
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 8192; ++i)
                ASSERT_NEAR (impulse.getSample (c, i), reference.getSample (c, i), 1.0e-4f) << "blocks of " << blockSize << ", channel " << c << ", sample " << i;
    }
}
