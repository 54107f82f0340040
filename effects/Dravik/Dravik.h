#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "DravikEngine.h"
#include "DravikPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The moving-source effect: the two input channels become two virtual
    sources that follow their centres and turn on circles around the
    listener; distance sets a variable delay (so motion shifts the pitch) and
    an attenuation, position sets the loudspeaker gains. */
class Dravik : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        mixIndex,
        gainIndex,
        amplitudeVariationIndex,
        dravikVariationIndex,
        followingTimeIndex,
        circleAmplitudeIndex,
        circleFrequencyIndex,
        xPosIndex,
        yPosIndex,
        separationIndex,
        phaseIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        gainAgitIndex,
        mixAgitIndex,
        yPosAgitIndex,
        xPosAgitIndex,
        amplitudeAgitIndex,
        dravikAgitIndex,
        timeAgitIndex,
        circleAmpAgitIndex,
        circleFreqAgitIndex,
        separationAgitIndex,
        phaseAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int numSelectors = phaseAgitIndex - gainAgitIndex + 1;

    Dravik();
    ~Dravik() override;

    //==============================================================================
    // juce::AudioProcessor

    /** "Trevant Dravik" as a plug-in, "Trevant Dravik Stereo" in the standalone program. */
    const juce::String getName() const override;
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

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (DravikPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (DravikPresetBank); }
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void makeGlideTarget (int preset, const uint8_t* from, uint8_t* to) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (DravikPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrDr"); }
    bool acceptsPluginCode (int32_t code) override;
    int getOldFormatBankSize() override { return (int) sizeof (DravikOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        motion values are exactly those of the current bank. Changes nothing. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: tempo sync. Circle Frequency is a rate: its period is synchronised.
    bool isSyncedRate (int index) override { return index == circleFrequencyIndex; }
    float getSyncRangeTop (int index) override;
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Dravik"; }

    //==============================================================================
    /** The current positions of both sources for the position pad: x from
        the left edge and y from the top edge, 0..1 across the plane (values
        outside for sources beyond it). */
    virtual void getSourcePositions (float& x1, float& y1, float& x2, float& y2);

    /** Draws new motion values into the record that a recall of preset 14
        (a step of at most ±0.05 from each value) or 15 (values drawn anew)
        is about to glide to; other presets are left as they are. */
    virtual void drawRandomPreset (int preset, DravikPreset& record);

    /** The signal path, for tests and the benchmark. */
    DravikEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    DravikPresetBank& getCurrentBankRecord() noexcept;

    std::vector<DravikPresetBank> presetBanks;
    std::array<DravikPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    // A bank as a new instance has it: the default values, slots 0 to 7, the
    // sync records and the name; its presets are left alone.
    void initialiseBank (DravikPresetBank& bank);

    void updateCentresX();
    void updateRateTargets();
    bool replaceDelayLines (double rate);

    std::atomic<bool> constructing { true };
    DravikEngine engine;

    // The rate the delay lines were made for (the framework's sampleRate is
    // already the new one when the prepare step compares).
    double delayLineRate = 44100.0;
    std::atomic<bool> delayLinesMissing { false };

    // The rate the per-sample targets (the following coefficient, the phase
    // step) are made for: the rate of the last prepare step, or 44100 when
    // that was 22000 or less. Its own, since another instance may run at
    // another rate.
    std::atomic<double> targetRate { 44100.0 };

    // The current values of its own rows, normalised.
    std::atomic<float> mix { 1.0f }, gain { 96.0f / 108.0f };
    std::atomic<float> amplitudeVariation { 0.1f }, dravikVariation { 0.5f }, followingTime { 0.1f };
    std::atomic<float> circleAmplitude { 0.0f }, circleFrequency { 0.5536462f };
    std::atomic<float> xPos { 0.5f }, yPos { 0.5f }, separation { 0.5f }, phase { 0.5f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dravik)
};
