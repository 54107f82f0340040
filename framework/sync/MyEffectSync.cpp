// Tempo synchronisation of MyEffect: snapping values to bars and note
// divisions, re-synchronisation when the host tempo changes, the musical
// texts and the stepping of sync records.
//
// Snapping reads a parameter's value as the number its text shows and
// writes the snapped number back. Effects give that conversion numerically
// (valueToSyncNumber / syncNumberToValue), so that it runs on the audio
// thread without formatting text; the text round trip is the fallback. The
// numeric path rounds as the texts do ("%9.4f" when snapping, "%f" when
// re-synchronising), so both give the same values.

#include <cmath>
#include <cstring>

#include "../effect/MyEffect.h"
#include "../values/ValueHelpers.h"
#include "NoteDivisions.h"

namespace
{
// Length used in place of an endless one, so that snapping can still work out a bar count for it.
constexpr float infiniteDurationSeconds = 100000.0f;
// Takes the place of 1 / x wherever x lies within 1.0e-4 of 0 and the quotient would blow up.
constexpr float slowestRatePeriod = 10000.0f;
constexpr int maxBars = 100;

float roundToDecimals (float v, int decimals) noexcept
{
    // The scaling runs in double because a float has only 24 bits of precision: 100 with six
    // decimals is already 100000000 after scaling.
    const auto scale = std::pow (10.0, (double) decimals);
    return (float) (std::round ((double) v * scale) / scale);
}

/** The largest n in 1..100 whose n bars fit into t (or stay below t). */
int wholeBarsIn (double t, double bar, bool inclusive) noexcept
{
    // Inclusive and exclusive differ only when t is an exact multiple: with a bar of 2000 ms, t =
    // 4000 gives 2 inclusive and 1 exclusive.
    auto fitsIn = [&] (int n)
    { return inclusive ? n * bar <= t : n * bar < t; };
    // The quotient is only a first estimate, which the loops below correct. It is limited before
    // the conversion to int, so that a huge t cannot overflow.
    auto n = (int) juce::jlimit (1.0, (double) maxBars, std::floor (t / bar));

    // Steps back when the division rounded up, or when an exact multiple is not allowed. It stops
    // at 1 even if a single bar does not fit.
    while (n > 1 && ! fitsIn (n))
        --n;

    // Steps on when the division came out just below a whole number.
    while (n < maxBars && fitsIn (n + 1))
        ++n;

    return n;
}

// Keeps a stored division usable as an index into the factor and name tables.
int validDivision (int division) noexcept
{
    return juce::jlimit (0, lastNoteDivision, division);
}
} // namespace

//==============================================================================
SyncRecord* MyEffect::syncRecordOf (int index) noexcept
{
    // Gives null for an index outside the parameters or beyond the record table, so callers test
    // the pointer instead of the index.
    return isValidIndex (index) && index < (int) syncRecords.size() ? &syncRecords[(size_t) index] : nullptr;
}

// Length of one bar at the current tempo. In 3/4 with a whole note of 2000 ms it is 3 * 2000 / 4 =
// 1500 ms.
float MyEffect::barMs() const noexcept
{
    return (float) timeSigNumerator * wholeNoteMs / timeSigDenominator;
}

// Length a record stands for. The bar count also multiplies a note division, so 0 bars give a zero
// length whatever the division.
float MyEffect::divisionMs (int bars, int division) const noexcept
{
    if (division <= 0)
        return (float) bars * barMs();

    return (float) bars * wholeNoteMs * noteDivisionFactors[validDivision (division)];
}

// Returns true when the value has no finite number. The number may be used only after false, since
// the text path leaves it untouched on "--".
bool MyEffect::readSyncNumber (int index, float value, float& number)
{
    if (valueToSyncNumber (index, value, number))
        return ! std::isfinite (number);

    // The text path: the unsynchronised text, so syncOn is cleared for the moment.
    auto* record = syncRecordOf (index);
    const auto wasOn = record != nullptr ? record->syncOn : 0;

    if (record != nullptr)
        record->syncOn = 0;

    const auto text = getTextForParameterValue (index, value, 64);

    // Puts back the earlier flag instead of simply setting it, because this also runs for
    // parameters whose synchronisation is off.
    if (record != nullptr)
        record->syncOn = wasOn;

    // Tested before parsing: one minus sign starts an ordinary negative number, two mark a value
    // without a finite one.
    if (text.startsWith ("--"))
        return true;

    number = parseFloat (text.toRawUTF8());
    return false;
}

// Inverse of readSyncNumber. The number is rounded first, so that the numeric path sees the same
// figure that the text path would print and parse.
float MyEffect::syncValueFromNumber (int index, float number, int decimals)
{
    const auto infinite = ! std::isfinite (number);

    if (! infinite)
        number = roundToDecimals (number, decimals);

    float value;

    // Whatever is not finite, a NaN included, is passed on as plus infinity, so syncNumberToValue
    // has a single case to recognise.
    if (syncNumberToValue (index, infinite ? std::numeric_limits<float>::infinity() : number, value))
        return value;

    char text[64];

    if (infinite)
        std::strcpy (text, "--");
    else
        printFloat (text, sizeof (text), decimals == 4 ? "%9.4f" : "%f", number);

    return getParameterValueFromText (index, text);
}

//==============================================================================
float MyEffect::quantiseToSync (int index, float value)
{
    // Snapping updates the record's bars and division, so the copy into the bank has to come after
    // it.
    const auto v = snapToTempo (index, value);
    storeSyncRecordInBank (index);
    return v;
}

// Copies one record into the current bank, at its index times 12 bytes: record 3 starts 36 bytes
// after bankSyncOffset. Without a bank, or with a negative offset, nothing is written.
void MyEffect::storeSyncRecordInBank (int index)
{
    const auto* record = syncRecordOf (index);
    auto* bank = getPresetBankData (currentBank);

    if (record != nullptr && bank != nullptr && presetLayout.bankSyncOffset >= 0)
        std::memcpy (bank + presetLayout.bankSyncOffset + (int) sizeof (SyncRecord) * index, record, sizeof (SyncRecord));
}

// Turns the value into a length, takes the longest division or bar count that is not longer, notes
// it in the record and converts it back. For a rate of -0.45, a bar of 2000 ms and 1000 ms to the
// second, the length is 2.22 s, one bar fits, and 1 / 2 s with the sign restored gives -0.5.
float MyEffect::snapToTempo (int index, float value)
{
    auto* record = syncRecordOf (index);

    // While resyncing is held, the value was worked out from the record. Snapping it again could
    // let a tiny rounding loss pick the next shorter length and overwrite the record.
    if (record == nullptr || ! record->syncable || ! record->syncOn || resyncing.isHeld())
        return value;

    const auto rate = isSyncedRate (index);
    float v = 0.0f;
    auto infinite = readSyncNumber (index, value, v);

    // A rate is compared by its length, 1 / v. Near 0 that length has no end, so it joins the
    // infinite case.
    if (rate && ! infinite)
    {
        if (std::abs (v) > 1.0e-4f)
            v = 1.0f / v;
        else
            infinite = true;
    }

    // The sign is set aside, as lengths are compared by magnitude, and put back on the result.
    const auto negative = ! infinite && v < 0.0f;
    v = infinite ? infiniteDurationSeconds : std::abs (v);

    const auto t = secondsToSyncMs (index, v);
    const auto bar = barMs();
    int bars = 1, division = 0;
    float h = 0.0f;

    if (t < bar)
    {
        division = 0;

        // The divisions run from long to short, so the first that fits is the longest. In 5/4 with
        // a whole note of 2000 ms, t = 2200 passes over the dotted whole note (3000) and takes
        // division 2, the whole note (2000).
        for (int d = 1; d <= lastNoteDivision && division == 0; ++d)
            if (t >= wholeNoteMs * noteDivisionFactors[d])
                division = d;

        if (division > 0)
        {
            h = wholeNoteMs * noteDivisionFactors[division];
        }
        else
        {
            // Shorter than the shortest division: 0 bars mark a zero length, and h stays 0. The
            // division must not be 0 here, or getSyncText would show "0 bar" instead of "0".
            bars = 0;
            division = lastNoteDivision;
        }
    }
    else
    {
        bars = wholeBarsIn (t, bar, true);
        h = (float) bars * bar;
    }

    // Written before the infinite case returns, so the record holds a bar count for an endless
    // value too.
    record->bars = bars;
    record->division = division;

    if (infinite)
        return syncValueFromNumber (index, std::numeric_limits<float>::infinity(), 4);

    auto s = syncMsToSeconds (index, h);

    // A rate of a zero length would be infinite: it takes the slowest one.
    if (rate)
        s = std::abs (s) > 1.0e-4f ? 1.0f / s : slowestRatePeriod;

    return syncValueFromNumber (index, negative ? -s : s, 4);
}

// The reverse of snapToTempo: the record stays as it is, and the parameter's value is worked out
// from it at the current tempo. Starting from the record keeps repeated tempo changes from adding
// up rounding errors.
void MyEffect::resyncParameter (int index)
{
    auto* record = syncRecordOf (index);

    if (record == nullptr || ! record->syncable || ! record->syncOn)
        return;

    auto s = syncMsToSeconds (index, divisionMs (record->bars, record->division));

    if (isSyncedRate (index))
    {
        // A rate turning backwards keeps its direction at its new length.
        float current = 0.0f;
        const auto backwards = ! readSyncNumber (index, getParameterValue (index), current) && current < 0.0f;
        s = std::abs (s) > 1.0e-4f ? 1.0f / s : slowestRatePeriod;
        s = backwards ? -s : s;
    }

    // Held while the value is set, so that snapToTempo passes it through unchanged.
    const HoldCount::ScopedHold resync (resyncing);
    setParameterValue (index, syncValueFromNumber (index, s, 6));
}

void MyEffect::resyncAllParameters()
{
    {
        // Covers the whole loop, with the hold of resyncParameter nested inside it, and ends with
        // this block, before the change notification is requested.
        const HoldCount::ScopedHold resync (resyncing);

        for (int i = 0; i < numParameters; ++i)
            if (isSyncOn (i))
                resyncParameter (i);
    }

    requestChangeNotification();
}

bool MyEffect::updateHostTimeInfo()
{
    // These defaults, 4/4 with a whole note of 4000 ms (60 beats per minute), apply when there is
    // no play head, position or usable tempo.
    auto w = 4000.0f;
    int n = 4;
    auto d = 4.0f;
    bool playing = false;

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            // A whole note is four beats of 60000 / bpm ms: 120 beats per minute give 2000 ms.
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
                w = (float) (240000.0 / *bpm);

            if (const auto signature = position->getTimeSignature())
            {
                // A host that gives nothing sensible gets 4/4.
                if (signature->numerator > 0 && signature->numerator <= 256)
                    n = signature->numerator;

                // Checked apart from the numerator, so one unusable half does not discard the
                // other: 7/0 becomes 7/4.
                if (signature->denominator > 0 && signature->denominator <= 256)
                    d = (float) signature->denominator;
            }

            playing = position->getIsPlaying();
        }
    }

    // A finite tempo can still leave the range of float: an extremely slow one becomes infinity,
    // an extremely fast one 0.
    if (! std::isfinite (w) || w <= 0.0f)
        w = 4000.0f;

    if (w != wholeNoteMs || n != timeSigNumerator || d != timeSigDenominator)
    {
        // All three are stored before the resynchronisation, because barMs and divisionMs read
        // them. An unchanged tempo and signature skip this block.
        wholeNoteMs = w;
        timeSigNumerator = n;
        timeSigDenominator = d;
        resyncAllParameters();
    }

    return playing;
}

//==============================================================================
bool MyEffect::setParameterSyncOn (int index, bool on)
{
    auto* record = syncRecordOf (index);

    if (record == nullptr || ! record->syncable)
        return false;

    if ((record->syncOn != 0) != on)
    {
        record->syncOn = on ? 1 : 0;
        // Sets the present value once more, so that it passes through setParameterValue under the
        // new flag. The flag therefore has to change first.
        setParameterValue (index, getParameterValue (index));
    }

    // The bank is brought up to date even when the flag was already as asked.
    storeSyncRecordInBank (index);
    return true;
}

// The most bars lengthenSync may reach, derived from the length at the top of the parameter's
// range.
int MyEffect::getMaxSyncBars (int index)
{
    auto* record = syncRecordOf (index);

    if (record == nullptr || ! record->syncable)
        return 1;

    float v = 0.0f;
    auto infinite = readSyncNumber (index, getSyncRangeTop (index), v);

    if (! infinite && isSyncedRate (index))
        v = std::abs (v) > 1.0e-4f ? 1.0f / v : slowestRatePeriod;

    const auto t = secondsToSyncMs (index, infinite ? infiniteDurationSeconds : std::abs (v));
    const auto bar = barMs();

    // Counts bars strictly shorter than the top: with 2000 ms bars a top of 10000 ms allows 4, not
    // 5. The result is never below 1.
    return t <= bar ? 1 : wholeBarsIn (t, bar, false);
}

int MyEffect::getSyncBars (int index)
{
    auto* record = syncRecordOf (index);
    // Without a syncable record this and getSyncDivision answer with a fresh record's defaults, 1
    // and 4.
    return record != nullptr && record->syncable ? record->bars : 1;
}

int MyEffect::getSyncDivision (int index)
{
    auto* record = syncRecordOf (index);
    return record != nullptr && record->syncable ? record->division : 4;
}

bool MyEffect::isSyncOn (int index)
{
    auto* record = syncRecordOf (index);
    return record != nullptr && record->syncable && record->syncOn;
}

bool MyEffect::isSyncable (int index)
{
    auto* record = syncRecordOf (index);
    return record != nullptr && record->syncable;
}

// Changes only the record; the parameter's value follows at the next resynchronisation. 0 is
// allowed because it marks a zero length.
void MyEffect::setSyncBars (int index, int bars)
{
    if (auto* record = syncRecordOf (index))
        record->bars = juce::jlimit (0, 101, bars);
}

void MyEffect::setSyncDivision (int index, int division)
{
    if (auto* record = syncRecordOf (index))
        record->division = validDivision (division);
}

// Flips the flag alone. Unlike setParameterSyncOn it neither sets the value again nor writes to
// the bank.
void MyEffect::toggleSync (int index)
{
    if (auto* record = syncRecordOf (index))
        record->syncOn = record->syncOn ? 0 : 1;
}

void MyEffect::getSyncText (int index, char* text, size_t textSize)
{
    if (textSize == 0)
        return;

    text[0] = 0;
    auto* record = syncRecordOf (index);

    if (record == nullptr)
        return;

    char musical[24];

    // The bar count is named only for division 0. Otherwise the division's name is shown, or "0"
    // for the zero length that 0 bars mark.
    if (record->division == 0)
        std::snprintf (musical, sizeof (musical), record->bars < 2 ? "%d bar" : "%d bars", (int) record->bars);
    else if (record->bars != 0)
        std::snprintf (musical, sizeof (musical), "%s", noteDivisionNames[validDivision (record->division)]);
    else
        std::snprintf (musical, sizeof (musical), "0");

    float v = 0.0f;

    // The record has no sign, so the direction is read from the parameter's value: a negative one
    // gives "- 2 bars".
    if (readSyncNumber (index, getParameterValue (index), v))
        std::snprintf (text, textSize, "--");
    else
        std::snprintf (text, textSize, "%s%s", v < 0.0f ? "- " : "", musical);
}

// One step longer: up through the note divisions, then to one bar, then bar by bar to the limit of
// getMaxSyncBars.
void MyEffect::lengthenSync (int index)
{
    auto* record = syncRecordOf (index);

    if (record == nullptr)
        return;

    if (record->division > 0)
    {
        // A zero length has 0 bars, which would keep the next division at zero as well.
        record->bars = 1;
        record->division = validDivision (record->division - 1);

        // A division as long as a bar is replaced by one bar. In 3/4, stepping from division 4 to
        // the dotted half (0.75 of a whole note) lands exactly on the bar.
        if (divisionReachesBar (index))
            record->division = 0;
    }
    else
    {
        record->bars = juce::jmin (record->bars + 1, getMaxSyncBars (index));
    }

    resyncParameter (index);
}

// One step shorter: down to one bar, then through the divisions below a bar, and at last to a zero
// length, where further calls stay.
void MyEffect::shortenSync (int index)
{
    auto* record = syncRecordOf (index);

    if (record == nullptr)
        return;

    if (record->division > 0)
    {
        if (record->division >= lastNoteDivision)
        {
            record->division = lastNoteDivision;
            record->bars = 0;
        }
        else
        {
            record->division += 1;
        }
    }
    else if (record->bars > 1)
    {
        record->bars -= 1;
    }
    else
    {
        record->bars = 1;
        switchSyncToDivision (index);
    }

    resyncParameter (index);
}

// Picks the longest division strictly shorter than a bar. In 4/4 the dotted whole and whole notes
// are passed over and division 3, the dotted half, is taken.
void MyEffect::switchSyncToDivision (int index)
{
    auto* record = syncRecordOf (index);

    if (record == nullptr)
        return;

    const auto bar = barMs();
    record->division = lastNoteDivision;

    for (int d = 1; d <= lastNoteDivision; ++d)
    {
        if (wholeNoteMs * noteDivisionFactors[d] < bar)
        {
            record->division = d;
            break;
        }
    }

    record->bars = 1;
}

bool MyEffect::divisionReachesBar (int index)
{
    auto* record = syncRecordOf (index);

    // Division 0 already counts in bars, so it is taken as having reached one.
    if (record == nullptr || record->division == 0)
        return true;

    return divisionMs (record->bars, record->division) >= barMs();
}

//==============================================================================
void MyEffect::setSyncable (int index, SyncRecord* records, bool syncable)
{
    if (! isValidIndex (index))
        return;

    // A null pointer selects the effect's own table; otherwise the caller's table must have an
    // entry for the index.
    auto* table = records != nullptr ? records : syncRecords.data();
    table[index].syncable = syncable ? 1 : 0;
}

void MyEffect::resetSyncRecords (SyncRecord* records)
{
    auto* table = records != nullptr ? records : syncRecords.data();

    for (int i = 0; i < numParameters; ++i)
        table[i] = SyncRecord::reset();
}

void MyEffect::resetSyncRecordsForLayout (SyncRecord* records)
{
    // The reset clears the syncable flags, so it has to come before they are set from the layout.
    resetSyncRecords (records);

    for (auto p : presetLayout.syncableParameters)
        setSyncable (p, records, true);
}

void MyEffect::getSyncRecords (SyncRecord* records)
{
    if (records != nullptr)
        std::memcpy (records, syncRecords.data(), syncRecords.size() * sizeof (SyncRecord));
}

void MyEffect::setSyncRecords (const SyncRecord* records)
{
    if (records == nullptr || syncRecords.empty())
        return;

    std::memcpy (syncRecords.data(), records, syncRecords.size() * sizeof (SyncRecord));
    // Runs on the live table, and so only after the copy, since the bytes come from outside and
    // may hold other bars or divisions than the setters allow.
    checkSyncTable (reinterpret_cast<uint8_t*> (syncRecords.data()));
}
