// The 2-D spatialiser's part of recalls, glides, the super-slider and
// program changes: the order in which a preset's values go in, the random
// presets 14 and 15, and the player's position when a glide changes
// trajectories. Recall, glide, mixing and bank switching are the framework's.

#include "Halvor.h"

#include "presets/PresetMixing.h"

int halvorPresetOffset (int index) noexcept;

//==============================================================================
void Halvor::savePreset (int preset, int mode)
{
    if (juce::isPositiveAndBelow (preset, 16))
        randomPresets.recalling (preset, mode, livePresets[(size_t) preset].state);

    MyEffect::savePreset (preset, mode);
}

void Halvor::applyPresetValues (const uint8_t* record)
{
    using H = Halvor;

    // The set's place and shape go in before the player's settings, the
    // player's mode last of them; trajectories, layouts and Dynamics are held
    // while agitation runs; the agitation after the values it moves, and
    // Aperture's selector before the last six.
    static const SpatialiserPresets::ValueOrder order {
        { H::gainIndex, H::mixIndex, H::interpolationIndex, H::speedIndex, H::spreadIndex, H::distanceIndex, H::sourceRotationIndex, H::sourceOrientationIndex, H::absRelPositionIndex, H::sourceSizeIndex, H::leftRightIndex, H::backFrontIndex, H::bottomTopIndex, H::positionIndex, H::followingTimeIndex, H::dravikVariationIndex, H::dopplerModeIndex, H::trajectoriesModeIndex },
        editModeIndex,
        { H::trajAIndex, H::trajBIndex, H::speakersLayoutIndex, H::sourcesLayoutIndex, H::dynamicsIndex },
        { H::sourceApertureIndex, H::agitation1AmplIndex, H::agitation1AmplIndex + 1, H::agitation1AmplIndex + 2, H::agitation1AmplIndex + 3, H::agitation1SpeedIndex, H::agitation1SpeedIndex + 1, H::agitation1SpeedIndex + 2, H::agitation1SpeedIndex + 3, H::agitationIndex, H::gainAgitIndex, H::gainAgitIndex + 1, H::gainAgitIndex + 2, H::gainAgitIndex + 3, H::gainAgitIndex + 4, H::gainAgitIndex + 5, H::gainAgitIndex + 6, H::gainAgitIndex + 7, H::gainAgitIndex + 8, H::apertureAgitIndex, H::gainAgitIndex + 9, H::gainAgitIndex + 10, H::gainAgitIndex + 11, H::gainAgitIndex + 12, H::gainAgitIndex + 13, H::gainAgitIndex + 14 }
    };

    SpatialiserPresets::applyInOrder (*this, record, halvorPresetOffset, order, &trajectories, interpolationProgress.load() < 1.0f, agitationOn.load());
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
    setParameterValue (agitationIndex, SpatialiserPresets::fieldValue (reinterpret_cast<const uint8_t*> (&preset), halvorPresetOffset (agitationIndex)));
}

void Halvor::randomiseGlideTarget (int preset, uint8_t* record)
{
    randomPresets.randomise (preset, record, getRandom());
}

void Halvor::glideCrossedMidpoint (const uint8_t* from, const uint8_t* to)
{
    SpatialiserPresets::wrapWhenCurvesChange (from, to, halvorPresetOffset (trajAIndex), halvorPresetOffset (trajBIndex), trajectories);
}
