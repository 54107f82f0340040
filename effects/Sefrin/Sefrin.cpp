/*
 * Turns parameter changes of the two-channel equaliser into live values, bank contents and engine
 * settings, and runs the engine on the audio blocks. A change arrives in setOwnParameterValue,
 * which keeps values both in the live atomics and in the current bank's record and hands gains and
 * levels to the engine. With the sides linked, setLinkedPartner sends the value on to the matching
 * row of the other side through setParameterValue, and a per-thread marker stops it from crossing
 * again. The constructor needs the parameter table, the preset layout and the banks in place
 * before it sets a first value.
 */
#include "Sefrin.h"

#include "SefrinEditor.h"
#include "SefrinRows.h"
#include "effect/MainBusLayouts.h"

namespace
{
using S = Sefrin;

// The instance whose linked change is crossing to the other side on this
// thread: the crossed set must not cross back. Per thread, so that a change
// on one thread never keeps another thread's change on its side.
thread_local const Sefrin* crossingSides = nullptr;

// Puts the former marker back when the scope ends, early returns included. It restores that value
// rather than null, so a scope of a second instance nested on the same thread hands the marker
// back to the first.
struct ScopedCrossing
{
    explicit ScopedCrossing (const Sefrin* effect) : previous (crossingSides) { crossingSides = effect; }
    ~ScopedCrossing() { crossingSides = previous; }

    const Sefrin* const previous;
};

// Both tests are half-open ranges over adjoining blocks of rows. With 31 bands a side, rows 15 to
// 45 are the left bands, 46 to 76 the right ones, and row 77 is already an agitation row.
bool isLeftBand (int index) noexcept { return index >= S::firstLeftBandIndex && index < S::firstRightBandIndex; }
bool isRightBand (int index) noexcept { return index >= S::firstRightBandIndex && index < S::agitation1AmplIndex; }
} // namespace

//==============================================================================
Sefrin::Sefrin (bool allowMono)
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      monoLayoutAllowed (allowMono)
{
    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    // The layout is computed from the finished rows, so the table has to be created first.
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    resetLiveValues();
    startWithFirstBank();

    // The super-slider at 0 applies preset 0, the preset of slot 0.
    setParameterValue (superSliderIndex, 0.0f);
}

Sefrin::~Sefrin()
{
    // A tick reaches the banks, the presets and the engine, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
const juce::String Sefrin::getName() const
{
    return wrapperType == wrapperType_Standalone ? "Trevant Sefrinize Stereo" : "Trevant Sefrinize";
}

juce::AudioProcessorEditor* Sefrin::createEditor()
{
    return new SefrinEditor (*this);
}

bool Sefrin::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchedMonoOrStereoLayout (layouts, monoLayoutAllowed);
}

void Sefrin::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    // A missing bus counts as zero channels, since bus 0 may only be asked for its channels where
    // it exists. The engine is still prepared for at least one channel, because the output count
    // is limited to 1 to 2 below.
    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    // Each instance's bands follow its own rate.
    engine.prepare (getEffectSampleRate(), juce::jlimit (1, 2, (int) numOutputs), prepareLatencyBlockSize (maximumBlockSize));
    // Comes after the engine is prepared, so that a latency change made by the new rate or block
    // size is there to be reported.
    reportPendingLatency();
}

bool Sefrin::takeLatencyChange (int& samples)
{
    return engine.takeLatencyChange (samples);
}

void Sefrin::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    // A layout that is neither stereo to stereo nor mono to mono gives 0 here, while the buffer's
    // own channel count is passed separately.
    const auto channels = isStereoToStereo() ? 2 : (isMonoToMono() ? 1 : 0);
    engine.processInPlace (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), channels, buffer.getNumSamples(), bypassed);
}

//==============================================================================
SefrinPresetBank& Sefrin::getCurrentBankRecord() noexcept
{
    // An index outside 0 to 4 is pulled to the nearest bank, so callers get a valid reference
    // without checking currentBank themselves.
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

void Sefrin::setOwnParameterValue (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    // The bands are ranges of rows, so they are taken before the switch, which handles the single
    // rows. Row 49, for example, is right band 3, as 49 - 46 = 3.
    if (isLeftBand (index) || isRightBand (index))
    {
        const auto side = isRightBand (index) ? 1 : 0;
        setBand (side, index - (side == 0 ? firstLeftBandIndex : firstRightBandIndex), x, index);
        return;
    }

    switch (index)
    {
        case frameSizeIndex:
            // The frames stay at 4096 points; they restart at the next block.
            frameSize = x;
            bank.frameSize = x;
            engine.requestReset();
            break;

        case copyLToRIndex:
        case copyRToLIndex:
        case flipIndex:
            // The cast relies on the two copy rows and the flip row being consecutive in the enum:
            // they become switch rows 0, 1 and 2.
            sideSwitches.apply (
                (SideSwitches::Row) (index - copyLToRIndex), x, [this] (int from, int to)
                { copySide (from, to); },
                [this]
                { flipSides(); });

            break;

        case linkIndex:
            // The host's value is normalised, so exactly 0.5 already counts as linked.
            link = x >= 0.5f;
            bank.link = link ? 1 : 0;
            break;

        case leftGainIndex:
        case rightGainIndex:
        {
            const auto side = index - leftGainIndex;
            // Read once into a local: the selection is atomic and may change meanwhile, and the
            // live value, the bank, the engine and the change mark must all concern the same band.
            const auto band = selectedBands[(size_t) side].load();
            const auto first = side == 0 ? firstLeftBandIndex : firstRightBandIndex;
            bandValues[(size_t) (side * numBands + band)] = x;
            (side == 0 ? bank.leftBands : bank.rightBands)[band] = x;
            engine.setBandGain (side * numBands + band, x);
            setParameterChanged (first + band, true);

            // Linked, the other side edits the same band.
            if (link && crossingSides != this)
            {
                // The partner's gain row writes to whatever band its own side has selected, so
                // that selection has to be moved before the value crosses.
                selectedBands[(size_t) (1 - side)] = band;
                markSelectionChanged();
                setLinkedPartner (side == 0 ? rightGainIndex : leftGainIndex, x);
            }

            break;
        }

        case leftLevelIndex:
        case rightLevelIndex:
            setLevel (index - leftLevelIndex, x);
            restartAgitationOf (index);
            setLinkedPartner (index == leftLevelIndex ? rightLevelIndex : leftLevelIndex, x);
            break;

        case leftBandIndex:
        case rightBandIndex:
            selectedBands[(size_t) (index - leftBandIndex)] = SefrinParams::valueToSelectedBand (x);
            markSelectionChanged();
            break;

        default:
            break;
    }
}

void Sefrin::setBand (int side, int band, float x, int index)
{
    // Both sides share one array, left first: right band 3 lies at 1 * 31 + 3 = 34, and the engine
    // uses the same numbering. The bank keeps the sides in separate arrays and takes the plain
    // band number.
    bandValues[(size_t) (side * numBands + band)] = x;
    (side == 0 ? getCurrentBankRecord().leftBands : getCurrentBankRecord().rightBands)[band] = x;
    selectedBands[(size_t) side] = band;
    markSelectionChanged();
    engine.setBandGain (side * numBands + band, x);
    restartAgitationOf (index);
    setLinkedPartner (side == 0 ? index + numBands : index - numBands, x);
}

void Sefrin::setLevel (int side, float x)
{
    levels[(size_t) side] = x;
    (side == 0 ? getCurrentBankRecord().leftLevel : getCurrentBankRecord().rightLevel) = x;
    engine.setLevel (side, x);
}

void Sefrin::setLinkedPartner (int index, float x)
{
    // A linked change crosses once and does not come back.
    if (! link || crossingSides == this)
        return;

    // Must be in place before the set: setParameterValue leads back into setOwnParameterValue,
    // where the partner would otherwise send the value back. Left band row 20 sets row 51, and
    // there the chain ends.
    const ScopedCrossing crossing (this);
    setParameterValue (index, x);
}

void Sefrin::markSelectionChanged()
{
    // The gains and selectors show the selected bands.
    for (auto row : { leftGainIndex, rightGainIndex, leftBandIndex, rightBandIndex })
        setParameterChanged (row, true);
}

void Sefrin::copySide (int from, int to)
{
    // The copy covers the bands alone; the level of the target side stays as it is.
    const auto f = from == 0 ? firstLeftBandIndex : firstRightBandIndex;
    const auto t = to == 0 ? firstLeftBandIndex : firstRightBandIndex;

    for (int j = 0; j < numBands; ++j)
        setParameterValue (t + j, getParameterValue (f + j));
}

void Sefrin::flipSides()
{
    // Each side takes the other's bands, linked or not: no set crosses.
    const ScopedCrossing crossing (this);

    for (int j = 0; j < numBands; ++j)
    {
        // Both values are read before either is written, as the first write would otherwise
        // destroy the value the other side needs.
        const auto left = getParameterValue (firstLeftBandIndex + j);
        const auto right = getParameterValue (firstRightBandIndex + j);
        setParameterValue (firstLeftBandIndex + j, right);
        setParameterValue (firstRightBandIndex + j, left);
    }
}
