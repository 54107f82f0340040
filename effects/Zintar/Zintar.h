#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "FFTAnalyser.h"
#include "ZintarEngine.h"
#include "ZintarPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The comb bank: five feedback combs per channel, each with its own
    frequency, resonance and low-pass in the loop, scaled together by three
    master controls, with input gain, dry/wet mix and an output analyser. */
class Zintar : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        mixIndex,
        gainIndex,
        masterFrequencyIndex,
        frequency1Index,
        masterResonanceIndex = frequency1Index + 5,
        resonance1Index,
        masterLowPassIndex = resonance1Index + 5,
        lowPass1Index,
        loadSpeedIndex = lowPass1Index + 5,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        masterFreqAgitIndex,
        freqAgit1Index,
        masterResAgitIndex = freqAgit1Index + 5,
        resAgit1Index,
        masterLPAgitIndex = resAgit1Index + 5,
        lpAgit1Index,
        mixAgitIndex = lpAgit1Index + 5,
        gainAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int numCombs = ZintarEngine::numCombs;
    static constexpr int numSelectors = gainAgitIndex - masterFreqAgitIndex + 1;
    static constexpr int analyserSize = 16384;

    Zintar();
    ~Zintar() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Zintar"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    // MyEffect: the parameter table, as rows; the rows of its own. A key
    // bound to Master Frequency sets its interval from the reference key.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    float midiValueToParameter (int index, int value, int baseNote) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (ZintarPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (ZintarPresetBank); }
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (ZintarPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrZn"); }
    bool acceptsPluginCode (int32_t code) override;
    int getOldFormatBankSize() override { return (int) sizeof (ZintarOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        sound values are exactly those of the current bank; false for a chunk
        it refuses. Changes nothing. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Zintar"; }

    //==============================================================================
    /** The output meter's level since the last call: 20·log10 (peak) ÷ 50 + 1
        clamped to 0 … 1 (−50 … 0 dB), or −1 when no block was processed
        since. Resets the peak. Message thread. */
    virtual float takeOutputLevel();

    /** Draws the target of a glide towards random preset 14 (a small random
        walk from the values it holds) or 15 (the combs and the master
        frequency drawn anew); other presets are left as they are. */
    virtual void randomisePresetTarget (int preset, ZintarPreset& target);

    /** The power spectrum of the newest output samples, analyserSize / 2
        bins in count (the array holds analyserSize entries, the rest zero);
        nullptr and 0 bins when the analyser's memory could not be had.
        Message thread. */
    const float* getSpectrum (int& count);

    /** The signal path, for tests and the benchmark. */
    ZintarEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    ZintarPresetBank& getCurrentBankRecord() noexcept;

    std::vector<ZintarPresetBank> presetBanks;
    std::array<ZintarPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    // A bank as construction leaves it: factory preset 0's values, slots 0
    // to 7, the sync records and the name; its presets are empty.
    void initialiseBank (ZintarPresetBank& bank);

    void setCombFrequency (int comb, float x);
    void setCombResonance (int comb, float x);
    void setCombLowPass (int comb, float x);

    ZintarEngine engine;
    FFTAnalyser analyser { analyserSize };

    // The current values of its own rows, normalised.
    std::atomic<float> mix { 1.0f }, gain { 1.0f };
    std::atomic<float> masterFrequency { 0.0f }, masterResonance { 0.0f }, masterLowPass { 0.0f };
    std::array<std::atomic<float>, numCombs> combFrequency {}, combResonance {}, combLowPass {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zintar)
};
