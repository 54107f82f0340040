/*
 * Connects the effect's parameters, preset banks and host callbacks to the spectral engine. The
 * constructor builds the parameter table and banks and loads the starting values. After that, a
 * change to one of the effect's own rows goes through setOwnParameterValue, which updates the
 * stored value, the current bank's field and the engine or a lock flag. Audio blocks are handed to
 * the engine through FrameEffect.
 */
#include "Vanquor.h"

#include <cmath>

#include "FrameEffect.h"
#include "FrameSizeSteps.h"
#include "VanquorEditor.h"
#include "VanquorParams.h"
#include "effect/AaxPluginIds.h"
#include "effect/MainBusLayouts.h"
#include "values/SpectralValues.h"
#include "values/ValueHelpers.h"

namespace
{
// Freq Scale and Freq Shift at their centres: no transposition, no offset.
bool isCentred (float v) noexcept
{
    // The tolerance absorbs small rounding differences: 0.50005 still counts as centred, 0.501
    // does not.
    return std::abs ((double) v - 0.5) < 0.0001;
}
} // namespace

//==============================================================================
Vanquor::Vanquor()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    constructing = true;

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    // The table has to exist before the next line, which derives the preset layout from its rows.
    createParameterTable (makeParameterRows());
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    // Relies on the enum order: the six rows from bands to the shift lock are consecutive, so a
    // row inserted between them would join this loop. The values are written directly, without
    // going through setOwnParameterValue. The glide time lies outside the range and is set
    // separately below.
    for (int i = bandsIndex; i <= lockShiftIndex; ++i)
        valueOf (i) = getParameterDefault (i);

    setFrameworkRowValue (interSpeedIndex, getParameterDefault (interSpeedIndex));
    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);

    constructing = false;
}

Vanquor::~Vanquor()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Vanquor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchedMonoOrStereoLayout (layouts, true);
}

juce::int32 Vanquor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet&,
                                                     bool idForAudioSuite) const
{
    return aaxPluginIdForInput (input, idForAudioSuite, { fourCharCode ("vq M"), fourCharCode ("vqAm"), fourCharCode ("vq S"), fourCharCode ("vqAs") });
}

//==============================================================================
void Vanquor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    // Bus 0 is asked for its channels only if it exists. With no output bus numOutputs is 0, which
    // the limit below raises to one engine channel.
    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    // The engine's latency follows the block size.
    engine.prepare (getEffectSampleRate(), juce::jlimit (1, 2, (int) numOutputs), prepareLatencyBlockSize (maximumBlockSize));
    // Has to follow prepare, which is given the block size the latency depends on.
    reportPendingLatency();
}

bool Vanquor::takeLatencyChange (int& samples)
{
    // samples is written only when there is a change to report; on false the caller's value is
    // untouched.
    if (! engine.takeLatencyChange())
        return false;

    samples = engine.getLatency();
    return true;
}

void Vanquor::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    FrameEffect::processMatchingChannels (*this, engine, buffer, constructing);
}

//==============================================================================
VanquorPresetBank& Vanquor::getCurrentBankRecord() noexcept
{
    // An out-of-range bank number is pulled to the nearest bank, so 7 gives bank 4 and −1 gives
    // bank 0.
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

// The pointer leads into the given record, so a caller can write through it. Rows without a field
// in this list give nullptr, which callers must check.
float* Vanquor::bankFieldOf (VanquorPresetBank& bank, int index) noexcept
{
    switch (index)
    {
        case bandsIndex:
            return &bank.bands;
        case freqShiftIndex:
            return &bank.freqShift;
        case freqScaleIndex:
            return &bank.freqScale;
        case mixIndex:
            return &bank.mix;
        case lockScaleIndex:
            return &bank.lockScale;
        case lockShiftIndex:
            return &bank.lockShift;
        default:
            return nullptr;
    }
}

void Vanquor::setOwnParameterValue (int index, float x)
{
    // The rows keep the value and copy it into the current bank.
    const auto store = [this, index, x]
    {
        valueOf (index) = x;

        if (auto* field = bankFieldOf (getCurrentBankRecord(), index))
            *field = x;
    };

    switch (index)
    {
        case bandsIndex:
            // The audio thread takes the new frame size at its next block.
            store();

            // The value is kept either way, but a negative order sends no request to the engine.
            if (const auto order = FrameSizeSteps::order (x); order >= 0)
                engine.requestFrameOrder (order);
            break;

        case freqShiftIndex:
            // While locked the value stays, but every change still starts the
            // phases afresh.
            if (! shiftLocked)
            {
                // Must come before updateTransposition, which reads the stored values rather than
                // x.
                store();
                updateTransposition();
                restartAgitationOf (index);
            }

            engine.requestPhaseReset();
            break;

        case freqScaleIndex:
            // A locked scale ignores the change completely, and unlike the shift it requests no
            // phase reset in either case.
            if (! scaleLocked)
            {
                store();
                updateTransposition();
                restartAgitationOf (index);
            }
            break;

        case mixIndex:
            store();
            engine.setWetShare (x);
            restartAgitationOf (index);
            break;

        case lockScaleIndex:
            store();
            // Exactly 0.5 counts as unlocked. The lock only blocks later changes; the scale
            // already stored stays in force.
            scaleLocked = x > 0.5f;
            break;

        case lockShiftIndex:
            store();
            shiftLocked = x > 0.5f;
            break;

        default:
            break;
    }
}

void Vanquor::updateTransposition()
{
    // Both values are read whichever of them changed, since the engine takes ratio and offset in
    // one call.
    const auto scale = valueOf (freqScaleIndex).load(), shift = valueOf (freqShiftIndex).load();
    engine.setTransposition (VanquorParams::scaleToRatio (scale), valueToOffsetHz (shift));
    // Identity needs both controls centred; a scale of 0.5 with a shift of 0.6 still has to be
    // processed.
    engine.setIdentity (isCentred (scale) && isCentred (shift));
}

//==============================================================================
juce::AudioProcessorEditor* Vanquor::createEditor()
{
    // The caller takes ownership of the returned editor, as JUCE prescribes for createEditor.
    auto* editor = new VanquorEditor (*this);
    editorCreated (editor);
    return editor;
}
