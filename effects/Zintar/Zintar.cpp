/*
 * Feeds audio through a bank of feedback combs and turns normalised parameter values into the
 * engine's delays, feedbacks and filter coefficients. A change arrives in setOwnParameterValue,
 * which keeps the raw value, copies it into the current bank and passes the engine a figure
 * combined with the matching master control. prepareToPlay allocates the delay lines and computes
 * the delays again for the new sample rate. Each processed block then goes on to the analyser,
 * which getSpectrum reads, while takeOutputLevel reads the engine's peak.
 */
#include "Zintar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ZintarEditor.h"
#include "ZintarParams.h"
#include "effect/AaxPluginIds.h"
#include "effect/MainBusLayouts.h"
#include "values/ValueHelpers.h"

//==============================================================================
Zintar::Zintar()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    // The layout is built from the parameter rows, so the table must exist first.
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);
    setParameterValue (superSliderIndex, 0.0f);

    // The wet signal fades in over the first blocks.
    engine.jumpMixRamp (0.0f);
}

Zintar::~Zintar()
{
    // A tick reaches the lines, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Zintar::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchedMonoOrStereoLayout (layouts, true);
}

juce::int32 Zintar::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                    const juce::AudioChannelSet&,
                                                    bool idForAudioSuite) const
{
    // The input set alone selects the id; the output set is not looked at.
    return aaxPluginIdForInput (input, idForAudioSuite, { fourCharCode ("zinM"), fourCharCode ("ziAm"), fourCharCode ("zinS"), fourCharCode ("ziAs") });
}

juce::AudioProcessorEditor* Zintar::createEditor()
{
    auto* editor = new ZintarEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Zintar::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    setGlobalSampleRate ((int) plausibleSampleRate (newSampleRate, 22000.0));

    // A missing bus counts as zero channels instead of being asked for its size.
    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    {
        // A host that still processes while it prepares waits for the new lines.
        const juce::ScopedLock sl (getCallbackLock());
        engine.allocateLines (getEffectSampleRate());
        engine.clearLines();
    }

    // Delays depend on the sample rate, so the stored frequencies are sent through the setter
    // again. The values themselves do not change.
    for (int k = 0; k < numCombs; ++k)
        setCombFrequency (k, combFrequency[(size_t) k]);
}

void Zintar::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumSamples();
    // Bypass only moves the mix target to 0; the engine still processes the block.
    const auto mixTarget = bypassed ? 0.0f : mix.load();

    if (isStereoToStereo() && buffer.getNumChannels() >= 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        engine.process (left, right, n, mixTarget);
        // The analyser comes after the engine because process works in place: the buffer now holds
        // the output.
        analyser.pushStereo (left, right, n);
    }
    else if (buffer.getNumChannels() >= 1)
    {
        auto* channel = buffer.getWritePointer (0);
        // A null right channel tells the engine to run in mono. A buffer with no channels skips
        // both branches.
        engine.process (channel, nullptr, n, mixTarget);
        analyser.pushMono (channel, n);
    }
}

//==============================================================================
ZintarPresetBank& Zintar::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

void Zintar::setCombFrequency (int comb, float x)
{
    // The comb's own value is stored, not its combination with the master. The master can then
    // move any number of times without its factor building up in the comb.
    combFrequency[(size_t) comb] = x;
    getCurrentBankRecord().sound.frequency[comb] = x;
    engine.setDelayTarget (comb, ZintarParams::delayFromFrequency (x, masterFrequency, (float) getEffectSampleRate()));
}

void Zintar::setCombResonance (int comb, float x)
{
    combResonance[(size_t) comb] = x;
    getCurrentBankRecord().sound.resonance[comb] = x;
    // Takes the current master resonance, so a change of that master must call this again for each
    // comb.
    engine.setFeedback (comb, ZintarParams::feedbackFromResonance (x, masterResonance));
}

void Zintar::setCombLowPass (int comb, float x)
{
    combLowPass[(size_t) comb] = x;
    getCurrentBankRecord().sound.lowPass[comb] = x;
    // Follows the same rule as the other two setters: raw value kept, combined value sent.
    engine.setLowPassCoefficient (comb, ZintarParams::lowPassFromValue (x, masterLowPass));
}

void Zintar::setOwnParameterValue (int index, float x)
{
    // A comb's frequency, resonance or low-pass.
    const std::pair<int, void (Zintar::*) (int, float)> combRows[] = { { frequency1Index, &Zintar::setCombFrequency }, { resonance1Index, &Zintar::setCombResonance }, { lowPass1Index, &Zintar::setCombLowPass } };

    // Each group is five rows in a run. With resonance1Index at 12, index 14 falls in the second
    // group and sets comb 2, counted from 0.
    for (const auto& [first, setComb] : combRows)
    {
        if (index >= first && index < first + numCombs)
        {
            (this->*setComb) (index - first, x);
            // Restarted here and not in the comb setters, so that a master change or
            // prepareToPlay, which call those setters directly, leaves the combs' agitation
            // running.
            restartAgitationOf (index);
            return;
        }
    }

    // The other rows keep the value, copy it into the current bank and restart its agitation.
    auto& bank = getCurrentBankRecord();
    // Takes the live value and its bank field by reference, so one call updates both and they
    // cannot drift apart.
    const auto keep = [this, index, x] (std::atomic<float>& member, float& field)
    {
        member = x;
        field = x;
        restartAgitationOf (index);
    };

    switch (index)
    {
        case mixIndex:
            keep (mix, bank.mix);
            engine.jumpMixRamp (ZintarParams::mixRampFromValue (x));
            break;

        case gainIndex:
            keep (gain, bank.sound.gain);
            engine.setInputGain (ZintarParams::gainFromValue (x) / 5.0f);
            break;

        // A master factor computes every comb again with the new factor.
        case masterFrequencyIndex:
            // Must come before the loop, because setCombFrequency reads masterFrequency from the
            // member.
            keep (masterFrequency, bank.sound.masterFrequency);

            for (int k = 0; k < numCombs; ++k)
                setCombFrequency (k, combFrequency[(size_t) k]);
            break;

        case masterResonanceIndex:
            keep (masterResonance, bank.sound.masterResonance);

            // Each comb is given its own stored value back; only the feedback sent to the engine
            // differs.
            for (int k = 0; k < numCombs; ++k)
                setCombResonance (k, combResonance[(size_t) k]);
            break;

        case masterLowPassIndex:
            keep (masterLowPass, bank.sound.masterLowPass);

            for (int k = 0; k < numCombs; ++k)
                setCombLowPass (k, combLowPass[(size_t) k]);
            break;

        // Rows that are not handled here are ignored without an error.
        default:
            break;
    }
}

//==============================================================================
float Zintar::takeOutputLevel()
{
    const auto p = engine.takePeak();

    // No block since the last call is passed on as -1, which keeps it apart from silence, whose
    // level is 0.
    if (p == -1.0f)
        return -1.0f;

    // Zero has no logarithm, so silence is set to the bottom of the scale. A peak of 0.1 is -20 dB
    // and gives -20 / 50 + 1 = 0.6; a peak above 1 is held at 1.
    const auto dB = p > 0.0f ? 20.0f * std::log10 (p) : -50.0f;
    return juce::jlimit (0.0f, 1.0f, dB / 50.0f + 1.0f);
}

const float* Zintar::getSpectrum (int& count)
{
    const auto* spectrum = analyser.computeSpectrum();
    // The count is 16384 / 2 = 8192 on success and 0 with a null pointer, so a loop over count
    // never touches a missing array.
    count = spectrum != nullptr ? analyserSize / 2 : 0;
    return spectrum;
}
