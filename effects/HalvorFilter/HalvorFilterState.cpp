// The filter bank's blocks of the state chunk, after the framework's banks
// and MIDI bindings: 32 named layouts and the routing's maps (the
// spatialisers' store blocks without trajectories), then the turned angles
// of the eight satellites.

#include "HalvorFilter.h"

#include <cstring>
#include <vector>

#include "presets/PresetMixing.h"
#include "state/ChunkCursor.h"

namespace
{
constexpr int satelliteBlockBytes = HalvorFilter::numBands * 2 * (int) sizeof (float);
} // namespace

//==============================================================================
void HalvorFilter::setCurrentProgram (int bank)
{
    // The first bank's load at construction comes before any value is set.
    if (ready.load())
        storePublishedValues (getPresetBankData (currentBank));

    MyEffect::setCurrentProgram (bank);
}

void HalvorFilter::getStateInformation (juce::MemoryBlock& destination)
{
    storePublishedValues (getPresetBankData (currentBank));
    MyEffect::getStateInformation (destination);
}

void HalvorFilter::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    storePublishedValues (getPresetBankData (currentBank));
    MyEffect::getCurrentProgramStateInformation (destination);
}

//==============================================================================
void HalvorFilter::describeState (Shape& shape)
{
    // A state brings its layout back; the layout's work resets the maps,
    // so the saved ones go in after it.
    shape.restoredRows = { speakersLayoutIndex };

    // The live values: Gain, Mix, every band's, Spread, Speakers Layout and
    // the generators' amplitudes and speeds, the turned positions as a
    // chunk would store them now.
    shape.comparedRows = { gainIndex, mixIndex };

    for (int i = centreIndex; i <= speakersLayoutIndex; ++i)
        shape.comparedRows.push_back (i);

    for (int i = agitation1AmplIndex; i < agitationIndex; ++i)
        shape.comparedRows.push_back (i);
}

void HalvorFilter::writeOwnBlocks (ChunkCursor& cursor)
{
    float angles[numBands * 2];

    for (int b = 0; b < numBands; ++b)
        for (int side = 0; side < 2; ++side)
            angles[2 * b + side] = engine.getSatelliteAngle (b, side);

    cursor.writeBlock (angles, satelliteBlockBytes);
}

bool HalvorFilter::readOwnBlocks (ChunkCursor& cursor)
{
    const auto* block = SpatialiserState::takeBlock (cursor, satelliteBlockBytes);

    if (block == nullptr)
        return false;

    std::memcpy (restoredSatelliteAngles.data(), block, (size_t) satelliteBlockBytes);
    auto good = true;

    for (auto& angle : restoredSatelliteAngles)
    {
        cursor.wordFromChunkOrder (&angle);
        good = good && SpatialiserState::allFinite ({ angle }) && angle >= 0.0f && angle <= 1.0f;
    }

    return good;
}

void HalvorFilter::restoredStoresCommitted()
{
    for (int b = 0; b < numBands; ++b)
        engine.setSatelliteAngles (b, restoredSatelliteAngles[(size_t) (2 * b)], restoredSatelliteAngles[(size_t) (2 * b + 1)]);
}
