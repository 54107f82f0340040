#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "PelmoraEngine.h"
#include "PelmoraPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The feedback pitch shifter: two read voices over circular delay lines,
    splicing at lengths locked to the detected input period, with periodic
    and random modulation and a limited difference fed back. */
class Pelmora : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        transpose1Index,
        delay1Index,
        gain1Index,
        transpose2Index,
        delay2Index,
        gain2Index,
        periodicFrequencyIndex,
        periodicAmplitudeIndex,
        periodicPhaseIndex,
        randomFrequencyIndex,
        randomAmplitudeIndex,
        randomSmoothIndex,
        feedbackIndex,
        stereoIndex,
        directIndex,
        xfadeIndex,
        windowIndex,
        pitchDetectorIndex,
        transposeIndex,
        transposeDifferenceIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        transpose1AgitIndex,
        delay1AgitIndex,
        gain1AgitIndex,
        transpose2AgitIndex,
        delay2AgitIndex,
        gain2AgitIndex,
        periodicFrequencyAgitIndex,
        periodicAmplitudeAgitIndex,
        periodicPhaseAgitIndex,
        randomFrequencyAgitIndex,
        randomAmplitudeAgitIndex,
        randomSmoothAgitIndex,
        feedbackAgitIndex,
        stereoAgitIndex,
        directAgitIndex,
        xfadeAgitIndex,
        windowAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        waveformIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int numSelectors = windowAgitIndex - transpose1AgitIndex + 1;

    Pelmora();
    ~Pelmora() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Pelmora"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;

    /** "Modulation Waveform" has five steps. */
    bool isDiscreteParameter (int index) override;
    int getNumStepsOfParameter (int index) override;

    /** The delays' texts follow this instance's range; the spread's current
        text is that of the two shown transpositions; the waveform reads its
        words. */
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    juce::String getParameterValueText (int index) override;
    float getParameterValueFromText (int index, const juce::String& text) override;

    /** A note transposes by its distance from the reference note. */
    float midiValueToParameter (int index, int value, int reference) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (PelmoraPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (PelmoraPresetBank); }
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void makeGlideTarget (int preset, const uint8_t* from, uint8_t* to) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    bool checkBankRecord (uint8_t* bank) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (PelmoraPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrQa"); }
    bool acceptsPluginCode (int32_t code) override;

    /** The older codes are taken in program chunks only. */
    bool acceptsPluginCode (int32_t code, bool wholeState) override;
    int getOldFormatBankSize() override { return (int) sizeof (PelmoraOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        sound values are exactly those of the current bank. Changes nothing. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: tempo sync. The delays are shown in milliseconds; the two
    // modulation frequencies are rates.
    float secondsToSyncMs (int index, float value) override;
    float syncMsToSeconds (int index, float value) override;
    bool isSyncedRate (int index) override;
    float getSyncRangeTop (int index) override;
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Pelmora"; }

    //==============================================================================
    /** Gives the signal path silent delay lines and period history of the
        length for a rate: made here, swapped in under the host's callback
        lock, and the old ones freed after it, so that a block running on
        another thread never reads a line being replaced. A new length puts
        the voices back to their starting geometry. Message thread. */
    virtual void allocateDelayLines (double rate);

    /** Draws random values into the target of a glide towards preset 14 (a
        small random walk from the values it holds) or 15 (values drawn
        anew); other presets are left as they are. */
    virtual void drawRandomPreset (int preset, PelmoraPreset& target);

    /** The delay range of this instance in milliseconds: its line length at
        its own rate. The delay texts follow it. */
    float getDelayRangeMs() const noexcept;
    int getDelayLineLength() const noexcept { return engine.getLineLength(); }

    /** The signal path, for tests and the benchmark. */
    PelmoraEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    PelmoraPresetBank& getCurrentBankRecord() noexcept;

    std::vector<PelmoraPresetBank> presetBanks;
    std::array<PelmoraPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    // A bank as a new instance holds it: the default values, slots 0 to 7,
    // the sync records and the name; its presets are left as they are.
    void initialiseBank (PelmoraPresetBank& bank);

    float* bankFieldOf (PelmoraPresetBank& bank, int index) noexcept;
    void setTranspositions (float first, float second, bool deriveCentreAndSpread);
    void updateWindow();
    void updateDelayTarget (int voice);

    std::atomic<bool> constructing { true };
    PelmoraEngine engine;

    // The current values of its own rows, normalised, by index (the
    // framework keeps those of its rows).
    std::array<std::atomic<float>, numParameters> values {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pelmora)
};
