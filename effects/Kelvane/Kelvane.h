#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "KelvaneEngine.h"
#include "KelvanePresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The resonant filter bank: 2 to 64 state-variable filters on each input
    channel between Low and High, spread along a distribution curve, detuned
    by a sample-and-hold, each panned at random over up to eight outputs and
    mixed with the dry input. */
class Kelvane : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        gainIndex,
        mixIndex,
        lowIndex,
        highIndex,
        centerIndex,
        widthIndex,
        distributionIndex,
        randomIndex,
        sampleHoldIndex,
        filtersIndex,
        resonanceIndex,
        typeIndex,
        stereoIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        lowAgitIndex,
        highAgitIndex,
        gainAgitIndex,
        mixAgitIndex,
        filtersAgitIndex,
        distributionAgitIndex,
        randomAgitIndex,
        sampleHoldAgitIndex,
        resonanceAgitIndex,
        stereoAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int numSelectors = stereoAgitIndex - lowAgitIndex + 1;

    Kelvane();
    ~Kelvane() override;

    //==============================================================================
    // juce::AudioProcessor

    /** "Trevant Kelvane"; the standalone application's is "Trevant Kelvane Stereo". */
    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    /** Stereo input to 2, 4, 5, 6 or 8 outputs, mono input to 1 to 6 or 8. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;

    /** Nr of Filters keeps its value for a text that starts with no count. */
    float getParameterValueFromText (int index, const juce::String& text) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (KelvanePreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (KelvanePresetBank); }
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void makeGlideTarget (int preset, const uint8_t* from, uint8_t* to) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;

    /** The glide step (and at the end of a glide towards a running random
        preset, the next random glide), then the sample-and-hold re-draw. */
    void onAgitationTick() override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (KelvanePresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrKv"); }
    bool acceptsPluginCode (int32_t code) override;
    int getOldFormatBankSize() override { return (int) sizeof (KelvaneOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    // MyEffect: host and product.
    bool reserved150() override { return getHostType().routesEightOutputs(); }
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Kelvane"; }

    //==============================================================================
    /** The filter view's data: each running filter's normalised frequency
        and level since the last call, into arrays of at least 64 entries;
        returns the filter count. */
    virtual int getFilterDisplayData (float* positions, float* levels);

    /** The sample-and-hold re-draw of the random factors (every agitation tick). */
    virtual void redrawRandomFactors();

    /** Draws random values into the target of a glide towards preset 14 (a
        small random walk from the values it holds) or 15 (values drawn
        anew); other presets are left as they are. */
    virtual void drawRandomPreset (int preset, KelvanePreset& target);

    /** The signal path, for tests and the benchmark. */
    KelvaneEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    KelvanePresetBank& getCurrentBankRecord() noexcept;

    std::vector<KelvanePresetBank> presetBanks;
    std::array<KelvanePreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    bool usesStereoInput() noexcept { return hasStereoInput(); }

    // A bank as the bank constructor leaves it: the default values, slots 0
    // to 7, the sync records and the name; its presets are empty.
    void initialiseBank (KelvanePresetBank& bank);

    void setLowOrHigh (int index, float x);
    void setCenterOrWidth (int index, float x);
    void distributeFilters();
    void redrawPans();

    KelvaneEngine engine;

    // The current values of its own rows, normalised.
    std::atomic<float> gain { 0.8f }, mix { 1.0f };
    std::atomic<float> low { 0.0f }, high { 0.0f }, center { 0.0f }, width { 0.0f };
    std::atomic<float> distribution { 1.0f }, randomValue { 0.0f }, sampleHoldRate { 0.0f };
    std::atomic<float> nrOfFilters { 0.0f }, resonance { 0.0f }, type { 0.0f }, stereo { 1.0f };

    // The channel layout that the pan targets were drawn for.
    std::atomic<bool> pansMono { false };
    std::atomic<int> pansOutputs { 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kelvane)
};
