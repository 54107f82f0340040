#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "GlaskorEngine.h"
#include "GlaskorParams.h"
#include "GlaskorPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The sound-holding effect: the input is recorded without pause; "Freeze"
    fades the recording out and plays the held sound as up to 128 looping
    voices with random segments, speeds and pans over one to eight outputs. */
class Glaskor : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        mixIndex,
        gainIndex,
        beginIndex,
        endIndex,
        centerIndex,
        durationIndex,
        pitchIndex,
        pitchOffsetIndex,
        randomPitchIndex,
        randomDurIndex,
        loopsIndex,
        stereoIndex,
        freezeIndex,
        resetPhasesIndex,
        randomPhasesIndex,
        loadSpeedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        beginAgitIndex,
        endAgitIndex,
        gainAgitIndex,
        mixAgitIndex,
        pitchAgitIndex,
        offsetAgitIndex,
        randomPitchAgitIndex,
        randomDurAgitIndex,
        loopsAgitIndex,
        stereoAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        centerAgitIndex,
        widthAgitIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int maxVoices = GlaskorEngine::maxVoices;

    /** The capture length at rates up to 48 kHz; twice that up to 96 kHz and
        four times above. */
    static constexpr int baseCaptureLength = 524288;

    /** Sixteen times the base length when the marker file lies beside the program. */
    static constexpr int bigCaptureLength = 16 * baseCaptureLength;
    static constexpr const char* markerFileName = "theBigGlaskorFile.txt";

    Glaskor();
    ~Glaskor() override;

    /** The factory function of the deliverables. */
    static Glaskor* createPluginFilter();

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Glaskor"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processorLayoutsChanged() override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    juce::AudioProcessorEditor* createEditor() override;

    // juce::Timer: captures handed back by the audio thread are freed here.
    void timerCallback() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    // MyEffect: the parameter table, as rows; the rows of its own. The loop
    // region's texts, reader and defaults follow this instance's rate and
    // capture length; Pitch takes a MIDI note from the reference note.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    float getParameterDefault (int index) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    juce::String getParameterValueText (int index) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    float midiValueToParameter (int index, int value, int baseNote) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (GlaskorPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (GlaskorPresetBank); }
    void capturePresetValues (uint8_t* record) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void makeGlideTarget (int preset, const uint8_t* from, uint8_t* to) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;

    // MyEffect: the state chunk. The captured sound follows the MIDI bindings.
    int getProgramChunkSize() override;
    int64_t getMaxProgramChunkSize() override;
    int getProgramFileTag() override { return fourCharCode ("TGls"); }
    bool acceptsPluginCode (int32_t code) override;
    void bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor) override;
    int getOldFormatBankSize() override { return (int) sizeof (GlaskorLegacyBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** The first format: its legacy banks, then per capture channel a hold
        flag, a write index and the samples, without block counts. */
    bool isOldFormatChunk (int sizeInBytes, int count) override;
    bool readOldFormatRest (const uint8_t* data, int size) override;
    void writeExtraBlocks (ChunkCursor& cursor) override;
    bool readExtraBlocks (ChunkCursor& cursor) override;
    void commitExtraBlocks() override;

    /** Reads one program chunk and answers whether its sound values are
        exactly those of the current bank. Changes nothing. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: tempo sync.
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;

    // MyEffect: host and product.
    bool reserved150() override { return takesEightOutputs(); }
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Glaskor"; }

    //==============================================================================
    /** The latest 1024 overview peaks of the captured sound, oldest first;
        0 when the destination is null, else 1. */
    virtual int readOverview (float* destination, int count);

    /** Draws the target of a glide towards preset 14 (a small random walk
        from the values it holds) or 15 (values drawn anew). */
    virtual void randomisePresetTarget (int preset, GlaskorPreset& target);

    /** True when a sound is held and no release is pending, or a hold is on
        its way. */
    virtual bool isFrozen();

    /** The capture length in samples (0 without a capture). */
    virtual int getCaptureLength();

    /** The even voice count of Nr of loops. */
    int getVoiceCount() const noexcept { return voiceCount.load(); }

    /** The position of each voice as a fraction of the capture (0 is the
        newest sample), as the audio thread last published them; 0 for the
        voices it does not visit. At least 128 entries. */
    void getVoicePositions (float* destination) const noexcept { engine.getVoicePositions (destination); }

    /** The rate and capture length that this instance's time texts use. */
    GlaskorScale getScale() const noexcept;

    /** The signal path, for tests and the benchmark. */
    GlaskorEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    GlaskorPresetBank& getCurrentBankRecord() noexcept;

    std::vector<GlaskorPresetBank> presetBanks;
    std::array<GlaskorPreset, 16> livePresets;

private:
    static int captureLengthFor (int base, double rate) noexcept;
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    /** A program chunk's size with a sound of this length and channel count. */
    static int64_t programChunkSize (int length, int channels);

    /** The sound data after the banks of the first format. */
    int64_t oldFormatSoundSize() const;

    /** Whether a restored sound of this length comes back: of the capture
        length in use, or before the first preparation of one this instance
        captures at some rate. */
    bool soundFits (int length) const;

    /** A silent capture of the length in use, for a state whose sound does not
        come back; null without the memory. */
    std::unique_ptr<GlaskorCapture> makeEmptySound() const;

    bool takesEightOutputs() const noexcept;
    bool usesStereoInput() const noexcept { return numInputs >= 2; }
    void initialiseBank (GlaskorPresetBank& bank);
    void initialiseVoices();

    // Setter work shared by several rows.
    void setBegin (float x);
    void setEnd (float x);
    void setCentreAndDuration (float centre, float duration);
    void updateCentreAndDuration();
    void drawLoopStarts (int first, int last);
    void drawLoopEnds (int first, int last);
    void drawSpeeds (int first, int last);
    void drawPans (int first, int last);
    void setVoiceCountFromValue (float x);
    void updateRestartDraws();
    void applyCaptureLength (int length);

    std::atomic<bool> constructing { true };
    GlaskorEngine engine;
    int captureBase = baseCaptureLength;
    double preparedRate = 44100.0;
    std::atomic<float> scaleRate { 44100.0f }, scaleLength { (float) baseCaptureLength };

    // The current values of its own rows, normalised.
    std::atomic<float> mix { 1.0f }, gain { 0.0f };
    std::atomic<float> begin { 0.0f }, end { 0.0f }, center { 0.0f }, duration { 0.0f };
    std::atomic<float> pitch { 0.0f }, pitchOffset { 0.0f }, randomPitch { 0.0f }, randomDur { 0.0f };
    std::atomic<float> loops { 0.0f }, stereo { 1.0f }, freeze { 0.0f };
    std::atomic<int> voiceCount { 2 };
    std::atomic<float> randomDurFraction { 0.0f };

    // The channel layout that the pans were drawn for.
    std::atomic<bool> pansStereo { true };
    std::atomic<int> pansOutputs { 2 };

    // A sound read from a state: built by readExtraBlocks, taken by
    // commitExtraBlocks. Before the first preparation, one of a length this
    // instance captures at waits (parked) for the rate; engine.captureLock
    // guards it. A sound that does not fit is not kept: the capture starts
    // empty and Freeze goes off (releaseRestoredHold).
    std::unique_ptr<GlaskorCapture> restoredSound, parkedSound;
    bool releaseRestoredHold = false;
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Glaskor)
};
