/*
 * Turns host inputs into virtual sources that follow a trajectory player, rotate, and are rendered
 * to the speakers of the current layout. Parameter writes land in the atomic values and, unless
 * agitation makes them, in the current bank; rows that touch layouts, source shape or curves also
 * request store work, which reads the value back and publishes copies for the audio thread. A
 * block steps the player, moves its own copy of the source set, hands the points to the engine and
 * writes Position and Source Orientation back. Stores are exchanged only under the hand-over, and
 * a block that cannot read them plays silence.
 */
#include "Halvor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HalvorEditor.h"
#include "effect/AaxPluginIds.h"
#include "effects/SpatialiserRows.h"
#include "presets/PresetMixing.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

// Both give the place of a row's value inside a record, the bank header here and the preset below.
// A negative header offset marks a row without a field, which the setter tests before it writes to
// the bank.
int halvorHeaderOffset (int index) noexcept;
int halvorPresetOffset (int index) noexcept;

namespace
{
// The setter and the store work both take this one list, so they agree on which rows belong to the
// player. It is filled by position: the order must stay that of the struct's fields.
constexpr SpatialiserRows::PlayerRows playerRows { Halvor::interpolationIndex, Halvor::trajectoriesModeIndex, Halvor::trajAIndex, Halvor::trajBIndex, Halvor::dynamicsIndex, Halvor::positionIndex, Halvor::followingTimeIndex };
constexpr SpatialiserRows::SourceRows sourceRows { Halvor::sourceSizeIndex, Halvor::sourceApertureIndex };
} // namespace

//==============================================================================
Halvor::Halvor()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::create5point1(), true)),
      routing (wrapperType)
{
    // While this holds, processEffectBlock clears its buffer and returns, so no block can meet
    // half-built stores or an engine without a published layout.
    constructing = true;
    numInputs = 2;
    numOutputs = 2;

    sources.layoutStore = &layouts;
    sources.setZoom (0.3f);
    sources.setNumSources (2);
    layouts.setNumChannels (2);
    // Zeros for the routing to point at in place of a host channel. Its length is the engine's
    // largest block, which is why processEffectBlock holds its frame count to the same limit.
    silentInput.assign ((size_t) HalvorEngine::maxFrames, 0.0f);

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    auto layout = makePresetLayout();
    // Read from the parameter rows, so createParameterTable has to come before this.
    layout.syncableParameters = getParameterRows()->syncableRows();
    setPresetLayout (std::move (layout));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    // The buses decide the counts; the first bank takes the best layouts for them.
    const auto outputs = getBusCount (false) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (false, 0)) : 0;
    // With the buses declared above, this gives 2 inputs and the 5.1 bus gives 6 outputs,
    // replacing the provisional counts set at the top.
    const auto inputs = getBusCount (true) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (true, 0)) : 0;
    numOutputs = outputs;
    numInputs = inputs;
    sources.setNumSources (inputs);
    layouts.setNumChannels (outputs);
    resetTables();
    updateRouting (0);

    // Only bank 0 is changed here; the other four keep the 1/32 that initialiseBank wrote for both
    // layouts.
    auto& head = presetBanks[0].header.sound;
    head.speakersLayout = getParameterDefault (speakersLayoutIndex);
    head.sourcesLayout = getParameterDefault (sourcesLayoutIndex);

    lastClockMs = getClockMs();
    startWithFirstBank();
    // Published once the first bank has been started and before constructing is cleared, so the
    // first audible block already finds a layout and a source set.
    storeWork.runNow ([this]
                      {
                          engine.publishLayout (layouts.currentLayout);
                          publishedSources.publish (sources); });
    constructing = false;
}

Halvor::~Halvor()
{
    // A tick reaches the stores and the banks, which are gone before the
    // base class would stop the threads.
    stopFrameworkThreads();
}

juce::AudioProcessorEditor* Halvor::createEditor()
{
    return new HalvorEditor (*this);
}

//==============================================================================
bool Halvor::isBusesLayoutSupported (const BusesLayout& buses) const
{
    return SpatialiserRows::supportsMainBuses (buses, 2, 6);
}

juce::int32 Halvor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                    const juce::AudioChannelSet& output,
                                                    bool idForAudioSuite) const
{
    // Zero stands for no identifier of its own for this pair of layouts; JUCE's general one is
    // used then.
    if (const auto id = spatialAaxPluginId (input, output, idForAudioSuite, 'Q'); id != 0)
        return id;

    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (input, output, idForAudioSuite);
}

//==============================================================================
void Halvor::resetTables()
{
    engine.requestReset();
}

// Mode 0 refreshes both sides, 1 the inputs only, 2 the outputs only. Each side pairs the host's
// channel count with the count of the store behind it, sources or speakers, so the store must
// already hold its new layout when this is called.
void Halvor::updateRouting (int mode)
{
    if (mode == 0 || mode == 1)
        routing.setInputConfig (numInputs, sources.getSourcesFromLayout());

    if (mode == 0 || mode == 2)
        routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());
}

// Compares the host's present bus widths with the stored counts and lets takeChannelCounts bring
// sources and layouts into line. When nothing changed it returns early, and neither the engine's
// reset nor the rebuilding of the routing takes place. A missing bus counts as 0 channels, and
// more than maxChannels are held to that limit.
void Halvor::adaptToChannels()
{
    const auto inputs = getBusCount (true) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (true, 0)) : 0;
    const auto outputs = getBusCount (false) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (false, 0)) : 0;
    const auto best = [this] (int channels)
    { return SpatialiserRows::bestLayoutValue (layouts, channels); };

    if (! SpatialiserRows::takeChannelCounts (*this, storeWork, inputs, outputs, numInputs, numOutputs, sources, layouts, sourcesLayoutIndex, speakersLayoutIndex, best).any())
        return;

    resetTables();
    // The routing is rebuilt from the layouts just chosen, then both copies are published, all in
    // one piece of store work so no other store writer comes between them.
    storeWork.runNow ([this]
                      {
                          updateRouting (0);
                          engine.publishLayout (layouts.currentLayout);
                          publishedSources.publish (sources); });
}

void Halvor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // The base class goes first, then the channel counts, and the engine last, so that it is
    // prepared with the layout that belongs to the new buses.
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    adaptToChannels();

    // New lines are made beside the ones a running block may still play.
    engine.prepare (newSampleRate);
}

//==============================================================================
void Halvor::workOnStores (int row)
{
    // The value is read when the work runs, not when it was requested. A request that had to wait
    // therefore applies the newest setting, and several requests for one row come to the same
    // result.
    const auto v = values[(size_t) row].load();

    switch (row)
    {
        case speakersLayoutIndex:
            // A layout refused for the outputs leaves the value naming the one in play.
            if (const auto playing = SpatialiserRows::selectSpeakerLayout (layouts, v); playing != v)
            {
                values[(size_t) row] = playing;
                // The bank is corrected along with the value; otherwise a program saved now would
                // still name the refused layout.
                SpatialiserRows::keepInBank (&currentBankOf (presetBanks), halvorHeaderOffset (row), playing);
                setParameterChanged (row, true);
            }

            // Done for a refused layout too, so the output routing and the engine's copy agree
            // with whatever layout is in play.
            updateRouting (2);
            engine.publishLayout (layouts.currentLayout);
            break;

        case sourcesLayoutIndex:
            // When the layout is not loaded, the input routing and the published source set stay
            // as they were.
            if (sources.loadLayout (valueToStepIndex (v, 32)))
            {
                updateRouting (1);
                publishedSources.publish (sources);
            }
            break;

        default:
            // Takes the remaining rows of the store work: source size and aperture, interpolation,
            // and trajectories A and B.
            SpatialiserRows::workOnShapeOrCurves (sourceRows, playerRows, row, v, sources, publishedSources, trajectories, trajectoryChanged);
            break;
    }
}

void Halvor::onAgitationTick()
{
    MyEffect::onAgitationTick();
    // Store work that could not get the stores when it was requested gets another chance at each
    // tick, so a setter never has to wait for it.
    storeWork.retry();
}

// Fills the member array and returns a reference to it, so the next call overwrites what an
// earlier caller still holds. Entries beyond the current layout read 0: with six speakers, 6 to 31
// are cleared and no level lingers from a larger layout.
const std::array<float, Halvor::maxChannels>& Halvor::computeDisplayGains() noexcept
{
    const auto speakers = juce::jmin (maxChannels, layouts.currentLayout.getCount());

    for (int i = 0; i < maxChannels; ++i)
        displayGains[(size_t) i] = i < speakers ? engine.getDisplayGain (i) : 0.0f;

    return displayGains;
}

const std::array<float, Halvor::maxChannels>& Halvor::takeOutputLevels() noexcept
{
    const auto speakers = juce::jmin (maxChannels, layouts.currentLayout.getCount());

    for (int i = 0; i < maxChannels; ++i)
        outputLevels[(size_t) i] = i < speakers ? engine.getPeak (i) : 0.0f;

    return outputLevels;
}

int Halvor::findHostOutputForSpeaker (int speaker) const noexcept
{
    return routing.findHostOutputForSpeaker (speaker, numOutputs);
}

void Halvor::setPositionNearPoint (float x, float y)
{
    // The nearest position goes through the editor's setter like a slider move, and the begin and
    // end around it let the host take it as one complete change.
    beginParameterGesture (positionIndex);
    setParameterFromEditor (positionIndex, trajectories.findNearestPosition (x, y));
    endParameterGesture (positionIndex);
}

void Halvor::takeEditedStores (const StoreHandover::Stores& edited)
{
    // The exchange comes first: everything below reads slots, and must find the edited ones.
    storeHandover.handOver ({ &trajectories, &layouts, &routing }, edited);

    // The slots may have changed under the same selections; what another
    // thread set meanwhile is made now too.
    if (edited.layouts != nullptr)
        for (auto i : { speakersLayoutIndex, sourcesLayoutIndex })
            setParameterValue (i, values[(size_t) i].load());

    storeWork.runNow ([&]
                      {
                          if (edited.trajectories != nullptr)
                          {
                              // The selected number is the same as before while the slot behind it
                              // may hold other points, hence the forced rebuild for both A and B.
                              trajectories.selectTrajectoryA (trajectories.getTrajectoryA(), true);
                              trajectories.selectTrajectoryB (trajectories.getTrajectoryB(), true);
                              trajectoryChanged = true;
                          } });
}

void Halvor::storeDrawnTrajectory (const TrajectoryPoint* points, int count, bool closed)
{
    // An empty drawing leaves slot 0 and trajectory B untouched.
    if (points == nullptr || count <= 0)
        return;

    // The new record starts from the one already in slot 0, and the drawn points are worked into
    // it.
    storeHandover.handOverRecord (trajectories, 0, StoreHandover::makeDrawnRecord (trajectories.getTrajectoryRecord (0), points, count, closed));
    storeWork.runNow ([this]
                      {
                          // Forced, since B may already be on slot 0 and would otherwise keep
                          // curves made from the old points.
                          trajectories.selectTrajectoryB (0, true);
                          trajectoryChanged = true; });
}

//==============================================================================
void Halvor::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numFrames = juce::jmin (buffer.getNumSamples(), (int) HalvorEngine::maxFrames);
    const auto channels = buffer.getNumChannels();

    // The stores are being exchanged (for a few swaps): this block is silent.
    const StoreHandover::ReadScope readingStores (storeHandover);

    // The player is not stepped and no read-out is written on this path; only the buffer is
    // cleared.
    if (constructing || ! readingStores.isHeld())
    {
        buffer.clear();
        return;
    }

    // Stepped before anything else, because both the Position read-out and the sources' offset
    // below depend on where the player now stands.
    const auto [point, blockMs] = SpatialiserRows::stepPlayer (trajectories, startRequest, lastClockMs, getClockMs());

    // Position follows the player, held as the setter holds it: a state
    // that stored a player at an end reads back as it was written.
    const auto position = SpatialiserRows::heldPosition (trajectories.getPosition());

    // Written straight to the value and the bank instead of through the setter, so the player's
    // own movement neither restarts the agitation of Position nor goes back into the player as a
    // new setting. An unmoved player marks nothing as changed.
    if (position != values[positionIndex].load())
    {
        values[positionIndex] = position;
        SpatialiserRows::keepInBank (&currentBankOf (presetBanks), halvorHeaderOffset (positionIndex), position);
        setParameterChanged (positionIndex, true);
    }

    // The set turns by its speed; Source Orientation shows where it stands.
    const auto angle = SpatialiserRows::advanceRotation (rotationAngle, values[sourceRotationIndex].load(), blockMs);
    // Unlike Position, the turning angle goes to the value only and not to the bank.
    values[sourceOrientationIndex] = angleToUnit (angle);
    setParameterChanged (sourceOrientationIndex, true);

    // The tangent counts only in relative mode and while no point is being dragged: in edit mode
    // the trajectory's direction is left out.
    const auto followsTrajectory = values[absRelPositionIndex].load() > 0.5f && values[editModeIndex].load() < 0.5f;

    publishedSources.takeInto (blockSources);
    // The tangent is added to the block's copy alone, so Source Orientation shows the set's own
    // angle without it. Rotation and offset are given as absolute values before update() works out
    // the points, so nothing accumulates from block to block.
    blockSources.setRotationZ (angle + (followsTrajectory ? trajectories.updateTangentAngle() : 0.0f));
    blockSources.setOffset (point.x, point.y, 0.0f);
    blockSources.update();

    // The smallest of the host's count, the buffer's width and the engine's limit. With 2 inputs,
    // 6 outputs and an 8-channel buffer, 2 are read, 6 are rendered, and channels 6 and 7 are
    // cleared at the end.
    const auto inputs = juce::jmin ((int) numInputs, channels, (int) maxChannels);
    const auto outputs = juce::jmin ((int) numOutputs, channels, (int) maxChannels);
    routing.routeMainBuses (*this, buffer, inputs, outputs, inputPointers.data(), outputPointers.data(), silentInput.data());

    HalvorEngine::Block block;
    block.points = blockSources.getOutputPoints();
    block.numSources = blockSources.getSourcesFromLayout(); // the rest stand muted at the corner
    block.distance = values[distanceIndex].load();
    block.spread = values[spreadIndex].load();
    block.linearGain = linearGain;
    // Bypass runs the engine as usual with a mix of 0; the stored Mix value is not touched.
    block.mix = bypassed ? 0.0f : values[mixIndex].load();
    block.dopplerVariation = values[dravikVariationIndex].load();
    block.independentDoppler = values[dopplerModeIndex].load() >= 0.5f;
    // Distance of the player from the middle of the unit square: the point (1, 0.5) gives 0.5, the
    // corner (0, 0) about 0.707.
    block.globalDistance = (float) std::hypot ((double) point.x - 0.5, (double) point.y - 0.5);

    engine.process (inputPointers.data(), outputPointers.data(), inputs, outputs, numFrames, block);

    for (int c = outputs; c < channels; ++c)
        buffer.clear (c, 0, numFrames);
}

//==============================================================================
uint8_t* Halvor::getLivePresetData (int preset)
{
    // Numbers out of range are held, not refused: -1 gives slot 0 and 20 gives slot 15, so the
    // result is never null, unlike that of getPresetBankData.
    return reinterpret_cast<uint8_t*> (&livePresets[(size_t) juce::jlimit (0, 15, preset)]);
}

// Answers null outside 0 to 4, so a caller has to check the pointer before using it.
uint8_t* Halvor::getPresetBankData (int bank)
{
    return juce::isPositiveAndBelow (bank, numBanks) ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

// The preset number is ignored: every factory preset starts as the same record, built from a
// temporary bank whose header values are copied field by field through the two offset functions.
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

void Halvor::initialiseBank (HalvorPresetBank& bank)
{
    // The defaults fill the header first; the four slots set below would be lost if this came
    // after them.
    SpatialiserRows::writeDefaults (
        reinterpret_cast<uint8_t*> (&bank.header), numParameters, halvorHeaderOffset, [this] (int i)
        { return getParameterDefault (i); },
        loadSpeedIndex);

    // "Init Halvor" starts on its own slots, not on the rows' defaults.
    bank.header.sound.trajA = 1.0f / 32.0f;
    // One step further than A: 1/16 is 2/32, so A and B start on different slots.
    bank.header.sound.trajB = 1.0f / 16.0f;
    bank.header.sound.speakersLayout = 1.0f / 32.0f;
    bank.header.sound.sourcesLayout = 1.0f / 32.0f;

    resetSyncRecordsForLayout (bank.syncRecords);
    std::snprintf (bank.name, sizeof (bank.name), "%s", "Init Halvor");
}

// Tells the framework how a record is laid out and how each row behaves during a glide. Rows named
// by switchLike are treated as switches, the rest as values that can glide.
PresetLayout Halvor::makePresetLayout()
{
    // Abs/Rel Position and Agitation glide like the other values.
    const auto switchLike = [] (int i)
    {
        // The last test takes in all sixteen agitation selectors, since the enum ends with them,
        // from gainAgitIndex to apertureAgitIndex. A continuous row added after them would be
        // taken for a switch.
        return i == trajectoriesModeIndex || i == dopplerModeIndex || i == editModeIndex || i == trajAIndex || i == trajBIndex
               || i == speakersLayoutIndex || i == sourcesLayoutIndex || i == dynamicsIndex || i >= gainAgitIndex;
    };

    auto layout = SpatialiserRows::makePresetLayout<HalvorPreset, HalvorPresetBank, HalvorProgramHeader> (numParameters, halvorPresetOffset, halvorHeaderOffset, switchLike, superSliderIndex, loadSpeedIndex);

    // A restored state shows the slider where it was saved.
    layout.bankFields.push_back ({ (int) offsetof (HalvorProgramHeader, superSlider), -1 });
    layout.factoryPresetsHoldInterSpeed = true; // 1/15, the bank's
    layout.randomPresets = true;
    layout.superSliderSyncParameters = { followingTimeIndex, agitation1SpeedIndex, agitation1SpeedIndex + 1, agitation1SpeedIndex + 2, agitation1SpeedIndex + 3 };
    return layout;
}

void Halvor::setParameterFromAgitation (int index, float value)
{
    // Marks this instance as agitating until the function returns; the store step in
    // setOwnParameterValue sees the mark and leaves the bank alone.
    const SpatialiserPresets::AgitationWrite agitating (this);
    MyEffect::setParameterFromAgitation (index, value);
}

//==============================================================================
void Halvor::applyPlayerSpeed()
{
    // Reads the stored speed and the selector of Position, so it has to be called after either of
    // them has changed, never before.
    SpatialiserRows::applyPlayerSpeed (trajectories, values[speedIndex].load(), getFrameworkRowValue (positionAgitIndex) > 0.5f);
}

// Every write to one of the effect's rows passes here, from host, editor, bank or agitation. The
// switch stores the value and its direct consequences; after it, the row is either queued for a
// curve rebuild or applied to the player at once.
void Halvor::setOwnParameterValue (int index, float v)
{
    auto& bank = currentBankOf (presetBanks);

    // The value always changes; the bank follows only if the row has a field there and the write
    // does not come from agitation.
    auto store = [this, &bank, index] (float x)
    {
        values[(size_t) index] = x;

        if (const auto at = halvorHeaderOffset (index); at >= 0 && ! SpatialiserPresets::AgitationWrite::isAgitating (this))
            SpatialiserRows::keepInBank (&bank, at, x);
    };

    auto storeAndRestart = [&] (float x)
    {
        store (x);
        restartAgitationOf (index);
    };

    switch (index)
    {
        case mixIndex:
        case spreadIndex:
        case distanceIndex:
        case dravikVariationIndex:
        case bottomTopIndex:
            storeAndRestart (v);
            break;

        case gainIndex:
            storeAndRestart (v);
            // Worked out once here, so a block reads a ready factor instead of converting the
            // value each time.
            linearGain = valueToGain (v);
            break;

        case interpolationIndex:
        case followingTimeIndex:
            storeAndRestart (index == followingTimeIndex ? quantiseToSync (index, v) : v);
            break;

        case positionIndex:
            storeAndRestart (SpatialiserRows::heldPosition (v));
            break;

        case trajectoriesModeIndex:
        case trajAIndex:
        case trajBIndex:
        case dynamicsIndex:
            store (v);
            break;

        case speedIndex:
            // The synchronised rate is stored before applyPlayerSpeed, which reads it back from
            // the values.
            store (quantiseToSync (index, v));
            values[(size_t) index] = quantiseToSync (index, values[(size_t) index].load());
            restartAgitationOf (index);
            applyPlayerSpeed();
            break;

        case startIndex:
            // A trigger rather than a setting: neither the values nor the bank keep it, and the
            // next block hands it to the player.
            startRequest = v;
            break;

        case sourceRotationIndex:
            store (v);
            values[(size_t) index] = quantiseToSync (index, v);
            restartAgitationOf (index);
            break;

        case sourceSizeIndex:
        case sourceApertureIndex:
            storeAndRestart (v);
            // Requested after the value is stored, because the work reads it from there. The same
            // order holds for the two layout rows.
            storeWork.request (index);
            break;

        case sourceOrientationIndex:
            storeAndRestart (v);
            // The rotation goes on from this angle in the next block.
            rotationAngle = unitToAngle (v);
            break;

        case absRelPositionIndex:
        case dopplerModeIndex:
            store (v);
            break;

        case leftRightIndex:
            storeAndRestart (v);
            trajectories.setTargetX (v);
            break;

        case backFrontIndex:
            storeAndRestart (v);
            trajectories.setTargetY (v);
            break;

        case editModeIndex:
            store (v);

            // The sources start where the player stands, so nothing jumps.
            if (v > 0.5f)
            {
                // The three coordinates go through the full setter, so values, bank and player
                // targets all stand at the player's point before edit mode is switched on below.
                const auto p = trajectories.getCurrentPoint();
                setParameterValue (leftRightIndex, p.x);
                setParameterValue (backFrontIndex, p.y);
                setParameterValue (bottomTopIndex, p.z);
            }

            trajectories.setEditMode (v > 0.5f ? 1 : 0);
            break;

        case speakersLayoutIndex:
        case sourcesLayoutIndex:
            store (v);
            storeWork.request (index);
            break;

        default:
            break;
    }

    // The curves are built from the slots: store work. Following Time
    // takes its own value, not the synchronised one.
    if (SpatialiserRows::rebuildsCurves (playerRows, index))
        storeWork.request (index);
    else
        SpatialiserRows::applyPlayerRow (playerRows, index, v, trajectories, trajectoryChanged);
}

void Halvor::setParameterValue (int index, float v)
{
    // The base class stores the selector first; applyPlayerSpeed then reads the new state from it.
    MyEffect::setParameterValue (index, v);

    // The player stands while its position is agitated; the selector is the
    // framework's row, so its change is seen here.
    if (index == positionAgitIndex)
        applyPlayerSpeed();
}
