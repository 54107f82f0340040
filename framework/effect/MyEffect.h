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
#include "../midi/MidiInputQueue.h"
#include "../osc/CodecOSCReceiver.h"
#include "../parameters/UndoEntry.h"
#include "../platform/HostType.h"
#include "../platform/Random15.h"
#include "../presets/PresetLayout.h"
#include "../sync/SyncRecord.h"
#include "AudioCallbackLock.h"
#include "AudioThreadRequests.h"
#include "HoldCount.h"
#include "MyThreads.h"

class ChunkCursor;
struct ChunkHeader;
class MyEditor;
class ParameterRows;
class PluginManager;
class TrevantParameter;
class Vst3ChannelAdapter;
struct ParameterRow;

/** The base class of every effect processor of the suite.

    An effect derives from it, creates its parameter table with
    createParameterTable(), lays out its preset banks, implements the per-index
    parameter operations and its signal path (processEffectBlock), overrides
    the hooks it needs and calls stopFrameworkThreads first in its destructor.
    MyEffect supplies what all effects share: the framework threads and the
    50 ms timer, the framework part of every audio block, host and channel
    information, the setter chain with its gestures and undo history, presets
    and the super-preset, agitation, tempo sync, MIDI binding, the state chunk
    and the OSC endpoint of the instance.
*/
class MyEffect : public juce::AudioProcessor,
                 public juce::ChangeBroadcaster,
                 public juce::ChangeListener,
                 public juce::Timer,
                 public CodecOSCReceiver,
                 public juce::VST3ClientExtensions
{
public:
    explicit MyEffect (const juce::AudioProcessor::BusesProperties& buses);
    ~MyEffect() override;

    //==============================================================================
    // juce::AudioProcessor
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    /** The framework part of the block, then every input sample bounded
        (boundedInputSample: not a number or out of range is silence), then
        the effect's signal path in sub-blocks of at most workBufferSize
        frames, then the end-of-block step. */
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

    /** Switches to another bank (host program): waits for a glide step under
        way and keeps further steps away, ends the glide (a recall handed over
        by an audio callback and a running random preset with it), reads the
        host tempo, stores the live super-preset slots in the bank being left
        (selecting the current bank again reloads them) and the live sync
        table in the current one, loads the bank's presets, slots and sync
        table, applies its current values (applyBankValues), restarts the
        agitation and re-applies the sync switches. Under Ableton Live
        resyncing is held for the whole change, so synchronised values are
        taken as stored. Any thread but an audio callback. */
    void setCurrentProgram (int bank) override;

    /** The whole state as a chunk: header, all banks, MIDI bindings, the
        effect's further blocks, then a block naming the current bank. */
    void getStateInformation (juce::MemoryBlock& destination) override;

    /** Reads a whole-state chunk (readStateChunk); a chunk that is refused
        changes nothing. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The current program as a chunk: header, the current bank, MIDI bindings. */
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    // juce::ChangeListener: the registry's messages are ignored.
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // juce::Timer: the 50 ms tick.
    void timerCallback() override;

    /** juce::VST3ClientExtensions: in the VST3 form, the host's audio
        processor interface is the wrapper's own behind a Vst3ChannelAdapter,
        so that every layout the effect accepts plays whatever channel
        counts the host then sends. Message thread. */
    int32_t queryIAudioProcessor (const Steinberg::TUID iid, void** object) override;

    /** Stops the "Agitator Thread" for good (the timer no longer starts it
        again), the timer, and the OSC endpoint (its port is closed and its
        reading thread stopped; requests still pending find no owner). Each
        thread is asked to stop and waited for, never killed. Every effect
        calls it first in its destructor: a tick or a request runs the
        effect's hooks and setter, which must never meet an effect whose
        members are already destroyed. */
    void stopFrameworkThreads();

    //==============================================================================
    // The effect's signal path.

    /** Processes one sub-block of at most workBufferSize frames. Called on the
        audio thread after the framework part of the block. */
    virtual void processEffectBlock (juce::AudioBuffer<float>& buffer) = 0;

    //==============================================================================
    // Parameter operations, by index. An effect that declares its table as
    // rows (createParameterTable (ParameterRows)) gets every one of them
    // answered from its rows, and overrides only what is its own; an effect
    // without rows answers them all itself.
    virtual bool isDiscreteParameter (int index);
    virtual int getNumStepsOfParameter (int index);
    virtual juce::String getTextForParameterValue (int index, float value, int maxLength);
    virtual float getParameterValueFromText (int index, const juce::String& text);
    virtual juce::String getParameterValueText (int index);

    /** The central setter: every source of a change ends here. With rows:
        the value is made finite and clamped to 0..1, the row is marked
        edited, the framework's rows are set here and the effect's own go to
        setOwnParameterValue, and the change is notified. Effects without
        rows override it, call markParameterEdited first and
        requestChangeNotification last. Any thread. */
    virtual void setParameterValue (int index, float value);

    /** The current value. With rows: the framework's rows from the
        framework's members, the effect's own from getOwnParameterValue. */
    virtual float getParameterValue (int index);
    virtual juce::String getParameterDisplayName (int index);
    virtual bool isStatisticsParameter (int index);
    virtual float getParameterDefault (int index);
    virtual bool isParameterMeta (int index);
    virtual bool canHostAutomateParameter (int index) { return false; }
    virtual void beginParameterGesture (int index);
    virtual void endParameterGesture (int index);
    virtual int getParameterCount();

    //==============================================================================
    // Presets (the effect lays out its banks and presets; see setPresetLayout).

    /** The state words of the 16 live presets. Base: the first word of each. */
    virtual void getPresetStates (int states[16]);

    /** Every preset of every bank and of the live copy gets the layout's
        factory state word and the factory values (initialiseFactoryPreset);
        no glide runs after it. The banks' current values, slots and names
        are left alone. */
    virtual void initialiseAllPresets();

    /** The 16 presets of a bank record (getPresetBankSize() bytes) at their
        factory values and the state word given: for a bank made anew, from
        an older format, whose presets carry state word 2. Message thread. */
    void initialiseFactoryPresetsOf (uint8_t* bank, int32_t stateWord = 2);

    /** A preset command; presets outside 0..15 and unknown modes are ignored.
        Base: 0 recall with a glide, 1 store the current values, 2 reset to
        the factory values, 3 recall and mark (state word 3), 5 pasted (the
        live preset gets state word 1 and is selected through "Preset").
        presetBusy is held for the duration. */
    virtual void savePreset (int preset, int mode);
    virtual bool hasPresetBeenLoaded() { return presetLoaded; }
    virtual bool isPresetParameter (int index);
    virtual uint8_t* getLivePresetData (int preset) = 0;

    /** Preset k of the current bank. Base: inside the bank, whose 16 presets
        end where the name starts. */
    virtual uint8_t* getStoredPresetData (int preset);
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
    /** A program file: the tag, the chunk's byte count (0 where the stream
        cannot go back to write it) and the current-program chunk. */
    virtual void writeProgramToStream (juce::OutputStream& stream);

    /** Reads a program file into the current bank. A size of 0 takes the
        rest of the stream; a size of the other byte order is recognised; a
        chunk beyond the stream or larger than getMaxProgramChunkSize refuses
        the file. */
    virtual bool readProgramFromStream (juce::InputStream& stream);

    /** The largest current-program chunk a program file of this effect can
        hold (the bytes after its tag and size; at most 2^31 − 1). Base:
        64 MiB. Effects whose programs carry more (a held sound) answer
        their own largest valid size. */
    virtual int64_t getMaxProgramChunkSize() { return 64 * 1024 * 1024; }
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
    virtual bool isFirstAgitationControl (int index);
    virtual void resetToDefaults();
    virtual bool isSoundParameter (int index);
    virtual bool isSuperSliderParameter (int index);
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

    /** Silences every channel of the buffer that none of the used roles (one
        bit per role) points at since assignOutputChannels: a channel that the
        layout's output table leaves out would keep its input. Audio thread. */
    void clearChannelsWithoutRole (juce::AudioBuffer<float>& buffer, int usedRoles) noexcept;
    virtual bool reserved152() { return true; }
    virtual bool followsInputChannelCount() { return false; }
    virtual void channelConfigurationChanged() {}
    virtual int getMaxInputChannels() = 0;

    //==============================================================================
    // Super-preset.

    /** A slot takes a preset 0..15 or -1 (empty); the end slots 0 and 7 never
        stay empty (-1 makes them preset 0). Other values are ignored. */
    virtual void setSuperPresetSlot (int slot, int preset);
    virtual int getSuperPresetSlot (int slot);

    /** "%5.2f" of the fractional preset number (1-based) at a slider position. */
    virtual void getSuperSliderText (float position, char* text, size_t textSize);
    virtual void clearInterpolationEdits();
    virtual void markParameterEdited (int index, bool edited);

    /** Ends a running glide at once. Base: interpolationProgress = 1, and
        running random presets stop (state word 3 becomes 0) when the layout
        has random presets; a glide step under way never takes the glide up
        again. Any thread but an audio callback. */
    virtual void finishInterpolation();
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
    /** Switches a parameter's tempo sync and re-applies its value; the live
        record is then also stored in the current bank. False when the
        parameter cannot be synchronised. */
    virtual bool setParameterSyncOn (int index, bool on);
    virtual void resyncAllParameters();
    virtual void resyncParameter (int index);

    /** The value snapped to the host tempo when the parameter's sync is on
        (as it is otherwise); the live record, which the snap may change, is
        then also stored in the current bank. */
    virtual float quantiseToSync (int index, float value);
    virtual int getMaxSyncBars (int index);
    virtual float secondsToSyncMs (int index, float value) { return value * 1000.0f; }
    virtual float syncMsToSeconds (int index, float value) { return value / 1000.0f; }
    virtual float getSyncRangeTop (int index) { return 1.0f; }
    virtual bool isSyncedRate (int index) { return false; }

    /** Reads the host's tempo and time signature from the play head (4000 ms
        per whole note and 4/4 without one) and re-synchronises every
        synchronised parameter when they changed. Returns whether the host
        plays. Audio thread: nothing here allocates. */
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
    /** Runs first in every agitation tick. Base: stepPresetGlide. */
    virtual void onAgitationTick();

    /** The agitation clock in ticks of 1/60 s: audio time while blocks
        arrive, wall-clock time otherwise. */
    virtual double getClockTicks();
    virtual double getClockMs();

    /** Applies the MIDI queued in midiInput to the bound parameters (and
        to the learn parameter while learn is on). The framework calls it
        before every audio block, after queueing the block's MIDI; it neither
        allocates nor locks. */
    virtual void processMidiInput();
    /** A bound MIDI value 0 … 127 as the parameter's value. Base: the row's
        MIDI mapping where the rows give one, else value ÷ 127. */
    virtual float midiValueToParameter (int index, int value, int baseNote);
    virtual void reportLatency (int frameSize, float mix, int extra);

    /** A latency that the effect's frames took since the last call (a
        frame pipeline's takeLatencyChange); false when it did not change.
        Base: never. Message thread. */
    virtual bool takeLatencyChange (int& samples) { return false; }

    /** Reports the latency that takeLatencyChange gives, 0 first so that
        every host sees the change. The timer calls it on every tick, so a
        latency that the audio thread changed reaches the host; effects call
        it after preparing their frames. Message thread. */
    void reportPendingLatency();

    /** For an effect whose latency follows the host's block size: sets
        minimumLatency (under Reaper from its largest block, at most 1024)
        and answers the block size to count the latency from, the host's
        when it gave one. From prepareToPlay. */
    int prepareLatencyBlockSize (int maximumBlockSize);

    //==============================================================================
    // Framework operations that are not overridden.

    /** Every table begins with "Preset", "SuperSlider" and "InterSpeed". */
    static constexpr int presetParameter = 0, superSliderParameter = 1, interSpeedParameter = 2;

    /** Creates the effect's parameter table: one TrevantParameter per index,
        added to the processor in index order, and every per-parameter table
        of the framework sized to match. Effects call it once, in their
        constructor, before anything reads the table. */
    void createParameterTable (int numParameters);

    TrevantParameter* getTrevantParameter (int index) const;

    //==============================================================================
    // The parameter table as rows (ParameterRows.h).

    /** Creates the parameter table from the effect's rows: createParameterTable
        (rows.size()), and every per-index query answered from the rows.
        Effects call it once, in their constructor, instead of the count form. */
    void createParameterTable (ParameterRows rows);

    /** The effect's rows; null for an effect that answers its table itself. */
    const ParameterRows* getParameterRows() const noexcept;

    /** The effect's setter of its own rows, called by setParameterValue
        between markParameterEdited and the change notification, with a
        value in 0..1. Any thread. */
    virtual void setOwnParameterValue (int index, float value) {}

    /** The current value of one of the effect's own rows. */
    virtual float getOwnParameterValue (int index) { return 0.0f; }

    /** The value that a framework row ("Preset", "SuperSlider", "InterSpeed",
        "LoadSpeed", a selector) holds; set, it changes nothing else (for
        effects that show a recalled preset or reset their values). Any thread. */
    float getFrameworkRowValue (int index) const noexcept;
    void setFrameworkRowValue (int index, float value) noexcept;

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

    /** The minimum latency from a block's frame count, at most 1024 (a
        count of 1024 stands for every longer block too). Nothing under
        Reaper; a change is left for takeMinimumLatencyChange, except under
        FL Studio. Under VST2 the framework calls it with every block's
        count. Audio thread, or the message thread while no block runs. */
    void setMinimumLatency (int samples);

    /** The minimum latency when a block changed it since the last call (or
        since prepareLatencyBlockSize, which counts from the prepared size);
        false when it did not change. Message thread. */
    bool takeMinimumLatencyChange (int& samples) noexcept;
    bool hostRendersOffline();
    void setPlayerGain (float normalisedGain);
    void setIdentifyRequested (bool requested);
    static bool isNearValue (float a, float b, float tolerance) { return std::abs (a - b) < tolerance; }

    /** The host the instance runs in, as detected when it was constructed. */
    const HostType& getHostType() const noexcept { return hostType; }

    /** Gives the main output bus the 7.1 set in a host that routes eight
        outputs (HostType::routesEightOutputs), before anything else asks
        for the layout. Constructor only. */
    void startWithEightOutputsWhereRouted();

    /** numInputs and numOutputs from the channel counts of the main input
        and output buses, 0 for a bus that is missing. Message thread, in
        prepareToPlay. */
    void takeMainBusChannelCounts() noexcept;

    /** The current bank's record among the effect's banks (the nearest one
        while currentBank lies outside them). Any thread. */
    template <typename Bank>
    Bank& currentBankOf (std::vector<Bank>& banks) noexcept
    {
        jassert (! banks.empty());
        return banks[(size_t) juce::jlimit (0, (int) banks.size() - 1, (int) currentBank)];
    }

    /** The setter's work for most rows of an effect's own: the value kept
        in its member and in its field of the current bank, and the row's
        agitation restarted from it. Any thread. */
    void keepOwnValue (int index, std::atomic<float>& member, float& bankField, float value);

    /** The instance's own random generator. */
    Random15& getRandom() noexcept { return random; }

    /** Sample rate the effect works at: the prepared rate, or 44100 when the
        host gave none or an implausible one. */
    double getEffectSampleRate() const noexcept { return sampleRate; }

    /** A host's rate as the effects take it: at or below the floor, or not
        finite, it is 44100. */
    static double plausibleSampleRate (double rate, double floor = 0.0);

    //==============================================================================
    // Agitation operations called by effects and widgets. The generator lists
    // are guarded: a step never runs on two threads at once, and a selector
    // change never moves an entry that a step is walking. Hooks
    // (agitationRestarted, chooseAgitationTarget, moveAgitatedParameter) run
    // with the lists unlocked and may call the setter. In an audio callback
    // nothing waits for the lists: a restart or a selector change that finds
    // them busy is made at the next agitation tick.

    /** Restarts every agitated parameter from its current value (not for the
        agitation's own writes, nor while agitation is off). */
    void restartAgitation();

    /** The same for one parameter; the effect's setter calls it after
        applying a new value to an agitatable parameter. */
    void restartAgitationOf (int index);
    float getAgitationCentre (int index);
    bool takeSelectedAgitationChanged();
    void setSelectedAgitationChanged (bool changed);

    /** To call once a selector's new value is stored (the setter of an
        effect without a table of rows, after setAgitationSelector): when the
        lists disagree with the value stored, because another thread set the
        same selector at the same time and its list change and store crossed
        this one's, the next agitation tick makes the lists follow it. */
    void checkAgitationEntry (int agitated, int selector);

    /** The setter's work for "Agitation k Ampl" (generator 0..3). */
    void setAgitationAmount (int generator, float value);

    /** The setter's work for "Agitation k Speed": snaps the value to the
        tempo when synchronised, stores it and sets the generator's rate.
        Returns the value to store. */
    float setAgitationSpeed (int generator, int index, float value);

    /** The setter's work for the "Agitation" switch. */
    void setAgitationSwitch (float value);

    /** Sets the current segment of an agitated parameter; for effects whose
        chooseAgitationTarget picks the targets itself. False when the
        parameter is not agitated (or, in an audio callback, when the lists
        are busy). */
    bool setAgitationSegment (int index, float start, float target);

    /** A copy of the parameter's agitation entry; the generator 0..3, or -1
        when no generator agitates it (or, in an audio callback, when the
        lists are busy). */
    int findAgitationEntry (int index, AgitationEntry& entry);

    //==============================================================================
    // Tempo sync records.
    void setSyncable (int index, SyncRecord* records, bool syncable);
    void resetSyncRecords (SyncRecord* records);

    /** resetSyncRecords, then the layout's syncable parameters marked
        syncable: the sync table of a new bank or factory preset. */
    void resetSyncRecordsForLayout (SyncRecord* records);
    void getSyncRecords (SyncRecord* records);

    /** Copies a sync table in (one record per parameter). A division above
        21 becomes 5 and a bar count above 101 becomes 0 (both compared
        unsigned); the syncable flags follow the layout's syncable parameters
        when the layout names any. */
    void setSyncRecords (const SyncRecord* records);

    /** Numeric forms of a synchronisable parameter's value text, used on
        every thread instead of the text round trip (which allocates).
        valueToSyncNumber gives the number that the parameter's unsynchronised
        text shows (seconds, milliseconds or a rate; infinity for a text of
        "--"); syncNumberToValue is its inverse and takes infinity for "--".
        Base: the glide time and the agitation speeds of a table of rows,
        false for every other row, and the framework falls back to the texts.
        Effects with synchronisable rows of their own override both (and
        leave the others to the base), so that the audio thread never
        formats text. */
    virtual bool valueToSyncNumber (int index, float value, float& number);
    virtual bool syncNumberToValue (int index, float number, float& value);

    //==============================================================================
    // Clipboard text of a preset.
    juce::String presetToText (int preset);

    /** True for a text of this effect's presets with the exact data length. */
    bool isPresetText (const juce::String& text);
    juce::String presetTextTitle (const juce::String& text);

    /** Decodes a preset text into preset n of the live and the stored copy,
        then savePreset (n, 5). A text that is not isPresetText, or whose data
        do not pass checkPresetRecord, changes nothing. */
    void pastePresetFromText (int preset, const juce::String& text);

    /** The product word of the effect ("Tessils"), used in preset texts. */
    virtual juce::String getProductWord() = 0;

    //==============================================================================
    // Preset records: what the framework does with the effect's layout.

    /** Declares the layout of the effect's presets and banks. Effects call it
        once in their constructor, after createParameterTable; it allocates
        the glide records and every scratch record the framework needs later. */
    void setPresetLayout (PresetLayout layout);

    /** The steps that end every effect's constructor once its table, its
        layout and its banks exist: every preset at its factory values
        (initialiseAllPresets), no glide, the super-preset slots at k / 7
        with the super-slider armed, the MIDI bindings reset, the live sync
        table taken from bank 0 (so that the switch to bank 0 stores nothing
        foreign into it) and bank 0 selected (setCurrentProgram). */
    void startWithFirstBank();
    const PresetLayout& getPresetLayout() const noexcept { return presetLayout; }

    /** The setter's work for "Preset": sets presetLoaded and recalls preset
        int (value × 15) with savePreset (…, 0). */
    void selectPresetFromParameter (float value);

    /** Recall with a glide (savePreset modes 0 and 3): a running random
        preset stops, the current values become glideFrom, makeGlideTarget
        fills glideTo, the preset's sync table is taken (InterSpeed keeps its
        own unless LoadSpeed is on, in which case it takes the preset's
        value), and the glide restarts from 0. With mark the live preset gets
        state word 3. In an audio callback that finds the glide records
        busy, the recall is made at the next block or agitation tick. */
    void recallPreset (int preset, bool mark);

    /** The current values become preset k (state word 1), live and stored. */
    void storePreset (int preset);

    /** The factory values of k, with the layout's factory state word, go
        into live and stored preset k. */
    void resetPreset (int preset);

    /** One glide step; effects call it from onAgitationTick. At most one step
        per three clock ticks, nothing while presetBusy. At the end of the
        glide the super-slider jumps to the slot holding the target preset;
        when no slot holds it, the super-slider is left disarmed, so that
        its next move only arms it again (moveSuperSlider).
        Continuous fields glide linearly, switch-like ones switch at 0.5, the
        effect completes the rest (completeMixedPreset), and fields edited
        during the glide keep their live values. An edit of "SuperSlider", or
        of one of the layout's glideEndingParameters, during the glide ends
        it. Returns true when this step finished the glide. Safe on the
        "Agitator Thread" and the audio thread at once: a step that finds
        another running does nothing. */
    bool stepGlide();

    /** A glide step (stepGlide) with the rule of running random presets: when
        the step ends a glide towards preset 15, then 14, in state word 3, that
        preset is recalled again in mode 3. Returns what stepGlide returned. */
    bool stepPresetGlide();

    /** Whether a recall of the preset draws a random target: the layout has
        random presets, the preset is 14 or 15 and the user did not store it. */
    bool isRandomPresetRecall (int preset);

    /** The setter's work for "SuperSlider": unless superSliderActive was
        cleared, mixes the live presets of the two nearest filled slots
        (completed by completeMixedPreset) and applies them;
        superSliderActive is set again afterwards. It never waits: while
        another thread mixes, the position is kept and mixed at the start of
        the next block or the next tick of the timer. */
    void moveSuperSlider (float position);

    /** The setter's work for "InterSpeed": snaps the value to the tempo when
        synchronised and sets interpolationRate. Returns the value to store. */
    float setInterSpeed (float value);

    /** Applies a preset-shaped record through applyPresetValues, with edit
        recording suppressed on this thread, the selected agitation generator
        kept and every control marked for repainting. */
    void applyPresetRecord (const uint8_t* record);

    /** True while this thread applies preset values (applyPresetRecord):
        such writes are not edits made during a glide. */
    bool isApplyingPresetValues() const noexcept;

    /** True while this thread applies a glide step's mixed record and the
        control was edited during the glide: the step took its value some
        moments before, so the setter leaves it as it stands. A setter of an
        effect's own asks this first, as the framework's does. */
    bool isKeptFromGlideStep (int index) const noexcept;

    //==============================================================================
    // Preset hooks of the effect. Base behaviour follows the layout.

    /** Writes the current values into a preset record: every field with a
        parameter, and the sync table. The framework then writes the current
        InterSpeed into the layout's InterSpeed word. Must be quick and must
        not call the setter: it runs with the glide records locked. */
    virtual void capturePresetValues (uint8_t* record);

    /** Applies a preset record's values through the setter. Base: every
        field with a parameter, in layout order. Never sets "Preset" or
        "SuperSlider"; applyPresetRecord already keeps these writes from
        counting as edits. */
    virtual void applyPresetValues (const uint8_t* record);

    /** The value of a preset field for the setter: a switch byte as 0 or 1,
        a float made finite and kept in 0..1. */
    static float presetFieldValue (const uint8_t* record, const PresetField& field) noexcept;

    /** Applies a bank's current values on a program change. Base: every bank
        field with a parameter, in layout order. */
    virtual void applyBankValues (const uint8_t* bank);

    /** The end of a glide towards preset k. Base: a copy of live preset k,
        or, for a random preset (isRandomPresetRecall), a copy of the start
        that randomiseGlideTarget then draws. Runs with the glide records
        locked: quick, and no setter calls. */
    virtual void makeGlideTarget (int preset, const uint8_t* from, uint8_t* to);

    /** Completes a record that a glide step or the super-slider mixed from
        two preset records (mixed = (1 − e)·from + e·to for the layout's
        continuous fields, other bytes from the nearer record): the effect
        mixes here what its layout does not describe as fields. Base:
        nothing. Runs on the thread of the step or the slider, the audio
        thread among them: quick, no allocation, no setter calls. */
    virtual void completeMixedPreset (const uint8_t* from, const uint8_t* to, float e, uint8_t* mixed) {}

    /** Draws the target of a glide towards random preset 14 or 15 in the
        record, which holds the current values. Base: nothing. Runs with the
        glide records locked: quick, and no setter calls. */
    virtual void randomiseGlideTarget (int preset, uint8_t* target) {}

    /** A glide step has just taken the glide across its middle, where the
        switch-like fields go over to the target; from and to are its start
        and end records. Called after the step's values were applied, on the
        thread of the step. Base: nothing. */
    virtual void glideCrossedMidpoint (const uint8_t* from, const uint8_t* to) {}

    /** Fills a preset record with the factory values of preset k; the
        framework sets the state word. Base: nothing. */
    virtual void initialiseFactoryPreset (int preset, uint8_t* record) {}

    /** Checks a preset record from outside (a chunk or a paste) after the
        framework has brought its fields, sync table and state word into
        range. Return false to refuse it. */
    virtual bool checkPresetRecord (uint8_t* record) { return true; }

    /** Checks a bank from outside after the framework has brought its values,
        slots, sync table, name, editor size and presets into range. Return
        false to refuse the chunk. */
    virtual bool checkBankRecord (uint8_t* bank) { return true; }

    //==============================================================================
    // State chunk hooks. The framework reads every block against the bytes
    // left, checks every bank, and changes nothing unless the whole chunk is
    // good; after a good read it applies the restored bank at once, on the
    // reading thread, as a host's program change does (hosts read the values
    // back right after), with synchronised values taken as saved; only the
    // editor's restored size waits for the message thread.
    // A whole state restores the bank that was current when it was written
    // (the current bank, for a chunk that does not name it); a program chunk
    // goes into the current bank. The framework's current-bank block is the last block
    // of a whole state, after the effect's further blocks.

    /** Reads a whole-state chunk; false when it is refused (nothing changed). */
    bool readStateChunk (const void* data, int sizeInBytes);

    /** Reads a current-program chunk into the current bank; false when refused. */
    bool readProgramChunk (const void* data, int sizeInBytes);

    /** The four-character plug-in code written into chunk headers. Base: the
        program file tag. */
    virtual int32_t getPluginCode() { return getProgramFileTag(); }

    /** Whether a chunk with this plug-in code is read. Base: getPluginCode. */
    virtual bool acceptsPluginCode (int32_t code) { return code == getPluginCode(); }

    /** Whether a whole-state chunk (wholeState) or a program chunk with this
        plug-in code is read; the chunk readers ask this one. Base:
        acceptsPluginCode (code) for both. Effects whose older codes are taken
        in program chunks only override it (and answer false for those codes
        in a whole state); to call both forms from the effect's own code,
        add `using MyEffect::acceptsPluginCode;`. */
    virtual bool acceptsPluginCode (int32_t code, bool wholeState) { return acceptsPluginCode (code); }

    /** Whether a chunk of this maker's code is read. Base: "Trv " alone;
        effects whose earlier releases wrote "aTRV" take that one too. */
    virtual bool acceptsManufacturerCode (int32_t code);

    /** The format version written (102 or 103). */
    virtual int32_t getChunkVersion() { return 103; }

    /** The oldest format version read in a whole state (wholeState) or a
        program chunk; older chunks are refused. Base: 102 for both. Any
        thread that reads a chunk. */
    virtual int32_t getOldestChunkVersion (bool wholeState) { return 102; }

    /** Whether a bank read from a byte-reversed chunk is already in native
        order. Base: its editor width, as unsigned, minus 1 is below 9999. */
    virtual bool isBankInNativeOrder (const uint8_t* bank);

    /** Converts a bank copy before it is written. Base: nothing to do,
        chunks are written in native order. */
    virtual void bankToChunkOrder (uint8_t* bank, const ChunkCursor& cursor) {}

    /** Converts a bank read from a chunk. Base: unless the chunk is of the
        other byte order and isBankInNativeOrder says otherwise, reverses the
        layout's bank fields, slots, sync table and editor size, and in every
        preset the state word, the fields and the sync table. */
    virtual void bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor);

    /** Brings a bank of an older format version up to date. Base, for a
        table of rows: version 102 knew one agitation generator, so the bank
        and each of its presets lose generators 2 to 4 (their amplitudes and
        speeds 0, their sync records reset with the speeds synchronisable)
        and generator 1's speed becomes synchronisable; nothing otherwise. */
    virtual void upgradeBank (uint8_t* bank, int version);

    /** The size of one bank of an older headerless format, 0 for none. A
        state that isOldFormatChunk recognises (base: exactly numPresetBanks
        such banks, or one for a program) is converted bank by bank with
        convertOldFormatBank, and what follows the banks goes to
        readOldFormatRest. */
    virtual int getOldFormatBankSize() { return 0; }

    /** Whether a chunk of this size, holding count banks (numPresetBanks for
        a whole state, 1 for a program), is of the older headerless format.
        Base: exactly count old banks. Effects whose old format kept more
        after the banks recognise its sizes here. */
    virtual bool isOldFormatChunk (int sizeInBytes, int count) { return (int64_t) count * getOldFormatBankSize() == sizeInBytes; }

    /** Converts one old bank into a whole bank (the destination starts
        zeroed). False refuses the state. In a state read the bank then
        takes the open editor's content size as its editor size. */
    virtual bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) { return false; }

    /** Reads and checks what an old headerless chunk holds after its banks
        into the effect's own scratch, as readExtraBlocks does; false refuses
        the chunk, commitExtraBlocks follows when it is taken. Base: true
        when nothing follows. */
    virtual bool readOldFormatRest (const uint8_t* data, int size) { return size == 0; }

    /** The bank of a program chunk (or of one bank of the old headerless
        format, converted), copied into bank (getPresetBankSize() bytes) as
        stored: no byte order, upgrade or checks. False, with bank
        unspecified, when the chunk is too short or its header is refused.
        Changes nothing else; for the effects' readBankChunk. */
    bool peekProgramChunkBank (const void* data, int size, uint8_t* bank);

    /** Writes the effect's further blocks after the MIDI bindings. */
    virtual void writeExtraBlocks (ChunkCursor& cursor) {}

    /** Reads and checks the effect's further blocks into the effect's own
        scratch; false refuses the chunk. commitExtraBlocks follows only when
        the whole chunk is taken. */
    virtual bool readExtraBlocks (ChunkCursor& cursor) { return true; }
    virtual void commitExtraBlocks() {}

    /** The last step of a good state or program read, after the restored
        bank has been applied, with agitation and glide steps still held
        off: what the bank's values would undo if it went in earlier (a
        spatialiser's routing maps, which its layout setters reset) goes in
        here. restoredBank is the current bank as it was read, before
        applying it changed any of its values (a setter that moves another
        value, as Edit Mode moves the sources to the player, stores that one
        in the bank): what must come back as saved is taken from it. Base:
        nothing. The reading thread. */
    virtual void commitAfterRestoredBank (const uint8_t* restoredBank) {}

    /** Where the presets of a bank start: 16 presets end 32 bytes before the
        end of the bank. */
    int getBankPresetsOffset();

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
    std::atomic<int32_t> lastInterpolationTick { 0 };
    std::atomic<bool> suppressEditRecording { false };
    std::atomic<bool> audioClockRunning { false };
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
    /** Held while values are set that must not snap to the tempo: a resync,
        a restored bank, a program change in Ableton Live. */
    HoldCount resyncing;
    double sampleRate = 44100.0;
    std::atomic<bool> changePending { false };
    std::vector<std::array<int16_t, 2>> parameterIndicators;
    bool fixedEditorSize = false;
    /** The MIDI on its way to the bindings (see processMidiInput). */
    MidiInputQueue midiInput;
    bool midiLearnOn = false;
    int32_t midiLearnParameter = -1;
    MidiBinding lastMidiMessage { 0, 0, 0, 0, 0 };
    std::vector<MidiBinding> midiBindings;
    std::atomic<int64_t> samplesProcessed { 0 };
    std::atomic<double> clockTicks { 0.0 };
    double lastClockTicks = 0.0;
    std::atomic<bool> emptyBlock { false }; // a block of no frames came
    juce::String trackName;
    std::atomic<bool> editorResizePending { false };
    int32_t versionCheckCounter = 0;
    bool versionCheckEnabled = false;
    MyThreadCheckVersion checkVersionThread;
    float* outputChannels[8] = {};
    std::vector<float> workBuffer, workBuffer2;
    int32_t workBufferSize = 2048;
    std::atomic<int32_t> minimumLatency { 0 };
    std::atomic<bool> minimumLatencyChanged { false };
    std::vector<std::atomic<uint8_t>> parameterChanged;
    std::atomic<bool> selectedAgitationChanged { false };
    MyThreadAgitator agitatorThread;
    std::array<std::vector<AgitationEntry>, 4> agitationLists;
    float agitationRates[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    std::atomic<int32_t> selectedAgitation { 0 };
    std::atomic<int32_t> lastAgitationTick { 0 };
    std::atomic<bool> writingAgitation { false };
    /** Held while a state is written or read: agitation and glides keep away. */
    HoldCount agitationSuspended;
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

    /** The start and the end of the running glide, preset-shaped; written by
        recalls with the glide records locked. */
    std::vector<uint8_t> glideFrom, glideTo;

    /** Held while savePreset runs: the glide step keeps away. */
    HoldCount presetBusy;

protected:
    /** The step that ends every block: edits held back during the block may
        be applied again. */
    void finishBlock();

private:
    class HeldEdits;

    /** Gives the editor the restored size on the message thread when the
        state was read on another one. */
    class RestoredSizeApplier : public juce::AsyncUpdater
    {
    public:
        explicit RestoredSizeApplier (MyEffect& e) : effect (e) {}
        void handleAsyncUpdate() override { effect.applyRestoredEditorSize(); }

    private:
        MyEffect& effect;
    };

    /** One write that an agitation step hands from the locked lists to the setter. */
    struct AgitationWrite
    {
        int32_t parameter = 0;
        int32_t generator = 0;
        bool newSegment = false; // draw the next target instead of moving
        float phase = 0.0f;
        float value = 0.0f; // the moved value, or the centre for a new segment
    };

    // Presets and glides.
    void initialiseFactoryRecord (int preset, uint8_t* record, int32_t stateWord);
    void copyPresetRecord (uint8_t* destination, const uint8_t* source);
    void writeCurrentInterSpeed (uint8_t* record);
    void storeLiveStateInBank (int bank);
    void selectBank (int bank); // setCurrentProgram's work, with no glide step running

    // A recall's work: busy when an audio callback found the glide records
    // locked; a continued random run starts only while it still runs.
    enum class GlideStart
    {
        started,
        refused,
        busy
    };
    GlideStart startGlide (int preset, bool mark, bool continuingRandomRun);
    bool stepGlideOnce (bool continueRandomRuns);
    void endGlideLocked(); // with glideRecordLock held
    void endRandomRun(); // state word 3 of the random presets becomes 0, with glideRecordLock held
    void applyAudioThreadRequests (bool agitationWork);
    void checkPresetFields (uint8_t* record);
    bool checkBank (uint8_t* bank);
    void checkSyncTable (uint8_t* records);

    // State chunk.
    bool acceptsChunkHeader (const ChunkHeader& header, bool wholeState);
    void writeChunk (juce::MemoryBlock& destination, bool wholeState);
    bool readChunk (const void* data, int sizeInBytes, bool wholeState);
    void applyRestoredBank();
    void applyRestoredEditorSize();
    void loadMidiBindings (const uint8_t* records, int count);

    // Agitation.
    float agitationSpread (int generator) const;
    bool isWritingAgitationOnThisThread() const noexcept;

    // The agitation operations below answer false (changing nothing that
    // needs the lists) when an audio callback found the lists locked.
    bool restartEntry (int generator, int index);
    int lookUpAgitationEntry (int index, AgitationEntry& entry, bool& busy);
    bool updateAgitationEntry (int agitated, int selector, float value);

    // A selector's value as stored, 0 when the index or the value is out of range.
    float storedSelectorValue (int selector);

    // The next segment of an entry, from the parameter's value towards a
    // target around centre; recentre moves the centre to that value first.
    bool startSegment (int generator, int index, float centre, bool recentre);
    void removeAgitationEntry (int generator, int index);

    // Tempo sync.
    float snapToTempo (int index, float value);
    void storeSyncRecordInBank (int index);
    bool readSyncNumber (int index, float value, float& number);
    float syncValueFromNumber (int index, float number, int decimals);
    float barMs() const noexcept;
    float divisionMs (int bars, int division) const noexcept;
    SyncRecord* syncRecordOf (int index) noexcept;

    // The framework's rows of the setter; false for a row of the effect's own.
    bool setFrameworkRow (int index, float value);
    void storeRowInBank (const ParameterRow& row, float value);

    void applyUndoEntry (const UndoEntry& entry);
    float getValueForUndo (int index);
    void applyOrHoldEdit (int index, float value);
    void copyBindingToLastMessage (int index);
    void applyMidiMessage (const uint8_t* data, int size);
    void applyDeferredSuperSliderMove();
    void frameworkBlockStart (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    bool isValidIndex (int index) const noexcept { return index >= 0 && index < numParameters; }

    HostType hostType;
    Random15 random;
    std::atomic<bool> frameworkStopped { false };
    int numParameters = 0;
    std::atomic<bool> blockFinished { true };
    std::unique_ptr<HeldEdits> heldEdits;
    std::vector<float> scratchSink;
    std::unique_ptr<ParameterRows> parameterRows;
    std::vector<std::atomic<float>> rowValues; // the framework rows' values

    PresetLayout presetLayout;
    std::vector<int> presetWordOffsets, bankWordOffsets; // the 32-bit words that change byte order
    AudioCallbackLock glideRecordLock; // glideFrom, glideTo, the glide's start and its progress
    AudioCallbackLock glideStepLock; // one glide step at a time (tried by steps; a program change and a state read wait for it)
    juce::SpinLock superSliderLock; // the super-slider's scratch record (never waited on)
    std::atomic<float> deferredSuperSliderPosition { 0.0f };
    std::atomic<bool> superSliderMoveDeferred { false };
    std::vector<uint8_t> stepFrom, stepTo, stepMixed, stepLive, superSliderMixed;

    AudioCallbackLock agitationListLock; // the generator lists
    juce::SpinLock agitationStepLock; // one agitation step at a time (never waited on)
    std::vector<AgitationWrite> agitationWrites;

    AudioCallbackLock clockLock;
    double lastBlockSeenMs = 0.0;

    RestoredSizeApplier restoredSizeApplier { *this };
    AudioThreadRequests audioRequests; // what an audio callback hands over instead of waiting

    // The buffer of long blocks of 32 channels or more (prepareWidePieces).
    struct WidePiece
    {
        WidePiece (int channels, int frames) : buffer (channels, frames), capacity (channels) {}
        juce::AudioBuffer<float> buffer;
        int capacity;
    };
    void prepareWidePieces (int channels);
    std::atomic<WidePiece*> widePieces { nullptr };
    std::vector<std::unique_ptr<WidePiece>> widePieceBuffers;
    juce::SpinLock widePieceLock;
    std::unique_ptr<Vst3ChannelAdapter> vst3Channels; // the VST3 form only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyEffect)
};
