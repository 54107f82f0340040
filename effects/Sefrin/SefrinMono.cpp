/*
 * Runs the equaliser on one channel and keeps its parameter values in step. A band or level value
 * enters through setOwnParameterValue(), and setBand() or setLevel() writes it to three places:
 * the live atomic, the current bank's record and the engine. Audio takes a separate path, from
 * processEffectBlock() straight into the engine. The constructor builds the parameter rows before
 * the preset layout, which is made from them, and fills the banks before it starts with the first.
 */
#include "SefrinMono.h"

#include "SefrinMonoEditor.h"
#include "SefrinParams.h"

//==============================================================================
SefrinMono::SefrinMono()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::mono(), true)
                    .withOutput ("Output", juce::AudioChannelSet::mono(), true))
{
    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    resetLiveValues();
    startWithFirstBank();

    // The super-slider at 0 applies preset 0, the preset of slot 0.
    setParameterValue (superSliderIndex, 0.0f);
}

SefrinMono::~SefrinMono()
{
    // A tick reaches the banks, the presets and the engine, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool SefrinMono::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::mono()
           && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::mono();
}

juce::AudioProcessorEditor* SefrinMono::createEditor()
{
    return new SefrinMonoEditor (*this);
}

void SefrinMono::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // The base class goes first, because getEffectSampleRate() is read for the engine below.
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    takeMainBusChannelCounts();

    // Each instance's bands follow its own rate.
    engine.prepare (getEffectSampleRate(), 1, prepareLatencyBlockSize (maximumBlockSize));
    // Last, as engine.prepare() may have changed the latency for the new block size.
    reportPendingLatency();
}

bool SefrinMono::takeLatencyChange (int& samples)
{
    return engine.takeLatencyChange (samples);
}

void SefrinMono::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    // Channel 0 alone; any other the host gives is silent.
    engine.processInPlace (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), isMonoToMono() ? 1 : 0, buffer.getNumSamples(), bypassed);
}

//==============================================================================
SefrinMonoPresetBank& SefrinMono::getCurrentBankRecord() noexcept
{
    return currentBankOf (presetBanks);
}

void SefrinMono::setOwnParameterValue (int index, float x)
{
    // The band rows start at 8, so index 10 is band 2. Writing a band also selects it.
    if (index >= firstBandIndex && index < firstBandIndex + numBands)
    {
        const auto band = index - firstBandIndex;
        setBand (band, x);
        selectedBand = band;
        markSelectionChanged();
        restartAgitationOf (index);
        return;
    }

    switch (index)
    {
        case frameSizeIndex:
            // The frames stay at 4096 points; they restart at the next block.
            frameSize = x;
            getCurrentBankRecord().frameSize = x;
            engine.requestReset();
            break;

        case gainIndex:
        {
            // Read once, so that the band written and the row marked are the same even if another
            // thread changes the selection in between. With band 4 selected, row 12 is marked.
            const auto band = selectedBand.load();
            setBand (band, x);
            setParameterChanged (firstBandIndex + band, true);
            break;
        }

        case levelIndex:
            setLevel (x);
            restartAgitationOf (levelIndex);
            break;

        case bandIndex:
            // Moves the selection alone; no gain is written.
            selectedBand = SefrinParams::valueToSelectedBand (x);
            markSelectionChanged();
            break;

        default:
            break;
    }
}

// The band is not checked here and must lie in 0 … 30, since it indexes bandValues and the bank
// record directly.
void SefrinMono::setBand (int band, float x)
{
    bandValues[(size_t) band] = x;
    getCurrentBankRecord().bands[band] = x;
    engine.setBandGain (band, x);
}

void SefrinMono::setLevel (float x)
{
    level = x;
    getCurrentBankRecord().level = x;
    engine.setLevel (0, x);
}

void SefrinMono::markSelectionChanged()
{
    // "Gain" and "Band" show the selected band.
    setParameterChanged (gainIndex, true);
    setParameterChanged (bandIndex, true);
}
