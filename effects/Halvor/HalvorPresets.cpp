// The 2-D spatialiser's part of recalls, glides, the super-slider and
// program changes: the order in which a preset's values go in, the random
// presets 14 and 15, and the player's position when a glide changes
// trajectories. Recall, glide, mixing and bank switching are the framework's.

#include "Halvor.h"

#include "presets/PresetMixing.h"

int halvorPresetOffset (int index) noexcept;

namespace
{
using H = Halvor;

// The values of a preset go in this order: the set's place and shape before
// the player's settings, the player's mode last of them.
constexpr int soundOrder[] = { H::gainIndex, H::mixIndex, H::interpolationIndex, H::speedIndex, H::spreadIndex, H::distanceIndex, H::sourceRotationIndex, H::sourceOrientationIndex, H::absRelPositionIndex, H::sourceSizeIndex, H::leftRightIndex, H::backFrontIndex, H::bottomTopIndex, H::positionIndex, H::followingTimeIndex, H::dravikVariationIndex, H::dopplerModeIndex, H::trajectoriesModeIndex };

// Trajectories, layouts and Dynamics: they stay while agitation runs.
constexpr int selectionOrder[] = { H::trajAIndex, H::trajBIndex, H::speakersLayoutIndex, H::sourcesLayoutIndex, H::dynamicsIndex };

// The selectors, Aperture's before the last six.
constexpr int selectorOrder[] = { H::gainAgitIndex, H::gainAgitIndex + 1, H::gainAgitIndex + 2, H::gainAgitIndex + 3, H::gainAgitIndex + 4, H::gainAgitIndex + 5, H::gainAgitIndex + 6, H::gainAgitIndex + 7, H::gainAgitIndex + 8, H::apertureAgitIndex, H::gainAgitIndex + 9, H::gainAgitIndex + 10, H::gainAgitIndex + 11, H::gainAgitIndex + 12, H::gainAgitIndex + 13, H::gainAgitIndex + 14 };

float presetValue (const uint8_t* record, int index) noexcept
{
    return SpatialiserPresets::fieldValue (record, halvorPresetOffset (index));
}
} // namespace

//==============================================================================
void Halvor::savePreset (int preset, int mode)
{
    if (juce::isPositiveAndBelow (preset, 16))
        randomPresets.recalling (preset, mode, livePresets[(size_t) preset].state);

    MyEffect::savePreset (preset, mode);
}

void Halvor::applyPresetValues (const uint8_t* record)
{
    for (auto i : soundOrder)
        setParameterValue (i, presetValue (record, i));

    // Edit Mode changes only once a glide is over; switched on, it puts the
    // sources where the player stands.
    if (interpolationProgress.load() >= 1.0f)
    {
        const auto editMode = presetValue (record, editModeIndex);
        trajectories.setEditMode (editMode > 0.5f ? 1 : 0);
        setParameterValue (editModeIndex, editMode);
    }

    if (! agitationOn.load())
        for (auto i : selectionOrder)
            setParameterValue (i, presetValue (record, i));

    setParameterValue (sourceApertureIndex, presetValue (record, sourceApertureIndex));

    for (int i = agitation1AmplIndex; i <= agitationIndex; ++i)
        setParameterValue (i, presetValue (record, i));

    for (auto i : selectorOrder)
        setParameterValue (i, presetValue (record, i));
}

void Halvor::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<HalvorPresetBank> (bytes);

    HalvorPreset preset;
    preset.gain = bank.header.gain;
    preset.mix = bank.header.mix;
    preset.sound = bank.header.sound;
    preset.selectors = bank.header.selectors;
    applyPresetRecord (reinterpret_cast<const uint8_t*> (&preset));

    const auto head = reinterpret_cast<const uint8_t*> (&bank.header);
    setParameterValue (interSpeedIndex, SpatialiserPresets::fieldValue (head, (int) offsetof (HalvorProgramHeader, interSpeed)));
    setParameterValue (loadSpeedIndex, bank.header.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, presetValue (reinterpret_cast<const uint8_t*> (&preset), agitationIndex));
}

void Halvor::randomiseGlideTarget (int preset, uint8_t* record)
{
    randomPresets.randomise (preset, record, getRandom());
}

void Halvor::glideCrossedMidpoint (const uint8_t* fromBytes, const uint8_t* toBytes)
{
    // The player goes over to other curves: a stopped one at an end starts
    // again from the other end rather than sticking there.
    const auto from = readRecord<HalvorPreset> (fromBytes);
    const auto to = readRecord<HalvorPreset> (toBytes);

    if (from.sound.trajA != to.sound.trajA || from.sound.trajB != to.sound.trajB)
        trajectories.wrapPosition();
}
