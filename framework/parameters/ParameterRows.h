#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <juce_core/juce_core.h>

#include "../agitation/AgitationRows.h"

/** The value functions a row's texts are made of, as ValueHelpers.h has them:
    a writer of a value's text, a reader of a text's value and a stepper of a
    value label's text. */
using RowWriter = void (*) (float x, char* text, size_t textSize);
using RowReader = float (*) (const char* text);
using RowStepper = void (*) (char* text, size_t textSize, bool coarse);

/** What a row is to the framework. The framework sets, reads and shows the
    rows every table has; the effect's setter sees only its own rows. */
enum class RowRole : uint8_t
{
    own, // the effect's row: its setter, its value
    preset, // "Preset": recalls preset int (value × 15)
    superSlider, // "SuperSlider": the position on the super-preset slots
    interSpeed, // "InterSpeed": the glide time
    loadSpeed, // "LoadSpeed": a recall takes the preset's glide time
    agitationAmplitude, // "Agitation k Ampl"
    agitationSpeed, // "Agitation k Speed"
    agitationSwitch, // "Agitation"
    agitationSelector // "… Agit": the generator and on or off of an agitated row
};

/** How a row counts its steps: 1024 continuous, 2 a switch, 8 a selector,
    16 the preset index, a count of its own for a multi-way row. All but the
    continuous ones are discrete. */
enum class RowKind : uint8_t
{
    continuous,
    switchRow,
    selector,
    presetIndex,
    multiway
};

/** Where a switch's text of a value turns from its off word to its on word. */
enum class SwitchTextRule : uint8_t
{
    offBelowHalf, // off below 0.5, on from 0.5
    offAtZero, // off at exactly 0, on above
    onAboveHalf // on above 0.5, off up to 0.5
};

/** One row of an effect's parameter table: its name, kind, default, flags
    and texts, and what the framework does with it. Rows are plain data,
    made with the factories below and the modifiers, which return the row
    for chaining:

        rows.add (ParameterRow::continuous ("Mix", percentToText, textToPercent).defaultsTo (1.0f).steppedBy (stepPercentUp, stepPercentDown));
*/
struct ParameterRow
{
    //==============================================================================
    // The rows every table has.
    static ParameterRow preset();
    static ParameterRow superSlider();

    /** "InterSpeed": synchronisable, stepped by tenths of a second. */
    static ParameterRow interSpeed (float defaultValue);
    static ParameterRow loadSpeed();

    /** "Agitation k Ampl" and "Agitation k Speed" of generator 0 … 3. */
    static ParameterRow agitationAmplitude (int generator);
    static ParameterRow agitationSpeed (int generator);

    /** The "Agitation" switch; its text of a value follows the rule, with
        the effect's words. Its current text is "on" or "off" from the
        framework's agitation flag. */
    static ParameterRow agitationSwitch (const char* offWord, const char* onWord, SwitchTextRule rule);

    /** The agitation selector of the row agitated. */
    static ParameterRow selector (const juce::String& name, int agitated);

    //==============================================================================
    // The effect's own rows.
    static ParameterRow continuous (const juce::String& name, RowWriter writer, RowReader reader);

    /** A switch, with the words of its off and on states. */
    static ParameterRow switchOf (const juce::String& name, const char* offWord, const char* onWord, SwitchTextRule rule = SwitchTextRule::offBelowHalf);

    /** A discrete row of steps (2 or more) positions, value k ÷ (steps − 1)
        for position k, whose writer gives each value's text. */
    static ParameterRow multiway (const juce::String& name, int steps, RowWriter writer);

    //==============================================================================
    // Modifiers.

    /** A name of the effect's own for a row every table has. */
    ParameterRow& named (const juce::String& shownName);
    ParameterRow& defaultsTo (float value);

    /** A default computed at every call (one that follows the sample rate). */
    ParameterRow& defaultsTo (float (*computed)());
    ParameterRow& meta (bool isMeta = true);

    /** Counted by the parameter-usage statistics (isStatisticsParameter). */
    ParameterRow& inStatistics (bool counted = true);

    /** Tempo-synchronisable: the current text is the sync text while its sync is on. */
    ParameterRow& synchronisable (bool isSyncable = true);

    /** The text of any value is the sync text while the row's sync is on. */
    ParameterRow& syncTextForEveryValue();
    ParameterRow& steppedBy (RowStepper up, RowStepper down, RowReader reader = nullptr);

    /** The current value's text has a writer of its own (a null writer: " "). */
    ParameterRow& currentTextBy (RowWriter writer);

    /** The text of any value has a writer of its own (a framework row's,
        such as a selector whose texts are the effect's words; a selector
        that shows only "on" or "off" is shownAsSwitch). */
    ParameterRow& writtenBy (RowWriter writer);
    ParameterRow& readBy (RowReader reader);

    /** The host's text of exactly 0 ("-INF"); a text starting with it, in
        any case, reads as 0. */
    ParameterRow& zeroText (const char* text);

    /** The text of a given value is cut to the host's length (selectors). */
    ParameterRow& shortenedToHostLength (bool shortened = true);

    /** A MIDI value 0 … 127 as the row's value (base: value ÷ 127). */
    ParameterRow& midiBy (float (*mapping) (int value));

    /** A selector shown and read as a switch: its two words by the rule,
        without the generator. */
    ParameterRow& shownAsSwitch (const char* offWord, const char* onWord, SwitchTextRule rule);

    /** Where the current bank keeps a framework row's value: a float, or
        for "LoadSpeed" a byte of 0 or 1. */
    ParameterRow& storedInBankAt (size_t offset);

    /** The agitation switch stores 1 above 0.5 and 0 otherwise. */
    ParameterRow& switchStoredAsOnOrOff();

    /** A selector agitates count rows from its agitated row on (every band
        of a side) with one generator. */
    ParameterRow& agitatesRun (int count);

    //==============================================================================
    // The data.
    juce::String name;
    RowRole role = RowRole::own;
    RowKind kind = RowKind::continuous;
    int numSteps = 0; // multi-way rows
    int generator = -1; // agitation amplitudes and speeds: 0 … 3
    int agitated = -1; // selectors: the (first) row agitated
    int agitatedCount = 1; // selectors: the rows agitated from it on
    float defaultValue = 0.0f;
    float (*computedDefault)() = nullptr;
    bool isMeta = false, isInStatistics = false, isSyncable = false, syncTextForAnyValue = false;
    bool hasCurrentWriter = false, textShortened = false, storesOnOrOff = false;
    RowWriter writer = nullptr, currentWriter = nullptr;
    RowReader reader = nullptr, stepReader = nullptr;
    RowStepper stepUp = nullptr, stepDown = nullptr;
    const char* offWord = nullptr;
    const char* onWord = nullptr;
    SwitchTextRule switchRule = SwitchTextRule::offBelowHalf;
    const char* zeroValueText = nullptr;
    float (*midiMapping) (int value) = nullptr;
    int bankOffset = -1;
};

/** An effect's parameter table as data: one row per index, in index order.
    MyEffect answers every per-index query from it (names, steps, flags,
    defaults, texts and the MIDI mapping), sets and reads the framework's
    rows itself, and passes the effect's own rows to its own setter.
    Built once in the effect's constructor; read-only afterwards, so any
    thread may read it.
*/
class ParameterRows
{
public:
    /** What a text that a row does not read gives: 0, or the row's current value. */
    enum class UnreadText
    {
        zero,
        currentValue
    };

    explicit ParameterRows (UnreadText unread = UnreadText::zero) : unreadText (unread) {}

    /** Appends a row; returns its index. */
    int add (ParameterRow row);

    /** Appends count rows made by the function from 0 … count − 1: a run of
        rows whose names follow a pattern. Returns the first index. */
    int addRun (int count, const std::function<ParameterRow (int k)>& makeRow);

    /** "Agitation 1 Ampl" and "Agitation 1 Speed", stored in the current
        bank at the offsets given. Returns the first index. */
    int addFirstGenerator (size_t amplitudeAt, size_t speedAt);

    /** "Agitation 2 Ampl" to "Agitation 4 Ampl", then "Agitation 2 Speed" to
        "Agitation 4 Speed", stored as three floats each from the offsets
        given. Returns the first index. */
    int addLaterGenerators (size_t amplitudesAt, size_t speedsAt);

    /** One selector for each named row agitated, stored one float after the
        other from selectorsAt; shortened as shortenedToHostLength. Returns
        the first index. */
    int addSelectors (const std::vector<std::pair<juce::String, int>>& agitated, size_t selectorsAt, bool shortened = false);

    int size() const noexcept { return (int) rows.size(); }

    /** A row added before, to change it (the table is built). */
    ParameterRow& at (int index);

    /** The row of an index; null outside the table. */
    const ParameterRow* find (int index) const noexcept;

    RowRole roleOf (int index) const noexcept;
    UnreadText getUnreadText() const noexcept { return unreadText; }

    /** The first row of a role (generator g for amplitudes and speeds); -1 for none. */
    int rowOf (RowRole role, int generator = -1) const noexcept;

    /** The rows of the four agitation generators. */
    AgitationRows agitationRows() const noexcept;

    /** The selectors: the first one's row, how many there are, and the last
        one's row. Rows that are not selectors may stand between them. */
    int firstSelectorRow() const noexcept;
    int numSelectors() const noexcept;
    int lastSelectorRow() const noexcept;

    /** The synchronisable rows, in index order. */
    std::vector<int> syncableRows() const;

    //==============================================================================
    // Readers the framework rows share.

    /** (number − 1) ÷ 15, not clamped: a preset number 1 … 16. */
    static float presetFromText (const char* text) noexcept;

    /** The number, not clamped. */
    static float numberFromText (const char* text) noexcept;

    /** A blank: the text of rows that have none. */
    static void blankText (float x, char* text, size_t textSize) noexcept;

private:
    std::vector<ParameterRow> rows;
    UnreadText unreadText;
};
