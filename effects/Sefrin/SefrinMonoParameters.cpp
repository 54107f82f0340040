// The parameter table of the one-channel spectral equaliser: its rows as
// data, and the value of each row of its own. The laws and texts are the
// two-channel effect's.

#include <cstddef>

#include "SefrinMono.h"
#include "SefrinRows.h"

namespace
{
using M = SefrinMono;
using R = ParameterRow;
using Bank = SefrinMonoPresetBank;
} // namespace

//==============================================================================
ParameterRows SefrinMono::makeParameterRows()
{
    using namespace SefrinRows;
    ParameterRows rows;

    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().meta().readBy (ParameterRows::numberFromText).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (R::interSpeed (1.0f / 15.0f).syncTextForEveryValue().storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    rows.add (frameSizeRow ("FFT Size"));
    rows.add (gainRow ("Gain"));
    rows.add (levelRow ("Level"));
    rows.add (bandSelectorRow ("Band"));
    addBandRun (rows, "Band ", false);

    rows.addFirstGenerator (offsetof (Bank, amplitude1), offsetof (Bank, speed1));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (offsetof (Bank, agitationSwitch)));
    addSelectorRows (rows, { { "Gains Agit", firstBandIndex, numBands }, { "Level Agit", levelIndex, 1 } }, offsetof (Bank, selectors));
    rows.addLaterGenerators (offsetof (Bank, amplitudes), offsetof (Bank, speeds));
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
