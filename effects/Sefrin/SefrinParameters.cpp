// The parameter table of the two-channel spectral equaliser: its rows as
// data, and the value of each row of its own.

#include <cstddef>

#include "Sefrin.h"
#include "SefrinRows.h"

namespace
{
using S = Sefrin;
using R = ParameterRow;
using Bank = SefrinPresetBank;
} // namespace

//==============================================================================
ParameterRows Sefrin::makeParameterRows()
{
    using namespace SefrinRows;
    // A row is known only by the place it is added at, so the order of the calls below has to
    // agree with the index constants that getOwnParameterValue tests.
    ParameterRows rows;

    addFirstRows<Bank> (rows, "reserved");

    // The momentary switches show no text.
    for (const auto* name : { "Copy L->R", "Copy R->L", "Flip" })
        rows.add (R::switchOf (name, " ", " ").currentTextBy (nullptr));

    rows.add (R::switchOf ("Link", "unlinked", "linked"));
    rows.add (gainRow ("Left Gain"));
    rows.add (gainRow ("Right Gain"));
    rows.add (levelRow ("Left Level"));
    rows.add (levelRow ("Right Level"));
    rows.add (bandSelectorRow ("Left Band"));
    rows.add (bandSelectorRow ("Right Band"));
    addBandRun (rows, "Left Band ", true);
    addBandRun (rows, "Right Band ", true);

    // One generator agitates every band of a side.
    addAgitationRows<Bank> (rows,
                            { { "Left Gains Agit", firstLeftBandIndex, numBands },
                              { "Right Gains Agit", firstRightBandIndex, numBands },
                              { "Left Level Agit", leftLevelIndex },
                              { "Right Level Agit", rightLevelIndex } });
    // Compares the count alone, and only in debug builds; it says nothing about the order of the
    // rows.
    jassert (rows.size() == numParameters);
    return rows;
}

float Sefrin::getOwnParameterValue (int index)
{
    // One test serves both sides because the right bands follow the left ones, in the table as in
    // bandValues: row firstLeftBandIndex + 31 is the right side's band 0, element 31.
    if (index >= firstLeftBandIndex && index < agitation1AmplIndex)
        return bandValues[(size_t) (index - firstLeftBandIndex)];

    switch (index)
    {
        case frameSizeIndex:
            return frameSize;
        case copyLToRIndex:
        case copyRToLIndex:
        case flipIndex:
            // The offset is cast straight to the switch's row, so SideSwitches::Row must keep the
            // order of these three parameters.
            return sideSwitches.valueOf ((SideSwitches::Row) (index - copyLToRIndex));
        case linkIndex:
            return link ? 1.0f : 0.0f;
        case leftGainIndex:
        case rightGainIndex:
        {
            // A gain row reads the band its side has selected. With band 4 selected on the right,
            // side is 1 and the element 1 * 31 + 4 = 35.
            const auto side = index - leftGainIndex;
            return bandValues[(size_t) (side * numBands + selectedBands[(size_t) side].load())];
        }
        case leftLevelIndex:
        case rightLevelIndex:
            return levels[(size_t) (index - leftLevelIndex)];
        case leftBandIndex:
        case rightBandIndex:
            // What is held is a band number, so the value reads back on the selector's grid: band
            // 0 gives 1/31, not 0.
            return SefrinParams::selectedBandToValue (selectedBands[(size_t) (index - leftBandIndex)]);
        default:
            return 0.0f;
    }
}
