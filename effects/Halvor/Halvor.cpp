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

//==============================================================================
Halvor::Halvor()
    : TrajectorySpatialiser (BusesProperties()
                                 .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                 .withOutput ("Output", juce::AudioChannelSet::create5point1(), true),
                             makeShape(),
                             makePlayerShape())
{
    numInputs = 2;
    numOutputs = 2;

    sources.setNumSources (2);
    layouts.setNumChannels (2);
    silentInput.assign ((size_t) HalvorEngine::maxFrames, 0.0f);

    setUpPrograms (presetBanks, livePresets, numBanks, makeParameterRows(), makePresetLayout(), [this] (HalvorPresetBank& bank)
                   { initialiseBank (bank); });

    // The buses decide the counts; the first bank takes the best layouts for them.
    const auto outputs = mainBusChannels (false, maxChannels);
    const auto inputs = mainBusChannels (true, maxChannels);
    numOutputs = outputs;
    numInputs = inputs;
    sources.setNumSources (inputs);
    layouts.setNumChannels (outputs);
    resetTables();
    updateRouting (0);

    auto& head = presetBanks[0].header.sound;
    head.speakersLayout = getParameterDefault (speakersLayoutIndex);
    head.sourcesLayout = getParameterDefault (sourcesLayoutIndex);

    lastClockMs = getClockMs();
    startWithFirstBank();
    storeWork.runNow ([this]
                      {
                          engine.publishLayout (layouts.currentLayout);
                          publishedSources.publish (sources); });
    ready = true;
}

TrajectorySpatialiser::PlayerShape Halvor::makePlayerShape()
{
    PlayerShape player;
    player.player = { interpolationIndex, trajectoriesModeIndex, trajAIndex, trajBIndex, dynamicsIndex, positionIndex, followingTimeIndex };
    player.sourceShape = { sourceSizeIndex, sourceApertureIndex };
    player.start = startIndex;
    player.speed = speedIndex;
    player.editMode = editModeIndex;
    player.positionAgitation = positionAgitIndex;

    // Bottom/Top moves no target, but Edit Mode sets it too.
    player.targets = { leftRightIndex, backFrontIndex, -1 };
    player.editModeSources = { leftRightIndex, backFrontIndex, bottomTopIndex };
    player.rateOf = [] (int row)
    {
        using Rate = SpatialiserRows::Rate;
        return row == speedIndex ? Rate::speed : (row == sourceRotationIndex ? Rate::rotation : Rate::none);
    };
    player.firstSources = 2;
    return player;
}

SpatialiserEffect::Shape Halvor::makeShape()
{
    Shape shape;
    shape.numParameters = numParameters;
    shape.bankOffset = halvorHeaderOffset;
    shape.presetOffset = halvorPresetOffset;
    shape.storeRows = { speakersLayoutIndex, sourcesLayoutIndex, sourceSizeIndex, sourceApertureIndex, interpolationIndex, trajAIndex, trajBIndex };
    shape.slotRows = { trajAIndex, trajBIndex, speakersLayoutIndex, sourcesLayoutIndex };
    shape.mapEntries = maxChannels;
    shape.unknownRowText = "123";
    describePresets (shape);
    describeState (shape);
    return shape;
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
    if (const auto id = spatialAaxPluginId (input, output, idForAudioSuite, 'Q'); id != 0)
        return id;

    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (input, output, idForAudioSuite);
}

//==============================================================================
void Halvor::resetTables()
{
    engine.requestReset();
}

void Halvor::updateRouting (int mode)
{
    if (mode == 0 || mode == 1)
        routing.setInputConfig (numInputs, sources.getSourcesFromLayout());

    if (mode == 0 || mode == 2)
        routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());
}

void Halvor::adaptToChannels()
{
    const auto inputs = mainBusChannels (true, maxChannels);
    const auto outputs = mainBusChannels (false, maxChannels);
    const auto best = [this] (int channels)
    { return SpatialiserRows::bestLayoutValue (layouts, channels); };

    if (! SpatialiserRows::takeChannelCounts (*this, storeWork, inputs, outputs, numInputs, numOutputs, sources, layouts, sourcesLayoutIndex, speakersLayoutIndex, best).any())
        return;

    resetTables();
    storeWork.runNow ([this]
                      {
                          updateRouting (0);
                          engine.publishLayout (layouts.currentLayout);
                          publishedSources.publish (sources); });
}

void Halvor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    adaptToChannels();

    // New lines are made beside the ones a running block may still play.
    engine.prepare (newSampleRate);
}

//==============================================================================
void Halvor::workOnStores (int row)
{
    const auto v = values[(size_t) row].load();

    switch (row)
    {
        case speakersLayoutIndex:
            selectSpeakerLayout (row);
            updateRouting (2);
            engine.publishLayout (layouts.currentLayout);
            break;

        case sourcesLayoutIndex:
            if (sources.loadLayout (valueToStepIndex (v, 32)))
            {
                updateRouting (1);
                publishedSources.publish (sources);
            }
            break;

        default:
            workOnShapeOrCurves (row);
            break;
    }
}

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
    beginParameterGesture (positionIndex);
    setParameterFromEditor (positionIndex, trajectories.findNearestPosition (x, y));
    endParameterGesture (positionIndex);
}

void Halvor::storeDrawnTrajectory (const TrajectoryPoint* points, int count, bool closed)
{
    if (points == nullptr || count <= 0)
        return;

    storeHandover.handOverRecord (trajectories, 0, StoreHandover::makeDrawnRecord (trajectories.getTrajectoryRecord (0), points, count, closed));
    storeWork.runNow ([this]
                      {
                          trajectories.selectTrajectoryB (0, true);
                          trajectoryChanged = true; });
}

//==============================================================================
void Halvor::playBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numFrames = juce::jmin (buffer.getNumSamples(), (int) HalvorEngine::maxFrames);
    const auto channels = buffer.getNumChannels();
    const auto [point, blockMs] = followPlayer();

    // The set turns by its speed; Source Orientation shows where it stands.
    const auto angle = SpatialiserRows::advanceRotation (rotationAngle, values[sourceRotationIndex].load(), blockMs);
    values[sourceOrientationIndex] = angleToUnit (angle);
    setParameterChanged (sourceOrientationIndex, true);

    const auto followsTrajectory = values[absRelPositionIndex].load() > 0.5f && values[editModeIndex].load() < 0.5f;

    publishedSources.takeInto (blockSources);
    blockSources.setRotationZ (angle + (followsTrajectory ? trajectories.updateTangentAngle() : 0.0f));
    blockSources.setOffset (point.x, point.y, 0.0f);
    blockSources.update();

    const auto inputs = juce::jmin ((int) numInputs, channels, (int) maxChannels);
    const auto outputs = juce::jmin ((int) numOutputs, channels, (int) maxChannels);
    routeBlock (buffer, inputs, outputs);

    HalvorEngine::Block block;
    block.points = blockSources.getOutputPoints();
    block.numSources = blockSources.getSourcesFromLayout(); // the rest stand muted at the corner
    block.distance = values[distanceIndex].load();
    block.spread = values[spreadIndex].load();
    block.linearGain = linearGain;
    block.mix = bypassed ? 0.0f : values[mixIndex].load();
    block.dopplerVariation = values[dravikVariationIndex].load();
    block.independentDoppler = values[dopplerModeIndex].load() >= 0.5f;
    block.globalDistance = (float) std::hypot ((double) point.x - 0.5, (double) point.y - 0.5);

    engine.process (inputPointers.data(), outputPointers.data(), inputs, outputs, numFrames, block);

    for (int c = outputs; c < channels; ++c)
        buffer.clear (c, 0, numFrames);
}

//==============================================================================
void Halvor::initialiseBank (HalvorPresetBank& bank)
{
    writeBankDefaults (reinterpret_cast<uint8_t*> (&bank), bank.name, sizeof (bank.name));

    // "Init Halvor" starts on its own slots, not on the rows' defaults.
    bank.header.sound.trajA = 1.0f / 32.0f;
    bank.header.sound.trajB = 1.0f / 16.0f;
    bank.header.sound.speakersLayout = 1.0f / 32.0f;
    bank.header.sound.sourcesLayout = 1.0f / 32.0f;
}

PresetLayout Halvor::makePresetLayout()
{
    // Abs/Rel Position and Agitation glide like the other values.
    const auto switchLike = [] (int i)
    {
        return i == trajectoriesModeIndex || i == dopplerModeIndex || i == editModeIndex || i == trajAIndex || i == trajBIndex
               || i == speakersLayoutIndex || i == sourcesLayoutIndex || i == dynamicsIndex || i >= gainAgitIndex;
    };

    auto layout = SpatialiserRows::makePresetLayout<HalvorPreset, HalvorPresetBank, HalvorProgramHeader> (numParameters, halvorPresetOffset, halvorHeaderOffset, switchLike, superSliderIndex, loadSpeedIndex);

    layout.bankLayoutWordOffset = (int) offsetof (HalvorProgramHeader, layoutVersion);
    layout.superSliderSyncParameters = { followingTimeIndex, agitation1SpeedIndex, agitation1SpeedIndex + 1, agitation1SpeedIndex + 2, agitation1SpeedIndex + 3 };
    return layout;
}

//==============================================================================
void Halvor::setOwnParameterValue (int index, float v)
{
    if (! setPlayerRow (index, v))
    {
        switch (index)
        {
            case mixIndex:
            case spreadIndex:
            case distanceIndex:
            case dravikVariationIndex:
            case bottomTopIndex:
                keepValueAndRestart (index, v);
                break;

            case gainIndex:
                keepValueAndRestart (index, v);
                linearGain = valueToGain (v);
                break;

            case followingTimeIndex:
                keepValueAndRestart (index, quantiseToSync (index, v));
                break;

            case speedIndex:
                keepValue (index, quantiseToSync (index, v));
                values[(size_t) index] = quantiseToSync (index, values[(size_t) index].load());
                restartAgitationOf (index);
                applyPlayerSpeed();
                break;

            case sourceRotationIndex:
                keepValue (index, v);
                values[(size_t) index] = quantiseToSync (index, v);
                restartAgitationOf (index);
                break;

            case sourceOrientationIndex:
                keepValueAndRestart (index, v);
                rotationAngle = unitToAngle (v);
                break;

            case absRelPositionIndex:
            case dopplerModeIndex:
                keepValue (index, v);
                break;

            default:
                break;
        }
    }

    // Following Time takes its own value, not the synchronised one.
    finishPlayerRow (index, v);
}

void Halvor::setParameterValue (int index, float v)
{
    MyEffect::setParameterValue (index, v);

    // The player stands while its position is agitated; the selector is the
    // framework's row, so its change is seen here.
    if (index == positionAgitIndex)
        applyPlayerSpeed();
}
