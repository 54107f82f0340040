#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "OmbrettEngine.h"
#include "OmbrettParams.h"
#include "OmbrettPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The spectral drift effect: a phase vocoder whose held spectrum drifts
    from one captured target spectrum to the next over "Speed", can freeze,
    is thinned to its peaks, scattered, transposed and shifted, and mixed
    with the dry spectrum. Targets come periodically, on demand, at random
    times or at onsets. One or two channels, input equal to output. The
    signal path is OmbrettEngine; this class is its parameter table, its
    single bank of presets and its state. */
class OmbrettStereo : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        loadSpeedIndex,
        modeIndex,
        bandsIndex,
        speedIndex,
        purityIndex,
        grainIndex,
        gainIndex,
        mixIndex,
        ombrettIndex,
        sampleIndex,
        thresholdIndex,
        freqShiftIndex,
        freqScaleIndex,
        lockShiftIndex,
        lockScaleIndex,
        musicScaleIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        scaleAgitIndex,
        shiftAgitIndex,
        speedAgitIndex,
        purityAgitIndex,
        grainAgitIndex,
        thresholdAgitIndex,
        gainAgitIndex,
        mixAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        freezeIndex,
        silenceIndex,
        numParameters
    };

    static constexpr int numSelectors = mixAgitIndex - scaleAgitIndex + 1;

    OmbrettStereo();
    ~OmbrettStereo() override;

    //==============================================================================
    // juce::AudioProcessor
    /** "Trevant Ombrett" in the standalone program, as its window says, and
        "Trevant Tools Ombrett AAX" in the plug-in. */
    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // juce::Timer: the random mode's trigger, then the framework's tick.
    void timerCallback() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;
    bool takeLatencyChange (int& samples) override;

    // MyEffect: the parameter table, as rows; the rows of its own and the
    // texts that depend on other rows.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    float midiValueToParameter (int index, int value, int referenceNote) override;

    // MyEffect: presets and the bank.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (OmbrettPresetRecord); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (OmbrettBank); }
    void applyBankValues (const uint8_t* bank) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;

    /** Presets 14 and 15 not stored by the user: Purity, Speed, Freq Scale,
        Freq Shift, Grain and Threshold within ±0.05 of the values held (14)
        or anywhere (15). */
    void randomiseGlideTarget (int preset, uint8_t* record) override;

    // MyEffect: the state chunk.
    int getProgramChunkSize() override { return 12 + (int) sizeof (OmbrettBank); }
    int getProgramFileTag() override { return fourCharCode ("TrOb"); }

    /** Whether a program chunk holds the sound of the current program;
        false for a chunk whose header is refused. Loads nothing. */
    bool readBankChunk (const void* data, int size) override;

    // MyEffect: tempo sync of "Speed", besides the glide time and the
    // agitation speeds.
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Ombrett"; }

    //==============================================================================
    /** The random mode's timer step at now (milliseconds of a monotonic
        clock): when a target is due, a "Sample" trigger. Message thread. */
    bool takeRandomTrigger (double nowMs);

    //==============================================================================
    // What an editor shows; any thread, no locks.

    /** The drift switch ("Ombrett" above 0.5). */
    bool isDriftShown() const noexcept { return values[ombrettIndex].load() > 0.5f; }

    /** Targets taken so far: an editor flashes when it changes. */
    uint32_t getTargetCount() const noexcept { return engine != nullptr ? engine->getTargetCount() : 0; }

    /** In auto mode the onset level and the flux, each to the power 0.3;
        otherwise -1 and the first channel's drift position. */
    float getTriggerThreshold() const noexcept;
    float getTriggerLevel() const noexcept;
    bool isRandomMode() const noexcept { return OmbrettParams::modeStep (values[modeIndex].load()) == (int) OmbrettEngine::Mode::random; }
    bool isAutoMode() const noexcept { return OmbrettParams::modeStep (values[modeIndex].load()) == (int) OmbrettEngine::Mode::onsets; }
    float getProcessingLoad() const noexcept { return engine != nullptr ? engine->getProcessingLoad() : 1.0f; }

    /** Copies the power of each bin of the newest output frame into
        destination (at most capacity values) and returns the bin count, 0
        before the first frame. One reader thread: the editor's. */
    int takeDisplaySpectrum (float* destination, int capacity) noexcept { return engine != nullptr ? engine->readSpectrum (destination, capacity) : 0; }

    //==============================================================================
    /** The signal path, for tests and the benchmark; an instance whose
        engine's memory could not be had has none (hasEngine). */
    bool hasEngine() const noexcept { return engine != nullptr; }
    OmbrettEngine& getEngine() noexcept { return *engine; }

    OmbrettBank presetBank;
    std::array<OmbrettPresetRecord, 16> livePresets;

private:
    static PresetLayout makePresetLayout();

    // The bank as a new instance holds it: the values of factory preset 0,
    // slots 0 to 7, the sync records and the name; its presets are filled
    // by the framework.
    void initialiseBank();

    float* bankWordOf (int index) noexcept;
    int bandsFrameOrder (float value) const noexcept;

    std::atomic<bool> constructing { true };
    std::unique_ptr<OmbrettEngine> engine;

    // The current values of its own rows, normalised, and the "Bands" step
    // they set: none at first, so that the first program sets the frame size.
    std::array<std::atomic<float>, numParameters> values {};
    std::atomic<int> bandsStepInUse { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrettStereo)
};
