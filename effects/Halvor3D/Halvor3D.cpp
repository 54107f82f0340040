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

namespace
{
juce::AudioChannelSet channelSetOf (int channels)
{
    return juce::AudioChannelSet::canonicalChannelSet (juce::jlimit (1, Halvor3D::maxChannels, channels));
}
} // namespace

//==============================================================================
Halvor3D::Halvor3D (int inputs, int outputs)
    : TrajectorySpatialiser (BusesProperties()
                                 .withInput ("Input", channelSetOf (inputs), true)
                                 .withOutput ("Output", channelSetOf (outputs), true),
                             makeShape(),
                             makePlayerShape()),
      juce::Thread ("Compute Amplitude Thread")
{
    numInputs = juce::jlimit (0, maxChannels, inputs);
    numOutputs = juce::jlimit (0, maxChannels, outputs);

    sources.setNumSources (numInputs);
    layouts.setNumChannels (numOutputs);
    panner.set3D (true);
    panner.nearestSpeakerBlend = true;
    silentInput.assign ((size_t) Halvor3DEngine::maxFrames, 0.0f);

    setUpPrograms (presetBanks, livePresets, numBanks, makeParameterRows (numInputs, numOutputs), makePresetLayout(), [this] (Halvor3DPresetBank& bank)
                   { initialiseBank (bank); });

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
    ready = true;
}

TrajectorySpatialiser::PlayerShape Halvor3D::makePlayerShape()
{
    PlayerShape player;
    player.player = { interpolationIndex, trajectoriesModeIndex, trajAIndex, trajBIndex, easingIndex, positionIndex, followingTimeIndex };
    player.sourceShape = { sourceSizeIndex, sourceApertureIndex };
    player.start = startIndex;
    player.speed = speedIndex;
    player.editMode = editModeIndex;
    player.positionAgitation = positionAgitIndex;
    player.targets = { sourceXIndex, sourceYIndex, sourceZIndex };
    player.editModeSources = player.targets;
    player.rateOf = [] (int row)
    {
        using Rate = SpatialiserRows::Rate;

        if (row == speedIndex)
            return Rate::speed;

        return row >= rotationZIndex && row <= rotationYIndex ? Rate::rotation : Rate::none;
    };
    player.firstSources = 1;
    player.threeD = true;
    player.trajectoryRowsAgainAfterEdit = true;
    return player;
}

SpatialiserEffect::Shape Halvor3D::makeShape()
{
    Shape shape;
    shape.numParameters = numParameters;
    shape.bankOffset = halvor3DHeaderOffset;
    shape.presetOffset = halvor3DPresetOffset;
    shape.storeRows = { speakersSetIndex, sourcesSetIndex, sourceSizeIndex, sourceApertureIndex, interpolationIndex, trajAIndex, trajBIndex };
    shape.slotRows = { trajAIndex, trajBIndex, speakersSetIndex, sourcesSetIndex };
    shape.mapEntries = maxChannels;
    shape.unknownRowText = "123";
    describePresets (shape);
    describeState (shape);
    return shape;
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
    const auto inputs = mainBusChannels (true, maxChannels);
    const auto outputs = mainBusChannels (false, maxChannels);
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
            workOnShapeOrCurves (row);
            break;
    }
}

juce::AudioProcessorEditor* Halvor3D::createEditor()
{
    return new Halvor3DEditor (*this);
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
void Halvor3D::playBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numFrames = buffer.getNumSamples();
    const auto channels = buffer.getNumChannels();
    const auto [point, blockMs] = followPlayer();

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
    routeBlock (buffer, inputs, outputs);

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
void Halvor3D::initialiseBank (Halvor3DPresetBank& bank)
{
    writeBankDefaults (reinterpret_cast<uint8_t*> (&bank), bank.name, sizeof (bank.name));

    // A new program selects slots 1 and 2 of the trajectories and slot 1 of
    // the layouts by values of their own, which read as those slots.
    bank.header.sound.trajA = 0.03125f;
    bank.header.sound.trajB = 0.0625f;
    bank.header.sound.speakersSet = 0.03125f;
    bank.header.sound.sourcesSet = 0.03125f;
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

    layout.bankLayoutWordOffset = (int) offsetof (Halvor3DProgramHeader, layoutVersion);
    layout.superSliderSyncParameters = { agitation1SpeedIndex, agitation1SpeedIndex + 1, agitation1SpeedIndex + 2, agitation1SpeedIndex + 3 };
    return layout;
}

//==============================================================================
void Halvor3D::setOwnParameterValue (int index, float v)
{
    if (! setPlayerRow (index, v))
    {
        switch (index)
        {
            case mixIndex:
            case spreadIndex:
            case distanceIndex:
            case dravikVariationIndex:
            case horizontalPriorityIndex:
            case followingTimeIndex:
                keepValueAndRestart (index, v);
                break;

            case gainIndex:
                keepValueAndRestart (index, v);
                linearGain = valueToGain (v);
                break;

            // A synchronised rate is kept as it plays, so that a program or a
            // state brings back the same rate.
            case speedIndex:
                keepValue (index, quantiseToSync (index, std::abs (v - 0.5f) <= 0.01f ? 0.5f : v));
                restartAgitationOf (index);
                applyPlayerSpeed();
                break;

            case rotationZIndex:
            case rotationXIndex:
            case rotationYIndex:
                keepValue (index, quantiseToSync (index, v));
                restartAgitationOf (index);
                break;

            case orientationZIndex:
            case orientationXIndex:
            case orientationYIndex:
                keepValueAndRestart (index, v);
                rotationAngles[(size_t) (index - orientationZIndex)] = unitToAngle (v);
                break;

            case followTangentIndex:
            case dopplerModeIndex:
                keepValue (index, v);
                break;

            default:
                break;
        }
    }

    finishPlayerRow (index, v);
}
