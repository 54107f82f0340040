/*
 * Resets the rows of generators 2 to 4 in older records and converts speed values to tempo-sync
 * numbers and back, choosing the conversion by row.
 */
#include "AgitationRows.h"

#include "../values/ValueHelpers.h"

namespace
{
constexpr int interSpeedRow = 2;
} // namespace

void AgitationRows::removeLaterGenerators (SyncRecord* records, float* amplitudes, float* speeds) const noexcept
{
    for (int g = 1; g < 4; ++g)
    {
        records[amplitudeRow (g)] = SyncRecord::reset();
        records[speedRow (g)] = SyncRecord::reset();
        records[speedRow (g)].syncable = 1;
        // The arrays leave out generator 1, so g = 2 writes element 1.
        amplitudes[g - 1] = 0.0f;
        speeds[g - 1] = 0.0f;
    }

    // Only the flag changes here; the rest of generator 1's record is kept.
    records[speed1].syncable = 1;
}

bool AgitationRows::valueToSyncNumber (int index, float value, float& number) const noexcept
{
    if (index == interSpeedRow)
        number = interpolationTimeShown (value);
    else if (isSpeed (index))
        number = agitationSpeedShown (value);
    else
        return false;

    // For other rows, number stays unwritten.
    return true;
}

bool AgitationRows::syncNumberToValue (int index, float number, float& value) const noexcept
{
    if (index == interSpeedRow)
        value = secondsToInterpolationTime (number);
    else if (isSpeed (index))
        value = secondsToAgitationSpeed (number);
    else
        return false;

    return true;
}
