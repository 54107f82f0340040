#include "LorimetMono.h"

#include "Lorimet.h"
#include "LorimetMonoEditor.h"
#include "LorimetParams.h"
#include "LorimetRows.h"
#include "values/ValueHelpers.h"

namespace
{
using M = LorimetMono;

// The parameter that each agitation selector (14 to 17) agitates.
constexpr int selectorTargets[M::numSelectors] = { M::centerIndex, M::bandWidthIndex, M::mixIndex, M::gainIndex };
} // namespace

//==============================================================================
LorimetMono::LorimetMono()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::mono(), true)
                    .withOutput ("Output", juce::AudioChannelSet::mono(), true))
{
    constructing = true;
    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (numParameters);
    setPresetLayout (makePresetLayout());

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    presetValue = 0.0f;
    initialiseAllPresets();
    interpolationRate = 1.0f;

    for (int k = 0; k < 8; ++k)
        superPresetPositions[k] = (float) k / 7.0f;

    superSliderActive = true;
    maxIndex = 511;
    resetLiveValues();

    // The live sync table starts as bank 0's, so that the switch to bank 0
    // stores nothing foreign into it.
    setSyncRecords (presetBanks[0].syncRecords);
    setCurrentProgram (0);

    // The super-slider at 0 applies preset 0, the preset of slot 0.
    setParameterValue (superSliderIndex, 0.0f);

    resetMidiBindings();
    presetValue = 0.0f;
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
    setGlobalSampleRate (LorimetFilterPath::processRateFor (rate));

    // The index targets follow the new top index at once.
    channel.setMaxIndex (maxIndex);

    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
    path.clearStates();
}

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
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

void LorimetMono::setParameterValue (int index, float x)
{
    if (index < 0 || index >= numParameters)
    {
        requestChangeNotification();
        return;
    }

    markParameterEdited (index, true);
    auto& bank = getCurrentBankRecord();

    switch (index)
    {
        case presetIndex:
            presetValue = x;
            selectPresetFromParameter (x);
            break;

        case superSliderIndex:
            superSlider = x;
            bank.superSlider = x;
            moveSuperSlider (x);
            break;

        case interSpeedIndex:
        {
            const auto v = setInterSpeed (x);
            interSpeed = v;
            bank.interSpeed = v;
            break;
        }

        case mixIndex:
            mix = x;
            bank.mix = x;
            restartAgitationOf (mixIndex);
            break;

        case gainIndex:
        case highIndex:
        case lowIndex:
        case centerIndex:
        case bandWidthIndex:
        case passRejectIndex:
        {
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
                restartAgitationOf (index);
            }

            break;
        }

        case loadSpeedIndex:
            loadSpeed = x >= 0.5f;
            bank.loadSpeed = loadSpeed ? 1 : 0;
            break;

        case agitation1AmplIndex:
        case agitation2AmplIndex:
        case agitation3AmplIndex:
        case agitation4AmplIndex:
        {
            const auto g = agitationRows.amplitudeGenerator (index);
            setAgitationAmount (g, x);
            (g == 0 ? bank.amplitude1 : bank.amplitudes[g - 1]) = agitationAmounts[g];
            break;
        }

        case agitation1SpeedIndex:
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
        {
            const auto g = agitationRows.speedGenerator (index);
            const auto v = setAgitationSpeed (g, index, x);
            (g == 0 ? bank.speed1 : bank.speeds[g - 1]) = v;
            break;
        }

        case agitationIndex:
            // The value as given: on above 0.5.
            setAgitationSwitch (x);
            bank.agitationSwitch = x;
            break;

        default: // the agitation selectors
        {
            const auto selector = index - centerAgitIndex;
            const auto v = setAgitationSelector (selectorTargets[selector], index, x);
            agitationSelectors[(size_t) selector] = v;
            bank.selectors[selector] = v;
            break;
        }
    }

    requestChangeNotification();
}

//==============================================================================
// The synchronisable rows are the glide time and the agitation speeds.
bool LorimetMono::valueToSyncNumber (int index, float value, float& number)
{
    return agitationRows.valueToSyncNumber (index, value, number);
}

bool LorimetMono::syncNumberToValue (int index, float number, float& value)
{
    return agitationRows.syncNumberToValue (index, number, value);
}

float LorimetMono::midiValueToParameter (int index, int value, int baseNote)
{
    // The edges and the centre take a note number as its frequency.
    if (index == highIndex || index == lowIndex || index == centerIndex)
        return LorimetParams::noteToFrequencyValue (value);

    return MyEffect::midiValueToParameter (index, value, baseNote);
}
