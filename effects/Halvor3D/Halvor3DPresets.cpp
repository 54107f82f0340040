// The 3-D spatialiser's part of recalls, glides, the super-slider and
// program changes: the order in which a preset's values go in, the random
// presets 14 and 15, and the player's position when a glide changes
// trajectories. Recall, glide, mixing and bank switching are the framework's.

#include "Halvor3D.h"

#include <cmath>
#include <cstring>

#include "effects/SpatialiserPresets.h"
#include "presets/PresetMixing.h"

int halvor3DPresetOffset (int index) noexcept;

namespace
{
using H = Halvor3D;

// The values of a preset go in this order: a source set moved before its
// shape, the player's settings before the selection of its curves, the
// agitation after the values it moves.
constexpr int soundOrder[] = { H::gainIndex, H::mixIndex, H::interpolationIndex, H::speedIndex, H::spreadIndex, H::distanceIndex, H::rotationZIndex, H::rotationXIndex, H::rotationYIndex, H::orientationZIndex, H::orientationXIndex, H::orientationYIndex, H::horizontalPriorityIndex, H::followTangentIndex, H::sourceSizeIndex, H::sourceXIndex, H::sourceYIndex, H::sourceZIndex, H::positionIndex, H::followingTimeIndex, H::dravikVariationIndex, H::dopplerModeIndex, H::trajectoriesModeIndex };

// Trajectories, layouts and easing: they stay while agitation runs.
constexpr int selectionOrder[] = { H::trajAIndex, H::trajBIndex, H::speakersSetIndex, H::sourcesSetIndex, H::easingIndex };

constexpr int selectorOrder[] = { H::gainAgitIndex, H::gainAgitIndex + 1, H::gainAgitIndex + 2, H::gainAgitIndex + 3, H::gainAgitIndex + 4, H::gainAgitIndex + 5, H::gainAgitIndex + 6, H::gainAgitIndex + 7, H::gainAgitIndex + 8, H::gainAgitIndex + 9, H::gainAgitIndex + 10, H::gainAgitIndex + 11, H::gainAgitIndex + 12, H::gainAgitIndex + 19, H::gainAgitIndex + 20, H::gainAgitIndex + 13, H::gainAgitIndex + 14, H::gainAgitIndex + 15, H::gainAgitIndex + 16, H::gainAgitIndex + 17, H::gainAgitIndex + 18 };

float presetValue (const uint8_t* record, int index) noexcept
{
    return SpatialiserPresets::fieldValue (record, halvor3DPresetOffset (index));
}
} // namespace

//==============================================================================
void Halvor3D::savePreset (int preset, int mode)
{
    if (juce::isPositiveAndBelow (preset, 16))
        randomPresets.recalling (preset, mode, livePresets[(size_t) preset].state);

    MyEffect::savePreset (preset, mode);
}

void Halvor3D::applyPresetValues (const uint8_t* record)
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

void Halvor3D::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<Halvor3DPresetBank> (bytes);

    Halvor3DPreset preset;
    preset.gain = bank.header.gain;
    preset.mix = bank.header.mix;
    preset.sound = bank.header.sound;
    applyPresetRecord (reinterpret_cast<const uint8_t*> (&preset));

    const auto finite = [] (float v)
    { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; };

    setParameterValue (interSpeedIndex, finite (bank.header.interSpeed));
    setParameterValue (loadSpeedIndex, bank.header.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, finite (bank.header.sound.agitation));
}

void Halvor3D::randomiseGlideTarget (int preset, uint8_t* record)
{
    // Gain and Mix stay the current ones, as the record holds them.
    randomPresets.randomise (preset, record, getRandom());
}

void Halvor3D::glideCrossedMidpoint (const uint8_t* fromBytes, const uint8_t* toBytes)
{
    // The player goes over to other curves: a stopped one at an end starts
    // again from the other end rather than sticking there.
    const auto from = readRecord<Halvor3DPreset> (fromBytes);
    const auto to = readRecord<Halvor3DPreset> (toBytes);

    if (from.sound.trajA != to.sound.trajA || from.sound.trajB != to.sound.trajB)
        trajectories.wrapPosition();
}
