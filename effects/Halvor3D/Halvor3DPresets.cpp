// The 3-D spatialiser's part of recalls, glides, the super-slider and
// program changes: its factory presets, the order in which a preset's
// values go in and the fields of the random presets 14 and 15. Recall,
// glide, mixing, bank switching and the player's wrap when a glide changes
// trajectories are the framework's and the spatialisers'.

#include "Halvor3D.h"

#include <cmath>
#include <cstring>

#include "effects/SpatialiserRows.h"
#include "presets/PresetMixing.h"

//==============================================================================
void Halvor3D::describePresets (Shape& shape)
{
    using H = Halvor3D;

    // A source set moves before its shape, the player's settings before the
    // selection of its curves (held while agitation runs), the agitation
    // after the values it moves.
    shape.presetOrder = {
        { H::gainIndex, H::mixIndex, H::interpolationIndex, H::speedIndex, H::spreadIndex, H::distanceIndex, H::rotationZIndex, H::rotationXIndex, H::rotationYIndex, H::orientationZIndex, H::orientationXIndex, H::orientationYIndex, H::horizontalPriorityIndex, H::followTangentIndex, H::sourceSizeIndex, H::sourceXIndex, H::sourceYIndex, H::sourceZIndex, H::positionIndex, H::followingTimeIndex, H::dravikVariationIndex, H::dopplerModeIndex, H::trajectoriesModeIndex },
        editModeIndex,
        { H::trajAIndex, H::trajBIndex, H::speakersSetIndex, H::sourcesSetIndex, H::easingIndex },
        { H::sourceApertureIndex, H::agitation1AmplIndex, H::agitation1AmplIndex + 1, H::agitation1AmplIndex + 2, H::agitation1AmplIndex + 3, H::agitation1SpeedIndex, H::agitation1SpeedIndex + 1, H::agitation1SpeedIndex + 2, H::agitation1SpeedIndex + 3, H::agitationIndex, H::gainAgitIndex, H::gainAgitIndex + 1, H::gainAgitIndex + 2, H::gainAgitIndex + 3, H::gainAgitIndex + 4, H::gainAgitIndex + 5, H::gainAgitIndex + 6, H::gainAgitIndex + 7, H::gainAgitIndex + 8, H::gainAgitIndex + 9, H::gainAgitIndex + 10, H::gainAgitIndex + 11, H::gainAgitIndex + 12, H::gainAgitIndex + 19, H::gainAgitIndex + 20, H::gainAgitIndex + 13, H::gainAgitIndex + 14, H::gainAgitIndex + 15, H::gainAgitIndex + 16, H::gainAgitIndex + 17, H::gainAgitIndex + 18 }
    };

    // Gain and Mix stay the current ones, as the record holds them.
    for (const auto row : { H::sourceSizeIndex, H::orientationZIndex, H::dravikVariationIndex, H::positionIndex })
        shape.randomFields.push_back (halvor3DPresetOffset (row));
}

void Halvor3D::initialiseFactoryPreset (int, uint8_t* record)
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto at = halvor3DPresetOffset (i);
        // A factory preset's sources are the best set for a stereo input,
        // whatever this instance's input count.
        const auto v = i == sourcesSetIndex ? storeWork.read ([this]
                                                              { return SpatialiserRows::bestLayoutValue (layouts, 2); })
                                            : getParameterDefault (i);

        if (at >= 0)
            std::memcpy (record + at, &v, sizeof (v));
    }

    // A zeroed sync table would come back from a state read as reset
    // records, so a reloaded state would differ from the one written.
    auto p = readRecord<Halvor3DPreset> (record);
    resetSyncRecordsForLayout (p.syncRecords);
    writeRecord (record, p);
}

void Halvor3D::applyBankValues (const uint8_t* bank)
{
    applyBankAsPreset<Halvor3DProgramHeader, Halvor3DPreset> (bank);
}
