#include "HalvorFilter.h"

#include <cmath>
#include <cstring>

#include "FilterSources.h"
#include "HalvorFilterEditor.h"
#include "HalvorFilterValues.h"
#include "effects/SpatialiserRows.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
juce::int32 code (const char (&text)[5]) noexcept
{
    return (juce::int32) fourCharCode (text);
}

/** The identifier of a main-bus pair: "Hf" for real-time use, "Hq" for
    AudioSuite; 0 for a pair without one. */
juce::int32 filterBankAaxId (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output, bool audioSuite) noexcept
{
    using Set = juce::AudioChannelSet;
    const auto mono = input == Set::mono(), stereo = input == Set::stereo();

    if (! mono && ! stereo)
        return 0;

    if (output == Set::mono())
        return mono ? code (audioSuite ? "Hq1m" : "HfiM") : 0;

    if (output == Set::stereo())
        return code (audioSuite ? (mono ? "Hq1s" : "Hq2s") : (mono ? "HfiS" : "Hf2S"));

    const struct
    {
        Set set;
        char last;
    } outputs[] = { { Set::quadraphonic(), '4' }, { Set::create5point0(), '5' }, { Set::create5point1(), '6' }, { Set::create7point0(), '7' }, { Set::create7point0SDDS(), '8' }, { Set::create7point1SDDS(), '8' }, { Set::create7point1(), '9' } };

    for (const auto& o : outputs)
        if (output == o.set && ! (o.set == Set::create7point0SDDS()))
        {
            const char text[5] = { 'H', audioSuite ? 'q' : 'f', mono ? '1' : '2', o.last, 0 };
            return code (text);
        }

    return 0;
}
} // namespace

//==============================================================================
HalvorFilter::HalvorFilter (int inputs, int outputs)
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::create5point1(), true)),
      routing (wrapperType)
{
    constructing = true;
    numInputs = juce::jlimit (1, 2, inputs);
    numOutputs = juce::jlimit (1, maxOutputs, outputs);
    layouts.setNumChannels (numOutputs);
    silentInput.assign ((size_t) FramePipeline::maxBlockSize, 0.0f);

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    auto layout = makePresetLayout();
    layout.syncableParameters = getParameterRows()->syncableRows();
    setPresetLayout (std::move (layout));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    presetBanks[0].live.speakersLayout = getParameterDefault (speakersLayoutIndex);
    routing.setInputConfig (numInputs, numBands);
    routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());

    startWithFirstBank();
    constructing = false;
}

HalvorFilter::~HalvorFilter()
{
    // A tick reaches the banks, which are gone before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool HalvorFilter::isBusesLayoutSupported (const BusesLayout& buses) const
{
    return SpatialiserRows::supportsMainBuses (buses, 2, maxOutputs);
}

juce::int32 HalvorFilter::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                          const juce::AudioChannelSet& output,
                                                          bool idForAudioSuite) const
{
    if (const auto id = filterBankAaxId (input, output, idForAudioSuite); id != 0)
        return id;

    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (input, output, idForAudioSuite);
}

juce::AudioProcessorEditor* HalvorFilter::createEditor()
{
    return new HalvorFilterEditor (*this);
}

void HalvorFilter::openLayoutEditor()
{
    if (auto* editor = dynamic_cast<HalvorFilterEditor*> (getActiveEditor()))
        editor->getMainComponent().layoutButton->triggerClick();
}

void HalvorFilter::takeEditedStores (const StoreHandover::Stores& edited)
{
    storeHandover.handOver ({ nullptr, &layouts, &routing }, edited);

    // The slots may have changed under the same selection; a selection
    // that came during the hand-over is made now.
    if (edited.layouts != nullptr)
        setParameterValue (speakersLayoutIndex, values[speakersLayoutIndex].load());

    storeWork.runNow();
}

int HalvorFilter::getOutputChannelOfSpeaker (int speaker) const noexcept
{
    return routing.findHostOutputForSpeaker (speaker, numOutputs);
}

//==============================================================================
void HalvorFilter::adaptToChannels()
{
    const auto inputs = getBusCount (true) > 0 ? juce::jlimit (0, 2, getChannelCountOfBus (true, 0)) : 0;
    const auto outputs = getBusCount (false) > 0 ? juce::jlimit (0, maxOutputs, getChannelCountOfBus (false, 0)) : 0;
    auto best = -1.0f;

    storeWork.runNow ([&]
                      {
                          if (inputs != numInputs && inputs > 0)
                          {
                              numInputs = inputs;
                              routing.setInputConfig (numInputs, numBands);
                          }

                          if (outputs == numOutputs || outputs <= 0)
                              return;

                          numOutputs = outputs;
                          layouts.setNumChannels (outputs);

                          // The plug-in forms follow the host's rule, the application and AAX forms the outputs.
                          const auto hostRule = wrapperType != wrapperType_Standalone && wrapperType != wrapperType_AAX;
                          best = SpatialiserRows::bestLayoutValueForHost (layouts, outputs, getHostType(), hostRule); });

    // An output count that changes takes the layout that fits it best.
    if (best >= 0.0f)
        setParameterValue (speakersLayoutIndex, best);
}

void HalvorFilter::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    adaptToChannels();

    // The lines are made for this rate; the Delay targets follow it at the next block.
    engine.prepare (getEffectSampleRate(), numInputs, prepareLatencyBlockSize (maximumBlockSize));
    reportPendingLatency();
}

bool HalvorFilter::takeLatencyChange (int& samples)
{
    // Under VST2 each block's length sets the minimum latency, and the frames
    // follow it. At its cap it stands for longer blocks too, which a latency
    // counted from the cap would leave short: the frames keep theirs.
    if (int blockSize = 0; takeMinimumLatencyChange (blockSize) && blockSize < 1024)
        engine.followHostBlockSize (blockSize);

    if (! engine.takeLatencyChange())
        return false;

    samples = engine.getLatency();
    return true;
}

//==============================================================================
void HalvorFilter::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numFrames = juce::jmin (buffer.getNumSamples(), FramePipeline::maxBlockSize);
    const auto channels = buffer.getNumChannels();

    // The stores are being exchanged (for a few swaps): this block is silent.
    const StoreHandover::ReadScope readingStores (storeHandover);

    if (constructing || ! readingStores.isHeld())
    {
        buffer.clear();
        return;
    }

    const auto inputs = juce::jmin ((int) numInputs, channels);
    const auto outputs = juce::jmin ((int) numOutputs, channels);
    routing.routeMainBuses (*this, buffer, inputs, outputs, inputPointers.data(), outputPointers.data(), silentInput.data());

    HalvorFilterEngine::Block block;
    block.clockMs = getClockMs();
    block.bypassed = bypassed;
    engine.process (inputPointers.data(), inputs, outputPointers.data(), outputs, numFrames, block);

    for (int c = outputs; c < channels; ++c)
        buffer.clear (c, 0, numFrames);

    // Angle and Radius show the turning, without the setter. They are only
    // published here: the bank takes them on the thread that stores it.
    for (int b = 0; b < numBands; ++b)
    {
        const auto angle = engine.getTurnedAngle (b), radius = engine.getTurnedRadius (b);

        // A band at rest keeps its own value: the angle's way through the
        // turning model and back is not exact, and would creep at every
        // store and restore.
        const auto turns = FilterSources::rotationRate (values[(size_t) (rotationIndex + b)].load()) != 0.0f;

        if (turns && angle != values[(size_t) (angleIndex + b)].load())
        {
            values[(size_t) (angleIndex + b)] = angle;
            setParameterChanged (angleIndex + b, true);
        }

        if (radius != values[(size_t) (radiusIndex + b)].load())
        {
            values[(size_t) (radiusIndex + b)] = radius;
            setParameterChanged (radiusIndex + b, true);
        }
    }
}

void HalvorFilter::storePublishedValues (uint8_t* bank)
{
    if (bank == nullptr)
        return;

    // Word by word, as the setter stores: the other words of the live area
    // are left to the threads that set them.
    for (int b = 0; b < numBands; ++b)
        for (const auto index : { angleIndex + b, radiusIndex + b })
        {
            const auto v = values[(size_t) index].load();
            SpatialiserRows::keepInBank (bank, liveOffset (index), v);
        }
}

//==============================================================================
uint8_t* HalvorFilter::getLivePresetData (int preset)
{
    return reinterpret_cast<uint8_t*> (&livePresets[(size_t) juce::jlimit (0, 15, preset)]);
}

uint8_t* HalvorFilter::getPresetBankData (int bank)
{
    return juce::isPositiveAndBelow (bank, numBanks) ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

void HalvorFilter::initialiseBank (HalvorFilterBank& bank)
{
    SpatialiserRows::writeDefaults (
        reinterpret_cast<uint8_t*> (&bank.live), numParameters, liveOffset, [this] (int i)
        { return i == speakersLayoutIndex ? stepIndexToValue (4, 32) : MyEffect::getParameterDefault (i); },
        loadSpeedIndex);

    resetSyncRecordsForLayout (bank.live.syncRecords);
    std::snprintf (bank.name, sizeof (bank.name), "%s", "Init HalvorFilter");
}

PresetLayout HalvorFilter::makePresetLayout()
{
    // The live area starts the bank, so its offsets are the bank's.
    const auto switchLike = [] (int i)
    { return i == speakersLayoutIndex || i >= mixAgitIndex; };
    auto layout = SpatialiserRows::makePresetLayout<HalvorFilterPreset, HalvorFilterLive, HalvorFilterLive> (numParameters, presetOffset, liveOffset, switchLike, superSliderIndex, loadSpeedIndex);

    // A restored state shows the slider where it was saved.
    layout.bankFields.push_back ({ (int) offsetof (HalvorFilterLive, superSlider), -1 });
    layout.factoryPresetsHoldInterSpeed = true; // 1/15, the bank's
    layout.randomPresets = true;

    // The turning speeds, the delays and the generators' speeds follow the
    // nearer preset's sync.
    for (const auto first : { stereoRotationIndex, rotationIndex, delayIndex, agitation1SpeedIndex })
        for (int k = 0; k < numBands; ++k)
            layout.superSliderSyncParameters.push_back (first + k);

    return layout;
}

//==============================================================================
void HalvorFilter::postBandEdges (int band)
{
    const auto centre = values[(size_t) (centreIndex + band)].load();
    const auto width = values[(size_t) (widthIndex + band)].load();
    engine.setBandEdges (band, juce::jmax (0.0f, centre - width * 0.5f), juce::jmin (1.0f, centre + width * 0.5f));
}

void HalvorFilter::selectSpeakersLayout()
{
    // A layout refused for the outputs leaves the value naming the one in play.
    const auto v = values[speakersLayoutIndex].load();

    if (const auto playing = SpatialiserRows::selectSpeakerLayout (layouts, v); playing != v)
    {
        values[speakersLayoutIndex] = playing;
        SpatialiserRows::keepInBank (&currentBankOf (presetBanks).live, liveOffset (speakersLayoutIndex), playing);
        setParameterChanged (speakersLayoutIndex, true);
    }

    routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());
    engine.publishLayout (layouts.currentLayout);
}

void HalvorFilter::onAgitationTick()
{
    MyEffect::onAgitationTick();
    storeWork.retry();
}

void HalvorFilter::setOwnParameterValue (int index, float v)
{
    auto& bank = currentBankOf (presetBanks);

    const auto store = [this, &bank, index] (float x)
    {
        values[(size_t) index] = x;

        // The bank keeps the values agitation moves around, not where it has them.
        if (const auto at = liveOffset (index); at >= 0 && ! SpatialiserPresets::AgitationWrite::isAgitating (this))
            SpatialiserRows::keepInBank (&bank.live, at, x);
    };

    const auto band = (index - centreIndex) % numBands;

    if (index == mixIndex || index == gainIndex)
    {
        store (v);
        restartAgitationOf (index);

        if (index == gainIndex)
            engine.setOutputGain (unitToDecades (v));
        else
            engine.setMix (v);

        return;
    }

    if (index == spreadIndex)
    {
        store (v);
        engine.setSpread (v);
        return;
    }

    if (index == speakersLayoutIndex)
    {
        store (v);
        storeWork.request (index);
        return;
    }

    if (index < centreIndex || index >= spreadIndex)
        return;

    // The band groups. Synchronisable rows keep the quantised value; the
    // turning speeds move by the value given.
    const auto group = (index - centreIndex) / numBands;
    const auto synced = group == 2 || group == 7 || group == 8;
    const auto kept = synced ? quantiseToSync (index, v) : v;
    store (kept);
    restartAgitationOf (index);

    switch (group)
    {
        case 0:
        case 1:
            postBandEdges (band);
            break;
        case 2:
            engine.setStereoRotation (band, v);
            break;
        case 3:
            engine.setStereoSize (band, v);
            break;
        case 4:
            engine.setBandGain (band, unitToDecades (v));
            break;
        case 5:
            engine.setRadius (band, v);
            break;
        case 6:
            engine.setAngle (band, v);
            break;
        case 7:
            engine.setRotation (band, v);
            break;
        case 8:
            engine.setDelay (band, kept);
            break;
        case 9:
            engine.setFeedback (band, v);
            break;
        case 10:
            engine.setMute (band, v);
            break;
        default:
            break;
    }
}
