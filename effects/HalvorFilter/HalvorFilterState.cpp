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

bool sameFloatRun (const uint8_t* a, const uint8_t* b, size_t offset, size_t count) noexcept
{
    for (size_t k = 0; k < count; ++k)
    {
        float x, y;
        std::memcpy (&x, a + offset + 4 * k, sizeof (x));
        std::memcpy (&y, b + offset + 4 * k, sizeof (y));

        if (x != y)
            return false;
    }

    return true;
}
} // namespace

//==============================================================================
void HalvorFilter::setCurrentProgram (int bank)
{
    // The first bank's load at construction comes before any value is set.
    if (! constructing)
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
bool HalvorFilter::readBankChunk (const void* data, int size)
{
    // Only compared: nothing of the chunk is applied. A refused header or a
    // bank of another size is no match.
    std::vector<uint8_t> bank (sizeof (HalvorFilterBank));

    if (! peekProgramChunkBank (data, size, bank.data()))
        return false;

    // The current bank as a chunk would store it now, turned positions included.
    std::vector<uint8_t> current (sizeof (HalvorFilterLive));
    std::memcpy (current.data(), &currentBankOf (presetBanks).live, current.size());
    storePublishedValues (current.data());

    using L = HalvorFilterLive;
    const auto* a = bank.data();
    const auto* b = current.data();

    return sameFloatRun (a, b, offsetof (L, gain), 2) // Gain, Mix
           && sameFloatRun (a, b, offsetof (L, bands), sizeof (HalvorFilterBands) / 4)
           && sameFloatRun (a, b, offsetof (L, spread), 2) // Spread, Speakers Layout
           && sameFloatRun (a, b, offsetof (L, agitationAmplitudes), 8);
}

//==============================================================================
void HalvorFilter::writeExtraBlocks (ChunkCursor& cursor)
{
    // The stores may be being exchanged on another thread (a dialog's OK, a state read).
    storeWork.read ([&]
                    { restoredStores.write (cursor, layouts, routing); });

    float angles[numBands * 2];

    for (int b = 0; b < numBands; ++b)
        for (int side = 0; side < 2; ++side)
            angles[2 * b + side] = engine.getSatelliteAngle (b, side);

    cursor.writeBlock (angles, satelliteBlockBytes);
}

bool HalvorFilter::readExtraBlocks (ChunkCursor& cursor)
{
    if (! restoredStores.read (cursor, 20 * getParameterCount()))
        return false;

    const auto* block = SpatialiserState::takeBlock (cursor, satelliteBlockBytes);
    auto good = block != nullptr;

    if (good)
    {
        std::memcpy (restoredSatelliteAngles.data(), block, (size_t) satelliteBlockBytes);

        for (auto& angle : restoredSatelliteAngles)
        {
            cursor.wordFromChunkOrder (&angle);
            good = good && SpatialiserState::allFinite ({ angle }) && angle >= 0.0f && angle <= 1.0f;
        }
    }

    if (! good)
        restoredStores.drop();

    return good;
}

void HalvorFilter::commitExtraBlocks()
{
    // The layouts go in before the restored bank selects one of them.
    storeHandover.whileNoReader ([this] { restoredStores.commitLayouts (layouts); });
}

void HalvorFilter::commitAfterRestoredBank (const uint8_t* restoredBank)
{
    if (! restoredStores.isHeld())
        return;

    // A state brings its layout back even while agitation runs, which holds
    // it on a program change; the layout's setter resets the maps, so the
    // saved ones go in after it.
    setParameterValue (speakersLayoutIndex, SpatialiserPresets::fieldValue (restoredBank + offsetof (HalvorFilterBank, live), liveOffset (speakersLayoutIndex)));
    storeWork.runNow();
    storeHandover.whileNoReader ([this] { restoredStores.commitMaps (routing); });

    for (int b = 0; b < numBands; ++b)
        engine.setSatelliteAngles (b, restoredSatelliteAngles[(size_t) (2 * b)], restoredSatelliteAngles[(size_t) (2 * b + 1)]);
}
