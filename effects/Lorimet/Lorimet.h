#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "LorimetChannel.h"
#include "LorimetFilterPath.h"
#include "LorimetPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "parameters/SideSwitches.h"
#include "state/FourCharCode.h"

/** The two-channel band-pass and band-reject filter: per channel an
    8th-order elliptic low-pass and high-pass, in series to pass the band
    between two edges or in parallel to reject it, with separate or linked
    left and right settings, copy and flip between the channels. */
class Lorimet : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        mixIndex,
        lGainIndex,
        lHighIndex,
        lLowIndex,
        lCenterIndex,
        lBandWidthIndex,
        lPassRejectIndex,
        rGainIndex,
        rHighIndex,
        rLowIndex,
        rCenterIndex,
        rBandWidthIndex,
        rPassRejectIndex,
        linkIndex,
        copyLToRIndex,
        copyRToLIndex,
        flipIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        leftCenterAgitIndex,
        leftBandAgitIndex,
        rightCenterAgitIndex,
        rightBandAgitIndex,
        mixAgitIndex,
        leftGainAgitIndex,
        rightGainAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    /** The distance from a left channel parameter (4 to 9) to its right one. */
    static constexpr int channelStride = rGainIndex - lGainIndex;

    static constexpr int numBanks = 5;
    static constexpr int numSelectors = rightGainAgitIndex - leftCenterAgitIndex + 1;

    /** With monoLayoutAllowed, mono in and out is accepted beside stereo. */
    explicit Lorimet (bool monoLayoutAllowed = false);
    ~Lorimet() override;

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

    /** The AAX plug-in identifier of both forms, by the main input's
        channels: "lm M" and "lmAM" (AudioSuite) for mono, "lm S" and "lmAS"
        for stereo, "unkw" for any other. */
    static juce::int32 aaxPluginIdFor (const juce::AudioChannelSet& input, bool audioSuite) noexcept;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (LorimetPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (LorimetPresetBank); }
    void capturePresetValues (uint8_t* record) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;

    /** The framework's preset commands; each also makes its preset the one
        "Preset" shows as loaded. */
    void savePreset (int preset, int mode) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    bool checkPresetRecord (uint8_t* record) override;
    bool checkBankRecord (uint8_t* bank) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (LorimetPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrLm"); }

    /** "TrLm", or "LoRa" as the AAX plug-in. */
    int32_t getPluginCode() override;
    bool acceptsPluginCode (int32_t code) override;
    void bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor) override;
    int getOldFormatBankSize() override { return (int) sizeof (LorimetOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        bands, gains and mix are those of the current bank. Changes nothing. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Lorimet"; }

    //==============================================================================
    /** Draws the band of the target of a glide towards preset 14 (a small
        random walk from the current band) or 15 (a band anywhere) on each
        channel; other presets are left as they are. */
    virtual void drawRandomPreset (int preset, LorimetPreset& target);

    /** The highest coefficient-table index at the prepared rate. */
    int getMaxIndex() const noexcept { return maxIndex; }

    LorimetFilterPath& getFilterPath() noexcept { return path; }
    const LorimetChannel& getChannel (int channel) const noexcept { return channels[(size_t) juce::jlimit (0, 1, channel)]; }

    /** The current bank's record. */
    LorimetPresetBank& getCurrentBankRecord() noexcept;

    std::vector<LorimetPresetBank> presetBanks;
    std::array<LorimetPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout();

    // A bank as a new bank is: row 0's bands, slots 0 to 7, the sync
    // records and the name; its presets are left as they are.
    void initialiseBank (LorimetPresetBank& bank);
    void resetLiveValues();

    void setChannelParameter (int index, float v);
    void setLinkedPartner (int index, float v);
    void copyChannel (int from, int to);
    void flipChannels();

    const bool monoLayoutAllowed;
    std::atomic<bool> constructing { true };
    LorimetFilterPath path { 2 };
    std::array<LorimetChannel, 2> channels { LorimetChannel (path, 0), LorimetChannel (path, 1) };
    std::atomic<int> maxIndex { 511 };

    // The current values of its own rows, normalised.
    std::atomic<float> mix { 1.0f };
    std::atomic<bool> link { false };
    SideSwitches sideSwitches;

    // Cleared while a linked change crosses to the other channel.
    std::atomic<bool> linkPropagation { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lorimet)
};
