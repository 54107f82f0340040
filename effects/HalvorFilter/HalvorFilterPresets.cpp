// The filter bank's part of recalls, glides, the super-slider and program
// changes: its sixteen factory presets as texts, the order in which a
// preset's values go in, and the wandering presets 14 and 15. Recall,
// glide, mixing and bank switching are the framework's.

#include "HalvorFilter.h"

#include <cstddef>

#include "HalvorFilterValues.h"
#include "effects/SpatialiserRows.h"
#include "presets/PresetMixing.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorFilter;

/** A factory preset as texts, read by the rows' own parsers so that the
    centres follow the process's sample rate when the presets are built.
    Each band holds eleven texts: centre (Hz), width (%), stereo rotation
    (turns per second), stereo size (%), state ("On" or "Of"), gain (dB),
    radius (%), angle (degrees), rotation (turns per second), delay (s) and
    feedback (%). The globals are fifteen: the Agitation switch, generator
    1's amplitude (%) and speed (s), then the selectors of Center Agit 1,
    Width Agit 1, … Center Agit 4, Width Agit 4, Delay Agit 1 … 4. */
struct FactoryRow
{
    const char* bands[4];
    const char* globals;
};

// Bands 2 to 4 switched off where they rest, and globals without agitation.
constexpr const char* off2 = "448 25 0 15 Of 0 75 -30 0 0 0";
constexpr const char* off3 = "2123 25 0 15 Of 0 75 30 0 0 0";
constexpr const char* off4 = "10138 25 0 15 Of 0 75 90 0 0 0";
constexpr const char* still = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

const FactoryRow factoryRows[16] = {
    { { "94 25 0 14 On 0 75 -90 0 0 0", "448 25 0 15 On 0 75 -30 0 0 0", "2123 25 0 15 On 0 75 30 0 0 0", "10138 25 0 15 On 0 75 90 0 0 0" }, still },
    { { "448 25 .1 40 On 0 0 -30 0 0 0", "94 25 0 14 Of 0 75 -90 0 0 0", off3, off4 }, still },
    { { "846 33 .1 20 On 0 7 -30 .1 0 0", "94 25 0 14 Of 0 75 -90 0 0 0", off3, off4 }, still },
    { { "1300 53 .04 53 On 0 22 0 0 0 0", off2, off3, off4 }, "1 20 1.4 1 1 0 0 0 0 0 0 0 0 0 0" },
    { { "1300 5 0 20 On 0 79 -90 -.025 0 0", "242 34 0 15 On -20 75 -30 .025 0 0", off3, off4 }, "1 56 2 1 0 0 0 0 0 0 0 0 0 0 0" },
    { { "1300 5 0 20 On 0 79 -90 -.025 .1 45", "250 8 0 15 On 0 75 -30 .025 .18 65", off3, off4 }, "1 56 2 1 0 1 0 0 0 0 0 0 0 0 0" },
    { { "94 5 0 14 On 0 75 -90 .04 0 0", "448 5 0 15 On 0 75 -30 -.03 0 0", "2123 5 0 15 On 0 75 30 .12 0 0", "10138 5 0 15 On 0 75 90 -.3 0 0" }, "1 48 1.6 1 0 1 0 1 0 1 0 0 0 0 0" },
    { { "1000 99 0 45 On 0 40 0 0 1.3 0", off2, off3, off4 }, "1 50 4 0 0 0 0 0 0 0 0 1 0 0 0" },
    { { "1000 93 6 45 On 0 0 0 0 1.3 0", off2, off3, off4 }, "1 80 0 0 0 0 0 0 0 0 0 1 0 0 0" },
    { { "94 25 .04 70 On 0 10 -135 0 0 0", "448 25 .09 70 On 0 10 -45 0 0 0", "2123 25 .02 70 On 0 10 45 0 0 0", "10138 25 .14 70 On 0 10 135 0 0 0" }, still },
    { { "94 25 .01 70 On 0 10 -135 0 0 0", "448 25 .02 70 On 0 10 -45 0 .23 0", "2123 25 -.02 70 On 0 10 45 0 .25 0", "10138 25 -.1 70 On 0 10 135 0 0 0" }, "1 30 2 0 1 0 1 0 1 0 1 0 0 0 0" },
    { { "67 85 -.4 50 On 0 70 -90 6.5 2.7 80", "5476 33 .08 48 On 0 91 -30 .016 1.5 67", off3, off4 }, still },
    { { "450 13 .1 55 On 0 0 -90 0 6 21", "2011 25 3 10 On 0 40 -30 1.3 .7 65", "6247 6 8 60 On 0 90 30 3 .3 47", off4 }, "1 30 10 1 0 0 0 0 0 0 0 0 0 0 0" },
    { { "94 25 0 14 On 0 75 -90 .05 0 0", "448 25 0 15 On 0 75 -30 .06 0 0", "2123 25 0 15 On 0 75 30 -.05 0 0", "10138 25 0 15 On 0 75 90 -.7 0 0" }, still },
    { { "94 25 0 14 On 0 75 -90 0 0 0", "448 25 0 15 On 0 75 -30 0 0 0", "2123 25 0 15 On 0 75 30 0 0 0", "10138 25 0 15 On 0 75 90 0 0 0" }, still },
    { { "94 25 0 14 On 0 75 -90 0 0 0", "448 25 0 15 On 0 75 -30 0 0 0", "2123 25 0 15 On 0 75 30 0 0 0", "10138 25 0 15 On 0 75 90 0 0 0" }, still },
};

/** The texts of a row, at most 7 characters each; count fields at most. */
juce::StringArray fieldsOf (const char* row, int count)
{
    auto fields = juce::StringArray::fromTokens (row, " ", "");
    fields.removeEmptyStrings();
    jassert (fields.size() == count);

    while (fields.size() < count)
        fields.add ("0");

    return fields;
}

float parsed (float (*parser) (const char*) noexcept, const juce::String& text)
{
    jassert (text.length() <= 7);
    return parser (text.toRawUTF8());
}

/** The band rows in the order both records keep them, and the depth group
    of each selector group (index order) in the storage order. */
constexpr int storedGroups[HalvorFilterDepth::numDepths] = { 0, 1, 3, 2, 4, 6, 5, 7, 8, 9 };

const SpatialiserPresets::ValueOrder& presetOrder()
{
    // Gain and Mix, then each band's values and its depths (in the storage
    // order), the layout (held while agitation runs), then the globals with
    // the agitation last.
    static const auto order = []
    {
        SpatialiserPresets::ValueOrder o { { H::gainIndex, H::mixIndex }, -1, { H::speakersLayoutIndex }, {} };

        for (int b = 0; b < H::numBands; ++b)
        {
            for (const auto first : { H::centreIndex, H::widthIndex, H::stereoRotationIndex, H::stereoSizeIndex, H::muteIndex, H::bandGainIndex, H::radiusIndex, H::angleIndex, H::rotationIndex, H::delayIndex, H::feedbackIndex })
                o.first.push_back (first + b);

            for (const auto group : storedGroups)
                o.first.push_back (H::centreAgitIndex + 4 * group + b);
        }

        o.last.push_back (H::spreadIndex);

        for (int k = 0; k < 8; ++k)
            o.last.push_back (H::agitation1AmplIndex + k);

        for (const auto i : { H::agitationIndex, H::mixAgitIndex, H::gainAgitIndex, H::spreadAgitIndex })
            o.last.push_back (i);

        return o;
    }();

    return order;
}
} // namespace

//==============================================================================
void HalvorFilter::initialiseFactoryPreset (int preset, uint8_t* record)
{
    using namespace HalvorFilterValues;

    const auto& row = factoryRows[juce::jlimit (0, 15, preset)];
    HalvorFilterPreset p;
    p.gain = textToLevel ("0");
    p.mix = 1.0f;
    p.spread = 0.3f;
    p.speakersLayout = stepIndexToValue (4, 32);
    p.interSpeed = 0.0666667f;

    for (int b = 0; b < numBands; ++b)
    {
        const auto f = fieldsOf (row.bands[b], 11);
        auto& bands = p.bands;
        bands.centre[b] = parsed (textToCentreFrequency, f[0]);
        bands.width[b] = parsed (textToPercent, f[1]);
        bands.stereoRotation[b] = parsed (rotationSpeedFromText, f[2]);
        bands.stereoSize[b] = parsed (textToPercent, f[3]);
        bands.mute[b] = textToBandState ((juce::String (b + 1) + " " + f[4]).toRawUTF8());
        bands.bandGain[b] = parsed (textToLevel, f[5]);
        bands.radius[b] = parsed (textToPercent, f[6]);
        bands.angle[b] = parsed (textToAngle, f[7]);
        bands.rotation[b] = parsed (rotationSpeedFromText, f[8]);
        bands.delay[b] = parsed (textToDelayTime, f[9]);
        bands.feedback[b] = parsed (textToPercent, f[10]);
    }

    const auto g = fieldsOf (row.globals, 15);
    p.agitation = parsed (textToUnit, g[0]);
    p.agitationAmplitudes[0] = parsed (textToAgitationAmount, g[1]);
    p.agitationSpeeds[0] = parsed (textToAgitationSpeed, g[2]);

    for (int b = 0; b < numBands; ++b)
    {
        p.depths[centreDepth][b] = parsed (textToUnit, g[3 + 2 * b]);
        p.depths[widthDepth][b] = parsed (textToUnit, g[4 + 2 * b]);
        p.depths[delayDepth][b] = parsed (textToUnit, g[11 + b]);
    }

    resetSyncRecordsForLayout (p.syncRecords);
    writeRecord (record, p);
}

std::vector<int> HalvorFilter::wanderingFields()
{
    using B = HalvorFilterBands;
    std::vector<int> offsets;

    for (const auto group : { offsetof (B, centre), offsetof (B, width), offsetof (B, stereoRotation), offsetof (B, stereoSize), offsetof (B, radius), offsetof (B, angle), offsetof (B, rotation), offsetof (B, delay), offsetof (B, feedback) })
        for (size_t b = 0; b < (size_t) numBands; ++b)
            offsets.push_back ((int) (offsetof (HalvorFilterPreset, bands) + group + 4 * b));

    return offsets;
}

//==============================================================================
void HalvorFilter::describePresets (Shape& shape)
{
    shape.presetOrder = presetOrder();
    shape.randomFields = wanderingFields();
}

void HalvorFilter::applyBankValues (const uint8_t* bank)
{
    applyBankAsPreset<HalvorFilterLive, HalvorFilterPreset> (bank);

    // A program starts on the first generator.
    selectedAgitation = 0;
    setSelectedAgitationChanged (true);
    requestChangeNotification();
}
