// The 2-D spatialiser's part of recalls, glides, the super-slider and
// program changes: its factory presets, the order in which a preset's
// values go in and the fields of the random presets 14 and 15. Recall,
// glide, mixing, bank switching and the player's wrap when a glide changes
// trajectories are the framework's and the spatialisers'.

#include "Halvor.h"

#include "presets/PresetMixing.h"

//==============================================================================
void Halvor::describePresets (Shape& shape)
{
    using H = Halvor;

    // The set's place and shape go in before the player's settings, the
    // player's mode last of them; trajectories, layouts and Dynamics are held
    // while agitation runs; the agitation after the values it moves, and
    // Aperture's selector before the last six.
    shape.presetOrder = {
        { H::gainIndex, H::mixIndex, H::interpolationIndex, H::speedIndex, H::spreadIndex, H::distanceIndex, H::sourceRotationIndex, H::sourceOrientationIndex, H::absRelPositionIndex, H::sourceSizeIndex, H::leftRightIndex, H::backFrontIndex, H::bottomTopIndex, H::positionIndex, H::followingTimeIndex, H::dravikVariationIndex, H::dopplerModeIndex, H::trajectoriesModeIndex },
        editModeIndex,
        { H::trajAIndex, H::trajBIndex, H::speakersLayoutIndex, H::sourcesLayoutIndex, H::dynamicsIndex },
        { H::sourceApertureIndex, H::agitation1AmplIndex, H::agitation1AmplIndex + 1, H::agitation1AmplIndex + 2, H::agitation1AmplIndex + 3, H::agitation1SpeedIndex, H::agitation1SpeedIndex + 1, H::agitation1SpeedIndex + 2, H::agitation1SpeedIndex + 3, H::agitationIndex, H::gainAgitIndex, H::gainAgitIndex + 1, H::gainAgitIndex + 2, H::gainAgitIndex + 3, H::gainAgitIndex + 4, H::gainAgitIndex + 5, H::gainAgitIndex + 6, H::gainAgitIndex + 7, H::gainAgitIndex + 8, H::apertureAgitIndex, H::gainAgitIndex + 9, H::gainAgitIndex + 10, H::gainAgitIndex + 11, H::gainAgitIndex + 12, H::gainAgitIndex + 13, H::gainAgitIndex + 14 }
    };

    for (const auto row : { H::interpolationIndex, H::speedIndex, H::distanceIndex, H::sourceRotationIndex, H::sourceOrientationIndex, H::sourceSizeIndex, H::leftRightIndex, H::backFrontIndex, H::dravikVariationIndex, H::positionIndex })
        shape.randomFields.push_back (halvorPresetOffset (row));
}

void Halvor::initialiseFactoryPreset (int, uint8_t* record)
{
    // The bank's initial values, which differ from the rows' defaults for
    // the trajectories and the layouts.
    HalvorPresetBank bank;
    initialiseBank (bank);
    SpatialiserRows::copyHeadIntoPreset (record, reinterpret_cast<const uint8_t*> (&bank.header), numParameters, halvorPresetOffset, halvorHeaderOffset);

    // A zeroed sync table would come back from a state read as reset
    // records, so a reloaded state would differ from the one written.
    auto p = readRecord<HalvorPreset> (record);
    resetSyncRecordsForLayout (p.syncRecords);
    writeRecord (record, p);
}

void Halvor::applyBankValues (const uint8_t* bank)
{
    applyBankAsPreset<HalvorProgramHeader, HalvorPreset> (bank);
}
