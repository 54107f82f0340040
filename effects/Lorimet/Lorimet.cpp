#include "Lorimet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "LorimetEditor.h"
#include "LorimetParams.h"
#include "LorimetRows.h"
#include "effect/AaxPluginIds.h"
#include "effect/MainBusLayouts.h"
#include "values/ValueHelpers.h"

//==============================================================================
Lorimet::Lorimet (bool allowMono)
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      monoLayoutAllowed (allowMono)
{
    constructing = true;
    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    setPresetLayout (makePresetLayout());

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    maxIndex = 511;
    resetLiveValues();
    startWithFirstBank();

    // The super-slider at 0 applies preset 0, the preset of slot 0.
    setParameterValue (superSliderIndex, 0.0f);

    linkPropagation = true;
    constructing = false;
}

Lorimet::~Lorimet()
{
    // A tick reaches the banks, the presets and the signal path, which are
    // gone before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Lorimet::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchedMonoOrStereoLayout (layouts, monoLayoutAllowed);
}

juce::int32 Lorimet::aaxPluginIdFor (const juce::AudioChannelSet& input, bool audioSuite) noexcept
{
    return aaxPluginIdForInput (input, audioSuite, { fourCharCode ("lm M"), fourCharCode ("lmAM"), fourCharCode ("lm S"), fourCharCode ("lmAS") });
}

juce::int32 Lorimet::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet&,
                                                     bool idForAudioSuite) const
{
    return aaxPluginIdFor (input, idForAudioSuite);
}

juce::AudioProcessorEditor* Lorimet::createEditor()
{
    auto* editor = new LorimetEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Lorimet::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    // The edge scale ends at 22050 Hz: the top index falls as the rate rises
    // above 44.1 kHz, and lower rates keep the 44.1 kHz scale.
    const auto rate = plausibleSampleRate (newSampleRate);
    maxIndex = LorimetFilterPath::maxIndexFor (rate);
    setGlobalSampleRate (LorimetFilterPath::processRateFor (rate));

    // The index targets follow the new top index at once.
    for (auto& c : channels)
        c.setMaxIndex (maxIndex);

    takeMainBusChannelCounts();
    path.clearStates();
}

void Lorimet::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    if (constructing)
    {
        buffer.clear();
        return;
    }

    const auto mixTarget = bypassed ? 0.0f : mix.load();
    const auto channelsToProcess = juce::jmin (isStereoToStereo() ? 2 : 1, buffer.getNumChannels());
    path.process (buffer.getArrayOfWritePointers(), channelsToProcess, buffer.getNumSamples(), mixTarget);
}

//==============================================================================
LorimetPresetBank& Lorimet::getCurrentBankRecord() noexcept
{
    return currentBankOf (presetBanks);
}

void Lorimet::setOwnParameterValue (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    switch (index)
    {
        case mixIndex:
            mix = x;
            bank.mix = x;
            restartAgitationOf (mixIndex);
            break;

        case linkIndex:
            link = x >= 0.5f;
            bank.link = link ? 1 : 0;
            break;

        case copyLToRIndex:
        case copyRToLIndex:
        case flipIndex:
            sideSwitches.apply (
                (SideSwitches::Row) (index - copyLToRIndex), x, [this] (int from, int to)
                { copyChannel (from, to); },
                [this]
                { flipChannels(); });

            break;

        default:
            setChannelParameter (index, x);
            break;
    }
}

void Lorimet::setChannelParameter (int index, float x)
{
    // Parameters 4 to 9 of the left channel, 10 to 15 of the right.
    const auto c = index >= rGainIndex ? 1 : 0;
    const auto p = c * channelStride;
    const auto row = (LorimetChannel::Row) (index - p - lGainIndex);
    const auto v = channels[(size_t) c].set (row, x, getCurrentBankRecord().channels[c]);

    // An edge moves the centre and the bandwidth.
    if (row == LorimetChannel::Row::high || row == LorimetChannel::Row::low)
    {
        restartAgitationOf (lCenterIndex + p);
        restartAgitationOf (lBandWidthIndex + p);
    }
    else if (row != LorimetChannel::Row::reject)
    {
        restartAgitationOf (index);
    }

    setLinkedPartner (c == 0 ? index + channelStride : index - channelStride, v);
}

void Lorimet::setLinkedPartner (int index, float v)
{
    // A linked change crosses once and does not come back. A preset, a glide
    // step or a bank brings both channels' own values: crossing there would
    // overwrite the left channel with the right one.
    if (! link || isApplyingPresetValues() || ! linkPropagation.exchange (false))
        return;

    setParameterValue (index, v);
    linkPropagation = true;
}

void Lorimet::copyChannel (int from, int to)
{
    const auto f = from * channelStride, t = to * channelStride;

    // High, low, high: a band wholly above or below the other arrives exactly.
    for (auto row : { lHighIndex, lLowIndex, lHighIndex, lPassRejectIndex, lGainIndex })
        setParameterValue (row + t, getParameterValue (row + f));
}

void Lorimet::flipChannels()
{
    const float left[] = { getParameterValue (lHighIndex), getParameterValue (lLowIndex), getParameterValue (lPassRejectIndex), getParameterValue (lGainIndex) };

    for (auto row : { lLowIndex, lHighIndex, lLowIndex, lPassRejectIndex, lGainIndex })
        setParameterValue (row, getParameterValue (row + channelStride));

    const std::pair<int, float> right[] = { { lHighIndex, left[0] }, { lLowIndex, left[1] }, { lHighIndex, left[0] }, { lPassRejectIndex, left[2] }, { lGainIndex, left[3] } };

    for (const auto& [row, v] : right)
        setParameterValue (row + channelStride, v);
}
