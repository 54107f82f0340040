/*
 * Builds an effect's parameter table as plain data. Factories fill a row with its role, kind and
 * text functions, chained modifiers change it in place, and add appends it, so that its position
 * becomes its parameter index. The add helpers lay down rows in a set order and give them byte
 * offsets in the bank; the lookups later find framework rows by scanning for a role. Since
 * position is identity, inserting a row shifts the index of the rows after it, and the row a
 * selector agitates is such an index too.
 */
#include "ParameterRows.h"

#include "../values/ValueHelpers.h"

namespace
{
// Shared start of the factories: what is not set here keeps the member defaults, such as null text
// functions, default value 0 and bank offset -1.
ParameterRow frameworkRow (const juce::String& name, RowRole role, RowKind kind)
{
    ParameterRow row;
    row.name = name;
    row.role = role;
    row.kind = kind;
    return row;
}
} // namespace

//==============================================================================
ParameterRow ParameterRow::preset()
{
    return frameworkRow ("Preset", RowRole::preset, RowKind::presetIndex);
}

ParameterRow ParameterRow::superSlider()
{
    return frameworkRow ("SuperSlider", RowRole::superSlider, RowKind::continuous);
}

ParameterRow ParameterRow::interSpeed (float defaultValue)
{
    auto row = frameworkRow ("InterSpeed", RowRole::interSpeed, RowKind::continuous);
    row.writer = interpolationTimeToText;
    row.reader = textToInterpolationTime;
    row.defaultValue = defaultValue;
    row.isSyncable = true;
    // steppedBy returns a reference to the local row; returning by value copies it out before the
    // local ends.
    return row.steppedBy (stepSecondsTenthUp, stepSecondsTenthDown);
}

ParameterRow ParameterRow::loadSpeed()
{
    auto row = frameworkRow ("LoadSpeed", RowRole::loadSpeed, RowKind::switchRow);
    row.offWord = "off";
    row.onWord = "on";
    return row;
}

// The name counts generators from 1, the field from 0: generator 0 is shown as "Agitation 1 Ampl".
// rowOf searches by the field.
ParameterRow ParameterRow::agitationAmplitude (int generator)
{
    auto row = frameworkRow ("Agitation " + juce::String (generator + 1) + " Ampl", RowRole::agitationAmplitude, RowKind::continuous);
    row.generator = generator;
    row.writer = agitationAmountToText;
    row.reader = textToAgitationAmount;
    return row.steppedBy (stepPercentTenthUp, stepPercentTenthDown);
}

ParameterRow ParameterRow::agitationSpeed (int generator)
{
    auto row = frameworkRow ("Agitation " + juce::String (generator + 1) + " Speed", RowRole::agitationSpeed, RowKind::continuous);
    row.generator = generator;
    row.writer = agitationSpeedToText;
    row.reader = textToAgitationSpeed;
    row.isSyncable = true;
    return row.steppedBy (stepSecondsHundredthUp, stepSecondsHundredthDown);
}

// The words are kept as bare pointers, so they must outlive the row, as string literals do.
ParameterRow ParameterRow::agitationSwitch (const char* off, const char* on, SwitchTextRule rule)
{
    auto row = frameworkRow ("Agitation", RowRole::agitationSwitch, RowKind::switchRow);
    row.offWord = off;
    row.onWord = on;
    row.switchRule = rule;
    return row;
}

ParameterRow ParameterRow::selector (const juce::String& name, int agitatedRow)
{
    auto row = frameworkRow (name, RowRole::agitationSelector, RowKind::selector);
    row.agitated = agitatedRow;
    return row;
}

ParameterRow ParameterRow::continuous (const juce::String& name, RowWriter writer, RowReader reader)
{
    auto row = frameworkRow (name, RowRole::own, RowKind::continuous);
    row.writer = writer;
    row.reader = reader;
    return row;
}

ParameterRow ParameterRow::switchOf (const juce::String& name, const char* off, const char* on, SwitchTextRule rule)
{
    auto row = frameworkRow (name, RowRole::own, RowKind::switchRow);
    row.offWord = off;
    row.onWord = on;
    row.switchRule = rule;
    return row;
}

ParameterRow ParameterRow::multiway (const juce::String& name, int steps, RowWriter writer)
{
    auto row = frameworkRow (name, RowRole::own, RowKind::multiway);
    // At least 2, because position k has the value k ÷ (steps − 1): 5 steps lie 0.25 apart, while
    // 1 step would divide by zero.
    row.numSteps = juce::jmax (2, steps);
    row.writer = writer;
    return row;
}

//==============================================================================
ParameterRow& ParameterRow::named (const juce::String& shownName)
{
    name = shownName;
    return *this;
}

ParameterRow& ParameterRow::defaultsTo (float value)
{
    defaultValue = value;
    // Dropped so that a function set by an earlier call does not outlive the fixed value.
    computedDefault = nullptr;
    return *this;
}

ParameterRow& ParameterRow::defaultsTo (float (*computed)())
{
    computedDefault = computed;
    return *this;
}

ParameterRow& ParameterRow::meta (bool on)
{
    isMeta = on;
    return *this;
}

ParameterRow& ParameterRow::inStatistics (bool on)
{
    isInStatistics = on;
    return *this;
}

ParameterRow& ParameterRow::synchronisable (bool on)
{
    isSyncable = on;
    return *this;
}

ParameterRow& ParameterRow::syncTextForEveryValue()
{
    syncTextForAnyValue = true;
    return *this;
}

// Leaving out readerOfSteps sets stepReader to null, so a second call also removes a reader given
// by the first.
ParameterRow& ParameterRow::steppedBy (RowStepper up, RowStepper down, RowReader readerOfSteps)
{
    stepUp = up;
    stepDown = down;
    stepReader = readerOfSteps;
    return *this;
}

ParameterRow& ParameterRow::currentTextBy (RowWriter currentValueWriter)
{
    // The flag is kept apart from the pointer because a null writer is a valid choice here and
    // must differ from no call at all.
    hasCurrentWriter = true;
    currentWriter = currentValueWriter;
    return *this;
}

ParameterRow& ParameterRow::writtenBy (RowWriter valueWriter)
{
    writer = valueWriter;
    return *this;
}

ParameterRow& ParameterRow::readBy (RowReader textReader)
{
    reader = textReader;
    return *this;
}

ParameterRow& ParameterRow::zeroText (const char* text)
{
    zeroValueText = text;
    return *this;
}

ParameterRow& ParameterRow::shortenedToHostLength (bool shortened)
{
    textShortened = shortened;
    return *this;
}

ParameterRow& ParameterRow::midiBy (float (*mapping) (int value))
{
    midiMapping = mapping;
    return *this;
}

ParameterRow& ParameterRow::shownAsSwitch (const char* off, const char* on, SwitchTextRule rule)
{
    // Checked in debug builds only. The kind stays selector, so the row still counts as a selector
    // in its steps and in the lookups by role.
    jassert (kind == RowKind::selector);
    offWord = off;
    onWord = on;
    switchRule = rule;
    return *this;
}

ParameterRow& ParameterRow::storedInBankAt (size_t offset)
{
    // Held as an int so that -1 can mark a row without a place in the bank.
    bankOffset = (int) offset;
    return *this;
}

ParameterRow& ParameterRow::switchStoredAsOnOrOff()
{
    storesOnOrOff = true;
    return *this;
}

ParameterRow& ParameterRow::agitatesRun (int count)
{
    agitatedCount = juce::jmax (1, count);
    return *this;
}

//==============================================================================
int ParameterRows::add (ParameterRow row)
{
    // Growing the vector may move the rows, so a reference from at or a pointer from find must not
    // be used after another add.
    rows.push_back (std::move (row));
    return (int) rows.size() - 1;
}

// With a count of 0 nothing is added, and the result is the index the next row will get.
int ParameterRows::addRun (int count, const std::function<ParameterRow (int k)>& makeRow)
{
    const auto first = size();

    for (int k = 0; k < count; ++k)
        add (makeRow (k));

    return first;
}

int ParameterRows::addFirstGenerator (size_t amplitudeAt, size_t speedAt)
{
    const auto first = add (ParameterRow::agitationAmplitude (0).storedInBankAt (amplitudeAt));
    add (ParameterRow::agitationSpeed (0).storedInBankAt (speedAt));
    return first;
}

// Adds six rows grouped by kind, not by generator: amplitudes at first to first + 2, speeds at
// first + 3 to first + 5. Offsets are in bytes, 4 to a float, so generator 3 has its amplitude at
// amplitudesAt + 8.
int ParameterRows::addLaterGenerators (size_t amplitudesAt, size_t speedsAt)
{
    const auto first = size();

    for (int g = 1; g < 4; ++g)
        add (ParameterRow::agitationAmplitude (g).storedInBankAt (amplitudesAt + 4 * (size_t) (g - 1)));

    for (int g = 1; g < 4; ++g)
        add (ParameterRow::agitationSpeed (g).storedInBankAt (speedsAt + 4 * (size_t) (g - 1)));

    return first;
}

int ParameterRows::addSelectors (const std::vector<std::pair<juce::String, int>>& agitated, size_t selectorsAt, bool shortened)
{
    const auto first = size();

    // Selector s is stored at selectorsAt + 4 × s bytes, so the order of the list must match the
    // order of the floats in the bank.
    for (size_t s = 0; s < agitated.size(); ++s)
        add (ParameterRow::selector (agitated[s].first, agitated[s].second).shortenedToHostLength (shortened).storedInBankAt (selectorsAt + 4 * s));

    return first;
}

ParameterRow& ParameterRows::at (int index)
{
    jassert (juce::isPositiveAndBelow (index, size()));
    // In release builds a wrong index in a filled table gives the nearest end row instead of
    // reading outside the vector.
    return rows[(size_t) juce::jlimit (0, size() - 1, index)];
}

const ParameterRow* ParameterRows::find (int index) const noexcept
{
    return index >= 0 && index < (int) rows.size() ? &rows[(size_t) index] : nullptr;
}

// An index outside the table answers own, just as an effect's row does; find tells the two apart.
RowRole ParameterRows::roleOf (int index) const noexcept
{
    const auto* row = find (index);
    return row != nullptr ? row->role : RowRole::own;
}

// A negative generator matches any row of the role, and the lowest index wins when several match.
int ParameterRows::rowOf (RowRole role, int generator) const noexcept
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].role == role && (generator < 0 || rows[i].generator == generator))
            return (int) i;

    return -1;
}

// Looks up generators 0 and 1 only; addLaterGenerators places 2 and 3 directly after 1 within each
// group.
AgitationRows ParameterRows::agitationRows() const noexcept
{
    return { rowOf (RowRole::agitationAmplitude, 0), rowOf (RowRole::agitationSpeed, 0), rowOf (RowRole::agitationAmplitude, 1), rowOf (RowRole::agitationSpeed, 1) };
}

int ParameterRows::firstSelectorRow() const noexcept
{
    return rowOf (RowRole::agitationSelector);
}

int ParameterRows::lastSelectorRow() const noexcept
{
    for (auto i = (int) rows.size() - 1; i >= 0; --i)
        if (rows[(size_t) i].role == RowRole::agitationSelector)
            return i;

    return -1;
}

// Counted row by row, since last − first + 1 would include other rows between: selectors at 5, 6
// and 9 are 3, not 5.
int ParameterRows::numSelectors() const noexcept
{
    int count = 0;

    for (const auto& row : rows)
        count += row.role == RowRole::agitationSelector ? 1 : 0;

    return count;
}

std::vector<int> ParameterRows::syncableRows() const
{
    std::vector<int> syncable;

    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].isSyncable)
            syncable.push_back ((int) i);

    return syncable;
}

//==============================================================================
float ParameterRows::presetFromText (const char* text) noexcept
{
    // "1" gives 0, "9" gives 8 ÷ 15, about 0.533, and "16" gives 1; "0" falls below the range at
    // about −0.067.
    return (parseFloat (text) - 1.0f) / 15.0f;
}

float ParameterRows::numberFromText (const char* text) noexcept
{
    return parseFloat (text);
}

void ParameterRows::blankText (float, char* text, size_t textSize) noexcept
{
    // A blank needs two bytes with its terminator; one byte holds just the terminator, and a size
    // of 0 leaves the buffer untouched.
    if (textSize >= 2)
    {
        text[0] = ' ';
        text[1] = 0;
    }
    else if (textSize == 1)
    {
        text[0] = 0;
    }
}
