#pragma once

#include <functional>
#include <utility>

#include "SpatialiserPresetsSupport.h"
#include "StateChunkSuite.h"
#include "layouts/LayoutStore.h"
#include "routing/RoutingMatrix.h"
#include "values/ValueHelpers.h"

/*  What the four spatialisers' state tests give and build alike: the data
    no row gives, a state of its own in every part of the chunk, and the
    facts of the shared suite that follow from the stores' blocks. Each test
    gives what differs as data (SpatialiserStateShape). */

/** Slot 7 made a layout of four speakers named "Four Corners", chosen by
    the speaker layout row. */
inline void chooseFourCornerLayout (MyEffect& effect, LayoutStore& layouts, int speakersRow)
{
    layouts.makeDefaultLayout (7, 4);
    layouts.setLayoutName (7, "Four Corners");
    effect.setParameterValue (speakersRow, stepIndexToValue (7, 32));
}

/** The routing turned around: host inputs 0 and 1 exchanged, and speaker
    0's host output with the one given. */
inline void turnRouting (RoutingMatrix& routing, int output)
{
    std::swap (routing.inputMap[0], routing.inputMap[1]);
    std::swap (routing.outputMap[0], routing.outputMap[(size_t) output]);
}

/** What one spatialiser's state facts hold of their own. */
struct SpatialiserStateShape
{
    /** The bytes of the bindings (20 a row), and how many blocks follow
        them: the stores' and the effect's own. */
    size_t bindingBytes = 0;
    int ownBlocks = 0;

    /** The data no row gives (a layout, the routing, ...). */
    std::function<void (MyEffect& effect)> giveOwnData;

    /** The distinct state: a rate synchronised and set to 0.8, then its
        values in order. */
    int syncedRate = -1;
    RowValues distinctValues;

    /** The outputs a block of a state read is played on, finite wherever
        the state put the sources. */
    int outputs = 6;
};

/** Calls visit (offset, size) for each block after the bindings, in a chunk as written. */
inline void forEachOwnBlockOf (const SpatialiserStateShape& shape, const Bytes& chunk, const std::function<void (size_t, size_t)>& visit)
{
    forEachBlockAfterBindings (chunk, shape.bindingBytes, shape.ownBlocks, visit);
}

/** What a writer of the other byte order stores otherwise than word by
    word in the stores' blocks (their names, a trajectory's closed byte),
    put back from the native chunk. */
inline void keepOwnBlocksInOrder (const SpatialiserStateShape& shape, const Bytes& native, Bytes& reversed)
{
    forEachOwnBlockOf (shape, native, [&] (size_t at, size_t size)
                       { keepStoreBytesInOrder (native, reversed, at, size); });
}

/** A state of its own in every part of the chunk: the own data, the
    super-slider at 0.3, the rate and the values, LoadSpeed on and preset 9
    stored. */
inline void giveDistinctSpatialState (MyEffect& effect, const SpatialiserStateShape& shape)
{
    shape.giveOwnData (effect);
    effect.setParameterValue (MyEffect::superSliderParameter, 0.3f);
    effect.setParameterSyncOn (shape.syncedRate, true);
    effect.setParameterValue (shape.syncedRate, 0.8f);

    for (const auto& [row, value] : shape.distinctValues)
        effect.setParameterValue (row, value);

    effect.setParameterValue (effect.getPresetLayout().loadSpeedParameter, 1.0f);
    effect.savePreset (9, 1);
}

/** The suite's facts as every spatialiser gives them (stateChunkFactsOf's,
    with extraBytes of required blocks after the bindings): the own blocks
    kept in order when reversed, the distinct state, its rate synchronised,
    and a block of a state read played. The effect adds its bank's reversal,
    headers, hostile source, rounds and digests. */
template <typename Quiet>
StateChunkFacts spatialiserStateFacts (std::string name, size_t bankSize, const char (&code)[5], size_t stateSize, size_t programSize, size_t extraBytes, const SpatialiserStateShape& shape)
{
    auto f = stateChunkFactsOf<Quiet> (std::move (name), bankSize, code, stateSize, programSize);
    f.extraBytes = extraBytes;
    f.extraBlocksRequired = true;
    f.reverseExtraBlocks = [shape] (const Bytes& native, Bytes& reversed)
    { keepOwnBlocksInOrder (shape, native, reversed); };
    f.giveDistinctState = [shape] (MyEffect& effect)
    { giveDistinctSpatialState (effect, shape); };
    f.syncedRow = shape.syncedRate;
    f.checkPlayable = [outputs = shape.outputs] (MyEffect& effect)
    { expectFiniteOutput (effect, outputs); };
    return f;
}
