#pragma once

#include <array>
#include <atomic>

#include "GrainManager.h"
#include "GrainSignalPath.h"
#include "HalvorGrainRecords.h"
#include "dsp/PublishedSlots.h"
#include "effect/MyEffect.h"
#include "effects/SpatialiserPresets.h"
#include "effects/SpatialiserState.h"
#include "effects/StoreHandover.h"
#include "effects/StoreWork.h"
#include "layouts/LayoutStore.h"
#include "parameters/ParameterRows.h"
#include "routing/RoutingMatrix.h"
#include "sources/SourceSet.h"

/** Where the program's head and a preset keep a row's value; -1 for none. Any thread. */
int halvorGrainHeaderOffset (int index) noexcept;
int halvorGrainPresetOffset (int index) noexcept;

/** Seconds of a Duration and of a Delay value. Any thread. */
float halvorGrainDurationSecondsOf (float v) noexcept;
float halvorGrainDelaySecondsOf (float v) noexcept;

/** The inverses: the value of a duration and of a delay in seconds, not
    held to 0..1 (a duration of 0 s lies just below 0). Any thread. */
double halvorGrainDurationPositionOf (double seconds) noexcept;
double halvorGrainDelayPositionOf (double seconds) noexcept;

/** The spatial granulator: a 40-second history of its input (with a
    cross-faded Hold), up to 50 pairs of grain voices read from it, each
    grain placed around a movable cloud centre by 2-D DBAP over the current
    layout and mixed with the dry input.

    Threads. The setter (any thread) writes the engine's atomic settings;
    what the layout rows do with the stores is store work (StoreWork), one
    writer at a time under the hand-over, left to the next request or
    agitation tick when it would wait, and it publishes the current layout;
    the manager thread starts and retires pairs; the audio thread holds the
    newest layout for a block and renders the grains. */
class HalvorGrain : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        loadSpeedIndex,
        mixIndex,
        gainIndex,
        randomGainIndex,
        leftRightIndex,
        backFrontIndex,
        spreadIndex,
        numberOfGrainsIndex,
        grainEnvelopeIndex,
        randomPositionIndex,
        durationIndex,
        randomDurationIndex,
        delayIndex,
        randomDelayIndex,
        densityIndex,
        pitchIndex,
        randomPitchIndex,
        speakersLayoutIndex,
        sourcesLayoutIndex,
        holdIndex,
        pitchModeIndex,
        randomPitchModeIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex = agitation1AmplIndex + 4,
        agitationIndex = agitation1SpeedIndex + 4,
        mixAgitIndex,
        randomPitchAgitIndex = mixAgitIndex + 15,
        motionIndex,
        forwardBackwardIndex,
        motionAgitIndex,
        forwardAgitIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int maxChannels = GrainSignalPath::maxChannels;

    /** Stereo in (5.1 in the host that asks for it), 5.1 out until the host sets the buses. */
    HalvorGrain();
    ~HalvorGrain() override;

    //==============================================================================
    const juce::String getName() const override { return "Trevant HalvorGrain"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    juce::String getParameterValueText (int index) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    float getParameterDefault (int index) override;

    // MyEffect: presets and banks (the records; their behaviour is the framework's).
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (HalvorGrainPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (HalvorGrainPresetBank); }

    // MyEffect: the factory presets, recalls, glides, the super-slider and
    // programs (HalvorGrainPresets.cpp).
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    void savePreset (int preset, int mode) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;

    // MyEffect: the state chunk (HalvorGrainState.cpp). Program files keep
    // the tag of the first release; chunks carry the effect's own code.
    int getProgramChunkSize() override { return (int) sizeof (HalvorGrainPresetBank); }
    int getProgramFileTag() override;
    int32_t getPluginCode() override;
    bool readBankChunk (const void* data, int size) override;
    void writeExtraBlocks (ChunkCursor& cursor) override;
    bool readExtraBlocks (ChunkCursor& cursor) override;
    void commitExtraBlocks() override;
    void commitAfterRestoredBank (const uint8_t* restoredBank) override;

    int getMaxInputChannels() override { return 2; }
    bool followsInputChannelCount() override { return true; }
    juce::String getProductWord() override { return "HalvorGrain"; }

    /** The glide step, then the store work a request had to leave. */
    void onAgitationTick() override;

    //==============================================================================
    /** The pairs "Number of Grains" runs for a value: the count its text shows. */
    static int pairsForValue (float v) noexcept;

    /** Per speaker of the current layout, √ of the largest target gain² over
        the grains of the last block. Any thread. */
    const std::array<float, maxChannels>& getSpeakerGains() noexcept;

    /** Per speaker of the current layout, the largest absolute output since the last take. Any thread. */
    const std::array<float, maxChannels>& takeOutputLevels() noexcept;

    /** The host output that carries a speaker of the current layout (0 for none). Message thread. */
    int findOutputIndex (int speaker) const noexcept { return routing.findHostOutputForSpeaker (speaker, numOutputs); }

    /** Opens the layout editor of the open editor, as its "Edit Layout" does. Message thread. */
    void openLayoutEditor();

    /** Takes the layouts or the routing a dialog edited (null ones take no
        part) through the hand-over, between blocks, then applies the
        speaker and source layout parameters again. The edited stores come
        back holding what the effect held. Message thread. */
    void takeEditedStores (const StoreHandover::Stores& edited);

    /** The stores; their slots and names are read under the hand-over
        (getStoreWork). */
    LayoutStore& getLayouts() noexcept { return layouts; }
    SourceSet& getSources() noexcept { return sources; }
    RoutingMatrix& getRouting() noexcept { return routing; }
    StoreWork& getStoreWork() noexcept { return storeWork; }
    GrainManager& getGrainManager() noexcept { return manager; }
    GrainSignalPath& getSignalPath() noexcept { return path; }

    std::vector<HalvorGrainPresetBank> presetBanks;
    std::array<HalvorGrainPreset, 16> livePresets;

private:
    struct LayoutCopy
    {
        SpeakerLayout layout;
    };

    static PresetLayout makePresetLayout();
    void initialiseBank (HalvorGrainPresetBank& bank);
    void adaptToChannels();
    void updateRouting (int mode);
    void publishLayout(); // store work
    void workOnStores (int row); // the store work of a row (StoreWork)
    void applyPitch (float v);

    LayoutStore layouts;
    SourceSet sources { 2 };
    RoutingMatrix routing;
    StoreHandover storeHandover; // the audio thread reads the routing under it
    StoreWork storeWork { storeHandover, { speakersLayoutIndex, sourcesLayoutIndex }, [this] (int row)
                          { workOnStores (row); } };
    GrainManager manager;
    GrainSignalPath path { manager };
    PublishedSlots<LayoutCopy> publishedLayout;

    std::array<std::atomic<float>, numParameters> values {};
    std::atomic<float> linearGain { 1.0f };
    std::atomic<int> sourceCount { 2 };
    std::atomic<bool> prepared { false };

    // The fields that random presets 14 and 15 draw.
    SpatialiserPresets::RandomPresets randomPresets {
        halvorGrainPresetOffset (randomGainIndex),
        halvorGrainPresetOffset (leftRightIndex),
        halvorGrainPresetOffset (backFrontIndex),
        halvorGrainPresetOffset (spreadIndex),
        halvorGrainPresetOffset (numberOfGrainsIndex),
        halvorGrainPresetOffset (grainEnvelopeIndex),
        halvorGrainPresetOffset (randomPositionIndex),
        halvorGrainPresetOffset (randomPitchIndex),
        halvorGrainPresetOffset (durationIndex),
        halvorGrainPresetOffset (randomDurationIndex),
        halvorGrainPresetOffset (delayIndex),
        halvorGrainPresetOffset (densityIndex),
        halvorGrainPresetOffset (pitchIndex),
        halvorGrainPresetOffset (randomDelayIndex),
        halvorGrainPresetOffset (motionIndex),
        halvorGrainPresetOffset (forwardBackwardIndex)
    };

    // What a state read holds until the whole chunk is taken.
    SpatialiserState::StoreBlocks restoredStores { maxChannels, false };

    std::array<float*, RoutingMatrix::maxChannels> inputPointers {}, outputPointers {};
    std::vector<float> silentInput;
    std::array<float, maxChannels> displayGains {}, outputLevels {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorGrain)
};
