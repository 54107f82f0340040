/*
 * Runs the grain effect as a plug-in processor: it sets up parameters, banks and channel counts,
 * turns parameter values into grain settings and drives the signal path block by block. Changes
 * enter through setOwnParameterValue, which keeps the value and the current bank in step. Layout
 * choices go on through storeWork to workOnStores, and processEffectBlock reads the speaker layout
 * from the copy that publishLayout puts out. A block is silent before prepareToPlay and while the
 * stores are being exchanged. Stores changed in the editor arrive through takeEditedStores, which
 * selects both layouts again.
 */
#include "HalvorGrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HalvorGrainEditor.h"
#include "effects/SpatialiserRows.h"
#include "presets/PresetMixing.h"
#include "state/FourCharCode.h"
#include "values/ValueHelpers.h"

namespace
{
// A free function because it runs while the base class's argument is being built, when no member
// of the processor may be used yet.
juce::AudioChannelSet startingInput()
{
    // That host's own input set, which the bus check would refuse, is kept
    // as given: it asks for it before anything else.
    return HostType::current().isStudioOne() ? juce::AudioChannelSet::create5point1() : juce::AudioChannelSet::stereo();
}
} // namespace

//==============================================================================
HalvorGrain::HalvorGrain()
    : MyEffect (BusesProperties()
                    .withInput ("Input", startingInput(), true)
                    .withOutput ("Output", juce::AudioChannelSet::create5point1(), true)),
      routing (wrapperType)
{
    // Provisional stereo counts, in force while the tables and banks are built; the real bus
    // counts replace them further down.
    numInputs = 2;
    numOutputs = 2;
    manager.setNumGrains (1);

    sources.layoutStore = &layouts;
    sources.setNumSources (2);
    layouts.setNumChannels (2);
    // As long as the longest block processEffectBlock handles, so it can stand in for a missing
    // input over any block.
    silentInput.assign ((size_t) GrainManager::maxFrames, 0.0f);

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    // The table comes first, since the preset layout below takes its syncable rows from
    // getParameterRows().
    createParameterTable (makeParameterRows());
    auto layout = makePresetLayout();
    layout.syncableParameters = getParameterRows()->syncableRows();
    setPresetLayout (std::move (layout));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    // A missing bus counts as 0 channels, and a wider one is cut to maxChannels, the size of the
    // per-channel arrays.
    const auto outputs = getBusCount (false) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (false, 0)) : 0;
    const auto inputs = getBusCount (true) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (true, 0)) : 0;
    numOutputs = outputs;
    numInputs = inputs;
    sources.setNumSources (inputs);
    layouts.setNumChannels (outputs);
    // Mode 0 sets both sides, so the sources and layouts must already have their final counts
    // here.
    updateRouting (0);

    // Bank 0 starts on the layouts that fit the counts.
    SpatialiserRows::startOnBestLayout (presetBanks[0].header.sound.speakersLayout, getParameterDefault (speakersLayoutIndex));
    SpatialiserRows::startOnBestLayout (presetBanks[0].header.sound.sourcesLayout, getParameterDefault (sourcesLayoutIndex));

    // Bank 0 must hold its fitting layouts by now, because this is the bank the effect starts
    // with.
    startWithFirstBank();
    // The audio side takes its layout only from the published copy, so a first one is put out
    // before any block runs.
    storeWork.runNow ([this]
                      { publishLayout(); });
}

HalvorGrain::~HalvorGrain()
{
    // Members are destroyed as soon as this body ends, so the framework's threads have to stop
    // before that.
    stopFrameworkThreads();
}

//==============================================================================
bool HalvorGrain::isBusesLayoutSupported (const BusesLayout& buses) const
{
    const auto& input = buses.getMainInputChannelSet();
    const auto& output = buses.getMainOutputChannelSet();

    // The host that starts with a 5.1 input keeps it.
    const auto startingInputKept = getHostType().isStudioOne() && input == juce::AudioChannelSet::create5point1();

    // Beyond the kept 5.1 input this leaves one or two channels in and one to six out: a
    // quadraphonic input or a 7.0 output is refused.
    if (input.isDisabled() || output.isDisabled() || (input.size() > 2 && ! startingInputKept) || output.size() > 6)
        return false;

    // An order of -1 means a set is not ambisonic. The size limits alone would let a first-order
    // output through, as it has only four channels.
    return input.getAmbisonicOrder() == -1 && output.getAmbisonicOrder() == -1;
}

// Builds the identifier from a three-character stem chosen by the input and a digit chosen by the
// output. Stereo to 5.1 finds output 4, hence digit 6, and gives Hg26 in real time or HgA6 for
// AudioSuite. Hosts find a plug-in again by this code, so existing combinations must keep theirs.
juce::int32 HalvorGrain::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                         const juce::AudioChannelSet& output,
                                                         bool audioSuite) const
{
    using S = juce::AudioChannelSet;
    // Entry n belongs to character n of digits; an output added here needs its digit at the same
    // place there.
    const S outputs[] = { S::mono(), S::stereo(), S::quadraphonic(), S::create5point0(), S::create5point1(), S::create7point0(), S::create7point1SDDS(), S::create7point1() };
    const char digits[] = "12456789";

    // Per input: the stems (real time, AudioSuite) and which outputs it takes.
    struct Row
    {
        // Exactly three characters are read from a stem; the fourth place of the code is the
        // digit's.
        const char* stem;
        const char* suiteStem;
        const char* accepted;
    };

    // Stays null for an input that has no row, which leads to the base class's identifier at the
    // end.
    const Row* row = nullptr;
    static const Row mono { "Hg1", "Hgm", "12456789" }, two { "Hg2", "HgA", "2456789" }, four { "Hg4", "Ha4", "45689" },
        five { "Hg5", "Ha5", "5689" }, six { "Hg6", "Ha6", "689" }, sdds { "Hg8", "Ha8", "89" };

    // Inputs of 1, 2, 4 and 5 channels match by size alone, but the last two must be the exact
    // set: six channels in another arrangement than 5.1 find no row.
    if (input.size() == 1)
        row = &mono;
    else if (input.size() == 2)
        row = &two;
    else if (input.size() == 4)
        row = &four;
    else if (input.size() == 5)
        row = &five;
    else if (input == S::create5point1())
        row = &six;
    else if (input == S::create7point1SDDS())
        row = &sdds;

    const auto found = std::find (std::begin (outputs), std::end (outputs), output);

    if (row != nullptr && found != std::end (outputs))
    {
        const auto digit = digits[found - std::begin (outputs)];

        if (std::strchr (row->accepted, digit) != nullptr)
        {
            // The one AudioSuite pair outside the scheme: stereo to stereo would otherwise come
            // out as HgA2.
            if (audioSuite && row == &two && digit == '2')
                return fourCharCode ("HgAs");

            const auto* stem = audioSuite ? row->suiteStem : row->stem;
            const char code[5] = { stem[0], stem[1], stem[2], digit, 0 };
            return fourCharCode (code);
        }
    }

    // Reached for an unlisted input or output and for a pair the row does not accept, such as
    // stereo to mono.
    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (input, output, audioSuite);
}

//==============================================================================
void HalvorGrain::updateRouting (int mode)
{
    // Mode 0 refreshes both sides and mode 2 the outputs alone, which is enough after a new
    // speaker layout; another value changes nothing.
    if (mode == 0)
        routing.setInputConfig (numInputs, sources.getSourcesFromLayout());

    if (mode == 0 || mode == 2)
        routing.setOutputConfig (numOutputs, layouts.currentLayout.getCount());
}

void HalvorGrain::publishLayout()
{
    // Without a free slot nothing is published, and readers stay with the copy they had.
    if (auto* slot = publishedLayout.beginWrite())
    {
        slot->layout = layouts.currentLayout;
        publishedLayout.publish();
    }
}

void HalvorGrain::workOnStores (int row)
{
    // Read when the work runs, not when it was requested, so a late run acts on the newest choice.
    const auto v = values[(size_t) row].load();

    if (row == speakersLayoutIndex)
    {
        // A layout refused for the outputs leaves the value naming the one in play.
        if (const auto playing = SpatialiserRows::selectSpeakerLayout (layouts, v); playing != v)
        {
            // The bank is corrected along with the value, or the preset would go on naming the
            // refused layout.
            values[(size_t) row] = playing;
            SpatialiserRows::keepInBank (&currentBankOf (presetBanks), halvorGrainHeaderOffset (row), playing);
            setParameterChanged (row, true);
        }

        // The routing takes its output count from the layout just selected, so this has to follow
        // the selection.
        updateRouting (2);
        publishLayout();
        return;
    }

    sources.loadLayout (valueToStepIndex (v, 32));
    // The count is kept twice: sourceCount goes into each audio block, and the manager's setting
    // serves the grains. Both must change together.
    sourceCount = sources.getSourcesFromLayout();
    manager.settings.inputChannels = sources.getSourcesFromLayout();
}

void HalvorGrain::onAgitationTick()
{
    MyEffect::onAgitationTick();
    // Gives store work that is still waiting another chance at every tick.
    storeWork.retry();
}

void HalvorGrain::adaptToChannels()
{
    const auto inputs = getBusCount (true) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (true, 0)) : 0;
    const auto outputs = getBusCount (false) > 0 ? juce::jmin (maxChannels, getChannelCountOfBus (false, 0)) : 0;
    const auto best = [this] (int channels)
    { return SpatialiserRows::bestLayoutValue (layouts, channels); };
    // Passes on the old counts and both stores together, so that counts and layouts are matched in
    // one place.
    const auto changed = SpatialiserRows::takeChannelCounts (*this, storeWork, inputs, outputs, numInputs, numOutputs, sources, layouts, sourcesLayoutIndex, speakersLayoutIndex, best);

    storeWork.runNow ([&]
                      {
                          // Refreshed even without a change of channels, while the reset, the
                          // routing and the publishing below wait for a reported change.
                          sourceCount = sources.getSourcesFromLayout();
                          manager.settings.inputChannels = sources.getSourcesFromLayout();

                          if (changed.any())
                          {
                              path.requestReset();
                              updateRouting (0);
                              publishLayout();
                          } });
}

void HalvorGrain::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    adaptToChannels();

    // Seconds are the host's: grains and the history follow the prepared rate.
    manager.settings.sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // Follows adaptToChannels because it needs the settled numInputs.
    path.prepare (newSampleRate, juce::jmin (numInputs, GrainSignalPath::maxInputs));
    // Set last: until then processEffectBlock clears its buffer and leaves the path alone.
    prepared = true;
}

//==============================================================================
const std::array<float, HalvorGrain::maxChannels>& HalvorGrain::getSpeakerGains() noexcept
{
    const auto speakers = juce::jmin (maxChannels, layouts.currentLayout.getCount());

    // Every entry is written, with 0 past the layout's speakers, so nothing remains from a larger
    // layout. The caller gets a reference to an array that the next call overwrites.
    for (int i = 0; i < maxChannels; ++i)
        displayGains[(size_t) i] = i < speakers ? path.getDisplayGain (i) : 0.0f;

    return displayGains;
}

const std::array<float, HalvorGrain::maxChannels>& HalvorGrain::takeOutputLevels() noexcept
{
    const auto speakers = juce::jmin (maxChannels, layouts.currentLayout.getCount());

    for (int i = 0; i < maxChannels; ++i)
        outputLevels[(size_t) i] = i < speakers ? path.takePeak (i) : 0.0f;

    return outputLevels;
}

void HalvorGrain::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numFrames = juce::jmin (buffer.getNumSamples(), GrainManager::maxFrames);
    const auto channels = buffer.getNumChannels();

    // The stores are being exchanged (for a few swaps): this block is silent.
    const StoreHandover::ReadScope readingStores (storeHandover);

    // The scope object lives until the function returns, so the stores stay held through the last
    // use of the routing and the path.
    if (! prepared || ! readingStores.isHeld())
    {
        buffer.clear();
        return;
    }

    // The buffer may have fewer channels than the buses announced, so its own count limits both
    // sides.
    const auto inputs = juce::jmin ((int) numInputs, channels, (int) maxChannels);
    const auto outputs = juce::jmin ((int) numOutputs, channels, (int) maxChannels);
    routing.routeMainBuses (*this, buffer, inputs, outputs, inputPointers.data(), outputPointers.data(), silentInput.data());

    manager.settings.centreX = values[leftRightIndex].load();
    manager.settings.centreY = values[backFrontIndex].load();

    // Must outlive path.process, as block.layout points into the slot this reader holds.
    const PublishedSlots<LayoutCopy>::Reader layout (publishedLayout);

    GrainSignalPath::Block block;
    block.layout = &layout->layout;
    block.numInputs = inputs;
    block.numOutputs = outputs;
    block.numSources = sourceCount; // the rest stand muted at the corner
    block.spread = values[spreadIndex].load();
    block.linearGain = linearGain;
    // Bypass is a mix of 0, not a skipped call: the path still receives its input, and leaving
    // bypass finds it running.
    block.mix = bypassed ? 0.0f : values[mixIndex].load();
    block.hold = values[holdIndex].load() > 0.5f;
    path.process (inputPointers.data(), outputPointers.data(), numFrames, block, getRandom());

    // Channels beyond the outputs still carry what the host put there, such as input; with 2
    // outputs in a 6-channel buffer, channels 2 to 5 are cleared.
    for (int c = outputs; c < channels; ++c)
        buffer.clear (c, 0, numFrames);
}

//==============================================================================
uint8_t* HalvorGrain::getLivePresetData (int preset)
{
    // A number outside 0 to 15 gives the nearest preset, never null, unlike getPresetBankData,
    // whose callers must expect null.
    return reinterpret_cast<uint8_t*> (&livePresets[(size_t) juce::jlimit (0, 15, preset)]);
}

uint8_t* HalvorGrain::getPresetBankData (int bank)
{
    return juce::isPositiveAndBelow (bank, numBanks) ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

void HalvorGrain::initialiseBank (HalvorGrainPresetBank& bank)
{
    // Writes all defaults first; the fields set below replace some of them, so the order matters.
    SpatialiserRows::writeDefaults (
        reinterpret_cast<uint8_t*> (&bank.header), numParameters, halvorGrainHeaderOffset, [this] (int i)
        { return getParameterDefault (i); },
        loadSpeedIndex);

    // "Init HalvorGrain" differs from the host defaults here.
    auto& s = bank.header.sound;
    // pairsForValue makes 6 pairs of this: 49 · 0.1 + 1.5 = 6.4, cut to 6.
    s.numberOfGrains = 0.1f;
    s.duration = 0.5f;
    s.randomDuration = 0.3f;
    s.delay = 0.5f;
    s.randomDelay = 0.3f;
    s.speakersLayout = 4.0f / 31.0f;
    s.sourcesLayout = 1.0f / 31.0f;
    bank.header.interSpeed = 1.0f / 15.0f;

    resetSyncRecordsForLayout (bank.syncRecords);
    std::snprintf (bank.name, sizeof (bank.name), "%s", "Init HalvorGrain");
}

PresetLayout HalvorGrain::makePresetLayout()
{
    const auto switchLike = [] (int i)
    {
        // These are ranges of the index order, the last one open to the end, so a parameter
        // inserted or moved there changes its treatment without any edit here.
        return (i >= speakersLayoutIndex && i <= randomPitchModeIndex) || (i >= mixAgitIndex && i <= randomPitchAgitIndex) || i >= motionAgitIndex;
    };

    auto layout = SpatialiserRows::makePresetLayout<HalvorGrainPreset, HalvorGrainPresetBank, HalvorGrainProgramHeader> (numParameters, halvorGrainPresetOffset, halvorGrainHeaderOffset, switchLike, superSliderIndex, loadSpeedIndex);

    // A restored state shows the slider where it was saved.
    layout.bankFields.push_back ({ (int) offsetof (HalvorGrainProgramHeader, superSlider), -1 });
    layout.factoryPresetsHoldInterSpeed = true; // 1/15, the bank's
    layout.randomPresets = true;
    // Counts on the four agitation speeds having consecutive indices.
    layout.superSliderSyncParameters = { durationIndex, delayIndex, agitation1SpeedIndex, agitation1SpeedIndex + 1, agitation1SpeedIndex + 2, agitation1SpeedIndex + 3 };
    return layout;
}

//==============================================================================
int HalvorGrain::pairsForValue (float v) noexcept
{
    // The count the text shows ("  6" at 0.1), not one less.
    return juce::jlimit (1, GrainManager::numPairs, (int) (49.0f * v + 1.0f + 0.5f));
}

void HalvorGrain::applyPitch (float v)
{
    // Cuts down to a twenty-fourth, not to the nearest: 0.99 gives 23.76, hence 23/24, and only a
    // full 1 reaches the top.
    if (values[pitchModeIndex].load() > 0.5f)
        v = std::trunc (24.0f * v) / 24.0f;

    // The value, the bank and the grain setting all take the cut pitch, so they cannot disagree.
    values[pitchIndex] = v;

    if (const auto at = halvorGrainHeaderOffset (pitchIndex); at >= 0)
        SpatialiserRows::keepInBank (&currentBankOf (presetBanks), at, v);

    manager.settings.pitch = v;
}

void HalvorGrain::setOwnParameterValue (int index, float v)
{
    auto& bank = currentBankOf (presetBanks);

    auto store = [this, &bank, index] (float x)
    {
        values[(size_t) index] = x;

        // A negative offset marks a parameter without a place in the bank header; it lives in
        // values alone.
        if (const auto at = halvorGrainHeaderOffset (index); at >= 0)
            SpatialiserRows::keepInBank (&bank, at, x);
    };

    // For parameters that agitation can move; layouts, hold and the mode switches use plain store.
    auto storeAndRestart = [&] (float x)
    {
        store (x);
        restartAgitationOf (index);
    };

    auto& s = manager.settings;

    switch (index)
    {
        // These four need no setting passed on, since processEffectBlock reads them from values at
        // every block.
        case mixIndex:
        case leftRightIndex:
        case backFrontIndex:
        case spreadIndex:
            storeAndRestart (v);
            break;

        case gainIndex:
            storeAndRestart (v);
            // In decibels this is 120v − 96: 0.8 is unity, 1 is +24 dB, and 0 is −96 dB, very
            // quiet but not zero.
            linearGain = (float) std::pow (10.0, 6.0 * v - 4.8);
            break;

        case randomGainIndex:
            storeAndRestart (v);
            s.randomGain = v;
            break;
        case numberOfGrainsIndex:
            storeAndRestart (v);
            manager.setNumGrains (pairsForValue (v));
            break;
        case grainEnvelopeIndex:
            storeAndRestart (v);
            s.envelopeShape = v;
            break;
        case randomPositionIndex:
            storeAndRestart (v);
            s.randomPosition = v;
            break;
        case randomDurationIndex:
            storeAndRestart (v);
            s.randomDuration = v;
            break;
        case randomDelayIndex:
            storeAndRestart (v);
            s.randomDelay = v;
            break;
        case densityIndex:
            storeAndRestart (v);
            s.density = v;
            break;
        case randomPitchIndex:
            storeAndRestart (v);
            s.randomPitch = v;
            break;
        case motionIndex:
            storeAndRestart (v);
            s.motion = v;
            break;
        case forwardBackwardIndex:
            storeAndRestart (v);
            s.backward = v;
            break;

        case durationIndex:
            storeAndRestart (quantiseToSync (index, v));
            // Converted from the stored value, since quantiseToSync may have moved it away from v.
            s.durationSeconds = (double) halvorGrainDurationSecondsOf (values[(size_t) index].load());
            break;

        case delayIndex:
            storeAndRestart (quantiseToSync (index, v));
            s.delaySeconds = halvorGrainDelaySecondsOf (values[(size_t) index].load());
            break;

        case pitchIndex:
            // applyPitch does its own storing, so only the restart is left to do here.
            applyPitch (v);
            restartAgitationOf (index);
            break;

        case speakersLayoutIndex:
        case sourcesLayoutIndex:
            store (v);
            // The value has to be stored before the request, because workOnStores reads it from
            // values.
            storeWork.request (index);
            break;

        case holdIndex:
            store (v);
            break;

        case pitchModeIndex:
            store (v);
            // Turning the mode on cuts the current pitch to a step at once; turning it off does
            // not bring the lost fraction back. The pitch is then marked as changed, as nobody set
            // it directly.
            applyPitch (values[pitchIndex].load());
            setParameterChanged (pitchIndex, true);
            break;

        case randomPitchModeIndex:
            store (v);
            s.chromaticRandomPitch = v;
            break;

        default:
            break;
    }
}

//==============================================================================
juce::AudioProcessorEditor* HalvorGrain::createEditor()
{
    auto* editor = new HalvorGrainEditor (*this);
    editorCreated (editor);
    return editor;
}

void HalvorGrain::openLayoutEditor()
{
    // Does nothing when no editor of this type is open.
    if (auto* editor = dynamic_cast<HalvorGrainEditor*> (getActiveEditor()))
        editor->getMainComponent().openLayoutEditorFromWindow();
}

void HalvorGrain::takeEditedStores (const StoreHandover::Stores& edited)
{
    // The first store is null on both sides, so only the layouts and the routing are exchanged;
    // blocks that fall into the exchange are silent.
    storeHandover.handOver ({ nullptr, &layouts, &routing }, { nullptr, edited.layouts, edited.routing });

    // The slots or the routing may have changed under the same selections.
    for (auto i : { speakersLayoutIndex, sourcesLayoutIndex })
        setParameterValue (i, values[(size_t) i].load());

    // Runs the work that the two selections have just requested, instead of leaving it to the next
    // tick.
    storeWork.runNow();
}
