// The parameter table of the two-channel band-pass filter: its rows as
// data, and the value of each row of its own.

#include <cstddef>

#include "Lorimet.h"
#include "LorimetRows.h"

namespace
{
using L = Lorimet;
using R = ParameterRow;
using Bank = LorimetPresetBank;

// The band row and the channel of a channel parameter (4 to 15).
struct BandRow
{
    bool valid = false;
    LorimetChannel::Row row = LorimetChannel::Row::gain;
    size_t channel = 0;
};

BandRow bandRowOf (int index)
{
    if (index < L::lGainIndex || index > L::rPassRejectIndex)
        return {};

    const auto channel = index >= L::rGainIndex ? 1 : 0;
    return { true, (LorimetChannel::Row) (index - L::lGainIndex - channel * L::channelStride), (size_t) channel };
}
} // namespace

//==============================================================================
ParameterRows Lorimet::makeParameterRows()
{
    ParameterRows rows;
    LorimetRows::addFirstRows<Bank> (rows, ParameterRows::numberFromText);

    // As the table has it: the right gain is meta, the left one is not.
    LorimetRows::addBandRows (rows, "L ", false);
    LorimetRows::addBandRows (rows, "R ", true);

    rows.add (R::switchOf ("Link", "unlinked", "linked"));
    rows.add (R::switchOf ("Copy L->R", "no", "yes"));
    rows.add (R::switchOf ("Copy R->L", "no", "yes"));
    rows.add (R::switchOf ("Flip", "no", "flipped"));

    // Only the first generator and the switch are meta.
    LorimetRows::addFirstGeneratorRows<Bank> (rows);
    rows.at (agitation1AmplIndex).meta();
    rows.at (agitation1SpeedIndex).meta();
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::onAboveHalf).meta().switchStoredAsOnOrOff().storedInBankAt (offsetof (Bank, agitationSwitch)));

    rows.addSelectors ({ { "Left Center Agit", lCenterIndex },
                         { "Left Band Agit", lBandWidthIndex },
                         { "Right Center Agit", rCenterIndex },
                         { "Right Band Agit", rBandWidthIndex },
                         { "Mix Agit", mixIndex },
                         { "Left Gain Agit", lGainIndex },
                         { "Right Gain Agit", rGainIndex } },
                       offsetof (Bank, selectors));

    rows.addLaterGenerators (offsetof (Bank, amplitudes), offsetof (Bank, speeds));
    jassert (rows.size() == numParameters);
    return rows;
}

float Lorimet::getOwnParameterValue (int index)
{
    if (const auto band = bandRowOf (index); band.valid)
        return channels[band.channel].get (band.row);

    switch (index)
    {
        case mixIndex:
            return mix;
        case linkIndex:
            return link ? 1.0f : 0.0f;
        case copyLToRIndex:
        case copyRToLIndex:
        case flipIndex:
            return sideSwitches.valueOf ((SideSwitches::Row) (index - copyLToRIndex));
        default:
            return 0.0f;
    }
}
