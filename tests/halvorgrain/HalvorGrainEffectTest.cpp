/*
 * Checks the effect from outside, by setting normalised values from 0 to 1 and reading them back
 * as texts, as grain manager settings or as audio. Each test builds its own instances, so no
 * parameter state passes from one test to the next; the host override is scoped as well and has to
 * stand before the effect is constructed. Tests of sound prepare the effect, set its rows, wait
 * for the grain pairs where grains are measured, and then run blocks that are processed in place.
 * Because the history starts out empty, such tests first run enough blocks to fill what the grains
 * read and measure after that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "HalvorGrain.h"
#include "HalvorGrainTestSupport.h"
#include "SpatialiserBlocks.h"
#include "SpatialiserLayouts.h"
#include "SpatialiserRouting.h"
#include "state/FourCharCode.h"
#include "values/ValueHelpers.h"

// The granulator's rows, setter, texts, buses and identifiers, and its
// signal path through AudioProcessor.

namespace
{
using H = HalvorGrain;

// Turns a JUCE string into a std::string, so that a failed comparison prints both texts readably.
std::string text (const juce::String& s) { return s.toStdString(); }
} // namespace

TEST (HalvorGrainRows, NamesStepsKindsAndDefaults)
{
    H effect;
    // The count bounds the loop below, and the sets after it hold bare row numbers. A row that is
    // added or moved changes the count, the sets and the tables of this test together.
    ASSERT_EQ (effect.getParameterCount(), 54);

    // Rows in this set move in a few steps. In the table further down, the rows missing from it,
    // such as 1, 10 and 50, are the ones that report 1024 steps.
    const std::set<int> discrete { 0, 3, 20, 21, 22, 23, 24, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53 };
    const std::set<int> meta { 0, 1, 23, 24 };

    // Goes over every row and not just the listed ones, so a row that wrongly reports a flag fails
    // as surely as one that lacks it. The statistics rows are one unbroken range, 6 to 19.
    for (int i = 0; i < 54; ++i)
    {
        EXPECT_EQ (effect.isDiscreteParameter (i), discrete.count (i) == 1) << i;
        EXPECT_EQ (effect.isParameterMeta (i), meta.count (i) == 1) << i;
        EXPECT_EQ (effect.isStatisticsParameter (i), i >= 6 && i <= 19) << i;
    }

    const struct
    {
        int index;
        const char* name;
        int steps;
    } rows[] = {
        { 0, "Preset", 16 },
        { 1, "Super slider", 1024 },
        { 2, "Interpolation speed", 1024 },
        { 3, "Load speed", 2 },
        { 10, "Number of Grains", 1024 },
        { 20, "Speakers Layout", 32 },
        { 22, "Hold", 2 },
        { 24, "Random Pitch Mode", 2 },
        { 34, "Mix Agit", 8 },
        { 38, "Number of grains Agit", 8 },
        { 49, "Random Pitch Agit", 8 },
        { 50, "Motion", 1024 },
        { 51, "Forward/Backward", 1024 },
        { 53, "Forward Agit", 8 },
    };

    // The names a host lists and OSC sends.
    for (const auto& r : rows)
    {
        EXPECT_EQ (text (effect.getParameterDisplayName (r.index)), r.name);
        // The JUCE parameter list has to keep the order of the rows, since a row number is used
        // here as an index into it.
        EXPECT_EQ (text (effect.getParameters()[r.index]->getName (64)), r.name);
        EXPECT_EQ (effect.getNumStepsOfParameter (r.index), r.steps) << r.name;
    }

    // 54 is one past the last row, and an index out of range gives an empty name.
    EXPECT_EQ (text (effect.getParameterDisplayName (54)), "");

    // The host's defaults against "Init HalvorGrain".
    const struct
    {
        int index;
        float host, init;
    } defaults[] = { { 10, 0.2f, 0.1f }, { 13, 0.6f, 0.5f }, { 15, 0.3f, 0.5f }, { 9, 0.3f, 0.3f }, { 5, 0.8f, 0.8f } };

    // A new instance does not start at the host's defaults. Row 10, for example, reports a default
    // of 0.2 but holds 0.1, so a host's reset to default and a fresh start differ for that row.
    for (const auto& d : defaults)
    {
        EXPECT_NEAR (effect.getParameterDefault (d.index), d.host, 1.0e-6) << d.index;
        EXPECT_NEAR (effect.getParameterValue (d.index), d.init, 1.0e-6) << d.index;
    }

    // The pairs follow the value held, 0.1, which is shown as 6 in the texts test.
    EXPECT_EQ (effect.getGrainManager().getTargetPairs(), 6);
}

TEST (HalvorGrainTexts, GivenTextsAndParsing)
{
    H effect;

    // The shown numbers are padded on the left to a fixed width, so the blanks belong to the
    // expected text. Duration is far from linear: 0, 0.5 and 1 show 0.001, 0.760 and 10.000, where
    // a straight line would show about 5 in the middle.
    const struct
    {
        int index;
        float value;
        const char* shown;
    } texts[] = {
        { 13, 0.5f, " 0.760" },
        { 13, 1.0f, "10.000" },
        { 13, 0.0f, " 0.001" },
        { 15, 0.5f, " 1.192" },
        { 15, 0.0f, " 0.000" },
        { 10, 0.1f, "  6" },
        { 22, 1.0f, " " },
        { 18, 0.5f, " 0.0" },
        { 7, 0.0f, "-1.00" },
        { 23, 1.0f, "chromatic pitch" },
        { 3, 0.5f, "on" },
        { 33, 0.3f, "on" },
    };

    for (const auto& t : texts)
        EXPECT_EQ (text (effect.getTextForParameterValue (t.index, t.value, 1024)), t.shown) << t.index << " " << t.value;

    // Hold's own state reads "on" or "off" (the label, OSC); a host's text of any value is the blank.
    for (const auto& [value, shown] : { std::pair { 1.0f, "on" }, std::pair { 0.5f, "off" }, std::pair { 0.0f, "off" } })
    {
        // The value 0.5 reads as off, so Hold needs more than one half to be on. Rows 3 and 33
        // differ: they show "on" at 0.5 and at 0.3.
        effect.setParameterValue (H::holdIndex, value);
        EXPECT_EQ (text (effect.getParameterValueText (H::holdIndex)), shown) << value;
    }

    // "6" stores 5/49 and runs 6 pairs, as it shows.
    effect.setParameterValue (10, effect.getParameterValueFromText (10, "6"));
    // The counts 1 to 50 lie on 49 equal steps, so a count n is stored as (n - 1) / 49. For 6 this
    // is 5 / 49, about 0.102, a little above the 0.1 of a fresh instance, which runs 6 pairs too.
    EXPECT_NEAR (effect.getParameterValue (10), 5.0f / 49.0f, 1.0e-6);
    EXPECT_EQ (effect.getGrainManager().getTargetPairs(), 6);

    // The shown text has three decimals, so parsing it brings the value back only to within that
    // rounding; hence the wide tolerance.
    EXPECT_NEAR (effect.getParameterValueFromText (13, "0.760"), 0.5f, 1.0e-3);
    EXPECT_NEAR (effect.getParameterValueFromText (15, "1.192"), 0.5f, 1.0e-3);

    // Rows without a parser read their own texts; another text keeps the value.
    EXPECT_EQ (effect.getParameterValueFromText (23, "chromatic pitch"), 1.0f);
    EXPECT_EQ (effect.getParameterValueFromText (3, "on"), 1.0f);
    // An unknown text gives the row's present value, so a host that stores the result changes
    // nothing.
    EXPECT_EQ (effect.getParameterValueFromText (23, "nonsense"), effect.getParameterValue (23));
}

TEST (HalvorGrainSetter, PitchModeAndLayouts)
{
    auto effect = makeGrain (2, 6);

    effect->setParameterValue (18, 0.51f);
    EXPECT_NEAR (effect->getParameterValue (18), 0.51f, 1.0e-6);
    // Turning the chromatic mode on rounds the pitch that is already stored, without a new pitch
    // being set: 0.51 * 24 is 12.24 semitone steps, which becomes 12, and 12 / 24 is 0.5. The
    // grain manager's copy has to follow, or the grains would play another pitch than the row
    // shows.
    effect->setParameterValue (23, 1.0f);
    EXPECT_NEAR (effect->getParameterValue (18), 12.0f / 24.0f, 1.0e-6);
    EXPECT_NEAR (effect->getGrainManager().settings.pitch.load(), 0.5f, 1.0e-6);

    // A layout with more speakers than outputs leaves the layout.
    auto& layouts = effect->getLayouts();
    const auto before = layouts.getCurrentIndex();
    int tooLarge = -1;

    // Looks for the first slot that needs more than the six outputs. The loop ends as soon as one
    // is found, and the assertion after it keeps the test from passing without having tried such a
    // slot.
    for (int slot = 0; slot < 32 && tooLarge < 0; ++slot)
        if (layouts.exceedsChannels (slot))
            tooLarge = slot;

    ASSERT_GE (tooLarge, 0);
    effect->setParameterValue (20, stepIndexToValue (tooLarge, 32));
    EXPECT_EQ (layouts.getCurrentIndex(), before);

    // Duration converts at the prepared rate.
    effect->setParameterValue (13, 0.5f);
    EXPECT_NEAR (effect->getGrainManager().settings.durationSeconds.load(), 0.760, 1.0e-3);
}

TEST (HalvorGrainBuses, TwoInSixOutAtMostAndTheIdentifiers)
{
    const H effect;
    using S = juce::AudioChannelSet;

    // The refusals have different grounds: three inputs and eight outputs are too many, and a
    // disabled input leaves no source. First-order ambisonics has just four channels, so it is
    // refused for its kind and not for its count.
    const struct
    {
        S input, output;
        bool accepted;
    } layouts[] = {
        { S::stereo(), S::create5point1(), true },
        { S::mono(), S::mono(), true },
        { S::discreteChannels (3), S::stereo(), false },
        { S::stereo(), S::create7point1(), false },
        { S::stereo(), S::ambisonic (1), false },
        { S::disabled(), S::stereo(), false },
    };

    for (const auto& c : layouts)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (effect.isBusesLayoutSupported (layout), c.accepted) << c.input.getDescription() << " to " << c.output.getDescription();
    }

    // The qualified call goes past the effect's override to JUCE's own identifier. Channel pairs
    // outside the effect's table, such as stereo to mono, have to return exactly that.
    const auto base = [&effect] (const S& i, const S& o, bool a)
    { return effect.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (i, o, a); };

    // Identifiers are looked up apart from the bus check: stereo to 7.1 has one here for
    // AudioSuite, although the same pair is refused as a bus layout above.
    const struct
    {
        S input, output;
        bool audioSuite;
        juce::int32 id;
    } ids[] = {
        { S::mono(), S::stereo(), false, fourCharCode ("Hg12") },
        { S::stereo(), S::create5point1(), false, fourCharCode ("Hg26") },
        { S::stereo(), S::create7point1(), true, fourCharCode ("HgA9") },
        { S::stereo(), S::stereo(), true, fourCharCode ("HgAs") },
        { S::mono(), S::mono(), true, fourCharCode ("Hgm1") },
        { S::create5point1(), S::create7point1SDDS(), true, fourCharCode ("Ha68") },
        { S::quadraphonic(), S::stereo(), false, base (S::quadraphonic(), S::stereo(), false) },
        { S::stereo(), S::mono(), false, base (S::stereo(), S::mono(), false) },
        { S::discreteChannels (3), S::stereo(), false, base (S::discreteChannels (3), S::stereo(), false) },
    };

    for (const auto& c : ids)
        EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (c.input, c.output, c.audioSuite), c.id) << c.input.getDescription() << " to " << c.output.getDescription();
}

TEST (HalvorGrainBuses, TheHostThatStartsWithA51InputKeepsIt)
{
    using S = juce::AudioChannelSet;

    for (const auto host : { HostType::Host::studioOne, HostType::Host::reaper })
    {
        // The override must be in force before the effect is constructed, because the number of
        // inputs is already settled when the constructor returns.
        HostType::ScopedOverride scoped (HostType (host, "host"));
        H effect;
        const auto kept = host == HostType::Host::studioOne;
        EXPECT_EQ (effect.getTotalNumInputChannels(), kept ? 6 : 2);

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (S::create5point1());
        layout.outputBuses.add (S::create5point1());
        EXPECT_EQ (effect.isBusesLayoutSupported (layout), kept);

        // It plays: its first two inputs are the sources.
        effect.setPlayConfigDetails (6, 6, 48000.0, 512);
        effect.prepareToPlay (48000.0, 512);
        effect.setParameterValue (H::mixIndex, 0.0f);
        juce::AudioBuffer<float> buffer (6, 512);
        juce::MidiBuffer midi;

        // The buffer holds the output after each block, so the input is written again every time;
        // otherwise the effect would be fed its own output.
        for (int b = 0; b < 20; ++b)
        {
            for (int c = 0; c < 6; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, 512);

            effect.processBlock (buffer, midi);
        }

        EXPECT_TRUE (std::isfinite (buffer.getMagnitude (0, 512)));
    }
}

TEST (HalvorGrainAAX, TheLayerMakesTheEffect)
{
    constexpr AAXStemFormat stereo = 0x00020002, surround = 0x00090006, octo = 0x000b0008;

    const struct
    {
        AAXStemFormat output;
        int32_t result;
    } cases[] = { { surround, AAXResult::success }, { octo, AAXResult::errorUnimplemented } };

    for (const auto& c : cases)
    {
        FakeAAXController host;
        // The formats and the rate are in place before the wrapper is built on this controller, so
        // EffectInit meets a complete host.
        host.input = stereo;
        host.output = c.output;
        host.rate = 48000.0;
        AAXWrapperProcessor wrapper (host);
        ASSERT_EQ (wrapper.EffectInit(), c.result);

        // When the initialisation is refused there is no effect to look at, so this case ends with
        // the result code.
        if (c.result != AAXResult::success)
            continue;

        auto* effect = dynamic_cast<H*> (wrapper.getEffect());
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (effect->getTotalNumOutputChannels(), 6);
        EXPECT_EQ (effect->getPluginCode(), fourCharCode ("TrHg"));
    }
}

//==============================================================================
TEST (HalvorGrainPath, SilentBeforeThePrepareAndTheDryInputAtMixZero)
{
    {
        // Nothing calls prepareToPlay here, and the single sample of 1 at position 10 has to
        // vanish: an unprepared effect clears the buffer instead of passing its input through.
        H effect;
        juce::AudioBuffer<float> buffer (6, 256);
        buffer.clear();
        buffer.setSample (0, 10, 1.0f);
        juce::MidiBuffer midi;
        effect.processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    }

    for (const auto rate : { 44100.0, 96000.0, 192000.0 })
    {
        auto effect = makeGrain (2, 6, rate);
        effect->setParameterValue (H::mixIndex, 0.0f);
        auto out = runSine (*effect, 40);

        // The routed dry input on the first two, nothing elsewhere.
        EXPECT_GT (rms (out, 0), 0.3f) << rate;
        EXPECT_GT (rms (out, 1), 0.3f) << rate;

        for (int c = 2; c < 6; ++c)
            EXPECT_LT (out.getMagnitude (c, 0, out.getNumSamples()), 1.0e-4f) << c << " " << rate;

        // The history is 40 seconds long at whatever rate was prepared: 1,764,000 samples at 44.1
        // kHz and 7,680,000 at 192 kHz.
        EXPECT_EQ (effect->getSignalPath().getHistoryLength(), (int64_t) (40.0 * rate));
    }
}

TEST (HalvorGrainPath, GrainsSoundOverTheLayoutAndAMutedGrainAddsNothing)
{
    auto effect = makeGrain (2, 6);
    // A short delay and short grains let the grains reach material that this run has already
    // recorded, rather than the empty history before it.
    effect->setParameterValue (H::delayIndex, 0.1f);
    effect->setParameterValue (H::durationIndex, 0.3f);

    waitForPairs (*effect);
    auto out = runSine (*effect, 200);

    const auto speakers = effect->getLayouts().currentLayout.getCount();
    // The checks below depend on this count: the loops stop at the fifth speaker, and channel 5,
    // the sixth output, must be exactly zero.
    ASSERT_EQ (speakers, 5); // the 5-speaker layout of "Init HalvorGrain"
    auto total = 0.0f;

    for (int c = 0; c < speakers; ++c)
        total += rms (out, c);

    EXPECT_GT (total, 0.05f);
    EXPECT_EQ (out.getMagnitude (5, 0, out.getNumSamples()), 0.0f); // output 6 on 5 speakers

    const auto& gains = effect->getSpeakerGains();
    EXPECT_GT (*std::max_element (gains.begin(), gains.end()), 0.0f);

    // Density 0 mutes every new grain but the one whose draw is exactly 0
    // (one in 32768): the wet part dies away, save a rare window with such
    // a grain in it.
    effect->setParameterValue (H::densityIndex, 0.0f);
    // Shorter grains let those that started at the old density end soon. The 300 blocks after this
    // flush them, and their output is not measured.
    effect->setParameterValue (H::durationIndex, 0.05f);
    runSine (*effect, 300);
    auto loudWindows = 0;

    // Each window counts once if its loudest speaker reaches 0.01, and two of the ten may do so,
    // because a rare unmuted grain is allowed. The sine keeps playing into the effect, so a quiet
    // window also means that no dry signal gets through.
    for (int window = 0; window < 10; ++window)
    {
        out = runSine (*effect, 20);
        auto loudest = 0.0f;

        for (int c = 0; c < speakers; ++c)
            loudest = std::max (loudest, rms (out, c));

        loudWindows += loudest >= 0.01f ? 1 : 0;
    }

    EXPECT_LE (loudWindows, 2);
}

// The history records every input the effect takes: with the 5.1 input of
// the host that starts it so, grains drawn from a source beyond the first
// two play what came in there.
TEST (HalvorGrainPath, GrainsPlayEveryChannelOfTheFivePointOneInput)
{
    HostType::ScopedOverride scoped (HostType (HostType::Host::studioOne, "host"));
    H effect;
    effect.setPlayConfigDetails (6, 6, 48000.0, 512);
    effect.prepareToPlay (48000.0, 512);
    effect.setParameterValue (H::delayIndex, 0.1f);
    effect.setParameterValue (H::durationIndex, 0.3f);

    // Five sources, from "5 Channels".
    const auto fifth = 4;
    auto& layouts = effect.getLayouts();
    auto five = 0;

    // Finds the slot by its speaker count and not by a fixed number. The bound in the condition
    // stops the search at the end of the store, and the assertion then reports that no slot has
    // five.
    while (five < LayoutStore::numSlots && layouts.getSpeakerCount (five) != 5)
        ++five;

    ASSERT_LT (five, LayoutStore::numSlots);
    effect.setParameterValue (H::sourcesLayoutIndex, stepIndexToValue (five, 32));
    ASSERT_EQ (effect.getSources().getSourcesFromLayout(), fifth + 1);
    waitForPairs (effect);

    juce::AudioBuffer<float> buffer (6, 512);
    juce::MidiBuffer midi;
    auto wet = 0.0f;

    // Only the fifth input carries a signal, so whatever is heard must have been recorded from it.
    // The sample number b * 512 + t keeps the sine continuous over the block borders. The first
    // 200 blocks, 102,400 samples or a little over two seconds, fill the history, and the last 100
    // are summed over all six outputs.
    for (int b = 0; b < 300; ++b)
    {
        buffer.clear();

        for (int t = 0; t < 512; ++t)
            buffer.setSample (fifth, t, 0.5f * (float) std::sin (0.05 * (double) (b * 512 + t)));

        effect.processBlock (buffer, midi);

        if (b >= 200)
            for (int c = 0; c < 6; ++c)
                wet += rms (buffer, c);
    }

    EXPECT_GT (wet, 0.05f);
}

TEST (HalvorGrainPath, HoldFadesOverTenThousandSamplesAndFreezesTheHistory)
{
    // At 8 kHz the 40-second history is 320,000 samples: a sine fills it,
    // then silence would overwrite all of it unless it is held.
    const auto wetAfterSilence = [] (bool hold)
    {
        auto effect = makeGrain (2, 6, 8000.0);
        effect->setParameterValue (H::randomDelayIndex, 0.0f);
        waitForPairs (*effect);
        runSine (*effect, 700);

        if (hold)
        {
            effect->setParameterValue (H::holdIndex, 1.0f);
            // The weight falls in a straight line over 10,000 samples, so one block of 5000 brings
            // it to 0.5 and a second one to 0. The silence may start only after that, since a
            // weight above 0 would still write to the history.
            runSine (*effect, 1, 5000);
            EXPECT_NEAR (effect->getSignalPath().getHoldWeight(), 0.5f, 1.0e-3);
            runSine (*effect, 1, 5000);
            EXPECT_NEAR (effect->getSignalPath().getHoldWeight(), 0.0f, 1.0e-3);
        }

        juce::AudioBuffer<float> silent (6, 512);
        juce::MidiBuffer midi;
        auto wet = 0.0f;

        for (int b = 0; b < 700; ++b)
        {
            silent.clear();
            effect->processBlock (silent, midi);

            // 650 blocks of 512 are 332,800 samples, more than the 320,000 of the history.
            // Measuring from there on ensures that, without Hold, no sample of the sine is left to
            // be read.
            if (b >= 650)
                for (int c = 0; c < 5; ++c)
                    wet = juce::jmax (wet, silent.getMagnitude (c, 0, 512));
        }

        if (hold)
        {
            // The release takes the same 10,000 samples back to full weight. It comes after the
            // measurement, so it cannot alter the returned peak.
            effect->setParameterValue (H::holdIndex, 0.0f);
            runSine (*effect, 1, 10000);
            EXPECT_NEAR (effect->getSignalPath().getHoldWeight(), 1.0f, 1.0e-3);
        }

        return wet;
    };

    EXPECT_GT (wetAfterSilence (true), 0.01f);
    // Exactly zero is expected, not merely a low level, because the whole history has been
    // overwritten with zeros.
    EXPECT_EQ (wetAfterSilence (false), 0.0f);
}

TEST (HalvorGrainPath, ARoutingOfOtherCountsFitsTheOutputs)
{
    SpatialiserRouting::expectRoutingsOfOtherCountsFit<HalvorGrain> ([] (int inputs, int outputs)
                                                                     { return makeGrain (inputs, outputs); },
                                                                     HalvorGrain::speakersLayoutIndex);
}

// A fresh instance of 2 inputs and 6 outputs stores and lists "5 Channels",
// which it plays, not the bank's "Octophonic".
TEST (HalvorGrainSetter, TheBestLayoutForTheOutputsPlaysAndIsNamed)
{
    SpatialiserLayouts::expectLayoutsFollowTheOutputs<HalvorGrain> ([]
                                                                    { return std::make_unique<HalvorGrain>(); },
                                                                    HalvorGrain::speakersLayoutIndex);

    HalvorGrain fresh;
    EXPECT_EQ (fresh.getParameterValueText (HalvorGrain::speakersLayoutIndex), "5 Channels");
    // The first bank's header sound must name the same layout as the live row: step 3 of the 32.
    EXPECT_EQ (valueToStepIndex (fresh.presetBanks[0].header.sound.speakersLayout, 32), 3);
}
