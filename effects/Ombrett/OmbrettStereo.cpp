/*
 * Sets up one instance of the effect and passes parameter values, audio blocks and timer ticks to
 * its engine. A value arrives in setOwnParameterValue, is kept in an atomic array and, for rows
 * that have a word there, in the preset bank, and then goes to the engine in the form it takes.
 * Audio goes through processEffectBlock, which gives silence whenever it cannot hand the block on.
 * The engine may be absent, so code here checks the pointer before using it, while values and bank
 * are kept up either way. The random mode's targets start from the timer and take the same path as
 * a user's trigger.
 */
#include "OmbrettStereo.h"

#include <cmath>

#include "OmbrettEditor.h"
#include "OmbrettParams.h"
#include "dsp/SignalHelpers.h"
#include "effect/AaxPluginIds.h"
#include "effect/MainBusLayouts.h"
#include "values/SpectralValues.h"
#include "values/ValueHelpers.h"

//==============================================================================
OmbrettStereo::OmbrettStereo()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // While this is set, processEffectBlock clears its buffer instead of running an engine that is
    // not set up yet.
    constructing = true;

    // The scatter's draws come from the instance's own sequence.
    // An engine whose memory cannot be had leaves the effect silent rather
    // than throwing through a host's plug-in factory.
    try
    {
        engine = std::make_unique<OmbrettEngine>();
    }
    catch (const std::bad_alloc&)
    {
        engine.reset();
    }

    // The seed is drawn even without an engine, so the instance's later draws do not depend on
    // whether the engine could be made.
    auto& random = getRandom();
    const auto seed = ((uint32_t) random.next() << 15) ^ (uint32_t) random.next();

    if (engine != nullptr)
        engine->setRandomSeed (seed);

    // The order matters: initialiseBank asks for a parameter's default and resets the sync records
    // for the layout, so the table and the layout come first, and the bank must be filled before
    // the program starts from it.
    numPresetBanks = 1;
    createParameterTable (makeParameterRows());
    setPresetLayout (makePresetLayout());
    initialiseBank();
    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);

    // Cleared last, when the table, the bank and the first program are in place.
    constructing = false;
}

OmbrettStereo::~OmbrettStereo()
{
    // A tick reaches the engine and the bank, which are gone before the base
    // class would stop the threads; the engine then stops its worker.
    stopFrameworkThreads();
}

const juce::String OmbrettStereo::getName() const
{
    return wrapperType == wrapperType_Standalone ? "Trevant Ombrett" : "Trevant Tools Ombrett AAX";
}

juce::AudioProcessorEditor* OmbrettStereo::createEditor()
{
    auto* editor = new OmbrettEditor (*this);
    // The base class hears of the editor before the host gets it; as with any JUCE processor, the
    // caller then owns the returned object.
    editorCreated (editor);
    return editor;
}

//==============================================================================
bool OmbrettStereo::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchedMonoOrStereoLayout (layouts, true);
}

// The input set alone chooses the identifier, since the effect takes only layouts whose input and
// output match. Hosts find the plug-in of a saved session by these codes, so they must stay as
// they are.
juce::int32 OmbrettStereo::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                           const juce::AudioChannelSet&,
                                                           bool idForAudioSuite) const
{
    return aaxPluginIdForInput (input, idForAudioSuite, { fourCharCode ("TObM"), fourCharCode ("TOAM"), fourCharCode ("TObS"), fourCharCode ("TOAS") });
}

//==============================================================================
void OmbrettStereo::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    setGlobalSampleRate ((int) plausibleSampleRate (newSampleRate, 22000.0));

    // A missing bus counts as 0 channels, so no bus is asked for that does not exist.
    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
    agitationFollowsAudio = hostRendersOffline();

    // The engine's latency follows the block size; it holds its worker while
    // it prepares.
    const auto blockSize = prepareLatencyBlockSize (maximumBlockSize);

    if (engine != nullptr)
        engine->prepare (getEffectSampleRate(), isMonoToMono() ? 1 : 2, blockSize);

    // Comes after prepare, which may have changed the latency to be reported.
    reportPendingLatency();
}

// Writes samples only when the engine has a change to give; on false the caller's variable keeps
// its value.
bool OmbrettStereo::takeLatencyChange (int& samples)
{
    if (engine == nullptr || ! engine->takeLatencyChange())
        return false;

    samples = engine->getLatency();
    return true;
}

void OmbrettStereo::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples <= 0)
        return;

    // Only matched layouts give a channel count; anything else gives 0 and ends in the silent
    // branch below.
    const auto channels = isStereoToStereo() ? 2 : (isMonoToMono() ? 1 : 0);

    // A buffer with fewer channels than the layout is cleared too, as the engine would otherwise
    // read and write through pointers that are not there.
    if (constructing || engine == nullptr || channels == 0 || numChannels < channels)
    {
        buffer.clear();
        return;
    }

    // Offline hosts and the audio editors run the frames in their blocks.
    engine->process (buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), channels, numSamples, bypassed, hostRendersOffline());

    // Channels beyond the layout's outputs would keep what the host left there.
    for (int c = channels; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}

//==============================================================================
void OmbrettStereo::timerCallback()
{
    takeRandomTrigger (juce::Time::getMillisecondCounterHiRes());
    MyEffect::timerCallback();
}

// The checks run from left to right, so a random number is drawn only in random mode with an
// engine, but then at every tick, whether or not a target is due.
bool OmbrettStereo::takeRandomTrigger (double nowMs)
{
    if (! isRandomMode() || engine == nullptr || ! engine->takeRandomTrigger (nowMs, randomUnit (getRandom())))
        return false;

    // The 1 takes the target in setOwnParameterValue; the 0 takes none and puts the row back to
    // rest.
    setParameterValue (sampleIndex, 1.0f);
    setParameterValue (sampleIndex, 0.0f);
    return true;
}

float OmbrettStereo::getTriggerThreshold() const noexcept
{
    // The power spreads out small levels, for example 0.001 to about 0.126. getTriggerLevel uses
    // the same exponent, so the two shown values compare as the raw ones do.
    return engine != nullptr && isAutoMode() ? std::pow (engine->getOnsetLevel(), 0.3f) : -1.0f;
}

float OmbrettStereo::getTriggerLevel() const noexcept
{
    if (engine == nullptr)
        return 0.0f;

    return isAutoMode() ? std::pow (engine->getSpectralFlux(), 0.3f) : engine->getMorph();
}

//==============================================================================
float* OmbrettStereo::bankWordOf (int index) noexcept
{
    auto& b = presetBank;

    switch (index)
    {
        case modeIndex:
            return &b.mode;
        case bandsIndex:
            return &b.bands;
        case speedIndex:
            return &b.speed;
        case purityIndex:
            return &b.purity;
        case grainIndex:
            return &b.grain;
        case gainIndex:
            return &b.gain;
        case mixIndex:
            return &b.mix;
        case ombrettIndex:
            return &b.ombrett;
        case thresholdIndex:
            return &b.threshold;
        case freqShiftIndex:
            return &b.freqShift;
        case freqScaleIndex:
            return &b.freqScale;
        case lockShiftIndex:
            return &b.lockShift;
        case lockScaleIndex:
            return &b.lockScale;
        case musicScaleIndex:
            return &b.musicScale;
        default:
            return nullptr;
    }
}

// The host's limit touches only the order sent to the engine; the value in the bank stays as it
// was set.
int OmbrettStereo::bandsFrameOrder (float value) const noexcept
{
    // Adobe Audition takes no frames above 32768 samples.
    return OmbrettParams::bandsFrameOrder (OmbrettParams::bandsStep (value), getHostType().isAdobeAudition());
}

// Takes a normalised value and may run on any thread. The value is stored before the engine is
// told, and it is stored without an engine too.
void OmbrettStereo::setOwnParameterValue (int index, float x)
{
    // Most rows keep the value and copy it into the bank.
    auto store = [this, index] (float v)
    {
        values[(size_t) index] = v;

        if (auto* word = bankWordOf (index))
            *word = v;
    };

    switch (index)
    {
        case modeIndex:
            store (x);
            if (engine != nullptr)
                engine->setMode (OmbrettParams::modeStep (x));
            break;

        case bandsIndex:
        {
            // Within the step in use nothing changes, not even the value.
            const auto step = OmbrettParams::bandsStep (x);

            // The exchange compares and replaces in one atomic step, so of two threads setting the
            // same new step only one goes on. The initial -1 matches no step, which lets the first
            // value through.
            if (bandsStepInUse.exchange (step) == step)
                break;

            store (x);
            if (engine != nullptr)
                engine->requestFrameOrder (bandsFrameOrder (x));
            break;
        }

        case speedIndex:
        {
            // The quantised value, not x, goes to the array, the bank and the engine, so all three
            // agree.
            const auto v = quantiseToSync (speedIndex, x);
            store (v);
            if (engine != nullptr)
                engine->setSpeed (v);
            // The eight rows with an agitation selector make this call, after any new value has
            // been stored.
            restartAgitationOf (index);
            break;
        }

        case purityIndex:
            store (x);
            if (engine != nullptr)
                engine->setPurity (x);
            restartAgitationOf (index);
            break;

        case grainIndex:
            store (x);
            if (engine != nullptr)
                engine->setGrain (x);
            restartAgitationOf (index);
            break;

        case gainIndex:
            store (x);
            // The bank keeps the normalised gain; only the engine gets the converted one.
            if (engine != nullptr)
                engine->setGain (unitToDecades (x));
            restartAgitationOf (index);
            break;

        case mixIndex:
            store (x);
            if (engine != nullptr)
                engine->setMix (x);
            restartAgitationOf (index);
            break;

        case ombrettIndex:
            store (x);
            if (engine != nullptr)
                engine->setDriftOn (x > 0.5f);

            // Without the drift there is nothing to freeze. The setter's own
            // path serves any thread, the audio thread of a MIDI binding too.
            if (x <= 0.5f && values[freezeIndex].load() > 0.5f)
                setParameterValue (freezeIndex, 0.0f);
            break;

        case sampleIndex:
            values[(size_t) index] = x;

            // There is no edge detection: each non-zero value set here takes a target, even if the
            // row was already non-zero.
            if (x != 0.0f)
                if (engine != nullptr)
                    engine->takeTarget();
            break;

        case thresholdIndex:
            store (x);
            if (engine != nullptr)
                engine->setThreshold (x);
            restartAgitationOf (index);
            break;

        case freqShiftIndex:
            // While locked the value stays; its agitation starts afresh anyway.
            if (values[lockShiftIndex].load() <= 0.5f)
            {
                // A locked row leaves array, bank and engine untouched, which is why
                // applyBankValues switches the locks off before it applies a program.
                store (x);
                if (engine != nullptr)
                    engine->setOffsetHz (valueToOffsetHz (x));
            }

            restartAgitationOf (index);
            break;

        case freqScaleIndex:
            if (values[lockScaleIndex].load() <= 0.5f)
            {
                store (x);
                // The Music Scale switch is read at this moment, so it has to be set before the
                // value it should affect.
                if (engine != nullptr)
                    engine->setScaleRatio (OmbrettParams::valueToFreqScale (x, values[musicScaleIndex].load() > 0.5f));
            }

            restartAgitationOf (index);
            break;

        case lockShiftIndex:
        case lockScaleIndex:
        case musicScaleIndex:
            // Music Scale applies from the next "Freq Scale" value on.
            store (x);
            break;

        case freezeIndex:
            // Freeze has no word in the bank, so a program cannot recall it.
            values[(size_t) index] = x;
            if (engine != nullptr)
                engine->setFrozen (x > 0.5f);
            break;

        case silenceIndex:
            values[(size_t) index] = x;

            if (x != 0.0f)
                if (engine != nullptr)
                    engine->takeSilenceTarget();
            break;

        default:
            break;
    }
}

// The binding's own note gives 0.5 and each semitone adds 1/48: with reference 60, note 72 gives
// 12/48 + 0.5 = 0.75. Notes more than 24 semitones away stay at 0 or 1.
float OmbrettStereo::midiValueToParameter (int index, int value, int referenceNote)
{
    // A note transposes by its distance from the binding's note, in semitones.
    if (index == freqScaleIndex)
        return juce::jlimit (0.0f, 1.0f, (float) (value - referenceNote) / 48.0f + 0.5f);

    return MyEffect::midiValueToParameter (index, value, referenceNote);
}

//==============================================================================
// "Speed" in seconds, as its text shows them, so that tempo sync never
// formats text.
bool OmbrettStereo::valueToSyncNumber (int index, float value, float& number)
{
    if (index == speedIndex)
    {
        number = OmbrettParams::speedShown (value);
        return true;
    }

    return MyEffect::valueToSyncNumber (index, value, number);
}

// The way back from valueToSyncNumber: both must use seconds for Speed, or a synced value would
// not return to its place.
bool OmbrettStereo::syncNumberToValue (int index, float number, float& value)
{
    if (index == speedIndex)
    {
        value = OmbrettParams::secondsToSpeed ((double) number);
        return true;
    }

    return MyEffect::syncNumberToValue (index, number, value);
}
