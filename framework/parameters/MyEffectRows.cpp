// MyEffect's answers from the effect's parameter table: the framework's
// rows of the setter and of the value, and every per-index query that
// effects answer alike.

#include <cstddef>
#include <cstring>

#include "../effect/MyEffect.h"
#include "../values/ValueHelpers.h"
#include "../values/ValueTexts.h"
#include "ParameterRows.h"
#include "TrevantParameter.h"

namespace
{
constexpr size_t textSize = 72;

int stepsOf (const ParameterRow& row)
{
    switch (row.kind)
    {
        case RowKind::presetIndex:
            return 16;
        case RowKind::switchRow:
            return 2;
        case RowKind::selector:
            return 8;
        case RowKind::multiway:
            return row.numSteps;
        case RowKind::continuous:
            break;
    }

    return 1024;
}

// The rules part at the edges: for x = 0.5 offAtZero and offBelowHalf say on, onAboveHalf says
// off; for x = 0.2 only offAtZero says on.
bool isOnText (const ParameterRow& row, float x)
{
    switch (row.switchRule)
    {
        case SwitchTextRule::offAtZero:
            return x != 0.0f;
        case SwitchTextRule::onAboveHalf:
            return x > 0.5f;
        case SwitchTextRule::offBelowHalf:
            break;
    }

    return x >= 0.5f;
}

juce::String switchText (const ParameterRow& row, bool on)
{
    return on ? row.onWord : row.offWord;
}

// "on" and "off" in any case, and a switch's own words; -1 for any other text.
float switchValueOfText (const ParameterRow& row, const juce::String& text)
{
    const auto word = text.trim();

    if (word.equalsIgnoreCase ("on") || (row.onWord != nullptr && word.equalsIgnoreCase (row.onWord)))
        return 1.0f;

    if (word.equalsIgnoreCase ("off") || (row.offWord != nullptr && word.equalsIgnoreCase (row.offWord)))
        return 0.0f;

    // No switch value is negative, so getParameterValueFromText can tell this from a match and try
    // the row's reader.
    return -1.0f;
}
} // namespace

//==============================================================================
void MyEffect::createParameterTable (ParameterRows rows)
{
    jassert (rows.size() > 0 && parameterRows == nullptr);
    // Read before rows is moved from. The table and the values are in place before the parameters
    // are made, so a query about a row in the meantime finds its answer.
    const auto count = rows.size();
    parameterRows = std::make_unique<ParameterRows> (std::move (rows));
    rowValues = std::vector<std::atomic<float>> ((size_t) count);
    createParameterTable (count);
}

const ParameterRows* MyEffect::getParameterRows() const noexcept
{
    return parameterRows.get();
}

float MyEffect::getFrameworkRowValue (int index) const noexcept
{
    // Also covers the time before the table exists: rowValues is empty then and the answer is 0.
    return juce::isPositiveAndBelow (index, (int) rowValues.size()) ? rowValues[(size_t) index].load() : 0.0f;
}

void MyEffect::setFrameworkRowValue (int index, float value) noexcept
{
    if (juce::isPositiveAndBelow (index, (int) rowValues.size()))
        rowValues[(size_t) index].store (value);
}

void MyEffect::storeRowInBank (const ParameterRow& row, float value)
{
    if (row.bankOffset < 0)
        return;

    auto* bank = getPresetBankData (juce::jlimit (0, juce::jmax (0, numPresetBanks - 1), (int) currentBank));

    if (bank == nullptr)
        return;

    // Load speed takes a single byte in the bank, the other rows a float. memcpy is used because
    // the offset need not suit a float's alignment.
    if (row.role == RowRole::loadSpeed)
        bank[row.bankOffset] = value >= 0.5f ? 1 : 0;
    else
        std::memcpy (bank + row.bankOffset, &value, sizeof (value));
}

// Carries out a change of a row the framework handles and returns false for the effect's own rows,
// which setParameterValue then passes to setOwnParameterValue. index must be valid and the table
// present, as neither is checked here. rowValues is written just for the roles that
// getParameterValue reads from it; the others live in the agitation members.
bool MyEffect::setFrameworkRow (int index, float x)
{
    const auto* row = parameterRows->find (index);
    auto& stored = rowValues[(size_t) index];

    switch (row->role)
    {
        case RowRole::own:
            return false;

        case RowRole::preset:
            // Stored before the call, so that a read of the parameter during the preset change
            // already gives the new position.
            stored = x;
            selectPresetFromParameter (x);
            break;

        case RowRole::superSlider:
            stored = x;
            storeRowInBank (*row, x);
            moveSuperSlider (x);
            break;

        case RowRole::interSpeed:
        {
            const auto v = setInterSpeed (x);
            stored = v;
            storeRowInBank (*row, v);
            break;
        }

        case RowRole::loadSpeed:
            // Half and above is on, the same limit storeRowInBank uses for the byte, so x can be
            // passed on unrounded.
            stored = x >= 0.5f ? 1.0f : 0.0f;
            storeRowInBank (*row, x);
            break;

        case RowRole::agitationAmplitude:
            setAgitationAmount (row->generator, x);
            // Stores the amount as it is held now and not x, so the bank agrees with what
            // getParameterValue reports.
            storeRowInBank (*row, agitationAmounts[row->generator]);
            break;

        case RowRole::agitationSpeed:
            storeRowInBank (*row, setAgitationSpeed (row->generator, index, x));
            break;

        case RowRole::agitationSwitch:
            // Here exactly 0.5 is off, unlike load speed. A row without storesOnOrOff passes x on
            // as it came.
            setAgitationSwitch (row->storesOnOrOff ? (x > 0.5f ? 1.0f : 0.0f) : x);
            storeRowInBank (*row, agitationSwitch);
            break;

        case RowRole::agitationSelector:
        {
            // One selector can steer a run of neighbouring parameters: with agitated 5 and
            // agitatedCount 3 it handles 5, 6 and 7. The result for the first one becomes the
            // selector's value.
            const auto v = setAgitationSelector (row->agitated, index, x);

            // The rest of a run follows the same generator; the selector's
            // value changes once they all have it.
            for (int k = 1; k < row->agitatedCount; ++k)
                setAgitationSelector (row->agitated + k, index, x);

            stored = v;
            storeRowInBank (*row, v);

            // Comes after the new value is stored, in a loop of its own, so each check finds the
            // whole run and the selector already changed.
            for (int k = 0; k < row->agitatedCount; ++k)
                checkAgitationEntry (row->agitated + k, index);

            break;
        }
    }

    return true;
}

//==============================================================================
void MyEffect::setParameterValue (int index, float value)
{
    jassert (parameterRows != nullptr); // effects without a table set their own rows

    if (parameterRows == nullptr || ! isValidIndex (index))
    {
        requestChangeNotification();
        return;
    }

    // Has to come before markParameterEdited, or a value that is turned away would still be
    // flagged as changed.
    if (isKeptFromGlideStep (index))
        return;

    // Every source of a change, a direct call too, gives the effect a value in range.
    value = TrevantParameter::sanitise (value);
    markParameterEdited (index, true);

    if (! setFrameworkRow (index, value))
        setOwnParameterValue (index, value);

    requestChangeNotification();
}

float MyEffect::getParameterValue (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;

    if (row == nullptr)
        return 0.0f;

    // Must match setFrameworkRow: a role is read from where its value was put there. There is no
    // default case, so a compiler can warn when a new role is not handled.
    switch (row->role)
    {
        case RowRole::own:
            return getOwnParameterValue (index);
        case RowRole::agitationAmplitude:
            return agitationAmounts[row->generator];
        case RowRole::agitationSpeed:
            return agitationSpeeds[row->generator];
        case RowRole::agitationSwitch:
            return agitationSwitch;
        case RowRole::preset:
        case RowRole::superSlider:
        case RowRole::interSpeed:
        case RowRole::loadSpeed:
        case RowRole::agitationSelector:
            break;
    }

    return rowValues[(size_t) index].load();
}

//==============================================================================
juce::String MyEffect::getParameterDisplayName (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;
    return row != nullptr ? row->name : juce::String();
}

bool MyEffect::isDiscreteParameter (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;
    return row != nullptr && row->kind != RowKind::continuous;
}

int MyEffect::getNumStepsOfParameter (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;
    return row != nullptr ? stepsOf (*row) : 1024;
}

bool MyEffect::isParameterMeta (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;
    return row != nullptr && row->isMeta;
}

bool MyEffect::isStatisticsParameter (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;
    return row != nullptr && row->isInStatistics;
}

float MyEffect::getParameterDefault (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;

    if (row == nullptr)
        return 0.0f;

    // A computed default is worked out on each call and wins over the fixed one.
    return row->computedDefault != nullptr ? row->computedDefault() : row->defaultValue;
}

bool MyEffect::isPresetParameter (int index)
{
    return parameterRows != nullptr && parameterRows->roleOf (index) == RowRole::preset;
}

bool MyEffect::isSuperSliderParameter (int index)
{
    return parameterRows != nullptr && parameterRows->roleOf (index) == RowRole::superSlider;
}

bool MyEffect::isFirstAgitationControl (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;
    return row != nullptr && row->generator == 0 && (row->role == RowRole::agitationAmplitude || row->role == RowRole::agitationSpeed);
}

//==============================================================================
juce::String MyEffect::getParameterValueText (int index)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;

    if (row == nullptr)
        return " ";

    char text[textSize];

    // Synchronised rows show their note length.
    if (row->isSyncable && isSyncOn (index))
    {
        getSyncText (index, text, sizeof (text));
        return text;
    }

    const auto value = getParameterValue (index);

    // The agitation switch shows agitationOn rather than its value. Load speed is stored as 0 or
    // 1, so a test against 0 is enough.
    switch (row->role)
    {
        case RowRole::agitationSwitch:
            return agitationOn ? "on" : "off";
        case RowRole::loadSpeed:
            return switchText (*row, value != 0.0f);
        case RowRole::agitationSelector:
            if (row->writer == nullptr && row->onWord == nullptr)
            {
                agitationSelectorToText (value, text, 64);
                return text;
            }

            break;
        case RowRole::own:
        case RowRole::preset:
        case RowRole::superSlider:
        case RowRole::interSpeed:
        case RowRole::agitationAmplitude:
        case RowRole::agitationSpeed:
            break;
    }

    // Such a row has a separate writer for its current value; getTextForParameterValue uses
    // row->writer and may give another text for the same number.
    if (row->hasCurrentWriter)
        return row->currentWriter != nullptr ? valueTextOf (row->currentWriter, value) : juce::String (" ");

    return getTextForParameterValue (index, value, 64);
}

juce::String MyEffect::getTextForParameterValue (int index, float x, int maxLength)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;

    if (row == nullptr)
        return " ";

    char text[textSize];

    // getSyncText is not given x, so the text is that of the row's sync state whatever value was
    // asked for.
    if (row->syncTextForAnyValue && isSyncOn (index))
    {
        getSyncText (index, text, sizeof (text));
        return text;
    }

    // Tested before the writer, so exactly 0 gets the fixed text and the writer is not asked for
    // it.
    if (row->zeroValueText != nullptr && x == 0.0f)
        return row->zeroValueText;

    if (row->writer != nullptr)
        return valueTextOf (row->writer, x);

    switch (row->kind)
    {
        case RowKind::presetIndex:
            // Maps 0..1 to the presets 1 to 16, padded to two places: 0 gives " 1", 0.2 gives "
            // 4", 1 gives "16".
            return formattedValueText ("%2.0f", 15.0f * x + 1.0f);
        case RowKind::switchRow:
            return switchText (*row, isOnText (*row, x));
        case RowKind::selector:
            if (row->onWord != nullptr)
                return switchText (*row, isOnText (*row, x));

            // maxLength counts only for rows with textShortened and is held to 0..64: a request
            // for 8 gives 8, one for 100 gives 64.
            agitationSelectorToText (x, text, row->textShortened ? juce::jlimit (0, 64, maxLength) : 64);
            return text;
        case RowKind::multiway:
        case RowKind::continuous:
            break;
    }

    if (row->role == RowRole::superSlider)
    {
        getSuperSliderText (x, text, sizeof (text));
        return text;
    }

    return " ";
}

float MyEffect::getParameterValueFromText (int index, const juce::String& text)
{
    const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr;

    if (row == nullptr)
        return 0.0f;

    // The hosts' text for 0 ("-INF") reads back as 0.
    if (row->zeroValueText != nullptr && text.trimStart().startsWithIgnoreCase (row->zeroValueText))
        return 0.0f;

    // A selector with an on word is a switch too. Text that is neither on nor off falls through to
    // the reader, if there is one.
    if (row->kind == RowKind::switchRow || (row->kind == RowKind::selector && row->onWord != nullptr))
        if (const auto v = switchValueOfText (*row, text); v >= 0.0f)
            return v;

    if (row->reader != nullptr)
        return row->reader (text.toRawUTF8());

    // For text that nothing above could read, the table chooses between the value the parameter
    // has now and 0.
    return parameterRows->getUnreadText() == ParameterRows::UnreadText::currentValue ? getParameterValue (index) : 0.0f;
}

//==============================================================================
void MyEffect::upgradeBank (uint8_t* bank, int version)
{
    // Rewrites a bank of version 102 or older in place, first the bank's own fields and then each
    // of its 16 presets; newer banks are left alone.
    if (parameterRows == nullptr || version > 102)
        return;

    const auto agitation = parameterRows->agitationRows();
    const auto zero = [] (uint8_t* record, int offset)
    {
        if (offset >= 0)
            std::memset (record + offset, 0, sizeof (float));
    };

    // Generators 2 to 4 go, their speeds stay synchronisable, and so does
    // generator 1's speed.
    const auto removeLaterGenerators = [&agitation] (uint8_t* records)
    {
        const auto set = [records] (int row, bool syncable)
        {
            // Replaces the whole record, so an earlier sync setting is gone as well; syncable
            // alone is then set as wanted. memcpy again avoids relying on an alignment the raw
            // bytes may lack.
            auto record = SyncRecord::reset();
            record.syncable = syncable ? 1 : 0;
            std::memcpy (records + sizeof (SyncRecord) * (size_t) row, &record, sizeof (record));
        };

        // g counts from 0, so 1 to 3 are generators 2 to 4.
        for (int g = 1; g < 4; ++g)
        {
            set (agitation.amplitudeRow (g), false);
            set (agitation.speedRow (g), true);
        }

        // Touches the one field and keeps the rest of this record, unlike set.
        records[sizeof (SyncRecord) * (size_t) agitation.speed1 + offsetof (SyncRecord, syncable)] = 1;
    };

    // Index 0 is generator 1, which keeps its values, so the test is for more than 0.
    const auto isLaterGenerator = [&agitation] (int row)
    { return agitation.amplitudeGenerator (row) > 0 || agitation.speedGenerator (row) > 0; };

    for (int row = 0; row < parameterRows->size(); ++row)
        if (isLaterGenerator (row))
            zero (bank, parameterRows->find (row)->bankOffset);

    if (presetLayout.bankSyncOffset >= 0)
        removeLaterGenerators (bank + presetLayout.bankSyncOffset);

    for (int k = 0; k < 16; ++k)
    {
        // Presets lie one after another from getBankPresetsOffset(): k = 3 starts three preset
        // sizes further on.
        auto* preset = bank + getBankPresetsOffset() + (size_t) k * (size_t) getPresetDataSize();

        for (const auto& field : presetLayout.presetFields)
            if (isLaterGenerator (field.parameter))
                zero (preset, field.offset);

        if (presetLayout.presetSyncOffset >= 0)
            removeLaterGenerators (preset + presetLayout.presetSyncOffset);
    }
}

//==============================================================================
// The glide time and the agitation speeds in numbers, so that tempo sync
// never formats text; each gives what its text round trip gives.
bool MyEffect::valueToSyncNumber (int index, float value, float& number)
{
    // Without a table the role counts as own, so the method returns false and leaves number as it
    // was.
    const auto role = parameterRows != nullptr ? parameterRows->roleOf (index) : RowRole::own;

    if (role == RowRole::interSpeed)
        number = interpolationTimeShown (value);
    else if (role == RowRole::agitationSpeed)
        number = agitationSpeedShown (value);
    else
        return false;

    return true;
}

bool MyEffect::syncNumberToValue (int index, float number, float& value)
{
    // The way back from valueToSyncNumber, for the same two roles; the two must be changed
    // together.
    const auto role = parameterRows != nullptr ? parameterRows->roleOf (index) : RowRole::own;

    if (role == RowRole::interSpeed)
        value = secondsToInterpolationTime (number);
    else if (role == RowRole::agitationSpeed)
        value = secondsToAgitationSpeed (number);
    else
        return false;

    return true;
}
