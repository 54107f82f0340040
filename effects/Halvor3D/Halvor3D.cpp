#include "Halvor3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effect/AaxPluginIds.h"
#include "presets/PresetMixing.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

int halvor3DHeaderOffset (int index) noexcept;
int halvor3DPresetOffset (int index) noexcept;

namespace
{
// The instance whose agitation is writing a value on this thread.
thread_local const Halvor3D* agitatingInstance = nullptr;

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
    publishCurrentLayout();
    silentInput.assign ((size_t) Halvor3DEngine::maxFrames, 0.0f);

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows (numInputs, numOutputs));
    auto layout = makePresetLayout();
    layout.syncableParameters = getParameterRows()->syncableRows();
    setPresetLayout (std::move (layout));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    lastClockMs = getClockMs();
    startWithFirstBank();
    constructing = false;
}

Halvor3D::~Halvor3D()
{
    // A tick reaches the stores and the banks, which are gone before the
    // base class would stop the threads; the amplitude thread reads them too.
    stopFrameworkThreads();
    stopThread (1000);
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
    using S = juce::AudioChannelSet;
    const S outputs[] = { S::stereo(), S::quadraphonic(), S::create5point0(), S::create5point1(), S::create7point0(), S::create7point1SDDS(), S::create7point1() };
    const char* const rows[] = { "MSM4M5M6M7M8M9", "pSp4p5p6p7p8p9", "--444546--4849", "----5556--5859", "------66--6869", "82----85--8889" };

    auto row = -1;

    switch (input.size())
    {
        case 1:
            row = 0;
            break;
        case 2:
            row = 1;
            break;
        case 4:
            row = 2;
            break;
        case 5:
            row = 3;
            break;
        default:
            row = input == S::create5point1() ? 4 : (input == S::create7point1SDDS() ? 5 : -1);
            break;
    }

    for (int column = 0; row >= 0 && column < 7; ++column)
    {
        if (output != outputs[column])
            continue;

        const auto* pair = rows[row] + 2 * column;

        if (pair[0] == '-')
            break;

        const char id[5] = { 'Z', idForAudioSuite ? 'h' : 'H', pair[0], pair[1], 0 };
        return fourCharCode (id);
    }

    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (input, output, idForAudioSuite);
}

//==============================================================================
float Halvor3D::chooseLayoutValue (int channels) const
{
    const auto& host = getHostType();
    const auto k = host.isAbletonLive() || host.isReaper() || host.isDigitalPerformer() ? 2 : channels;
    return stepIndexToValue (layouts.findBestLayout (k), 32);
}

void Halvor3D::adaptToChannels()
{
    const auto inputs = getBusCount (true) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (true, 0)) : 0;
    const auto outputs = getBusCount (false) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (false, 0)) : 0;
    auto changed = false;

    if (inputs != numInputs)
    {
        const auto before = sources.getNumSources();
        numInputs = inputs;
        sources.setNumSources (inputs);
        const auto best = before > inputs || layoutUpdatePending;
        setParameterValue (sourcesSetIndex, best ? chooseLayoutValue (inputs) : values[sourcesSetIndex].load());
        changed = true;
    }

    if (outputs != numOutputs)
    {
        const auto before = layouts.currentLayout.getCount();
        numOutputs = outputs;
        layouts.setNumChannels (outputs);
        const auto best = outputs < before || layoutUpdatePending;
        setParameterValue (speakersSetIndex, best ? chooseLayoutValue (outputs) : values[speakersSetIndex].load());
        changed = true;
    }

    layoutUpdatePending = false;

    if (changed)
    {
        routing.setInputConfig (numInputs, sources.getNumSources());
        routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());

        // The panner normalises over the speakers of the layout in use, never
        // over the host's output count.
        publishCurrentLayout();
        engine.requestReset();
    }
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
        startThread();
}

//==============================================================================
void Halvor3D::publishCurrentLayout()
{
    const juce::SpinLock::ScopedLockType sl (layoutWriters);
    const auto count = layouts.currentLayout.getCount();
    panner.setNumSpeakers (count);
    speakerCount = count;
    engine.publishLayout (layouts.currentLayout);
}

void Halvor3D::currentLayoutChanged()
{
    routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());
    publishCurrentLayout();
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
}

int Halvor3D::getOutputChannelOfSpeaker (int speaker) const noexcept
{
    for (int i = 0; i < numOutputs; ++i)
        if (routing.getOutputIndex (i) == speaker)
            return i;

    return 0;
}

//==============================================================================
void Halvor3D::routeChannels (juce::AudioBuffer<float>& buffer, int inputs, int outputs)
{
    // The straight assignment first; the maps then move what they address.
    for (int k = 0; k < maxChannels; ++k)
    {
        inputPointers[(size_t) k] = k < inputs ? buffer.getWritePointer (k) : silentInput.data();
        outputPointers[(size_t) k] = k < outputs ? buffer.getWritePointer (k) : nullptr;
    }

    for (int i = 0; i < inputs; ++i)
        if (const auto k = routing.getInputIndex (i); juce::isPositiveAndBelow (k, inputs))
            inputPointers[(size_t) k] = buffer.getWritePointer (i);

    for (int i = 0; i < outputs; ++i)
        if (const auto c = routing.getOutputIndex (i); juce::isPositiveAndBelow (c, outputs))
            outputPointers[(size_t) c] = buffer.getWritePointer (i);
}

void Halvor3D::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numFrames = buffer.getNumSamples();
    const auto channels = buffer.getNumChannels();

    if (constructing)
    {
        buffer.clear();
        return;
    }

    if (startRequest.exchange (0.0f) != 0.0f)
        trajectories.start();

    const auto now = getClockMs();
    const auto blockMs = juce::jlimit (0.0, 1000.0, now - lastClockMs);
    lastClockMs = now;
    const auto point = trajectories.advance (blockMs);

    // Position follows the player.
    const auto position = trajectories.getPosition();

    if (position != values[positionIndex].load())
    {
        values[positionIndex] = position;
        std::memcpy (reinterpret_cast<uint8_t*> (&currentBankOf (presetBanks)) + halvor3DHeaderOffset (positionIndex), &position, sizeof (float));
        setParameterChanged (positionIndex, true);
    }

    // The set turns by its speeds; the orientations show where it stands.
    for (int axis = 0; axis < 3; ++axis)
    {
        auto angle = rotationAngles[(size_t) axis].load() + unitToRotationSpeed (values[(size_t) (rotationZIndex + axis)].load()) * (float) blockMs;

        if (angle > juce::MathConstants<float>::pi)
            angle -= juce::MathConstants<float>::twoPi;
        else if (angle < -juce::MathConstants<float>::pi)
            angle += juce::MathConstants<float>::twoPi;

        rotationAngles[(size_t) axis] = angle;
        values[(size_t) (orientationZIndex + axis)] = angleToUnit (angle);
    }

    sources.setRotationZ (rotationAngles[0]);
    sources.setRotationX (rotationAngles[1]);
    sources.setRotationY (rotationAngles[2]);
    sources.setOffset (point.x, point.y, point.z);
    sources.update();

    if (values[followTangentIndex].load() > 0.5f && values[editModeIndex].load() < 0.5f)
    {
        const auto tangent = trajectories.getTangent();
        sources.orientAlong (tangent.azimuth, tangent.elevation);
    }

    const auto inputs = juce::jmin ((int) numInputs, channels);
    const auto outputs = juce::jmin ((int) numOutputs, channels);
    routeChannels (buffer, inputs, outputs);

    Halvor3DEngine::BlockSettings settings;
    settings.numSources = juce::jmin (inputs, sources.getNumSources());
    settings.numSpeakers = juce::jmin (outputs, speakerCount.load());
    settings.numDry = juce::jmin (outputs, inputs);
    settings.linearGain = linearGain;
    settings.mix = bypassed ? 0.0f : values[mixIndex].load();
    settings.dopplerVariation = values[dravikVariationIndex];
    settings.independentDoppler = values[dopplerModeIndex].load() >= 0.5f;
    settings.globalDistance = (float) std::hypot ((double) point.x - 0.5, (double) point.y - 0.5);

    engine.process (inputPointers.data(), outputPointers.data(), outputs, numFrames, settings);
    engine.publishSources (sources.getOutputPoints(), sources.getNumSources());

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
        const auto v = i == sourcesSetIndex ? stepIndexToValue (layouts.findBestLayout (2), 32) : getParameterDefault (i);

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
    auto* head = reinterpret_cast<uint8_t*> (&bank.header);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto at = halvor3DHeaderOffset (i);
        const auto v = getParameterDefault (i);

        if (at < 0)
            continue;

        if (i == loadSpeedIndex)
            head[at] = v >= 0.5f ? 1 : 0;
        else
            std::memcpy (head + at, &v, sizeof (v));
    }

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
    PresetLayout layout;

    for (int i = 0; i < numParameters; ++i)
    {
        const auto switchLike = i == trajectoriesModeIndex || i == followTangentIndex || i == dopplerModeIndex || i == editModeIndex
                                || i == trajAIndex || i == trajBIndex || i == speakersSetIndex || i == sourcesSetIndex || i == easingIndex
                                || i == agitationIndex || (i >= gainAgitIndex && i != gainAgitIndex + 16);

        if (const auto at = halvor3DPresetOffset (i); at >= 0)
            layout.presetFields.push_back ({ at, i, switchLike, { -1, -1 } });

        if (const auto at = halvor3DHeaderOffset (i); at >= 0 && i != superSliderIndex && i != loadSpeedIndex)
            layout.bankFields.push_back ({ at, i });
    }

    // The slider's word is kept and turned like the others, applied by the
    // framework's own rule.
    layout.bankFields.push_back ({ (int) offsetof (Halvor3DProgramHeader, superSlider), -1 });

    layout.presetSyncOffset = (int) offsetof (Halvor3DPreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (Halvor3DPreset, interSpeed);
    layout.bankSlotsOffset = (int) offsetof (Halvor3DPresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (Halvor3DProgramHeader, superSlider);
    layout.bankSyncOffset = (int) offsetof (Halvor3DPresetBank, syncRecords);
    layout.bankLoadSpeedOffset = (int) offsetof (Halvor3DProgramHeader, loadSpeed);
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.factoryPresetsHoldInterSpeed = true;
    layout.randomPresets = true;
    layout.superSliderSyncParameters = { agitation1SpeedIndex, agitation1SpeedIndex + 1, agitation1SpeedIndex + 2, agitation1SpeedIndex + 3 };
    return layout;
}

//==============================================================================
void Halvor3D::applyPlayerSpeed()
{
    const auto agitatedPosition = getFrameworkRowValue (positionAgitIndex) > 0.5f;
    trajectories.setSpeed (agitatedPosition ? 0.0f : unitToSignedFrequency (values[speedIndex].load()));
}

void Halvor3D::setParameterFromAgitation (int index, float value)
{
    const auto* previous = agitatingInstance;
    agitatingInstance = this;
    MyEffect::setParameterFromAgitation (index, value);
    agitatingInstance = previous;
}

void Halvor3D::setOwnParameterValue (int index, float v)
{
    auto& bank = currentBankOf (presetBanks);

    // The program keeps the value set, the one agitation moves around.
    auto store = [this, &bank, index] (float x)
    {
        values[(size_t) index] = x;

        if (const auto at = halvor3DHeaderOffset (index); at >= 0 && agitatingInstance != this)
            std::memcpy (reinterpret_cast<uint8_t*> (&bank) + at, &x, sizeof (x));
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
            storeAndRestart (v);
            trajectoryChanged = true;
            trajectories.setInterpolation (v);
            break;

        // A synchronised rate is kept as it plays, so that a program or a
        // state brings back the same rate.
        case speedIndex:
            store (quantiseToSync (index, std::abs (v - 0.5f) <= 0.01f ? 0.5f : v));
            restartAgitationOf (index);
            applyPlayerSpeed();
            break;

        case trajectoriesModeIndex:
            store (v);
            trajectories.setPlayMode (valueToStepIndex (v, 4));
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
            storeAndRestart (v);
            sources.setZoom (v);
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

        case trajAIndex:
            store (v);
            trajectories.selectTrajectoryA (valueToStepIndex (v, 32), false);
            trajectoryChanged = true;
            break;

        case trajBIndex:
            store (v);
            trajectories.selectTrajectoryB (valueToStepIndex (v, 32), false);
            trajectoryChanged = true;
            break;

        case speakersSetIndex:
            store (v);
            layouts.selectLayout (valueToStepIndex (v, 32));
            currentLayoutChanged();
            break;

        case sourcesSetIndex:
            store (v);
            sources.loadLayout (valueToStepIndex (v, 32));
            routing.setInputConfig (numInputs, sources.getNumSources());
            break;

        case easingIndex:
            store (v);
            trajectories.setEasing (easingSelectorCurve (v), easingSelectorVariant (v));
            break;

        case positionIndex:
            storeAndRestart (juce::jlimit (0.002f, 0.998f, v));
            trajectories.setPosition (values[(size_t) index].load());
            break;

        case followingTimeIndex:
            storeAndRestart (v);
            trajectories.setFollowingTime (unitToTenSecondsMs (v));
            break;

        case sourceApertureIndex:
            storeAndRestart (v);
            sources.setAperture (v);
            break;

        default:
            break;
    }

    // The player stands while its position is agitated.
    if (index == positionAgitIndex)
        applyPlayerSpeed();
}
