/*
 * Connects parameters, banks and the host's audio callback to the fragment engine. The constructor
 * fills the banks and default values before it applies a preset and starts the players. A sound
 * value that arrives is kept in the live values, copied into the current bank and turned into
 * engine targets; prepareToPlay recomputes the targets that depend on the sample rate. The audio
 * call works out which buses the buffer really holds and passes bare channel pointers to the
 * engine. Before a state is written, the players' restart delays are fetched from the engine into
 * the bank.
 */
#include "Marvosh.h"

#include <algorithm>
#include <cmath>

#include "MarvoshEditor.h"
#include "MarvoshParams.h"
#include "values/ValueHelpers.h"

//==============================================================================
Marvosh::Marvosh()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                    .withInput ("SideChain", juce::AudioChannelSet::stereo(), true)),
      // The buffers first: an allocation that fails ends the construction
      // before anything else exists.
      engine (std::make_unique<MarvoshEngine> (getRandom()))
{
    // While this is set, processEffectBlock answers with silence; it is released only when the
    // banks, the values and the players are ready.
    constructing = true;

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    // Built from the rows of the table, so the table must have been created on the line above.
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    // Written straight into the array: unlike setOwnParameterValue, this touches neither a bank
    // nor an engine target.
    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = getParameterDefault (i);

    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);

    engine->startPlayers();
    constructing = false;
}

Marvosh::~Marvosh()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Marvosh::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // The side chain may be in any layout, or disabled.
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();
    const auto stereo = juce::AudioChannelSet::stereo();

    // Stereo in and out with a 5.1 or missing side chain is accepted; mono in with stereo out is
    // refused.
    return ! input.isDisabled() && ! output.isDisabled() && input == stereo && output == stereo;
}

juce::AudioProcessorEditor* Marvosh::createEditor()
{
    // JUCE gives the returned editor to the caller, which deletes it, so no owning pointer is kept
    // here.
    auto* editor = new MarvoshEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Marvosh::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    // Rates at or below 22 kHz are taken as 44.1 kHz.
    sampleRate = plausibleSampleRate (newSampleRate, 22000.0);
    setGlobalSampleRate ((int) sampleRate);

    // Only the main buses count here, the side chain does not; a missing bus gives 0 channels.
    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    engine->setChannels (numInputs, numOutputs);
    engine->clearBuffers();

    // The targets in samples follow the new rate, and so does Delay's text.
    updateFragmentTargets();
    updatePitchTargets();
    // Must follow both updates, so that the engine works from targets computed at the new rate.
    engine->takeTargets();
    engine->drawStartPans();
    // The normalised value of Delay has not moved, only the time it stands for, so the row has to
    // be marked as changed by hand.
    setParameterChanged (delayIndex, true);
    requestChangeNotification();
}

void Marvosh::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    // A buffer short of the layout's channels (hosts owe them) is not read
    // beyond its end: only the buses it holds whole are taken.
    const auto holds = [this, &buffer] (bool input, int bus)
    {
        // With a stereo main bus and a stereo side chain, the side chain starts at channel 2 and
        // needs 2 + 2 = 4 channels: a buffer of 3 keeps the main bus and drops the side chain. The
        // bus count is tested first because the other calls need an existing bus.
        return getBusCount (input) > bus && getChannelIndexInProcessBlockBuffer (input, bus, 0) + getChannelCountOfBus (input, bus) <= buffer.getNumChannels();
    };

    if (constructing || ! holds (true, 0) || ! holds (false, 0))
    {
        // The input lies in the same memory as the output, so returning without clearing would let
        // the dry input through.
        buffer.clear();
        return;
    }

    // Both are views into the one JUCE buffer, starting at its first channel, so input and output
    // share memory. Nothing may write to the output before the engine has read the input.
    auto main = getBusBuffer (buffer, true, 0);
    auto output = getBusBuffer (buffer, false, 0);

    // A bus without channels can pass holds(), since zero channels fit into any buffer, but it has
    // no pointer to read.
    if (main.getNumChannels() < 1 || output.getNumChannels() < 1)
    {
        buffer.clear();
        return;
    }

    // The side chain: its first channel, and its second when it has
    // exactly two; a mono one feeds both side buffers.
    const float* sideLeft = nullptr;
    const float* sideRight = nullptr;

    if (holds (true, 1))
    {
        auto side = getBusBuffer (buffer, true, 1);

        if (side.getNumChannels() >= 1)
            sideLeft = side.getReadPointer (0);

        // With three or more channels sideRight stays null, as it does for a mono side chain.
        if (side.getNumChannels() == 2)
            sideRight = side.getReadPointer (1);
    }

    const auto* mainRight = main.getNumChannels() >= 2 ? main.getReadPointer (1) : nullptr;
    assignOutputChannels (output);
    // Called for bypassed blocks too: the engine gets the flag and decides what to do with it.
    engine->process (main.getReadPointer (0), mainRight, sideLeft, sideRight, outputChannels, numSamples, bypassed);

    // Only after the engine has run: clearing earlier could wipe input that shares these channels.
    clearChannelsWithoutRole (output, MarvoshEngine::usedSlots (numOutputs));
}

//==============================================================================
MarvoshPresetBank& Marvosh::getCurrentBankRecord() noexcept
{
    // An index out of range gives the nearest bank, 7 for example the last one, 4. The reference
    // is to the live record, so writing through it changes the bank.
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

void Marvosh::setOwnParameterValue (int index, float x)
{
    auto& bank = getCurrentBankRecord();
    auto& sound = bank.sound;

    // Each sound row keeps its value, copies it into the current bank and
    // restarts its agitation from it.
    auto keep = [this, index] (float& field, float v)
    {
        // Stored before anything else, because the update functions called after keep() read the
        // values from this array, not from x.
        values[(size_t) index] = v;
        field = v;
        restartAgitationOf (index);
    };

    switch (index)
    {
        // Mix is a field of the bank itself, while the other agitated rows belong to its sound.
        case mixIndex:
            keep (bank.mix, x);
            engine->setMixTarget (x);
            break;

        case gainIndex:
            keep (sound.gain, x);
            engine->setGainTarget (MarvoshParams::level96ToGain (x));
            break;

        // The fragment's length enters the countdown and fade as well as the glide and minimum
        // delay, so both groups are recomputed.
        case fragmentIndex:
            keep (sound.fragment, x);
            updateFragmentTargets();
            updatePitchTargets();
            break;

        case envelopeIndex:
            keep (sound.envelope, x);
            updateFragmentTargets();
            break;

        case delayIndex:
            keep (sound.delay, x);
            engine->setDelayRange (MarvoshParams::unitToDelayRange (x));
            break;

        case initialPitchIndex:
            keep (sound.initialPitch, x);
            updatePitchTargets();
            break;

        case finalPitchIndex:
            keep (sound.finalPitch, x);
            updatePitchTargets();
            break;

        case randomPitchIndex:
            // The random amount also enters the minimum delay, hence the pitch update after the
            // engine has the amount.
            keep (sound.randomPitch, x);
            engine->setRandomPitchAmount (x);
            updatePitchTargets();
            break;

        case feedbackIndex:
            keep (sound.feedback, x);
            engine->setFeedbackTarget (x);
            break;

        case densityIndex:
            keep (sound.density, x);
            engine->setMainProbability (x);
            break;

        case stereoIndex:
            keep (sound.stereo, x);
            engine->setStereo (x);
            break;

        case pauseIndex:
            // Not agitated: no restart.
            values[(size_t) index] = x;
            bank.pause = x;
            engine->setPaused (x >= 0.5f);
            break;

        // Rows that are not handled above, such as the framework's, are ignored here.
        default:
            break;
    }
}

float Marvosh::getOwnParameterValue (int index)
{
    return juce::isPositiveAndBelow (index, (int) numParameters) ? values[(size_t) index].load() : 0.0f;
}

void Marvosh::updateFragmentTargets()
{
    // Each value is loaded once, so that countdown and fade are computed from the same pair even
    // if another thread changes one meanwhile.
    const auto fragment = values[fragmentIndex].load();
    const auto envelope = values[envelopeIndex].load();
    const auto rate = getEffectSampleRate();
    engine->setCountdownLength (MarvoshParams::countdownLengthOf (fragment, envelope, rate));
    engine->setFadeIncrement (MarvoshParams::fadeIncrementOf (fragment, envelope, rate));
}

void Marvosh::updatePitchTargets()
{
    const auto fragment = values[fragmentIndex].load();
    const auto initial = values[initialPitchIndex].load();
    const auto final = values[finalPitchIndex].load();
    const auto rate = getEffectSampleRate();
    engine->setGlideIncrement (MarvoshParams::glideIncrementOf (initial, final, fragment, rate));
    engine->setInitialRatio (MarvoshParams::pitchRatio (initial));
    // Depends on the initial, final and random pitch and on the fragment, so a change of any of
    // the four has to come through this function.
    engine->setMinimumDelay (MarvoshParams::minimumDelayOf (initial, final, values[randomPitchIndex], fragment, rate));
}

//==============================================================================
bool Marvosh::getPlayerWindow (int pair, float& start, float& end, float& shape)
{
    int32_t delay = 0;
    bool fromMain = true;
    engine->getSoundingFragment (pair, delay, fromMain);

    const auto fragment = values[fragmentIndex].load();
    // The view spans more than the buffer as the fragment grows. For a delay of half the buffer
    // and a fragment of 1, the length is two buffers, start is 0.25 and end 0.75; with a fragment
    // of 0, start and end are both 0.5.
    const auto length = (float) MarvoshEngine::bufferLength * (1.0f + fragment);
    start = std::min (1.0f, (float) (delay & MarvoshEngine::bufferMask) / length);
    end = std::min (1.0f, start + fragment * 0.5f);
    shape = values[envelopeIndex];
    return fromMain;
}

//==============================================================================
void Marvosh::storeRestartDelays()
{
    auto& bank = getCurrentBankRecord();

    for (int pair = 0; pair < 2; ++pair)
        bank.restartDelays[pair] = engine->getRestartDelay (pair);
}

void Marvosh::getStateInformation (juce::MemoryBlock& destination)
{
    // Has to precede the base class's writing, or the state would carry the delays of an earlier
    // store.
    storeRestartDelays();
    MyEffect::getStateInformation (destination);
}

void Marvosh::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    storeRestartDelays();
    MyEffect::getCurrentProgramStateInformation (destination);
}
