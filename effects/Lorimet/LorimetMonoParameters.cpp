// The parameter table of the one-channel band-pass filter: its rows as
// data, and the value of each row of its own. The scales and texts are the
// two-channel effect's.

#include <cstddef>

#include "LorimetMono.h"
#include "LorimetRows.h"

namespace
{
using M = LorimetMono;
using Bank = LorimetMonoPresetBank;
} // namespace

//==============================================================================
ParameterRows LorimetMono::makeParameterRows()
{
    ParameterRows rows;

    // The super-slider's text reads as nothing.
    LorimetRows::addFirstRows<Bank> (rows, nullptr);
    LorimetRows::addBandRows (rows, "", false);
    LorimetRows::addFirstGeneratorRows<Bank> (rows);

    // On at any value above 0 in its text, unlike the switch itself; stored as given.
    rows.add (ParameterRow::agitationSwitch ("Off", "On", SwitchTextRule::offAtZero).storedInBankAt (offsetof (Bank, agitationSwitch)));

    rows.addSelectors ({ { "Center Agit", centerIndex }, { "Band Agit", bandWidthIndex }, { "Mix Agit", mixIndex }, { "Gain Agit", gainIndex } }, offsetof (Bank, selectors));
    rows.addLaterGenerators (offsetof (Bank, amplitudes), offsetof (Bank, speeds));
    jassert (rows.size() == numParameters);
    return rows;
}

float LorimetMono::getOwnParameterValue (int index)
{
    if (index >= gainIndex && index <= passRejectIndex)
        return channel.get ((LorimetChannel::Row) (index - gainIndex));

    return index == mixIndex ? mix.load() : 0.0f;
}
