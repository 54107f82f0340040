/*
 * Runs the one-channel filter effect by moving values from the host into the signal path and the
 * current bank. setOwnParameterValue sends the band rows through channel, which is bound to path,
 * while mix sits in an atomic that processEffectBlock hands over with the block. prepareToPlay
 * fits the index range to the sample rate and drops the filter memory. Until the constructor is
 * through, blocks come out silent.
 */
#include "LorimetMono.h"

#include "Lorimet.h"
#include "LorimetMonoEditor.h"
#include "values/ValueHelpers.h"

//==============================================================================
LorimetMono::LorimetMono()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::mono(), true)
                    .withOutput ("Output", juce::AudioChannelSet::mono(), true))
{
    constructing = true;
    numPresetBanks = numBanks;
    // The banks must exist before a row of this class is set, since setOwnParameterValue also
    // writes into the current bank's record.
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
    setFrameworkRowValue (presetIndex, 0.0f);
    constructing = false;
}

LorimetMono::~LorimetMono()
{
    // A tick reaches the banks, the presets and the signal path, which are
    // gone before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool LorimetMono::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::mono()
           && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::mono();
}

juce::int32 LorimetMono::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                         const juce::AudioChannelSet&,
                                                         bool idForAudioSuite) const
{
    return Lorimet::aaxPluginIdFor (input, idForAudioSuite);
}

juce::AudioProcessorEditor* LorimetMono::createEditor()
{
    auto* editor = new LorimetMonoEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void LorimetMono::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    const auto rate = plausibleSampleRate (newSampleRate);
    maxIndex = LorimetFilterPath::maxIndexFor (rate);
    // At 48000 Hz the top index is 504 and this rate 48000; at 44100 Hz or below they are 511 and
    // 44100.
    setGlobalSampleRate (LorimetFilterPath::processRateFor (rate));

    // The index targets follow the new top index at once.
    channel.setMaxIndex (maxIndex);

    takeMainBusChannelCounts();
    path.clearStates();
}

// Bypass is a mix target of 0, not a skipped call: the wet share fades by 0.0005 of the distance
// per sample, so from 1 it is still about 0.37 after 2000 samples.
void LorimetMono::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    if (constructing)
    {
        buffer.clear();
        return;
    }

    // Channel 0 only: the mono layout gives no other.
    if (buffer.getNumChannels() > 0)
        path.process (buffer.getArrayOfWritePointers(), 1, buffer.getNumSamples(), bypassed ? 0.0f : mix.load());
}

//==============================================================================
LorimetMonoPresetBank& LorimetMono::getCurrentBankRecord() noexcept
{
    return currentBankOf (presetBanks);
}

void LorimetMono::setOwnParameterValue (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    if (index == mixIndex)
    {
        mix = x;
        bank.mix = x;
        restartAgitationOf (mixIndex);
        return;
    }

    if (index < gainIndex || index > passRejectIndex)
        return;

    // The cast needs LorimetChannel::Row in the same order as the Parameter enum from gainIndex
    // on: highIndex is 5 and gainIndex 4, which gives row 1.
    const auto row = (LorimetChannel::Row) (index - gainIndex);
    channel.set (row, x, bank.band);

    // An edge moves the centre and the bandwidth.
    if (row == LorimetChannel::Row::high || row == LorimetChannel::Row::low)
    {
        restartAgitationOf (centerIndex);
        restartAgitationOf (bandWidthIndex);
    }
    else if (row != LorimetChannel::Row::reject)
    {
        // Gain, centre and bandwidth have agitation selectors of their own; pass/reject has none
        // and restarts nothing.
        restartAgitationOf (index);
    }
}
