#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "LorimetChannel.h"
#include "LorimetFilterPath.h"
#include "LorimetMonoPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The one-channel band-pass and band-reject filter: the band of the
    two-channel effect on one channel, with a table, banks and chunk of its
    own. Only the AAX plug-in holds it, for an instance given a mono input. */
class LorimetMono : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        mixIndex,
        gainIndex,
        highIndex,
        lowIndex,
        centerIndex,
        bandWidthIndex,
        passRejectIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        centerAgitIndex,
        bandAgitIndex,
        mixAgitIndex,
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
    static constexpr int numSelectors = gainAgitIndex - centerAgitIndex + 1;

    LorimetMono();
    ~LorimetMono() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Lorimet"; }
    double getTailLengthSeconds() const override { return 1000.0; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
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
    int getPresetDataSize() override { return (int) sizeof (LorimetMonoPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (LorimetMonoPresetBank); }
    void capturePresetValues (uint8_t* record) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    bool checkPresetRecord (uint8_t* record) override;
    bool checkBankRecord (uint8_t* bank) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (LorimetMonoPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrLo"); }

    /** "LoRa", the code of the AAX plug-in that holds it, which the
        two-channel effect writes there too. */
    int32_t getPluginCode() override { return fourCharCode ("LoRa"); }
    bool acceptsPluginCode (int32_t code) override;
    void bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor) override;
    int getOldFormatBankSize() override { return (int) sizeof (LorimetMonoOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        band, gain and mix are exactly those of the current bank. Changes nothing. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "LorimetMono"; }

    //==============================================================================
    /** Draws the band of the target of a glide towards preset 14 (a small
        random walk from the current band) or 15 (a band anywhere); other
        presets are left as they are. */
    virtual void drawRandomPreset (int preset, LorimetMonoPreset& target);

    int getMaxIndex() const noexcept { return maxIndex; }
    LorimetFilterPath& getFilterPath() noexcept { return path; }
    const LorimetChannel& getChannel() const noexcept { return channel; }

    /** The current bank's record. */
    LorimetMonoPresetBank& getCurrentBankRecord() noexcept;

    std::vector<LorimetMonoPresetBank> presetBanks;
    std::array<LorimetMonoPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout();

    void initialiseBank (LorimetMonoPresetBank& bank);
    void resetLiveValues();

    std::atomic<bool> constructing { true };
    LorimetFilterPath path { 1 };
    LorimetChannel channel { path, 0 };
    std::atomic<int> maxIndex { 511 };

    // The current value of its own row besides the band, normalised.
    std::atomic<float> mix { 1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorimetMono)
};
