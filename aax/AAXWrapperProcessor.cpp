/*
 * Creates, prepares and compares the effect behind one AAX instance, and lists the main-bus
 * layouts a deliverable offers. EffectInit drives an instance: its first successful creation
 * builds the effect from the stems' channel counts, and every call then queries the stems again,
 * applies their layout and prepares the effect at the host's rate. The describing function works
 * apart from this on a temporary instance. Both paths share one table of channel sets, whose order
 * must match the AAXStemLayout numbers, and both construct effects with JUCE's wrapper type set to
 * AAX.
 */
#include "AAXWrapperProcessor.h"

#include "effect/MyEffect.h"
#include "state/FourCharCode.h"

namespace
{
/** JUCE's wrapper type, both the process-wide one and the one that the
    processors constructed in its scope record. */
struct ScopedWrapperType
{
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type) { set (type); }
    // Resets to undefined instead of to the earlier type, so scopes must not be nested: the end of
    // an inner one would also end the outer one's setting.
    ~ScopedWrapperType() { set (juce::AudioProcessor::wrapperType_Undefined); }

    static void set (juce::AudioProcessor::WrapperType type)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    }
};

juce::AudioChannelSet channelSetFor (int numChannels)
{
    switch (numChannels)
    {
        case 0:
            return juce::AudioChannelSet::disabled();
        case 1:
            return juce::AudioChannelSet::mono();
        case 2:
            return juce::AudioChannelSet::stereo();
        default:
            return juce::AudioChannelSet::discreteChannels (numChannels);
    }
}

// The sets of the stem layouts, by layout number; also the stems a host may
// give one side of an instance.
const juce::AudioChannelSet& offeredSet (int i)
{
    static const juce::AudioChannelSet sets[] = { juce::AudioChannelSet::mono(),
                                                  juce::AudioChannelSet::stereo(),
                                                  juce::AudioChannelSet::createLCR(),
                                                  juce::AudioChannelSet::quadraphonic(),
                                                  juce::AudioChannelSet::create5point0(),
                                                  juce::AudioChannelSet::create5point1(),
                                                  juce::AudioChannelSet::create7point0(),
                                                  juce::AudioChannelSet::create7point1(),
                                                  juce::AudioChannelSet::create7point1SDDS() };
    return sets[i];
}

constexpr int numOfferedSets = 9;

static_assert (AAXWrapperProcessor::programChunkType == fourCharCode ("All "));

// Only the two ends of the numbering are checked here; the order in between has to be kept in step
// with the table by hand.
static_assert (AAXStemLayout::mono == 1 && AAXStemLayout::surround71FrontCentres == (uint32_t) numOfferedSets,
               "the offered sets follow the layout numbers");
} // namespace

juce::AudioChannelSet aaxStemChannelSet (AAXStemFormat format)
{
    const auto numChannels = aaxStemChannelCount (format);
    const auto layout = aaxStemLayout (format);

    // The count must agree with the named set, since the effect's bus takes its channels from it.
    // Layout 6 with 6 channels gives 5.1, while layout 6 with 2 channels falls through to stereo.
    // aaxStemFormatNone has an upper half beyond the table and a count of 0, so it ends as
    // disabled.
    if (layout >= 1 && layout <= (uint32_t) numOfferedSets)
        if (const auto& set = offeredSet ((int) layout - 1); set.size() == numChannels)
            return set;

    return channelSetFor (numChannels);
}

//==============================================================================
std::vector<AAXChannelConfiguration> describeChannelConfigurations()
{
    std::unique_ptr<juce::AudioProcessor> instance;

    {
        const ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
        instance.reset (createPluginFilter());
    }

    std::vector<AAXChannelConfiguration> configurations;

    // The loops below replace bus 0 on both sides, so an instance without a main input or a main
    // output offers nothing.
    if (instance == nullptr || instance->getBusCount (true) == 0 || instance->getBusCount (false) == 0)
        return configurations;

    for (int i = 0; i < numOfferedSets; ++i)
    {
        for (int o = 0; o < numOfferedSets; ++o)
        {
            // Each pair starts from the instance's own layout, so buses after the main ones keep
            // their sets. The layout is only tested and never applied, which leaves the instance
            // unchanged for the next pair.
            auto layout = instance->getBusesLayout();
            layout.inputBuses.getReference (0) = offeredSet (i);
            layout.outputBuses.getReference (0) = offeredSet (o);

            if (! instance->checkBusesLayoutSupported (layout))
                continue;

            AAXChannelConfiguration c;
            c.numInputChannels = offeredSet (i).size();
            c.numOutputChannels = offeredSet (o).size();
            // Table index plus one is the layout number, which aaxStemChannelSet turns back into
            // the same set: i = 5 (5.1) gives 0x00060006.
            c.inputStem = aaxStemFormat ((uint32_t) i + 1, c.numInputChannels);
            c.outputStem = aaxStemFormat ((uint32_t) o + 1, c.numOutputChannels);
            c.pluginID = instance->getAAXPluginIDForMainBusConfig (offeredSet (i), offeredSet (o), false);
            c.audioSuiteID = instance->getAAXPluginIDForMainBusConfig (offeredSet (i), offeredSet (o), true);
            configurations.push_back (c);
        }
    }

    return configurations;
}

//==============================================================================
AAXWrapperProcessor::AAXWrapperProcessor (AAXHostController& hostController)
    : controller (hostController)
{
}

AAXWrapperProcessor::~AAXWrapperProcessor()
{
    cancelPendingUpdate();

    if (effect == nullptr)
        return;

    // Detached before the release, so that changes the effect announces while releasing no longer
    // reach this object.
    effect->removeListener (this);
    effect->setPlayHead (nullptr);

    if (prepared)
        effect->releaseResources();
}

int32_t AAXWrapperProcessor::EffectInit()
{
    if (effect == nullptr)
        createEffect();

    // A failed creation must not be reported as a working instance.
    if (effect == nullptr)
        return AAXResult::errorUnimplemented;

    cancelPendingUpdate();
    // An unanswered query leaves the previous rate in place, at first the default of 44100.
    controller.getSampleRate (sampleRate);
    sideChainChanged = false;

    const auto result = prepareEffect();

    if (result != AAXResult::success)
        return result;

    // Rebuilt only after a successful preparation; a refused layout leaves the earlier list as it
    // was.
    registeredParameters.clear();

    for (auto* parameter : effect->getParameters())
        registeredParameters.push_back (parameter->getParameterIndex());

    return AAXResult::success;
}

void AAXWrapperProcessor::createEffect()
{
    // Set to none first, because a query the host does not answer leaves its argument alone and
    // must then count as zero channels.
    inputStem = outputStem = aaxStemFormatNone;
    controller.getInputStemFormat (inputStem);
    controller.getOutputStemFormat (outputStem);

    {
        const ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
        effect.reset (createPluginFilterForChannels (aaxStemChannelCount (inputStem), aaxStemChannelCount (outputStem)));
    }

    if (effect == nullptr)
        return;

    effect->addListener (this);
    effect->setPlayHead (this);
    rebuildChannelMaps();

    bool offline = false;
    // Asked only at creation, so later initialisations keep the mode found here.
    controller.getIsAudioSuite (offline);
    effect->setNonRealtime (offline);
}

void AAXWrapperProcessor::rebuildChannelMaps()
{
    // The host's order of a stem's channels is JUCE's order of its set.
    auto identity = [] (std::vector<int>& map, int numChannels)
    {
        map.resize ((size_t) juce::jmax (0, numChannels));

        for (size_t c = 0; c < map.size(); ++c)
            map[c] = (int) c;
    };

    identity (inputChannelMap, effect->getBusCount (true) > 0 ? effect->getChannelCountOfBus (true, 0) : 0);
    identity (outputChannelMap, effect->getBusCount (false) > 0 ? effect->getChannelCountOfBus (false, 0) : 0);
}

int32_t AAXWrapperProcessor::prepareEffect()
{
    // The stems may differ from those at creation, so they are read afresh; the effect itself is
    // kept and only its layout follows.
    inputStem = outputStem = aaxStemFormatNone;
    controller.getInputStemFormat (inputStem);
    controller.getOutputStemFormat (outputStem);

    auto layout = effect->getBusesLayout();

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return AAXResult::errorUnimplemented;

    layout.inputBuses.getReference (0) = aaxStemChannelSet (inputStem);
    layout.outputBuses.getReference (0) = aaxStemChannelSet (outputStem);

    if (! effect->checkBusesLayoutSupported (layout) || ! effect->setBusesLayout (layout))
    {
        if (prepared)
        {
            // Clearing the flag along with the release keeps the destructor from releasing a
            // second time.
            effect->releaseResources();
            prepared = false;
        }

        return AAXResult::errorUnimplemented;
    }

    // The main buses may have changed size with the new layout, so the maps from creation no
    // longer have to fit.
    rebuildChannelMaps();

    effect->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    effect->prepareToPlay (sampleRate, maximumBlockSize);
    prepared = true;
    // Read after prepareToPlay, where an effect may set its latency for the rate.
    reportedLatency = effect->getLatencySamples();
    return AAXResult::success;
}

//==============================================================================
int32_t AAXWrapperProcessor::compareActiveChunk (int32_t chunkType, const void* data, int size, bool& isEqual) const
{
    // The chunk is the host's: the effect reads it against its own length.
    auto* suiteEffect = dynamic_cast<MyEffect*> (effect.get());
    // The tests run from left to right, so the effect never sees a null or empty chunk or one of
    // another type. Without an effect the cast gives null, which is no match, and the call still
    // answers success.
    isEqual = chunkType == programChunkType && suiteEffect != nullptr && data != nullptr && size > 0
              && suiteEffect->readBankChunk (data, size);
    return AAXResult::success;
}
