// The parameter table of the spatial filter bank: its rows as data, where
// the bank's live area and a preset keep each value, and the texts that
// need the layout store.

#include <cstddef>
#include <cstring>

#include "HalvorFilter.h"
#include "HalvorFilterValues.h"
#include "effects/SpatialiserRows.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using R = ParameterRow;
using H = HalvorFilter;
using namespace HalvorFilterValues;

// The depth group of each selector group, in index order (Center, Width,
// Stereo rotation, Stereo size, Gain, Radius, Angle, Rotation, Delay, Feedback).
constexpr int depthOfGroup[10] = { centreDepth, widthDepth, stereoRotationDepth, stereoSizeDepth, gainDepth, radiusDepth, angleDepth, rotationDepth, delayDepth, feedbackDepth };

// A writer receives just the value, the buffer and its size, so the band number has to be part of
// the function itself. It counts from 1, as the parameter names do.
template <int band>
void bandState (float v, char* text, size_t textSize) noexcept
{
    bandStateToText (v, band, text, textSize);
}

// Entry k belongs to band k + 1, so the Mute run can index this table with its zero-based k.
constexpr RowWriter bandStateWriters[4] = { bandState<1>, bandState<2>, bandState<3>, bandState<4> };

// A value of exactly 0.5 still reads as off. The buffer's size bounds the text, so a short one
// cuts it rather than overflowing.
void mixAgitCurrent (float v, char* text, size_t textSize) noexcept
{
    std::snprintf (text, textSize, "%s", v > 0.5f ? "Mix Agit On" : "Mix Agit Off");
}

// Offsets of the band groups in the records' band fields, in index order from Center.
constexpr size_t bandGroups[] = {
    offsetof (HalvorFilterBands, centre),
    offsetof (HalvorFilterBands, width),
    offsetof (HalvorFilterBands, stereoRotation),
    offsetof (HalvorFilterBands, stereoSize),
    offsetof (HalvorFilterBands, bandGain),
    offsetof (HalvorFilterBands, radius),
    offsetof (HalvorFilterBands, angle),
    offsetof (HalvorFilterBands, rotation),
    offsetof (HalvorFilterBands, delay),
    offsetof (HalvorFilterBands, feedback),
    offsetof (HalvorFilterBands, mute),
};

// Turns an index from one of the two band runs into a byte offset, given where the caller's record
// keeps its bands and its depths. The live area and the preset share it, since both use the same
// band and depth blocks. It relies on four consecutive indices per group and on 4-byte values.
int bandOffset (int index, size_t bandsAt, size_t depthsAt) noexcept
{
    // Quotient and remainder split the index into group and band: centreIndex + 6 gives group 1
    // (width) and remainder 2 (the third band), hence the width field plus 8 bytes. Mute is the
    // last group before Spread.
    if (index >= H::centreIndex && index < H::spreadIndex)
        return (int) (bandsAt + bandGroups[(index - H::centreIndex) / 4] + 4 * (size_t) ((index - H::centreIndex) % 4));

    if (index >= H::centreAgitIndex && index < H::numParameters)
    {
        // The depths need not be stored in index order, so the group goes through depthOfGroup
        // before it is scaled by 16 bytes, the size of four values. For centreAgitIndex + 9 the
        // group is 2 and the band 1: 16 times stereoRotationDepth, plus 4.
        const auto group = (index - H::centreAgitIndex) / 4, band = (index - H::centreAgitIndex) % 4;
        return (int) (depthsAt + (size_t) (16 * depthOfGroup[group] + 4 * band));
    }

    // No band field belongs to this index. Callers must test for the negative result before using
    // it as an offset.
    return -1;
}
} // namespace

// Finds the byte offset of a parameter in the live area: single values by the switch, the
// agitation generators by their position in the run, the band groups through bandOffset. The
// preset index has no field here and yields -1.
int HalvorFilter::liveOffset (int index) noexcept
{
    using L = HalvorFilterLive;

    switch (index)
    {
        case superSliderIndex:
            return (int) offsetof (L, superSlider);
        case interSpeedIndex:
            return (int) offsetof (L, interSpeed);
        case loadSpeedIndex:
            return (int) offsetof (L, loadSpeed);
        case mixIndex:
            return (int) offsetof (L, mix);
        case gainIndex:
            return (int) offsetof (L, gain);
        case spreadIndex:
            return (int) offsetof (L, spread);
        case speakersLayoutIndex:
            return (int) offsetof (L, speakersLayout);
        case agitationIndex:
            return (int) offsetof (L, agitation);
        case mixAgitIndex:
            return (int) offsetof (L, mixAgit);
        case gainAgitIndex:
            return (int) offsetof (L, gainAgit);
        case spreadAgitIndex:
            return (int) offsetof (L, spreadAgit);
        default:
            break;
    }

    // Each generator run ends where the next group of indices starts, so amplitudes, speeds and
    // the Agitation switch must stay adjacent and in this order.
    if (index >= agitation1AmplIndex && index < agitation1SpeedIndex)
        return (int) (offsetof (L, agitationAmplitudes) + 4 * (size_t) (index - agitation1AmplIndex));

    if (index >= agitation1SpeedIndex && index < agitationIndex)
        return (int) (offsetof (L, agitationSpeeds) + 4 * (size_t) (index - agitation1SpeedIndex));

    return bandOffset (index, offsetof (L, bands), offsetof (L, depths));
}

// The same lookup for a stored preset. Unlike liveOffset it has no case for the super-slider or
// the load speed, so these two also yield -1.
int HalvorFilter::presetOffset (int index) noexcept
{
    using P = HalvorFilterPreset;

    switch (index)
    {
        case interSpeedIndex:
            return (int) offsetof (P, interSpeed);
        case mixIndex:
            return (int) offsetof (P, mix);
        case gainIndex:
            return (int) offsetof (P, gain);
        case spreadIndex:
            return (int) offsetof (P, spread);
        case speakersLayoutIndex:
            return (int) offsetof (P, speakersLayout);
        case agitationIndex:
            return (int) offsetof (P, agitation);
        case mixAgitIndex:
            return (int) offsetof (P, mixAgit);
        case gainAgitIndex:
            return (int) offsetof (P, gainAgit);
        case spreadAgitIndex:
            return (int) offsetof (P, spreadAgit);
        default:
            break;
    }

    if (index >= agitation1AmplIndex && index < agitation1SpeedIndex)
        return (int) (offsetof (P, agitationAmplitudes) + 4 * (size_t) (index - agitation1AmplIndex));

    if (index >= agitation1SpeedIndex && index < agitationIndex)
        return (int) (offsetof (P, agitationSpeeds) + 4 * (size_t) (index - agitation1SpeedIndex));

    return bandOffset (index, offsetof (P, bands), offsetof (P, depths));
}

//==============================================================================
ParameterRows HalvorFilter::makeParameterRows()
{
    // A row's position is its parameter index, so the order of the calls below must follow the
    // index constants exactly.
    ParameterRows rows;

    rows.add (R::preset().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().readBy (ParameterRows::numberFromText));
    // initialiseFactoryPreset writes the same number into each factory preset; change both
    // together.
    rows.add (R::interSpeed (0.0666667f));
    rows.add (R::loadSpeed());
    rows.add (R::continuous ("Mix", percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (1.0f));
    rows.add (R::continuous ("Gain", levelToText, textToLevel).steppedBy (stepLevelUp, stepLevelDown).defaultsTo (0.8f));

    // The centres sit in the middle of four equal quarters of the range (0.125 + 0.25·k); the
    // angles lie a sixth of the range apart.
    static constexpr float centres[4] = { 0.125f, 0.375f, 0.625f, 0.875f };
    static constexpr float angles[4] = { 0.25f, 0.4166667f, 0.5833333f, 0.75f };
    // Callers pass the name with its trailing space and a zero-based k: "Center " and 0 give
    // "Center 1".
    const auto band = [] (const char* name, int k)
    { return juce::String (name) + juce::String (k + 1); };

    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Center ", k), centreFrequencyToText, textToCentreFrequency).steppedBy (stepCentreFrequencyUp, stepCentreFrequencyDown).defaultsTo (centres[k]); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Width ", k), percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (0.25f); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Stereo rotation ", k), rotationSpeedToText, rotationSpeedFromText).steppedBy (stepRotationSpeedUp, stepRotationSpeedDown).defaultsTo (0.5f).synchronisable(); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Stereo size ", k), percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (0.1f); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Gain ", k), levelToText, textToLevel).steppedBy (stepLevelUp, stepLevelDown).defaultsTo (0.8f); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Radius ", k), percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (0.75f); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Angle ", k), angleToText, textToAngle).steppedBy (stepSignedDegreesUp, stepSignedDegreesDown).defaultsTo (angles[k]); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Rotation ", k), rotationSpeedToText, rotationSpeedFromText).steppedBy (stepRotationSpeedUp, stepRotationSpeedDown).defaultsTo (0.5f).synchronisable(); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Delay ", k), delayTimeToText, textToDelayTime).steppedBy (stepDelayUp, stepDelayDown).defaultsTo (0.0f).synchronisable(); });
    rows.addRun (4, [&] (int k)
                 { return R::continuous (band ("Feedback ", k), percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (0.0f); });
    // The writers differ by band, but one parser serves all four because the text it reads carries
    // the band number, as in the "1 On" that initialiseFactoryPreset composes.
    rows.addRun (4, [&] (int k)
                 { return R::multiway (band ("Mute ", k), 2, bandStateWriters[k]).readBy (textToBandState).defaultsTo (1.0f); });

    rows.add (R::continuous ("Spread", percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (0.3f));
    // No writer is given because the text is a layout name from the store, which
    // getParameterValueText supplies.
    rows.add (R::multiway ("Speakers Layout", 32, nullptr));

    for (int g = 0; g < 4; ++g)
        rows.add (R::agitationAmplitude (g));

    for (int g = 0; g < 4; ++g)
        rows.add (R::agitationSpeed (g));

    rows.add (R::agitationSwitch ("Off", "On", SwitchTextRule::offAtZero));

    // Each selector is paired with the parameter it acts on. These three come first because their
    // indices precede the band selectors.
    std::vector<std::pair<juce::String, int>> selectors { { "Mix Agit", mixIndex }, { "Gain Agit", gainIndex }, { "Spread Agit", spreadIndex } };
    static const char* const groups[10] = { "Center Agit ", "Width Agit ", "Stereo rotation Agit ", "Stereo size Agit ", "Gain Agit ", "Radius Agit ", "Angle Agit ", "Rotation Agit ", "Delay Agit ", "Feedback Agit " };

    // Rebuilds the index order of the band groups: g = 4 and k = 2 give "Gain Agit 3", aimed at
    // centreIndex + 18. Mute, the eleventh group, gets no selector.
    for (int g = 0; g < 10; ++g)
        for (int k = 0; k < 4; ++k)
            selectors.push_back ({ band (groups[g], k), centreIndex + 4 * g + k });

    rows.addSelectors (selectors, offsetof (HalvorFilterLive, mixAgit));

    for (int i = 0; i < rows.size(); ++i)
    {
        auto& row = rows.at (i);
        row.meta (i == presetIndex || i == superSliderIndex);
        // Covers the band values from Center to Feedback, plus Spread; Mute and the global Mix and
        // Gain stay out.
        row.inStatistics ((i >= centreIndex && i < muteIndex) || i == spreadIndex);

        // The cast would turn a -1 from liveOffset into a huge offset, so a row without a live
        // field must be kept out by its role. A new stored row needs its place in liveOffset
        // first.
        if (row.role != RowRole::own && row.role != RowRole::preset)
            row.storedInBankAt ((size_t) liveOffset (i));
    }

    // Checks the count alone, and only in debug builds: two rows in swapped places would pass.
    jassert (rows.size() == numParameters);
    return rows;
}

//==============================================================================
float HalvorFilter::getOwnParameterValue (int index)
{
    return juce::isPositiveAndBelow (index, (int) numParameters) ? values[(size_t) index].load() : 0.0f;
}

// The layout's default depends on the number of outputs and the layouts at hand, so it is worked
// out at each call instead of being fixed in the row.
float HalvorFilter::getParameterDefault (int index)
{
    if (index == speakersLayoutIndex)
        return storeWork.read ([this]
                               { return SpatialiserRows::bestLayoutValue (layouts, numOutputs); });

    return MyEffect::getParameterDefault (index);
}

juce::String HalvorFilter::getParameterValueText (int index)
{
    // The name follows the store's current layout, not the parameter's value, and is cut to 79
    // characters.
    if (index == speakersLayoutIndex)
        return storeWork.read ([this]
                               { return layouts.getLayoutName (layouts.getCurrentIndex()).substring (0, 79); });

    if (index == mixAgitIndex)
    {
        // The longer text, "Mix Agit Off", needs 13 bytes with its terminator.
        char text[16];
        mixAgitCurrent (getParameterValue (index), text, sizeof (text));
        return text;
    }

    return MyEffect::getParameterValueText (index);
}

// The agitation range tested here starts at the switch and runs through the selectors; generator
// amplitudes and speeds lie before it and go to the base class.
float HalvorFilter::getParameterValueFromText (int index, const juce::String& text)
{
    // LoadSpeed, Speakers Layout and the agitation rows read their own
    // value texts; any other text keeps the value.
    if (index == loadSpeedIndex || index == speakersLayoutIndex || (index >= agitationIndex && index < numParameters))
        return SpatialiserRows::findOwnTextValue (*this, index, text);

    return MyEffect::getParameterValueFromText (index, text);
}

float HalvorFilter::getSyncRangeTop (int index)
{
    return isSyncedRate (index) ? 0.5f : 1.0f;
}

// True for the four Stereo rotation and four Rotation values. The Delay rows can be synchronised
// too but are not counted here, so getSyncRangeTop gives them the full range.
bool HalvorFilter::isSyncedRate (int index)
{
    return (index >= stereoRotationIndex && index < stereoSizeIndex) || (index >= rotationIndex && index < delayIndex);
}

// Lets the first control of each band group stand for the selected band: with selectedBand at 2,
// Center 1 leads to Center 3, while Width 2 stays itself.
int HalvorFilter::mapParameterIndex (int index)
{
    // Read once, so the test and the sum use the same band. As unsigned, -1 becomes a very large
    // number, and the single comparison below rejects negative and too high values alike.
    const auto band = (unsigned) selectedBand.load();

    if (band > 3u)
        return index;

    // Mute lies outside the first range, so Mute 1 keeps its own index whichever band is selected.
    const auto isFirstOfGroup = (index >= centreIndex && index < muteIndex && (index - centreIndex) % 4 == 0)
                                || (index >= centreAgitIndex && index < numParameters && (index - centreAgitIndex) % 4 == 0);

    return isFirstOfGroup ? index + (int) band : index;
}
