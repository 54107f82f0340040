#include "Halvor3D.h"
#include "Halvor3DEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "effect/AaxPluginIds.h"
#include "effects/SpatialiserRows.h"
#include "presets/PresetMixing.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

int halvor3DHeaderOffset (int index) noexcept;
int halvor3DPresetOffset (int index) noexcept;

namespace
{
constexpr SpatialiserRows::PlayerRows playerRows { Halvor3D::interpolationIndex, Halvor3D::trajectoriesModeIndex, Halvor3D::trajAIndex, Halvor3D::trajBIndex, Halvor3D::easingIndex, Halvor3D::positionIndex, Halvor3D::followingTimeIndex };
constexpr SpatialiserRows::SourceRows sourceRows { Halvor3D::sourceSizeIndex, Halvor3D::sourceApertureIndex };

juce::AudioChannelSet channelSetOf (int channels)
{
    return juce::AudioChannelSet::canonicalChannelSet (juce::jlimit (1, Halvor3D::maxChannels, channels));
}
} // namespace

//==============================================================================
Halvor3D::Halvor3D (int inputs, int outputs)
    : MyEffect (BusesProperties()
                    .withInput ("Input", channelSetOf (inputs), true)
                    .withOutput ("Output", channelSetOf (outputs), true)),
      juce::Thread ("Compute Amplitude Thread"),
      routing (wrapperType)
{
    constructing = true;
    numInputs = juce::jlimit (0, maxChannels, inputs);
    numOutputs = juce::jlimit (0, maxChannels, outputs);

    sources.layoutStore = &layouts;
    sources.is3D = true;
    sources.setZoom (0.3f);
    sources.setNumSources (numInputs);
    layouts.setNumChannels (numOutputs);
    panner.set3D (true);
    panner.nearestSpeakerBlend = true;
    silentInput.assign ((size_t) Halvor3DEngine::maxFrames, 0.0f);

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows (numInputs, numOutputs));
    auto layout = makePresetLayout();
    layout.syncableParameters = getParameterRows()->syncableRows();
    setPresetLayout (std::move (layout));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    // Made for its final counts (from a host's stems), it starts on the
    // layouts that fit them, as a first preparation would give.
    SpatialiserRows::startOnBestLayout (presetBanks[0].header.sound.speakersSet, getParameterDefault (speakersSetIndex));
    SpatialiserRows::startOnBestLayout (presetBanks[0].header.sound.sourcesSet, getParameterDefault (sourcesSetIndex));

    lastClockMs = getClockMs();
    startWithFirstBank();
    storeWork.runNow ([this]
                      {
                          publishCurrentLayout();
                          publishedSources.publish (sources); });
    constructing = false;
}

Halvor3D::~Halvor3D()
{
    // A tick reaches the stores and the banks, which are gone before the
    // base class would stop the threads; the amplitude thread reads them too.
    stopFrameworkThreads();
    // A thread sanitizer does not see JUCE's wait for the thread: the end of
    // its run is seen here, so that nothing it read is freed under it.
    if (stopThread (1000))
        while (! amplitudePassesEnded.load())
            std::this_thread::yield();
}

//==============================================================================
bool Halvor3D::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();

    for (const auto* set : { &input, &output })
        if (set->isDisabled() || set->size() > maxChannels || set->getAmbisonicOrder() != -1)
            return false;

    return true;
}

juce::int32 Halvor3D::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                      const juce::AudioChannelSet& output,
                                                      bool idForAudioSuite) const
{
    if (const auto id = spatialAaxPluginId (input, output, idForAudioSuite, 'Z'); id != 0)
        return id;

    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (input, output, idForAudioSuite);
}

//==============================================================================
float Halvor3D::chooseLayoutValue (int channels) const
{
    return SpatialiserRows::bestLayoutValueForHost (layouts, channels, getHostType(), true);
}

void Halvor3D::adaptToChannels()
{
    const auto inputs = getBusCount (true) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (true, 0)) : 0;
    const auto outputs = getBusCount (false) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (false, 0)) : 0;
    // Each side that changes takes its best layout, whatever the other does.
    const auto best = [this] (int channels)
    { return chooseLayoutValue (channels); };

    if (! SpatialiserRows::takeChannelCounts (*this, storeWork, inputs, outputs, numInputs, numOutputs, sources, layouts, sourcesSetIndex, speakersSetIndex, best).any())
        return;

    storeWork.runNow ([this]
                      {
                          routing.setInputConfig (numInputs, sources.getNumSources());
                          routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());

                          // The panner normalises over the speakers of the layout in use, never
                          // over the host's output count.
                          publishCurrentLayout();
                          publishedSources.publish (sources);
                          engine.requestReset(); });
}

void Halvor3D::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    adaptToChannels();

    // New lines are made beside the ones a running block may still play.
    if (newSampleRate > 22000.0)
        engineRate = newSampleRate;

    engine.prepareLines (newSampleRate);
    amplitudesDue = true;

    if (! isThreadRunning())
    {
        amplitudePassesEnded = false;
        startThread();
    }
}

//==============================================================================
void Halvor3D::publishCurrentLayout()
{
    const auto count = layouts.currentLayout.getCount();
    panner.setNumSpeakers (count);
    speakerCount = count;
    engine.publishLayout (layouts.currentLayout);
}

void Halvor3D::workOnStores (int row)
{
    const auto v = values[(size_t) row].load();

    switch (row)
    {
        case speakersSetIndex:
            // A layout refused for the outputs leaves the one in play; the
            // value is kept all the same.
            layouts.selectLayout (valueToStepIndex (v, 32));
            routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());
            publishCurrentLayout();
            break;

        case sourcesSetIndex:
            sources.loadLayout (valueToStepIndex (v, 32));
            routing.setInputConfig (numInputs, sources.getNumSources());
            publishedSources.publish (sources);
            break;

        default:
            SpatialiserRows::workOnShapeOrCurves (sourceRows, playerRows, row, v, sources, publishedSources, trajectories, trajectoryChanged);
            break;
    }
}

void Halvor3D::onAgitationTick()
{
    MyEffect::onAgitationTick();
    storeWork.retry();
}

juce::AudioProcessorEditor* Halvor3D::createEditor()
{
    return new Halvor3DEditor (*this);
}

void Halvor3D::takeEditedStores (const StoreHandover::Stores& edited)
{
    storeHandover.handOver ({ &trajectories, &layouts, &routing }, edited);

    // The slots may have changed under the same selections; what another
    // thread set meanwhile is made now too.
    if (edited.layouts != nullptr)
        for (auto i : { speakersSetIndex, sourcesSetIndex })
            setParameterValue (i, getParameterValue (i));

    if (edited.trajectories != nullptr)
    {
        storeWork.runNow ([this]
                          {
                              trajectories.selectTrajectoryA (trajectories.getTrajectoryA(), true);
                              trajectories.selectTrajectoryB (trajectories.getTrajectoryB(), true); });

        for (auto i : { trajAIndex, trajBIndex })
            setParameterValue (i, getParameterValue (i));

        trajectoryChanged = true;
    }

    storeWork.runNow();
}

bool Halvor3D::computeAmplitudesOnce()
{
    // The thread and an offline block never fill the tables at once: the one
    // that finds them taken skips its pass.
    if (amplitudesWriting.exchange (true))
        return false;

    engine.publishAmplitudes (panner, values[distanceIndex].load(), values[spreadIndex].load(), values[horizontalPriorityIndex].load(), numInputs);
    amplitudesWriting = false;
    return true;
}

void Halvor3D::run()
{
    while (! threadShouldExit())
    {
        if (! renderingOffline.load())
            computeAmplitudesOnce();

        wait (30);
    }

    amplitudePassesEnded = true;
}

int Halvor3D::getOutputChannelOfSpeaker (int speaker) const noexcept
{
    return routing.findHostOutputForSpeaker (speaker, numOutputs);
}

//==============================================================================
void Halvor3D::routeChannels (juce::AudioBuffer<float>& buffer, int inputs, int outputs)
{
    routing.routeMainBuses (*this, buffer, inputs, outputs, inputPointers.data(), outputPointers.data(), silentInput.data());
}

void Halvor3D::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numFrames = buffer.getNumSamples();
    const auto channels = buffer.getNumChannels();

    // The stores are being exchanged (for a few swaps): this block is silent.
    const StoreHandover::ReadScope readingStores (storeHandover);

    if (constructing || ! readingStores.isHeld())
    {
        buffer.clear();
        return;
    }

    const auto [point, blockMs] = SpatialiserRows::stepPlayer (trajectories, startRequest, lastClockMs, getClockMs());

    // Position follows the player, held as the setter holds it: a state
    // that stored a player at an end reads back as it was written.
    const auto position = SpatialiserRows::heldPosition (trajectories.getPosition());

    if (position != values[positionIndex].load())
    {
        values[positionIndex] = position;
        SpatialiserRows::keepInBank (&currentBankOf (presetBanks), halvor3DHeaderOffset (positionIndex), position);
        setParameterChanged (positionIndex, true);
    }

    // The set turns by its speeds; the orientations show where it stands.
    float angles[3];

    for (int axis = 0; axis < 3; ++axis)
    {
        angles[axis] = SpatialiserRows::advanceRotation (rotationAngles[(size_t) axis], values[(size_t) (rotationZIndex + axis)].load(), blockMs);
        values[(size_t) (orientationZIndex + axis)] = angleToUnit (angles[axis]);
    }

    publishedSources.takeInto (blockSources);
    blockSources.setRotationZ (angles[0]);
    blockSources.setRotationX (angles[1]);
    blockSources.setRotationY (angles[2]);
    blockSources.setOffset (point.x, point.y, point.z);
    blockSources.update();

    if (values[followTangentIndex].load() > 0.5f && values[editModeIndex].load() < 0.5f)
    {
        const auto tangent = trajectories.getTangent();
        blockSources.orientAlong (tangent.azimuth, tangent.elevation);
    }

    const auto inputs = juce::jmin ((int) numInputs, channels);
    const auto outputs = juce::jmin ((int) numOutputs, channels);
    routeChannels (buffer, inputs, outputs);

    Halvor3DEngine::BlockSettings settings;
    settings.numSources = juce::jmin (inputs, blockSources.getNumSources());
    settings.numSpeakers = juce::jmin (outputs, speakerCount.load());
    settings.numDry = juce::jmin (outputs, inputs);
    settings.linearGain = linearGain;
    settings.mix = bypassed ? 0.0f : values[mixIndex].load();
    settings.dopplerVariation = values[dravikVariationIndex];
    settings.independentDoppler = values[dopplerModeIndex].load() >= 0.5f;
    settings.globalDistance = (float) std::hypot ((double) point.x - 0.5, (double) point.y - 0.5);

    engine.process (inputPointers.data(), outputPointers.data(), outputs, numFrames, settings);
    engine.publishSources (blockSources.getOutputPoints(), blockSources.getNumSources());

    // Rendered offline, blocks come far faster than the thread's 30 ms, and
    // the tables would follow the wall clock (a bounce would start silent):
    // the blocks renew them every 30 ms of audio instead, from their first.
    renderingOffline = hostRendersOffline();

    if (renderingOffline.load())
    {
        offlineSinceAmplitudesMs += blockMs;

        if ((amplitudesDue.load() || offlineSinceAmplitudesMs >= 30.0) && computeAmplitudesOnce())
        {
            amplitudesDue = false;
            offlineSinceAmplitudesMs = 0.0;
        }
    }
}

//==============================================================================
uint8_t* Halvor3D::getLivePresetData (int preset)
{
    return reinterpret_cast<uint8_t*> (&livePresets[(size_t) juce::jlimit (0, 15, preset)]);
}

uint8_t* Halvor3D::getPresetBankData (int bank)
{
    return juce::isPositiveAndBelow (bank, numBanks) ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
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

void Halvor3D::initialiseBank (Halvor3DPresetBank& bank)
{
    SpatialiserRows::writeDefaults (
        reinterpret_cast<uint8_t*> (&bank.header), numParameters, halvor3DHeaderOffset, [this] (int i)
        { return getParameterDefault (i); },
        loadSpeedIndex);

    // A new program selects slots 1 and 2 of the trajectories and slot 1 of
    // the layouts by values of their own, which read as those slots.
    bank.header.sound.trajA = 0.03125f;
    bank.header.sound.trajB = 0.0625f;
    bank.header.sound.speakersSet = 0.03125f;
    bank.header.sound.sourcesSet = 0.03125f;

    resetSyncRecordsForLayout (bank.syncRecords);
    std::snprintf (bank.name, sizeof (bank.name), "%s", "Init Halvor3D");
}

PresetLayout Halvor3D::makePresetLayout()
{
    const auto switchLike = [] (int i)
    {
        return i == trajectoriesModeIndex || i == followTangentIndex || i == dopplerModeIndex || i == editModeIndex
               || i == trajAIndex || i == trajBIndex || i == speakersSetIndex || i == sourcesSetIndex || i == easingIndex
               || i == agitationIndex || (i >= gainAgitIndex && i != gainAgitIndex + 16);
    };

    auto layout = SpatialiserRows::makePresetLayout<Halvor3DPreset, Halvor3DPresetBank, Halvor3DProgramHeader> (numParameters, halvor3DPresetOffset, halvor3DHeaderOffset, switchLike, superSliderIndex, loadSpeedIndex);

    // The slider's word is kept and turned like the others, applied by the
    // framework's own rule.
    layout.bankFields.push_back ({ (int) offsetof (Halvor3DProgramHeader, superSlider), -1 });
    layout.factoryPresetsHoldInterSpeed = true;
    layout.randomPresets = true;
    layout.superSliderSyncParameters = { agitation1SpeedIndex, agitation1SpeedIndex + 1, agitation1SpeedIndex + 2, agitation1SpeedIndex + 3 };
    return layout;
}

//==============================================================================
void Halvor3D::applyPlayerSpeed()
{
    SpatialiserRows::applyPlayerSpeed (trajectories, values[speedIndex].load(), getFrameworkRowValue (positionAgitIndex) > 0.5f);
}

void Halvor3D::setParameterFromAgitation (int index, float value)
{
    const SpatialiserPresets::AgitationWrite agitating (this);
    MyEffect::setParameterFromAgitation (index, value);
}

void Halvor3D::setOwnParameterValue (int index, float v)
{
    auto& bank = currentBankOf (presetBanks);

    // The program keeps the value set, the one agitation moves around.
    auto store = [this, &bank, index] (float x)
    {
        values[(size_t) index] = x;

        if (const auto at = halvor3DHeaderOffset (index); at >= 0 && ! SpatialiserPresets::AgitationWrite::isAgitating (this))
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
        case horizontalPriorityIndex:
            storeAndRestart (v);
            break;

        case gainIndex:
            storeAndRestart (v);
            linearGain = valueToGain (v);
            break;

        case interpolationIndex:
        case followingTimeIndex:
            storeAndRestart (v);
            break;

        case positionIndex:
            storeAndRestart (SpatialiserRows::heldPosition (v));
            break;

        case trajectoriesModeIndex:
        case trajAIndex:
        case trajBIndex:
        case easingIndex:
            store (v);
            break;

        // A synchronised rate is kept as it plays, so that a program or a
        // state brings back the same rate.
        case speedIndex:
            store (quantiseToSync (index, std::abs (v - 0.5f) <= 0.01f ? 0.5f : v));
            restartAgitationOf (index);
            applyPlayerSpeed();
            break;

        case startIndex:
            startRequest = v;
            break;

        case rotationZIndex:
        case rotationXIndex:
        case rotationYIndex:
            store (quantiseToSync (index, v));
            restartAgitationOf (index);
            break;

        case sourceSizeIndex:
        case sourceApertureIndex:
            storeAndRestart (v);
            storeWork.request (index);
            break;

        case orientationZIndex:
        case orientationXIndex:
        case orientationYIndex:
            storeAndRestart (v);
            rotationAngles[(size_t) (index - orientationZIndex)] = unitToAngle (v);
            break;

        case followTangentIndex:
        case dopplerModeIndex:
            store (v);
            break;

        case sourceXIndex:
            storeAndRestart (v);
            trajectories.setTargetX (v);
            break;

        case sourceYIndex:
            storeAndRestart (v);
            trajectories.setTargetY (v);
            break;

        case sourceZIndex:
            storeAndRestart (v);
            trajectories.setTargetZ (v);
            break;

        case editModeIndex:
            store (v);

            // The sources start where the player stands, so nothing jumps.
            if (v > 0.5f)
            {
                setParameterValue (sourceXIndex, trajectories.getCurrentPoint().x);
                setParameterValue (sourceYIndex, trajectories.getCurrentPoint().y);
                setParameterValue (sourceZIndex, trajectories.getCurrentPoint().z);
            }

            trajectories.setEditMode (v > 0.5f ? 1 : 0);
            break;

        case speakersSetIndex:
        case sourcesSetIndex:
            store (v);
            storeWork.request (index);
            break;

        default:
            break;
    }

    // The curves are built from the slots: store work.
    if (SpatialiserRows::rebuildsCurves (playerRows, index))
        storeWork.request (index);
    else
        SpatialiserRows::applyPlayerRow (playerRows, index, v, trajectories, trajectoryChanged);

    // The player stands while its position is agitated.
    if (index == positionAgitIndex)
        applyPlayerSpeed();
}
