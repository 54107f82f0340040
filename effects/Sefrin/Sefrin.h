#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "SefrinEngine.h"
#include "SefrinPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "parameters/SideSwitches.h"
#include "state/FourCharCode.h"

/** The two-channel spectral equaliser: 31 third-octave bands a channel,
    each with its own gain of −96 to +12 dB, applied to a 4096-point
    short-time spectrum, and a level a channel; the sides may be linked,
    copied onto each other and flipped. */
class Sefrin : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        loadSpeedIndex,
        frameSizeIndex, // "reserved"
        copyLToRIndex,
        copyRToLIndex,
        flipIndex,
        linkIndex,
        leftGainIndex,
        rightGainIndex,
        leftLevelIndex,
        rightLevelIndex,
        leftBandIndex,
        rightBandIndex,
        firstLeftBandIndex,
        firstRightBandIndex = firstLeftBandIndex + SefrinParams::numBands,
        agitation1AmplIndex = firstRightBandIndex + SefrinParams::numBands,
        agitation1SpeedIndex,
        agitationIndex,
        leftGainsAgitIndex,
        rightGainsAgitIndex,
        leftLevelAgitIndex,
        rightLevelAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    static_assert (numParameters == sefrinParameterCount);

    static constexpr int numBands = SefrinParams::numBands;
    static constexpr int numBanks = 5;

    /** With monoLayoutAllowed, mono in and out is accepted beside stereo
        (the plug-in's description); the standalone program takes stereo. */
    explicit Sefrin (bool monoLayoutAllowed = false);
    ~Sefrin() override;

    //==============================================================================
    // juce::AudioProcessor

    /** "Trevant Sefrinize" as a plug-in, "Trevant Sefrinize Stereo" in the
        standalone program. */
    const juce::String getName() const override;
    double getTailLengthSeconds() const override { return 10.0; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;
    bool takeLatencyChange (int& samples) override;

    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (SefrinPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (SefrinPresetBank); }
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    bool checkBankRecord (uint8_t* bank) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (SefrinPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("sf S"); }

    /** "SfTr" is written; "SFRN" and "SfrS" of earlier releases are read
        too, from the makers "Trv " and "aTRV". */
    int32_t getPluginCode() override { return fourCharCode ("SfTr"); }
    bool acceptsPluginCode (int32_t code) override;
    bool acceptsManufacturerCode (int32_t code) override;
    int getOldFormatBankSize() override { return (int) sizeof (SefrinOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        frame size, levels and bands are those of the current bank. Changes
        nothing; false for a chunk it does not read. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Sefrinize"; }

    //==============================================================================
    /** The bands of the target of a glide towards preset 14 (a small random
        walk from the current bands) or 15 (bands anywhere), left bands
        first; other presets are left as they are. */
    virtual void randomisePresetBands (int preset, SefrinPreset& target);

    /** The band selected on a side (0 left, 1 right): 0 … 30. */
    int getSelectedBand (int side) const noexcept { return selectedBands[(size_t) juce::jlimit (0, 1, side)]; }

    /** The signal path, for the editor, tests and the benchmark. */
    SefrinEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    SefrinPresetBank& getCurrentBankRecord() noexcept;

    std::vector<SefrinPresetBank> presetBanks;
    std::array<SefrinPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    // A bank as a new bank is: the default values, slots 0 to 7, the sync
    // records and the name; its presets are left as they are.
    void initialiseBank (SefrinPresetBank& bank);
    void resetLiveValues();

    // The side of a row whose right one follows the left one (by stride).
    void setBand (int side, int band, float x, int index);
    void setLevel (int side, float x);
    void setLinkedPartner (int index, float x);
    void copySide (int from, int to);
    void flipSides();
    void markSelectionChanged();

    const bool monoLayoutAllowed;
    SefrinEngine engine { SefrinEngine::maxChannels };

    // The current values of its own rows, normalised; left side first.
    std::array<std::atomic<float>, 2 * numBands> bandValues;
    std::array<std::atomic<float>, 2> levels;
    std::array<std::atomic<int>, 2> selectedBands;
    std::atomic<float> frameSize { 0.6f };
    std::atomic<bool> link { false };
    SideSwitches sideSwitches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sefrin)
};
