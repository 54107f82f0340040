// The parameter table of the multi-tap delay: its rows as data, and the
// value of each row of its own.

#include <cstddef>

#include "Tessils.h"
#include "TessilsParams.h"
#include "parameters/ParameterRows.h"
#include "values/ValueHelpers.h"

namespace
{
using R = ParameterRow;
using P = TessilsParams;

// Mix, Feedback and Stereo as hosts see them: "%3.0f" of 100x, and back
// without a clamp.
void percentNumberToText (float x, char* text, size_t textSize) noexcept
{
    // Only the number is written, so 0.25 becomes " 25"; the text with its unit comes from
    // percentToText, which percentRow installs for the current value.
    formatFloat (text, textSize, "%3.0f", 100.0f * x);
}

float percentNumberFromText (const char* text) noexcept
{
    // A typed "150" gives 1.5 here, so whoever takes the result must be ready for values outside 0
    // to 1.
    return parseFloat (text) / 100.0f;
}

// Gives a percent row two sets of text functions: the number pair above for its plain conversion,
// and percentToText for the current text. The stepped text is read back by textToPercent, not by
// percentNumberFromText, because the steppers work on the label's own text.
R percentRow (const juce::String& name)
{
    return R::continuous (name, percentNumberToText, percentNumberFromText).currentTextBy (percentToText).steppedBy (P::stepPercentByTenUp, P::stepPercentByTenDown, textToPercent);
}

// The four delay rows share this base. Their texts are in milliseconds, so the same text stands
// for another normalised value as soon as the sample rate or the line length changes.
R delayRow (const juce::String& name)
{
    return R::continuous (name, P::delayTimeToText, P::textToDelayTime).steppedBy (P::stepDelayTimeUp, P::stepDelayTimeDown).inStatistics();
}

// The defaults are texts of the rows' own units, read at the rate of the moment.
float firstDefault() { return P::textToDelayTime ("   0"); }
// With a line of 262144 samples at 44100 Hz the maximum is about 5944 ms, so " 200" reads as 200 /
// 5944, or about 0.034.
float rangeDefault() { return P::textToDelayTime (" 200"); }
// The centre and width formulas take rangeDefault as the end of the tap window. That holds as long
// as First defaults to 0 ms: the window runs from 0 to 200 ms, its centre is 100 ms and its width
// 200 ms. Another default for First would need its own end point here.
float centerDefault() { return (firstDefault() + rangeDefault()) / 2.0f; }
float widthDefault() { return rangeDefault() - firstDefault(); }

// Turns an offset inside TessilsAgitationFields into one from the start of the bank, where the
// agitation fields begin at byte 68. The selectors, at 76 in their own struct, thus lie at byte
// 144.
constexpr size_t bankAgitation (size_t field) { return offsetof (TessilsPresetBank, agitation) + field; }
} // namespace

//==============================================================================
ParameterRows Tessils::makeParameterRows()
{
    // Texts that a row does not read leave its value as it is.
    ParameterRows rows (ParameterRows::UnreadText::currentValue);

    // The order of these calls fixes the row numbers that the stored records count on. With the
    // preset as row 0, Stereo is row 15, the last one with a sync record in TessilsOldBank, and
    // the selectors start at row 20. Inserting or moving a row would shift the meaning of saved
    // data.
    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    // A row with storedInBankAt is tied to its field by byte offset. The rows from Mix to Stereo
    // have no such offset; their values come from getOwnParameterValue.
    rows.add (R::superSlider().meta().readBy (P::textToSuperSlider).storedInBankAt (offsetof (TessilsPresetBank, superSlider)));
    rows.add (R::interSpeed (0.0666667f).syncTextForEveryValue().storedInBankAt (offsetof (TessilsPresetBank, interSpeed)));
    rows.add (percentRow ("Mix").defaultsTo ([]
                                             { return textToLevel (" 100"); }));
    rows.add (R::continuous ("Gain", levelToText, textToLevel).currentTextBy (levelToText).zeroText ("-INF").steppedBy (P::stepGainLevelUp, P::stepGainLevelDown).defaultsTo ([]
                                                                                                                                                                              { return textToLevel ("   0"); }));
    rows.add (delayRow ("First").meta().synchronisable().defaultsTo (firstDefault));
    rows.add (delayRow ("Range").meta().synchronisable().defaultsTo (rangeDefault));
    rows.add (delayRow ("Center").currentTextBy (nullptr).defaultsTo (centerDefault));
    rows.add (delayRow ("Width").currentTextBy (nullptr).defaultsTo (widthDefault));
    // The text "  14" reads as 12 / 126, about 0.095, which valueToTapCount turns back into 14
    // taps.
    rows.add (R::continuous ("Nr of Delays", P::tapCountToText, P::textToTapCount).steppedBy (P::stepTapCountUp, P::stepTapCountDown).inStatistics().defaultsTo ([]
                                                                                                                                                                 { return P::textToTapCount ("  14"); }));

    // The text "    1" reads as 0.5, the middle of the slider, where the ratio is 1 and neither
    // side is favoured.
    for (const auto* name : { "Amp Distribution", "Del Distribution" })
        rows.add (R::continuous (name, P::distributionToText, P::textToDistribution).steppedBy (P::stepDistributionUp, P::stepDistributionDown).inStatistics().defaultsTo ([]
                                                                                                                                                                           { return P::textToDistribution ("    1"); }));

    rows.add (R::continuous ("Random Delays", P::randomDepthToText, P::textToRandomDepth).steppedBy (P::stepRandomDepthUp, P::stepRandomDepthDown).inStatistics().defaultsTo ([]
                                                                                                                                                                              { return P::textToRandomDepth ("   0"); }));
    rows.add (R::continuous ("Variation Rate", P::variationPeriodToText, P::textToVariationPeriod).steppedBy (P::stepVariationPeriodUp, P::stepVariationPeriodDown).inStatistics().defaultsTo ([]
                                                                                                                                                                                               { return P::textToVariationPeriod ("   0"); }));
    rows.add (percentRow ("Feedback").inStatistics().defaultsTo (0.0f));
    rows.add (percentRow ("Stereo").inStatistics().defaultsTo (1.0f));
    // This field is a single byte in the bank, while the other fields bound by offset are floats.
    rows.add (R::loadSpeed().storedInBankAt (offsetof (TessilsPresetBank, loadSpeed)));
    // The first generator has two fields of its own ahead of the switch, at bank bytes 68 and 72,
    // so it is added apart from the other three.
    rows.addFirstGenerator (bankAgitation (offsetof (TessilsAgitationFields, amplitude1)), bankAgitation (offsetof (TessilsAgitationFields, speed1)));
    rows.add (R::agitationSwitch ("Off", "On", SwitchTextRule::offAtZero).storedInBankAt (bankAgitation (offsetof (TessilsAgitationFields, switchValue))));

    // The selectors, each named after the row it agitates.
    rows.addSelectors ({ { "First Agit", firstIndex },
                         { "Range Agit", rangeIndex },
                         { "Nr Agit", tapCountIndex },
                         { "Amp Agit", ampDistributionIndex },
                         { "Del Agit", delDistributionIndex },
                         { "Random Agit", randomDelaysIndex },
                         { "Rate Agit", variationRateIndex },
                         { "Feedback Agit", feedbackIndex },
                         { "Sterero Agit", stereoIndex },
                         { "Gain Agit", gainIndex },
                         { "Mix Agit", mixIndex } },
                       bankAgitation (offsetof (TessilsAgitationFields, selectors)),
                       true);

    // Passes the starts of two arrays of three floats, for generators 2 to 4. Their rows follow
    // the selectors although their fields precede them in the record, so row order and byte order
    // differ here.
    rows.addLaterGenerators (bankAgitation (offsetof (TessilsAgitationFields, amplitudes)), bankAgitation (offsetof (TessilsAgitationFields, speeds)));
    // Checks the number of rows, in debug builds only. Two rows in swapped places would pass it.
    jassert (rows.size() == numParameters);
    return rows;
}

// Serves the rows that have no offset into the bank. A new row of that kind needs a case here as
// well as its entry in makeParameterRows.
float Tessils::getOwnParameterValue (int index)
{
    switch (index)
    {
        case mixIndex:
            return mix;
        case gainIndex:
            return gain;
        case firstIndex:
            return first;
        case rangeIndex:
            // The window is held as its two ends, so the range is derived: with first at 0.1 and
            // last at 0.3 it is 0.2.
            return last - first;
        case centerIndex:
            return center;
        case widthIndex:
            return width;
        case tapCountIndex:
            return tapCountValue;
        case ampDistributionIndex:
            return ampDistribution;
        case delDistributionIndex:
            return delDistribution;
        case randomDelaysIndex:
            return randomDelays;
        case variationRateIndex:
            return variationRate;
        case feedbackIndex:
            return feedback;
        case stereoIndex:
            return stereo;
        default:
            // Rows bound to the bank by offset are not listed above and would read as 0 here.
            return 0.0f;
    }
}
