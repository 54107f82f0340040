// The parameter table of the one-channel spectral equaliser: its rows as
// data, and the value of each row of its own. The laws and texts are the
// two-channel effect's.

#include <cstddef>

#include "SefrinMono.h"
#include "SefrinRows.h"

namespace
{
using Bank = SefrinMonoPresetBank;
} // namespace

//==============================================================================
ParameterRows SefrinMono::makeParameterRows()
{
    using namespace SefrinRows;
    ParameterRows rows;

    addFirstRows<Bank> (rows, "FFT Size");
    rows.add (gainRow ("Gain"));
    rows.add (levelRow ("Level"));
    rows.add (bandSelectorRow ("Band"));
    addBandRun (rows, "Band ", false);

    // One generator agitates every band.
    addAgitationRows<Bank> (rows, { { "Gains Agit", firstBandIndex, numBands }, { "Level Agit", levelIndex } });
    jassert (rows.size() == numParameters);
    return rows;
}

bool SefrinMono::isDiscreteParameter (int index)
{
    return index != presetIndex && MyEffect::isDiscreteParameter (index);
}

float SefrinMono::getOwnParameterValue (int index)
{
    if (index >= firstBandIndex && index < firstBandIndex + numBands)
        return bandValues[(size_t) (index - firstBandIndex)];

    switch (index)
    {
        case frameSizeIndex:
            return frameSize;
        case gainIndex:
            return bandValues[(size_t) selectedBand.load()];
        case levelIndex:
            return level;
        case bandIndex:
            return SefrinParams::selectedBandToValue (selectedBand);
        default:
            return 0.0f;
    }
}
