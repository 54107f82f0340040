#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "../agitation/AgitationEntry.h"
#include "../midi/MidiBinding.h"
#include "../osc/CodecOSCReceiver.h"
#include "../parameters/UndoEntry.h"
#include "../platform/HostType.h"
#include "../platform/Random15.h"
#include "../sync/SyncRecord.h"
#include "MyThreads.h"

class MyEditor;
class PluginManager;
class TrevantParameter;

/** The base class of every effect processor of the suite.

    An effect derives from it, creates its parameter table with
    createParameterTable(), lays out its preset banks, implements the per-index
    parameter operations and its signal path (processEffectBlock), and
    overrides the hooks it needs. MyEffect supplies what all effects share: the
    framework threads and the 50 ms timer, the framework part of every audio
    block, host and channel information, the setter chain with its gestures
    and undo history, presets and the super-preset, agitation, tempo sync,
    MIDI binding, the state chunk and the OSC endpoint of the instance.
*/
class MyEffect : public juce::AudioProcessor,
                 public juce::ChangeBroadcaster,
                 public juce::ChangeListener,
                 public juce::Timer,
                 public CodecOSCReceiver
{
public:
    explicit MyEffect (const juce::AudioProcessor::BusesProperties& buses);
    ~MyEffect() override;

    //==============================================================================
    // juce::AudioProcessor
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    /** The framework part of the block, then the effect's signal path in
        sub-blocks of at most workBufferSize frames, then the end-of-block step. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) final;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) final;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 100000.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    void updateTrackProperties (const juce::AudioProcessor::TrackProperties& properties) override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    const juce::String getProgramName (int bank) override;
    void changeProgramName (int bank, const juce::String& name) override;

    // juce::ChangeListener: the registry's messages are ignored.
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // juce::Timer: the 50 ms tick.
    void timerCallback() override;

    //==============================================================================
    // The effect's signal path.

    /** Processes one sub-block of at most workBufferSize frames. Called on the
        audio thread after the framework part of the block. */
    virtual void processEffectBlock (juce::AudioBuffer<float>& buffer) = 0;

    //==============================================================================
    // Parameter operations, by index.
    virtual bool isDiscreteParameter (int index);
    virtual int getNumStepsOfParameter (int index);
    virtual juce::String getTextForParameterValue (int index, float value, int maxLength) = 0;
    virtual float getParameterValueFromText (int index, const juce::String& text) = 0;
    virtual juce::String getParameterValueText (int index) = 0;

    /** The effect's central setter: every source of a change ends here. It
        calls markParameterEdited first and requestChangeNotification last. */
    virtual void setParameterValue (int index, float value) = 0;
    virtual float getParameterValue (int index) = 0;
    virtual juce::String getParameterDisplayName (int index) = 0;
    virtual bool isStatisticsParameter (int index) { return false; }
    virtual float getParameterDefault (int index) { return 0.0f; }
    virtual bool isParameterMeta (int index) { return false; }
    virtual bool canHostAutomateParameter (int index) { return false; }
    virtual void beginParameterGesture (int index);
    virtual void endParameterGesture (int index);
    virtual int getParameterCount();

    //==============================================================================
    // Presets (the effect lays out its banks and presets).
    virtual void getPresetStates (int states[16]) = 0;
    virtual void initialiseAllPresets() = 0;
    virtual void savePreset (int preset, int mode) = 0;
    virtual bool hasPresetBeenLoaded() { return presetLoaded; }
    virtual bool isPresetParameter (int index) { return false; }
    virtual uint8_t* getLivePresetData (int preset) = 0;
    virtual uint8_t* getStoredPresetData (int preset) = 0;
    virtual int getPresetDataSize() { return 0; }

    /** The banks of the instance: numPresetBanks records of getPresetBankSize()
        bytes each. Every bank ends with its 24-byte name and the editor size. */
    virtual uint8_t* getPresetBankData (int bank) = 0;
    virtual int getPresetBankSize() = 0;

    //==============================================================================
    virtual void agitationTick();
    virtual void requestChangeNotification();
    virtual void reserved92() {}
    virtual bool reserved93() { return true; }
    virtual bool takeEffectFlag() { return false; }

    //==============================================================================
    // Program files and bank chunks.
    virtual void writeProgramToStream (juce::OutputStream& stream);
    virtual bool readProgramFromStream (juce::InputStream& stream);
    virtual int getProgramChunkSize() = 0;
    virtual int getProgramFileTag() = 0;
    virtual int reserved101() { return 1; }
    virtual bool reserved102() { return false; }
    virtual bool reserved103() { return true; }
    virtual bool readBankChunk (const void* data, int size) { return true; }

    //==============================================================================
    // Undo of parameter edits.
    virtual bool undo();
    virtual bool redo();
    virtual bool isExcludedFromUndo (int index) { return false; }
    bool canUndo() const;
    bool canRedo() const;

    //==============================================================================
    // MIDI binding.
    virtual void resetMidiBindings();
    virtual bool isMidiLearnOn();
    virtual void setMidiLearnOn (bool on);
    virtual void clearLearnedMidiBinding();
    virtual void clearAllMidiBindings();
    virtual void setMidiBindings (const void* records);
    virtual juce::String getMidiLearnParameterName();
    virtual juce::String getLastMidiMessageText();
    virtual MidiBinding* getMidiBinding (int index);
    virtual float reserved117() { return 0.0f; }
    virtual float reserved118() { return 0.0f; }
    virtual float reserved119() { return 0.0f; }
    virtual float reserved120() { return 0.0f; }
    virtual float reserved121() { return 0.0f; }
    virtual float reserved122() { return 0.0f; }

    //==============================================================================
    // Agitation.
    virtual void advanceAgitation();
    virtual int reserved124() { return 0; }
    virtual void setParameterFromAgitation (int index, float value);
    virtual float setAgitationSelector (int agitated, int selector, float value);
    virtual bool moveAgitatedParameter (int index, float phase) { return false; }
    virtual bool chooseAgitationTarget (int index, float amount) { return false; }
    virtual void agitationRestarted (int index) {}

    //==============================================================================
    virtual void setParameterIndicator (int index, int16_t a, int16_t b);
    virtual void editorCreated (MyEditor* editor) {}
    virtual void getParameterIndicator (int index, int16_t& a, int16_t& b);
    virtual bool isFirstAgitationControl (int index) { return false; }
    virtual void resetToDefaults();
    virtual bool isSoundParameter (int index);
    virtual bool isSuperSliderParameter (int index) { return false; }
    virtual float getInterpolationProgress() { return interpolationProgress; }

    //==============================================================================
    // Channel predicates, on numInputs and numOutputs.
    virtual bool isMonoToMono() { return numInputs == 1 && numOutputs == 1; }
    virtual bool isStereoToStereo() { return numInputs == 2 && numOutputs == 2; }
    virtual bool isMonoToStereo() { return numInputs == 1 && numOutputs == 2; }
    virtual bool hasMonoInput() { return numInputs == 1; }
    virtual bool hasStereoInput() { return numInputs == 2; }
    virtual bool hasMonoOutput() { return numOutputs == 1; }
    virtual bool hasStereoOutput() { return numOutputs == 2; }
    virtual bool hasQuadOutput() { return numOutputs == 4; }
    virtual bool hasFiveOutputs() { return numOutputs == 5; }
    virtual bool hasSixOutputs() { return numOutputs == 6; }
    virtual bool hasSevenOutputs() { return numOutputs == 7; }
    virtual bool hasEightOutputs() { return numOutputs == 8; }
    virtual bool reserved150() { return true; }

    /** Points the eight output roles at the block's channels by the output
        count. Roles that the layout leaves unassigned write into a scratch sink. */
    virtual void assignOutputChannels (juce::AudioBuffer<float>& buffer);
    virtual bool reserved152() { return true; }
    virtual bool followsInputChannelCount() { return false; }
    virtual void channelConfigurationChanged() {}
    virtual int getMaxInputChannels() = 0;

    //==============================================================================
    // Super-preset.
    virtual void setSuperPresetSlot (int slot, int preset);
    virtual int getSuperPresetSlot (int slot);
    virtual void getSuperSliderText (float position, char* text, size_t textSize);
    virtual void clearInterpolationEdits();
    virtual void markParameterEdited (int index, bool edited);
    virtual void finishInterpolation() {}
    virtual void setFixedEditorSize (bool fixed) { fixedEditorSize = fixed; }
    virtual bool hasFixedEditorSize() { return fixedEditorSize; }
    virtual int reserved164() { return 2; }
    virtual int mapParameterIndex (int index) { return index; }
    virtual juce::String getWrapperTypeName();
    virtual juce::String getHostName();
    virtual juce::String getTrackName() { return trackName; }
    virtual void auxiliaryButtonOn() {}
    virtual void auxiliaryButtonOff() {}

    //==============================================================================
    // Tempo sync.
    virtual bool setParameterSyncOn (int index, bool on);
    virtual void resyncAllParameters();
    virtual void resyncParameter (int index);
    virtual float quantiseToSync (int index, float value);
    virtual int getMaxSyncBars (int index);
    virtual float secondsToSyncMs (int index, float value) { return value * 1000.0f; }
    virtual float syncMsToSeconds (int index, float value) { return value / 1000.0f; }
    virtual float getSyncRangeTop (int index) { return 1.0f; }
    virtual bool isSyncedRate (int index) { return false; }
    virtual bool updateHostTimeInfo();
    virtual int getSyncBars (int index);
    virtual int getSyncDivision (int index);
    virtual bool isSyncOn (int index);
    virtual bool isSyncable (int index);
    virtual void setSyncBars (int index, int bars);
    virtual void setSyncDivision (int index, int division);
    virtual void toggleSync (int index);
    virtual void getSyncText (int index, char* text, size_t textSize);
    virtual void lengthenSync (int index);
    virtual void shortenSync (int index);
    virtual void switchSyncToDivision (int index);
    virtual bool divisionReachesBar (int index);

    //==============================================================================
    virtual void onAgitationTick() {}
    virtual double getClockTicks();
    virtual double getClockMs();
    virtual void processMidiInput();
    virtual float midiValueToParameter (int index, int value, int baseNote);
    virtual void reportLatency (int frameSize, float mix, int extra);

    //==============================================================================
    // Framework operations that are not overridden.

    /** Creates the effect's parameter table: one TrevantParameter per index,
        added to the processor in index order, and every per-parameter table
        of the framework sized to match. Effects call it once, in their
        constructor, before anything reads the table. */
    void createParameterTable (int numParameters);

    TrevantParameter* getTrevantParameter (int index) const;

    /** The entry point of widgets, the editor and OSC. The value is made
        finite and clamped to 0..1. An edit that arrives while an audio block
        runs is held and applied as soon as the block has finished. */
    void setParameterFromEditor (int index, float value);

    void setParameterChanged (int index, bool changed);
    bool takeParameterChanged (int index);
    void setAllParametersChanged (bool changed);

    /** True between two audio blocks; edits from the editor, OSC, undo and
        MIDI are applied only then. */
    bool isBlockFinished() const noexcept { return blockFinished.load (std::memory_order_acquire); }

    /** Sets the minimum latency that the block-size-aware wrapper reports. */
    void setMinimumLatency (int samples);
    bool hostRendersOffline();
    void setPlayerGain (float normalisedGain);
    void setIdentifyRequested (bool requested);
    static bool isNearValue (float a, float b, float tolerance) { return std::abs (a - b) < tolerance; }

    /** The host the instance runs in, as detected when it was constructed. */
    const HostType& getHostType() const noexcept { return hostType; }

    /** The instance's own random generator. */
    Random15& getRandom() noexcept { return random; }

    /** Sample rate the effect works at: the prepared rate, or 44100 when the
        host gave none or an implausible one. */
    double getEffectSampleRate() const noexcept { return sampleRate; }

    /** A host's rate as the effects take it: at or below the floor, or not
        finite, it is 44100. */
    static double plausibleSampleRate (double rate, double floor = 0.0);

    // Agitation operations called by effects and widgets.
    void restartAgitation();
    void restartAgitationOf (int index);
    float getAgitationCentre (int index);
    bool takeSelectedAgitationChanged();
    void setSelectedAgitationChanged (bool changed);

    // Tempo sync records.
    void setSyncable (int index, SyncRecord* records, bool syncable);
    void resetSyncRecords (SyncRecord* records);
    void getSyncRecords (SyncRecord* records);
    void setSyncRecords (const SyncRecord* records);

    // Clipboard text of a preset.
    juce::String presetToText (int preset);
    bool isPresetText (const juce::String& text);
    juce::String presetTextTitle (const juce::String& text);
    void pastePresetFromText (int preset, const juce::String& text);

    /** The product word of the effect ("Tessils"), used in preset texts. */
    virtual juce::String getProductWord() = 0;

    //==============================================================================
    // Fields. Plain data shared between threads is atomic where a torn or
    // stale read would matter; the rest is written by one thread only.

    int32_t editorWidth = 0, editorHeight = 0;
    PluginManager* pluginManager = nullptr;
    std::vector<SyncRecord> syncRecords;
    int32_t targetPreset = 0;
    bool presetLoaded = false;
    std::atomic<float> interpolationProgress { 1.0f };
    std::atomic<float> interpolationRate { 1.0f };
    int32_t lastInterpolationTick = 0;
    std::atomic<bool> suppressEditRecording { false };
    bool audioClockRunning = false;
    float superPresetPositions[8] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    std::atomic<bool> superSliderActive { false };
    int32_t numPresetBanks = 0;
    int32_t currentBank = 0;
    std::atomic<bool> agitationFollowsAudio { false };
    std::atomic<bool> bypassed { false };
    std::atomic<bool> hostPlaying { false };
    int32_t numInputs = 2, numOutputs = 2;
    float wholeNoteMs = 4000.0f;
    int32_t timeSigNumerator = 4;
    float timeSigDenominator = 4.0f;
    std::atomic<bool> resyncing { false };
    double sampleRate = 44100.0;
    std::atomic<bool> changePending { false };
    std::vector<std::array<int16_t, 2>> parameterIndicators;
    bool fixedEditorSize = false;
    juce::MidiMessageCollector midiCollector;
    bool midiLearnOn = false;
    int32_t midiLearnParameter = -1;
    MidiBinding lastMidiMessage { 0, 0, 0, 0, 0 };
    std::vector<MidiBinding> midiBindings;
    std::atomic<int64_t> samplesProcessed { 0 };
    std::atomic<double> clockTicks { 0.0 };
    double lastClockTicks = 0.0;
    std::atomic<bool> newBlock { false };
    juce::String trackName;
    std::atomic<bool> editorResizePending { false };
    int32_t versionCheckCounter = 0;
    bool versionCheckEnabled = false;
    MyThreadCheckVersion checkVersionThread;
    float* outputChannels[8] = {};
    std::vector<float> workBuffer, workBuffer2;
    int32_t workBufferSize = 2048;
    int32_t minimumLatency = 0;
    std::atomic<bool> minimumLatencyChanged { false };
    std::vector<std::atomic<uint8_t>> parameterChanged;
    std::atomic<bool> selectedAgitationChanged { false };
    MyThreadAgitator agitatorThread;
    std::array<std::vector<AgitationEntry>, 4> agitationLists;
    float agitationRates[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    std::atomic<int32_t> selectedAgitation { 0 };
    int32_t lastAgitationTick = 0;
    std::atomic<bool> writingAgitation { false };
    std::atomic<bool> agitationSuspended { false };
    float agitationAmounts[4] = {};
    float agitationSpeeds[4] = {};
    float agitationSwitch = 0.0f;
    std::atomic<bool> agitationOn { false };
    std::atomic<bool> identifyRequested { false };
    int32_t undoPosition = -1;
    std::vector<UndoEntry> undoHistory;
    std::atomic<float> playerGain { 1.0f };
    std::vector<std::atomic<uint8_t>> interpolationEdits;
    std::atomic<bool> interpolationEdited { false };

protected:
    /** The step that ends every block: edits held back during the block may
        be applied again. */
    void finishBlock();

private:
    class HeldEdits;

    void applyUndoEntry (const UndoEntry& entry);
    void applyOrHoldEdit (int index, float value);
    void copyBindingToLastMessage (int index);
    void frameworkBlockStart (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    bool isValidIndex (int index) const noexcept { return index >= 0 && index < numParameters; }

    HostType hostType;
    Random15 random;
    int numParameters = 0;
    std::atomic<bool> blockFinished { true };
    std::unique_ptr<HeldEdits> heldEdits;
    std::vector<float> scratchSink;
    juce::MidiBuffer midiScratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyEffect)
};
