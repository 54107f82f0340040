// What every effect of the suite does alike through the framework: the
// input it takes, a memory it cannot have, and its programs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "../framework/AllocationCounter.h"
#include "Dravik.h"
#include "Glaskor.h"
#include "Kelvane.h"
#include "Lorimet.h"
#include "LorimetMono.h"
#include "Marvosh.h"
#include "OmbrettStereo.h"
#include "Pelmora.h"
#include "Sefrin.h"
#include "SefrinMono.h"
#include "Tessils.h"
#include "Tindral.h"
#include "Vanquor.h"
#include "Zintar.h"
#include "ZintarEngine.h"
#include "dsp/InputBound.h"

namespace
{
/** An effect of the suite, made in memory of its own (so that a test can
    have that memory before it makes allocations fail). */
struct Kind
{
    const char* name;
    size_t size;
    MyEffect* (*construct) (void* memory);
    int channels = 2;

    /** Frames run in the blocks, as an offline host has them: a worker
        thread would skip what the test's blocks bring faster than time. */
    bool offline = false;
};

struct Unmake
{
    void operator() (MyEffect* effect) const
    {
        effect->~MyEffect();
        ::operator delete (static_cast<void*> (effect));
    }
};

using Made = std::unique_ptr<MyEffect, Unmake>;

template <typename Effect>
Kind kind (const char* name, int channels = 2, bool offline = false)
{
    return { name, sizeof (Effect), [] (void* memory) -> MyEffect*
             { return new (memory) Effect(); },
             channels,
             offline };
}

/** The effect, in the memory given (taken from the heap when none). */
Made make (const Kind& k, void* memory = nullptr)
{
    if (memory == nullptr)
        memory = ::operator new (k.size);

    try
    {
        return Made (k.construct (memory));
    }
    catch (...)
    {
        ::operator delete (memory);
        throw;
    }
}

const Kind kinds[] = {
    kind<Tessils> ("Tessils"),
    kind<Kelvane> ("Kelvane"),
    kind<Lorimet> ("Lorimet"),
    kind<LorimetMono> ("LorimetMono", 1),
    kind<Dravik> ("Dravik"),
    kind<Pelmora> ("Pelmora"),
    kind<Marvosh> ("Marvosh"),
    kind<Glaskor> ("Glaskor"),
    kind<Zintar> ("Zintar"),
    kind<Vanquor> ("Vanquor"),
    kind<Tindral> ("Tindral"),
    kind<OmbrettStereo> ("OmbrettStereo", 2, true),
    kind<Sefrin> ("Sefrin"),
    kind<SefrinMono> ("SefrinMono", 1),
};

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void prepare (MyEffect& effect, int channels, bool offline = false)
{
    effect.stopFrameworkThreads();
    effect.setNonRealtime (offline);
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    auto layout = effect.getBusesLayout();
    layout.getChannelSet (true, 0) = set;
    layout.getChannelSet (false, 0) = set;
    ASSERT_TRUE (effect.setBusesLayout (layout));
    effect.setRateAndBufferSizeDetails (sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);
}

/** Blocks of a 440 Hz sine on every input channel; bad (block) gives the
    sample to put at frame 100 of each channel, 0 for none. The peak of the
    last quarter of the blocks, or -1 when a sample came out that is not
    finite. */
float play (MyEffect& effect, int numBlocks, const std::function<float (int block)>& bad)
{
    juce::AudioBuffer<float> buffer (juce::jmax (effect.getTotalNumInputChannels(), effect.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;

    for (int block = 0; block < numBlocks; ++block)
    {
        buffer.clear();

        for (int c = 0; c < effect.getTotalNumInputChannels(); ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * (block * blockSize + i) / sampleRate));

        if (const auto x = bad (block); x != 0.0f)
            for (int c = 0; c < effect.getTotalNumInputChannels(); ++c)
                buffer.setSample (c, 100, x);

        effect.processBlock (buffer, midi);

        for (int c = 0; c < effect.getTotalNumOutputChannels(); ++c)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto y = buffer.getSample (c, i);

                if (! std::isfinite (y))
                    return -1.0f;

                if (block >= numBlocks * 3 / 4)
                    peak = std::max (peak, std::abs (y));
            }
        }
    }

    return peak;
}
} // namespace

TEST (EveryEffect, ASampleThatIsNotANumberOrOutOfRangeIsTakenAsSilence)
{
    EXPECT_EQ (boundedInputSample (0.5f), 0.5f);
    EXPECT_EQ (boundedInputSample (-inputSampleLimit), -inputSampleLimit);
    EXPECT_EQ (boundedInputSample (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (boundedInputSample (-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ (boundedInputSample (1.0e30f), 0.0f);

    // A NaN, an infinity and a huge sample go in; every output stays
    // finite, and the signal comes back (an instance that never had them,
    // whose random draws differ, tells how loud it plays).
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f };
    constexpr int numBlocks = 240;

    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.name);
        auto clean = make (k);
        auto hit = make (k);
        prepare (*clean, k.channels, k.offline);
        prepare (*hit, k.channels, k.offline);

        const auto expected = play (*clean, numBlocks, [] (int)
                                    { return 0.0f; });
        const auto peak = play (*hit, numBlocks, [&] (int block)
                                { return block >= 10 && block < 70 && block % 20 == 10 ? bad[(block - 10) / 20] : 0.0f; });

        ASSERT_GT (expected, 0.01f) << "the effect sounds at its defaults";
        EXPECT_GE (peak, 0.0f) << "every output sample is finite";
        EXPECT_GT (peak, 0.05f * expected) << "the effect plays again";
    }
}

TEST (EveryEffect, AnEngineWhoseMemoryCannotBeHadLeavesASilentEffect)
{
    if (! ScopedAllocationFailure::isFailing)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.name);
        Made effect;
        int failures = 0;
        auto* memory = ::operator new (k.size);

        {
            // Every buffer of a quarter of a megabyte or more fails: the
            // delay lines, loops and captures of the engines. The comb
            // bank's lines are shorter at this rate: its buffers fail from
            // their length up, its spectrum feed among them.
            const auto zintar = std::string (k.name) == "Zintar";
            ScopedAllocationFailure failure (zintar ? sizeof (float) * (unsigned long) ZintarEngine::lineLengthFor (sampleRate) : 256 * 1024, true);
            ASSERT_NO_THROW (effect = make (k, memory));
            ASSERT_NO_THROW (prepare (*effect, k.channels, k.offline));
            failures = failure.getFailures();
        }

        const auto peak = play (*effect, 40, [] (int)
                                { return 0.0f; });
        EXPECT_GE (peak, 0.0f) << "every output sample is finite";

        if (failures > 0)
        {
            EXPECT_EQ (peak, 0.0f) << "without its buffers the effect is silent";
        }
    }
}

TEST (EveryEffect, AProgramChangeKeepsTheSuperSliderAndReselectingReloadsTheSlots)
{
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.name);
        auto effect = make (k);
        effect->stopFrameworkThreads();

        // An effect of one program selects it again.
        const auto other = effect->getNumPrograms() > 1 ? 1 : 0;
        effect->setCurrentProgram (other);
        effect->setParameterValue (MyEffect::superSliderParameter, 0.8f);
        effect->setCurrentProgram (0);
        effect->setParameterValue (MyEffect::superSliderParameter, 0.3f);
        effect->setCurrentProgram (other);
        EXPECT_FLOAT_EQ (effect->getParameterValue (MyEffect::superSliderParameter), 0.3f) << "the live value, not the bank's";

        effect->setSuperPresetSlot (3, 9);
        effect->setCurrentProgram (other);
        EXPECT_EQ (effect->getSuperPresetSlot (3), 3) << "the bank's slot again";
    }
}

TEST (EveryEffect, LoadSpeedTakesTheGlideTimeOfAFactoryPresetWhereItsRowsHoldOne)
{
    // The factory rows of these effects hold 1/15, the default glide time.
    for (const auto& k : kinds)
    {
        const std::string name = k.name;

        if (name != "Pelmora" && name != "Marvosh" && name != "Dravik" && name != "Kelvane")
            continue;

        SCOPED_TRACE (name);
        auto effect = make (k);
        effect->stopFrameworkThreads();
        const auto& layout = effect->getPresetLayout();
        ASSERT_GE (layout.loadSpeedParameter, 0);

        effect->setParameterValue (layout.loadSpeedParameter, 1.0f);
        effect->setParameterValue (MyEffect::interSpeedParameter, 0.5f);
        effect->savePreset (0, 0);
        EXPECT_NEAR (effect->getParameterValue (MyEffect::interSpeedParameter), 1.0f / 15.0f, 1.0e-6f);
    }
}
