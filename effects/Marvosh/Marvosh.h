#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "MarvoshEngine.h"
#include "MarvoshPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The fragment scrambler: four fragment players in two crossfading pairs
    replay fragments of the main or the side-chain input from random delays,
    with a pitch glide, an envelope, random panning and limited feedback. */
class Marvosh : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        mixIndex,
        gainIndex,
        fragmentIndex,
        envelopeIndex,
        delayIndex,
        initialPitchIndex,
        finalPitchIndex,
        randomPitchIndex,
        feedbackIndex,
        densityIndex,
        stereoIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        gainAgitIndex,
        mixAgitIndex,
        fragmentAgitIndex,
        envelopeAgitIndex,
        delayAgitIndex,
        initialAgitIndex,
        finalAgitIndex,
        randomAgitIndex,
        feedbackAgitIndex,
        densityAgitIndex,
        stereoAgitIndex,
        pauseIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int numSelectors = stereoAgitIndex - gainAgitIndex + 1;

    Marvosh();
    ~Marvosh() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Marvosh"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The state writers first store where the player pairs stand. */
    void getStateInformation (juce::MemoryBlock& destination) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;

    /** Delay's texts show the delay that plays at this instance's rate. */
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    float getParameterValueFromText (int index, const juce::String& text) override;

    /** A keyboard note on a pitch row plays its interval. */
    float midiValueToParameter (int index, int value, int reference) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (MarvoshPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (MarvoshPresetBank); }
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    bool checkBankRecord (uint8_t* bank) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (MarvoshPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrMv"); }
    using MyEffect::acceptsPluginCode;
    bool acceptsPluginCode (int32_t code) override;
    void bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor) override;
    int getOldFormatBankSize() override { return (int) sizeof (MarvoshOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Marvosh"; }

    //==============================================================================
    /** The window of the fragment that pair 0 (A/B) or 1 (C/D) sounds, for
        the delay-window views: start and end as fractions of the view, the
        envelope shape; answers whether the fragment reads the main input. */
    bool getPlayerWindow (int pair, float& start, float& end, float& shape);

    /** Draws random values into the target of a glide towards preset 14 (a
        small random walk from the values it holds) or 15 (values drawn
        anew); other presets are left as they are. */
    virtual void drawRandomPreset (int preset, MarvoshPreset& target);

    /** The signal path, for tests and the benchmark. */
    MarvoshEngine& getEngine() noexcept { return *engine; }

    /** The current bank's record. */
    MarvoshPresetBank& getCurrentBankRecord() noexcept;

    std::vector<MarvoshPresetBank> presetBanks;
    std::array<MarvoshPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    // A bank as a new instance holds it: the default values, slots 0 to 7,
    // the sync records, no restart delays and the name; its presets are
    // left as they are.
    void initialiseBank (MarvoshPresetBank& bank);

    float* bankFieldOf (MarvoshPresetBank& bank, int index) noexcept;

    // The targets in samples, from the live values at the instance's rate.
    void updateFragmentTargets();
    void updatePitchTargets();

    // Where the player pairs stand, into the current bank.
    void storeRestartDelays();

    std::atomic<bool> constructing { true };
    std::unique_ptr<MarvoshEngine> engine;

    // The current values, normalised, of its own rows, by index (the
    // framework keeps those of its rows).
    std::array<std::atomic<float>, numParameters> values {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Marvosh)
};
