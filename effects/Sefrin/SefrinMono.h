#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "SefrinEngine.h"
#include "SefrinMonoPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The one-channel spectral equaliser: the 31 bands, band laws and engine
    of the two-channel effect on one channel, with one level and one
    selected band, and a table, banks and chunk of its own. Only the AAX
    plug-in holds it, for an instance given a mono input; it runs mono in
    and mono out only. */
class SefrinMono : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        loadSpeedIndex,
        frameSizeIndex, // "FFT Size"
        gainIndex,
        levelIndex,
        bandIndex,
        firstBandIndex,
        agitation1AmplIndex = firstBandIndex + SefrinParams::numBands,
        agitation1SpeedIndex,
        agitationIndex,
        gainsAgitIndex,
        levelAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    static_assert (numParameters == sefrinMonoParameterCount);

    static constexpr int numBands = SefrinParams::numBands;
    static constexpr int numBanks = 5;

    SefrinMono();
    ~SefrinMono() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Sefrinize"; }
    double getTailLengthSeconds() const override { return 10.0; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;
    bool takeLatencyChange (int& samples) override;

    // MyEffect: the parameter table, as rows; the rows of its own. "Preset"
    // has its 16 steps without being discrete.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    bool isDiscreteParameter (int index) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (SefrinMonoPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (SefrinMonoPresetBank); }
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (SefrinMonoPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("sf M"); }

    /** "SfTr", the two-channel effect's code, is written; "SfrM" and "FRSN"
        of earlier releases are read too, from the makers "Trv " and
        "aTRV". The size of the bank block tells the two effects apart. */
    int32_t getPluginCode() override { return fourCharCode ("SfTr"); }
    bool acceptsPluginCode (int32_t code) override;
    bool acceptsManufacturerCode (int32_t code) override;
    int getOldFormatBankSize() override { return (int) sizeof (SefrinMonoOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        frame size, level and bands are those of the current bank. Changes
        nothing; false for a chunk it does not read. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 1; }
    juce::String getProductWord() override { return "SefrinizeMono"; }

    //==============================================================================
    /** The bands of the target of a glide towards preset 14 (a small random
        walk from the current bands) or 15 (bands anywhere); other presets
        are left as they are. */
    virtual void randomisePresetBands (int preset, SefrinMonoPreset& target);

    /** The band that "Gain" edits and "Band" shows: 0 … 30. */
    int getSelectedBand() const noexcept { return selectedBand; }

    /** The signal path, for the editor, tests and the benchmark. */
    SefrinEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    SefrinMonoPresetBank& getCurrentBankRecord() noexcept;

    std::vector<SefrinMonoPresetBank> presetBanks;
    std::array<SefrinMonoPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    // A bank as a new bank is: the default values, slots 0 to 7, the sync
    // records and the name; its presets are left as they are.
    void initialiseBank (SefrinMonoPresetBank& bank);
    void resetLiveValues();

    void setBand (int band, float x);
    void setLevel (float x);
    void markSelectionChanged();

    SefrinEngine engine { 1 };

    // The current values of its own rows, normalised.
    std::array<std::atomic<float>, numBands> bandValues;
    std::atomic<float> level { SefrinParams::unityLevelValue };
    std::atomic<int> selectedBand { 0 };
    std::atomic<float> frameSize { 0.6f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SefrinMono)
};
