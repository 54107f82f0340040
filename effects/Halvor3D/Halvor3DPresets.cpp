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

//==============================================================================
void Halvor3D::savePreset (int preset, int mode)
{
    if (juce::isPositiveAndBelow (preset, 16))
        randomPresets.recalling (preset, mode, livePresets[(size_t) preset].state);

    MyEffect::savePreset (preset, mode);
}

void Halvor3D::applyPresetValues (const uint8_t* record)
{
    using H = Halvor3D;

    // A source set moves before its shape, the player's settings before the
    // selection of its curves (held while agitation runs), the agitation
    // after the values it moves.
    static const SpatialiserPresets::ValueOrder order {
        { H::gainIndex, H::mixIndex, H::interpolationIndex, H::speedIndex, H::spreadIndex, H::distanceIndex, H::rotationZIndex, H::rotationXIndex, H::rotationYIndex, H::orientationZIndex, H::orientationXIndex, H::orientationYIndex, H::horizontalPriorityIndex, H::followTangentIndex, H::sourceSizeIndex, H::sourceXIndex, H::sourceYIndex, H::sourceZIndex, H::positionIndex, H::followingTimeIndex, H::dravikVariationIndex, H::dopplerModeIndex, H::trajectoriesModeIndex },
        editModeIndex,
        { H::trajAIndex, H::trajBIndex, H::speakersSetIndex, H::sourcesSetIndex, H::easingIndex },
        { H::sourceApertureIndex, H::agitation1AmplIndex, H::agitation1AmplIndex + 1, H::agitation1AmplIndex + 2, H::agitation1AmplIndex + 3, H::agitation1SpeedIndex, H::agitation1SpeedIndex + 1, H::agitation1SpeedIndex + 2, H::agitation1SpeedIndex + 3, H::agitationIndex, H::gainAgitIndex, H::gainAgitIndex + 1, H::gainAgitIndex + 2, H::gainAgitIndex + 3, H::gainAgitIndex + 4, H::gainAgitIndex + 5, H::gainAgitIndex + 6, H::gainAgitIndex + 7, H::gainAgitIndex + 8, H::gainAgitIndex + 9, H::gainAgitIndex + 10, H::gainAgitIndex + 11, H::gainAgitIndex + 12, H::gainAgitIndex + 19, H::gainAgitIndex + 20, H::gainAgitIndex + 13, H::gainAgitIndex + 14, H::gainAgitIndex + 15, H::gainAgitIndex + 16, H::gainAgitIndex + 17, H::gainAgitIndex + 18 }
    };

    SpatialiserPresets::applyInOrder (*this, record, halvor3DPresetOffset, order, &trajectories, interpolationProgress.load() < 1.0f, agitationOn.load());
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

void Halvor3D::glideCrossedMidpoint (const uint8_t* from, const uint8_t* to)
{
    SpatialiserPresets::wrapWhenCurvesChange (from, to, halvor3DPresetOffset (trajAIndex), halvor3DPresetOffset (trajBIndex), trajectories);
}
