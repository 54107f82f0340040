#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "TessilsEngine.h"
#include "TessilsPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The multi-tap delay: 2 to 128 taps with geometric distributions of time
    and amplitude, random re-tapping, limited feedback and random panning over
    up to eight outputs. */
class Tessils : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        mixIndex,
        gainIndex,
        firstIndex,
        rangeIndex,
        centerIndex,
        widthIndex,
        tapCountIndex,
        ampDistributionIndex,
        delDistributionIndex,
        randomDelaysIndex,
        variationRateIndex,
        feedbackIndex,
        stereoIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        firstAgitIndex,
        rangeAgitIndex,
        nrAgitIndex,
        ampAgitIndex,
        delAgitIndex,
        randomAgitIndex,
        rateAgitIndex,
        feedbackAgitIndex,
        stereoAgitIndex,
        gainAgitIndex,
        mixAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int numSelectors = mixAgitIndex - firstAgitIndex + 1;

    Tessils();
    ~Tessils() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Tessils Stereo"; }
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
    int getPresetDataSize() override { return (int) sizeof (TessilsPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (TessilsPresetBank); }
    void capturePresetValues (uint8_t* record) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    bool checkPresetRecord (uint8_t* record) override;
    bool checkBankRecord (uint8_t* bank) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (TessilsPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrTs"); }
    bool acceptsPluginCode (int32_t code) override;
    int getOldFormatBankSize() override { return (int) sizeof (TessilsOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        sound values are exactly those of the current bank. Changes nothing. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: tempo sync. First and Range are shown in milliseconds.
    float secondsToSyncMs (int index, float value) override;
    float syncMsToSeconds (int index, float value) override;
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;

    // MyEffect: host and product.
    bool reserved150() override { return getHostType().routesEightOutputs(); }
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Tessils"; }

    //==============================================================================
    /** The number of taps in use. */
    virtual int getTapCount();

    /** The taps for the tap display: position 0..1 and height of each tap in
        use, into arrays of at least 128 entries; returns the count. */
    virtual int getTapDisplay (float* positions, float* heights);

    /** Draws random values into the target of a glide towards preset 14 (a
        small random walk from the values it holds) or 15 (values drawn
        anew); other presets are left as they are. */
    virtual void randomisePreset (int preset, TessilsPreset& target);

    /** The signal path, for tests and the benchmark. */
    TessilsEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    TessilsPresetBank& getCurrentBankRecord() noexcept;

    std::vector<TessilsPresetBank> presetBanks;
    std::array<TessilsPreset, 16> livePresets;

private:
    bool usesStereoInput() const noexcept { return numInputs >= 2; }
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    // A bank as the bank constructor leaves it: the default values, slots 0
    // to 7, the sync records and the name; its presets are empty.
    void initialiseBank (TessilsPresetBank& bank);

    void setFirst (float x);
    void setRange (float x);
    void setCentreOrWidth (int index, float x);
    void storeSpan();
    void layoutTapDelays();
    void redrawTapPans();

    std::atomic<bool> constructing { true };
    TessilsEngine engine;

    // The current values of its own rows, normalised.
    std::atomic<float> mix { 1.0f }, gain { 0.8f };
    std::atomic<float> first { 0.0f }, last { 0.0f }, center { 0.0f }, width { 0.0f };
    std::atomic<float> tapCountValue { 0.0f }, ampDistribution { 0.5f }, delDistribution { 0.5f };
    std::atomic<float> randomDelays { 0.0f }, variationRate { 0.0f }, feedback { 0.0f }, stereo { 1.0f };

    // The channel layout that the pan targets were drawn for.
    std::atomic<bool> pansStereo { true };
    std::atomic<int> pansOutputs { 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tessils)
};
