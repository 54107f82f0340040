// The parameter table as rows: what MyEffect answers from an effect's rows,
// sets of the framework's rows itself, and leaves to the effect's setter.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "RowsEffect.h"
#include "effect/MyEffect.h"
#include "gui/MyMainComponent.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"
#include "values/ValueHelpers.h"

using E = RowsEffect;

//==============================================================================
TEST (ParameterRows, TheFrameworksRowsAreSetHereAndStoredInTheCurrentBankTheEffectsGoToItsSetter)
{
    E effect;
    effect.setCurrentProgram (3);
    // A reference, so the checks below see what the setters store in bank 3 after this line.
    const auto& bank = effect.banks[3];

    effect.setParameterValue (E::superSliderIndex, 0.4f);
    effect.setParameterValue (E::interSpeedIndex, 0.3f);
    // LoadSpeed and the agitation switch get values between 0 and 1 on purpose: 0.6 and 0.8 must
    // both be stored as a full 1, while the continuous rows keep the value given.
    effect.setParameterValue (E::loadSpeedIndex, 0.6f);
    effect.setParameterValue (E::amplitude1Index, 0.2f);
    effect.setParameterValue (E::speed3Index, 0.7f);
    effect.setParameterValue (E::agitationIndex, 0.8f);
    // A selector has eight steps, so its values are sevenths; this is step 5.
    effect.setParameterValue (E::modeAgitIndex, 5.0f / 7.0f);
    // ownCalls logs what reaches the effect's own setter. Seven rows have been set by now and none
    // may appear in it.
    EXPECT_TRUE (effect.ownCalls.empty()) << "the effect's setter sees only its own rows";

    EXPECT_EQ (effect.getParameterValue (E::superSliderIndex), 0.4f);
    EXPECT_EQ (bank.superSlider, 0.4f);
    EXPECT_EQ (effect.getParameterValue (E::interSpeedIndex), 0.3f);
    EXPECT_EQ (bank.interSpeed, 0.3f);
    EXPECT_LT (effect.interpolationRate.load(), 1.0f) << "the glide time is taken";
    EXPECT_EQ (effect.getParameterValue (E::loadSpeedIndex), 1.0f);
    EXPECT_EQ (bank.loadSpeed, 1);
    // An amplitude goes to two places, the live amounts the agitation works with and the bank; a
    // change that updates just one of them would fail here.
    EXPECT_EQ (effect.agitationAmounts[0], 0.2f);
    EXPECT_EQ (bank.amplitude1, 0.2f);
    EXPECT_EQ (effect.getParameterValue (E::speed3Index), 0.7f);
    // The bank's array does not count from Speed 1: Speed 3 is at index 1.
    EXPECT_EQ (bank.speeds[1], 0.7f);
    EXPECT_EQ (effect.getParameterValue (E::agitationIndex), 1.0f) << "stored as on";
    EXPECT_TRUE (effect.agitationOn.load());
    EXPECT_EQ (bank.switchValue, 1.0f);
    EXPECT_EQ (effect.getParameterValue (E::modeAgitIndex), 5.0f / 7.0f);
    EXPECT_EQ (bank.selectors[1], 5.0f / 7.0f);
    EXPECT_EQ (effect.banks[0].superSlider, 0.0f) << "another bank keeps its values";

    AgitationEntry entry;
    // Mode's own value has not been touched; the lookup finds the entry through the selector set
    // to 5/7 above.
    EXPECT_EQ (effect.findAgitationEntry (E::modeIndex, entry), 2) << "the selector agitates its row";

    effect.setParameterValue (E::levelIndex, 0.5f);
    // ASSERT, because the next line reads the first entry and needs it to exist.
    ASSERT_EQ (effect.ownCalls.size(), 1u);
    EXPECT_EQ (effect.ownCalls[0], std::make_pair ((int) E::levelIndex, 0.5f));
    EXPECT_EQ (effect.getParameterValue (E::levelIndex), 0.5f);

    // A row set is marked changed, and a preset row recalls.
    effect.setAllParametersChanged (false);
    // Sixteen presets spread over 0 to 1 lie 1/15 apart, so 4/15 is the fifth one. The marks were
    // cleared just before, so the one taken below can come from this call alone.
    effect.setParameterValue (E::presetIndex, 4.0f / 15.0f);
    EXPECT_TRUE (effect.takeParameterChanged (E::presetIndex));
    EXPECT_TRUE (effect.hasPresetBeenLoaded());
    EXPECT_EQ (effect.getParameterValue (E::presetIndex), 4.0f / 15.0f);
}

// Non-finite input becomes 0 before the clamp. The order shows in positive infinity, which a clamp
// alone would turn into 1.
TEST (ParameterRows, AValueFromADirectCallIsMadeFiniteAndClampedToTheUnitRange)
{
    struct Case
    {
        float given, taken;
    };

    const Case cases[] = {
        { 1.5f, 1.0f },
        { -0.5f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f },
        { 0.25f, 0.25f },
    };

    for (const auto& c : cases)
    {
        // A fresh effect for each case keeps the log at one call, made by Level; the other two
        // rows are the framework's.
        E effect;
        effect.setParameterValue (E::levelIndex, c.given);
        effect.setParameterValue (E::superSliderIndex, c.given);
        effect.setParameterValue (E::amplitude2Index, c.given);
        ASSERT_EQ (effect.ownCalls.size(), 1u);
        // The effect's setter receives the cleaned value, so it need not check for NaN or range
        // itself.
        EXPECT_EQ (effect.ownCalls[0].second, c.taken) << c.given;
        EXPECT_EQ (effect.getParameterValue (E::superSliderIndex), c.taken) << c.given;
        EXPECT_EQ (effect.getParameterValue (E::amplitude2Index), c.taken) << c.given;
    }

    // Outside the table: nothing is set.
    E effect;
    // The two indices just outside the table, one on each side; neither may reach the effect's
    // setter.
    effect.setParameterValue (-1, 0.5f);
    effect.setParameterValue (E::numParameters, 0.5f);
    EXPECT_TRUE (effect.ownCalls.empty());
}

TEST (ParameterRows, QueriesAreAnsweredFromTheRows)
{
    setGlobalSampleRate (44100);
    E effect;

    struct Row
    {
        int index;
        const char* name;
        int steps;
        bool discrete, meta, statistics;
        float defaultValue;
    };

    // 1024 steps is the answer for a continuous row and also for an index outside the table, which
    // gets an empty name, false for each flag and a default of 0. Discrete rows give their real
    // number of steps: 16 presets, 2 for a switch, 8 for a selector.
    const Row rows[] = {
        { E::presetIndex, "Preset", 16, true, true, false, 0.0f },
        { E::superSliderIndex, "SuperSlider", 1024, false, true, false, 0.0f },
        { E::interSpeedIndex, "InterSpeed", 1024, false, false, false, 0.25f },
        { E::levelIndex, "Level", 1024, false, false, true, 0.8f },
        { E::modeIndex, "Mode", 2, true, false, false, 0.0f },
        { E::loadSpeedIndex, "LoadSpeed", 2, true, false, false, 0.0f },
        { E::amplitude1Index, "Agitation 1 Ampl", 1024, false, false, false, 0.0f },
        { E::speed1Index, "Agitation 1 Speed", 1024, false, false, false, 0.0f },
        { E::agitationIndex, "Agitation", 2, true, false, false, 0.0f },
        { E::spareAgitIndex, "Spare Agit", 8, true, false, false, 0.0f },
        { E::amplitude4Index, "Agitation 4 Ampl", 1024, false, false, false, 0.0f },
        { E::speed2Index, "Agitation 2 Speed", 1024, false, false, false, 0.0f },
        { E::numParameters, "", 1024, false, false, false, 0.0f },
        { -1, "", 1024, false, false, false, 0.0f },
    };

    for (const auto& r : rows)
    {
        // Adds the row's index to a failure message, since the checks below do not name the row.
        SCOPED_TRACE (r.index);
        EXPECT_EQ (effect.getParameterDisplayName (r.index), r.name);
        EXPECT_EQ (effect.getNumStepsOfParameter (r.index), r.steps);
        EXPECT_EQ (effect.isDiscreteParameter (r.index), r.discrete);
        EXPECT_EQ (effect.isParameterMeta (r.index), r.meta);
        EXPECT_EQ (effect.isStatisticsParameter (r.index), r.statistics);
        EXPECT_FLOAT_EQ (effect.getParameterDefault (r.index), r.defaultValue);
    }

    EXPECT_TRUE (effect.isPresetParameter (0) && effect.isSuperSliderParameter (1));
    EXPECT_FALSE (effect.isPresetParameter (1) || effect.isSuperSliderParameter (0));
    // The first control means the first of each kind, so both Amplitude 1 and Speed 1 qualify and
    // Amplitude 2 does not.
    EXPECT_TRUE (effect.isFirstAgitationControl (E::amplitude1Index) && effect.isFirstAgitationControl (E::speed1Index));
    EXPECT_FALSE (effect.isFirstAgitationControl (E::amplitude2Index));
    // The order of the list is checked too: InterSpeed first, then the four speeds.
    EXPECT_EQ (effect.getParameterRows()->syncableRows(), (std::vector<int> { E::interSpeedIndex, E::speed1Index, E::speed2Index, E::speed3Index, E::speed4Index }));
    EXPECT_EQ (effect.getParameterValue (E::numParameters), 0.0f);

    // A bound MIDI value goes through the row's mapping, else ÷ 127.
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (E::levelIndex, 127, 60), 0.5f);
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (E::amplitude1Index, 127, 60), 1.0f);

    // The shared rows of a main component come from the table.
    const auto shared = MyMainComponent::sharedRowsOf (effect);
    EXPECT_EQ (shared.loadSpeed, E::loadSpeedIndex);
    EXPECT_EQ (shared.agitation, E::agitationIndex);
    EXPECT_EQ (shared.firstSelector, E::levelAgitIndex);
    // The three are the selectors of Level, Mode and the spare row. The count goes with
    // firstSelector, so a component can find them from the first index on.
    EXPECT_EQ (shared.numSelectors, 3);
    EXPECT_EQ (shared.amplitudes, (std::array<int, 4> { E::amplitude1Index, E::amplitude2Index, E::amplitude3Index, E::amplitude4Index }));
    EXPECT_EQ (shared.speeds, (std::array<int, 4> { E::speed1Index, E::speed2Index, E::speed3Index, E::speed4Index }));
}

TEST (ParameterRows, TextsOfValuesAndOfTheCurrentValue)
{
    E effect;

    struct ToText
    {
        int index;
        float value;
        int maxLength;
        const char* text;
    };

    // The boundaries are the point of these rows. Mode and LoadSpeed switch at 0.5 inclusive, so
    // 0.49 is still "soft", while the agitation switch reads "On" for 0.01 already. A preset's
    // text counts from 1, so 1.0 gives 16. A selector drops its space when only three characters
    // fit, and an index outside the table gives a single space, not an empty text.
    const ToText toText[] = {
        { E::presetIndex, 1.0f, 64, "16" },
        { E::interSpeedIndex, 0.0f, 64, "0.0 s" },
        { E::levelIndex, 0.0f, 64, "-INF" },
        { E::levelIndex, 0.8f, 64, "   0 dB" },
        { E::modeIndex, 0.49f, 64, "soft" },
        { E::modeIndex, 0.5f, 64, "hard" },
        { E::loadSpeedIndex, 0.5f, 64, "on" },
        { E::agitationIndex, 0.0f, 64, "Off" },
        { E::agitationIndex, 0.01f, 64, "On" },
        { E::levelAgitIndex, 1.0f, 64, "1 on" },
        { E::levelAgitIndex, 1.0f, 3, "1on" },
        { E::amplitude3Index, 1.0f, 64, "100.0 %" },
        { E::speed4Index, 1.0f, 64, "60.00 s" },
        { E::numParameters, 0.5f, 64, " " },
    };

    for (const auto& c : toText)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, c.maxLength), c.text) << c.index << " at " << c.value;

    // The current texts: "-96 dB" rather than the hosts' "-INF", none for
    // Mode, the agitation switch by its flag, synchronised rows by their
    // note length (InterSpeed for any value too).
    effect.setParameterValue (E::levelIndex, 0.0f);
    // Setting 0.3 leaves the switch off, so the current text is "off", although the same value
    // passed as a given value would read "On".
    effect.setParameterValue (E::agitationIndex, 0.3f);
    EXPECT_EQ (effect.getParameterValueText (E::levelIndex), "-96 dB");
    EXPECT_EQ (effect.getParameterValueText (E::modeIndex), " ");
    EXPECT_EQ (effect.getParameterValueText (E::agitationIndex), "off");
    EXPECT_EQ (effect.getParameterValueText (E::numParameters), " ");

    char sync[32];
    // ASSERT, because the comparisons below mean nothing unless both rows really are synchronised.
    ASSERT_TRUE (effect.setParameterSyncOn (E::speed1Index, true));
    ASSERT_TRUE (effect.setParameterSyncOn (E::interSpeedIndex, true));
    // The expected text is asked of the effect rather than written out, so the test does not
    // depend on which note length is current.
    effect.getSyncText (E::speed1Index, sync, sizeof (sync));
    EXPECT_EQ (effect.getParameterValueText (E::speed1Index), sync);
    EXPECT_EQ (effect.getTextForParameterValue (E::speed1Index, 1.0f, 64), "60.00 s") << "a given value in seconds";
    // The buffer is reused, which is fine because the Speed 1 text has been compared by now.
    effect.getSyncText (E::interSpeedIndex, sync, sizeof (sync));
    EXPECT_EQ (effect.getTextForParameterValue (E::interSpeedIndex, 0.0f, 64), sync);
}

TEST (ParameterRows, SwitchesReadOnAndOffAndTheirWordsOtherTextsAsTheTableSays)
{
    struct Case
    {
        int index;
        const char* text;
        // The two differ only where a text cannot be read and the current value is not 0. "maybe"
        // for Mode gives 0 under the first rule and 1 under the second.
        float zeroRule, currentRule; // with unread texts giving 0, or the current value
    };

    // The current values: Mode and the agitation switch on, LoadSpeed off,
    // the selector at 4/7 and Level at 0.5.
    const Case cases[] = {
        { E::agitationIndex, "on", 1.0f, 1.0f },
        { E::agitationIndex, " OFF ", 0.0f, 0.0f },
        { E::loadSpeedIndex, "On", 1.0f, 1.0f },
        { E::loadSpeedIndex, "yes", 0.0f, 0.0f },
        { E::modeIndex, "soft", 0.0f, 0.0f },
        { E::modeIndex, "HARD", 1.0f, 1.0f },
        { E::modeIndex, "off", 0.0f, 0.0f },
        { E::modeIndex, "maybe", 0.0f, 1.0f },
        { E::agitationIndex, "1", 0.0f, 1.0f },
        { E::levelAgitIndex, "2 on", 0.0f, 4.0f / 7.0f },
        { E::superSliderIndex, "3", 0.0f, 0.0f },
        { E::presetIndex, "17", 16.0f / 15.0f, 16.0f / 15.0f }, // not clamped by the table
        { E::levelIndex, "-inf dB", 0.0f, 0.0f },
        { E::levelIndex, "   0 dB", 0.8f, 0.8f },
        { E::numParameters, "on", 0.0f, 0.0f },
    };

    for (const auto unread : { ParameterRows::UnreadText::zero, ParameterRows::UnreadText::currentValue })
    {
        E effect (unread);
        // Set away from 0 so that the two rules give different answers. Reading a text must not
        // change these values, since one effect serves all the cases.
        effect.setParameterValue (E::modeIndex, 1.0f);
        effect.setParameterValue (E::agitationIndex, 1.0f);
        effect.setParameterValue (E::levelAgitIndex, 4.0f / 7.0f);
        effect.setParameterValue (E::levelIndex, 0.5f);

        for (const auto& c : cases)
            EXPECT_NEAR (effect.getParameterValueFromText (c.index, c.text), unread == ParameterRows::UnreadText::zero ? c.zeroRule : c.currentRule, 1e-6f)
                << c.index << " from \"" << c.text << "\"";
    }
}

TEST (ParameterRows, ASelectorShownAsASwitch)
{
    E effect (ParameterRows::UnreadText::currentValue);

    // Its words by the rule, at any length, without the generator.
    EXPECT_EQ (effect.getTextForParameterValue (E::spareAgitIndex, 0.5f, 64), "off");
    // A limit of 2 still gives the whole word, and 5/7 counts as on where 0.5 counted as off.
    EXPECT_EQ (effect.getTextForParameterValue (E::spareAgitIndex, 5.0f / 7.0f, 2), "on");
    effect.setParameterValue (E::spareAgitIndex, 5.0f / 7.0f);
    EXPECT_EQ (effect.getParameterValueText (E::spareAgitIndex), "on");
    EXPECT_EQ (effect.getParameterValueFromText (E::spareAgitIndex, " OFF"), 0.0f);
    // Text and value do not round-trip: 5/7 is shown as "on", but "on" reads back as 1.
    EXPECT_EQ (effect.getParameterValueFromText (E::spareAgitIndex, "on"), 1.0f);
    EXPECT_EQ (effect.getParameterValueFromText (E::spareAgitIndex, "3 on"), 5.0f / 7.0f) << "any other text leaves it";
    EXPECT_EQ (effect.getTextForParameterValue (E::levelAgitIndex, 5.0f / 7.0f, 64), "3 on") << "the other selectors as they were";
}

// addRun returns the index of the first row it added and passes each row its place in the run,
// counted from 0. The second run therefore starts at row 31 with k back at 0.
TEST (ParameterRows, RowsAddedInRunsGetTheirNamesFromTheirPlaceInTheRun)
{
    ParameterRows rows;
    const auto first = rows.addRun (31, [] (int k)
                                    { return ParameterRow::continuous (juce::String::formatted ("Left Band %2d", k + 1), percentToText, textToPercent); });
    EXPECT_EQ (first, 0);
    EXPECT_EQ (rows.size(), 31);
    // The width of two in the format pads single digits, hence the two spaces before 1.
    EXPECT_EQ (rows.find (0)->name, "Left Band  1");
    EXPECT_EQ (rows.find (30)->name, "Left Band 31");
    // Rows 0 to 30 exist, so 31 is the first index without a row and gives a null pointer.
    EXPECT_EQ (rows.find (31), nullptr);
    EXPECT_EQ (rows.addRun (2, [] (int k)
                            { return ParameterRow::selector ("Band " + juce::String (k) + " Agit", k); }),
               31);
    EXPECT_EQ (rows.firstSelectorRow(), 31);
    EXPECT_EQ (rows.numSelectors(), 2);
    EXPECT_EQ (rows.lastSelectorRow(), 32);

    // Selectors apart: a component's selector span runs from the first to the last.
    rows.add (ParameterRow::agitationAmplitude (1));
    rows.add (ParameterRow::selector ("Late Agit", 3).writtenBy (percentToText));
    EXPECT_EQ (rows.numSelectors(), 3);
    // First plus count minus one would give 33, which is not a selector, so the last row cannot be
    // worked out from the count. Code that walks the span must expect other rows inside it.
    EXPECT_EQ (rows.lastSelectorRow(), 34);
    // The cast gives the function the writer's type, so the comparison shows that this very
    // function was kept.
    EXPECT_TRUE (rows.find (34)->writer == static_cast<RowWriter> (percentToText));
}
