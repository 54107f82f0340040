#pragma once

#include <array>
#include <atomic>

#include "VanquorEngine.h"
#include "VanquorPresetBank.h"
#include "agitation/AgitationRows.h"
#include "effect/MyEffect.h"
#include "state/FourCharCode.h"

/** The spectral transposition and offset effect: a phase vocoder that moves
    every partial of its input to its frequency × a ratio of 0.5 to 2 plus an
    offset of −4000 to +4000 Hz, mixed with the unprocessed spectrum. */
class Vanquor : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        loadSpeedIndex,
        bandsIndex,
        freqShiftIndex,
        freqScaleIndex,
        mixIndex,
        lockScaleIndex,
        lockShiftIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        scaleAgitIndex,
        shiftAgitIndex,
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
    static constexpr AgitationRows agitationRows { agitation1AmplIndex, agitation1SpeedIndex, agitation2AmplIndex, agitation2SpeedIndex };

    Vanquor();
    ~Vanquor() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Tools Vanquor AAX"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    // MyEffect: the parameter table.
    bool isDiscreteParameter (int index) override;
    int getNumStepsOfParameter (int index) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    juce::String getParameterValueText (int index) override;
    void setParameterValue (int index, float value) override;
    float getParameterValue (int index) override;
    juce::String getParameterDisplayName (int index) override;
    float getParameterDefault (int index) override;
    bool isParameterMeta (int index) override { return index == presetIndex || index == superSliderIndex; }
    bool isPresetParameter (int index) override { return index == presetIndex; }
    bool isSuperSliderParameter (int index) override { return index == superSliderIndex; }
    bool isFirstAgitationControl (int index) override { return index == agitation1AmplIndex || index == agitation1SpeedIndex; }
    float midiValueToParameter (int index, int value, int reference) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (VanquorPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (VanquorPresetBank); }
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (VanquorPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrVq"); }
    bool acceptsPluginCode (int32_t code) override;
    using MyEffect::acceptsPluginCode;
    void upgradeBank (uint8_t* bank, int version) override;
    int getOldFormatBankSize() override { return (int) sizeof (VanquorOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    // MyEffect: tempo sync of the glide time and the agitation speeds.
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Vanquor"; }

    //==============================================================================
    /** Draws the scale and offset of a glide towards preset 14 (a small step
        from where they are) or 15 (anywhere); the other values stay. */
    virtual void randomisePresetTarget (int preset, VanquorPreset& target);

    /** The latency of the frame size in use when it changed. */
    bool takeLatencyChange (int& samples) override;

    /** The signal path, for the editor, tests and the benchmark. */
    VanquorEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    VanquorPresetBank& getCurrentBankRecord() noexcept;

    std::vector<VanquorPresetBank> presetBanks;
    std::array<VanquorPreset, 16> livePresets;

private:
    /** The values that presets, glides, the super-slider and bank switches
        apply in one go. */
    struct Settings
    {
        float mix, freqScale, freqShift, lockScale, lockShift, bands;
        float amplitudes[4], speeds[4], agitationSwitch, selectors[3];
    };

    static PresetLayout makePresetLayout();

    void applySettings (const Settings& s);
    void updateTransposition();

    // A bank as a new instance holds it: the default values, slots 0 to 7,
    // the sync records and the name; its presets are left as they are.
    void initialiseBank (VanquorPresetBank& bank);

    float* bankFieldOf (VanquorPresetBank& bank, int index) noexcept;

    std::atomic<bool> constructing { true };
    VanquorEngine engine;

    // The current values, normalised, of every row the effect keeps itself
    // (the agitation amplitudes, speeds and switch live in the framework).
    std::array<std::atomic<float>, numParameters> values {};
    std::atomic<bool> loadSpeed { false }, scaleLocked { false }, shiftLocked { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vanquor)
};
