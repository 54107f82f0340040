#pragma once

#include <array>
#include <atomic>

#include "effect/MyEffect.h"
#include "state/FourCharCode.h"

/** A small effect on the framework, for the framework's own tests: a
    pass-through signal path with a gain, a small bank layout described to the
    framework (every parameter in every preset), agitation of Mix and Gain,
    and two tempo-synchronised parameters: Delay (0 to 10 s, "--" at the top)
    and Rate (0 to 20 Hz). Not a deliverable. */
class TestEffect : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        mixIndex,
        gainIndex,
        timeIndex,
        switchIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation1SpeedIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        agitationIndex,
        mixAgitIndex,
        gainAgitIndex,
        delayIndex,
        rateIndex,
        numParameters
    };

    /** One preset: its state word and one value per parameter. */
    struct Preset
    {
        int32_t state = 2;
        float values[numParameters] = {};
        SyncRecord sync[numParameters];
    };

    /** One bank: the current values, the super-preset slots and sync records,
        16 presets, the name and the editor size. */
    struct Bank
    {
        float current[numParameters] = {};
        int32_t slots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
        SyncRecord sync[numParameters];
        Preset presets[16];
        char name[24] = {};
        int32_t editorWidth = 0, editorHeight = 0;
    };

    explicit TestEffect (const BusesProperties& buses = stereoBuses());
    ~TestEffect() override;

    static BusesProperties stereoBuses();

    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Test Effect"; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }

    // MyEffect
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    juce::String getParameterValueText (int index) override;
    void setParameterValue (int index, float value) override;
    float getParameterValue (int index) override;
    juce::String getParameterDisplayName (int index) override;
    float getParameterDefault (int index) override;
    bool isDiscreteParameter (int index) override;
    int getNumStepsOfParameter (int index) override;
    bool isPresetParameter (int index) override { return index == presetIndex; }
    bool isSuperSliderParameter (int index) override { return index == superSliderIndex; }
    bool isStatisticsParameter (int index) override { return index == mixIndex || index == gainIndex; }
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (Preset); }
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    bool isSyncedRate (int index) override { return index == rateIndex; }
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (Bank); }
    int getProgramChunkSize() override { return 12 + (int) sizeof (Bank); }
    int getProgramFileTag() override { return fourCharCode ("TrTe"); }
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Tester"; }

    /** Calls of setParameterValue, by index: what reached the setter. */
    std::array<std::atomic<int>, numParameters> setterCalls {};

    /** The factory presets: preset k holds k / 15 in Mix, 1 − k / 15 in Gain,
        and Switch on for odd k. */
    static Preset factoryPreset (int preset);

    /** The layout the test effect describes to the framework. */
    static PresetLayout makePresetLayout();

    /** The parameters that can be tempo-synchronised. */
    static constexpr int syncableParameters[] = { delayIndex, rateIndex };

    std::array<Bank, 5> banks;
    std::array<Preset, 16> livePresets;

private:
    std::array<std::atomic<float>, numParameters> values {};
    std::atomic<float> smoothedGain { 1.0f };
};
