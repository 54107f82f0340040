#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "HalvorEngine.h"
#include "HalvorRecords.h"
#include "effect/MyEffect.h"
#include "effects/PublishedSources.h"
#include "effects/SpatialiserPresets.h"
#include "effects/SpatialiserState.h"
#include "effects/StoreHandover.h"
#include "effects/StoreWork.h"
#include "layouts/LayoutStore.h"
#include "parameters/ParameterRows.h"
#include "routing/RoutingMatrix.h"
#include "sources/SourceSet.h"
#include "state/FourCharCode.h"
#include "trajectories/TrajectoryStore.h"

/** The 2-D spatialiser: each host input (up to 32) is a virtual source; the
    set follows the mix of two trajectories or a dragged point, turns and
    scales; each source gets a distance level and a Doppler delay and is
    panned by 2-D DBAP over up to 32 speakers of the current layout, mixed
    with the dry input.

    Threads. The parameter setter (any thread) stores a value; what the
    layout, source and curve rows do with the stores is store work
    (StoreWork), one writer at a time under the hand-over, left to the next
    request or agitation tick when it would wait. After each change of the
    source set or the layout the work publishes a copy (an atomic index). A
    block starts from the newest copies, turns and moves its own copy of
    the source set, and leaves what it played (Position, Source
    Orientation, levels, peaks) for the others to read. The trajectory
    player is atomic settings and published curves. */
class Halvor : public MyEffect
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
        interpolationIndex,
        speedIndex,
        spreadIndex,
        distanceIndex,
        trajectoriesModeIndex,
        startIndex,
        sourceRotationIndex,
        sourceSizeIndex,
        sourceOrientationIndex,
        absRelPositionIndex,
        leftRightIndex,
        backFrontIndex,
        bottomTopIndex,
        dravikVariationIndex,
        dopplerModeIndex,
        editModeIndex,
        trajAIndex,
        trajBIndex,
        speakersLayoutIndex,
        sourcesLayoutIndex,
        dynamicsIndex,
        positionIndex,
        followingTimeIndex,
        sourceApertureIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex = agitation1AmplIndex + 4,
        agitationIndex = agitation1SpeedIndex + 4,
        gainAgitIndex,
        positionAgitIndex = gainAgitIndex + 13,
        apertureAgitIndex = gainAgitIndex + 15,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int maxChannels = HalvorEngine::maxChannels;

    /** Stereo in, 5.1 out until the host sets the buses. */
    Halvor();
    ~Halvor() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Halvors"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // MyEffect: the signal path.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;

    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows();
    void setParameterValue (int index, float value) override;
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    juce::String getParameterValueText (int index) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    float getParameterDefault (int index) override;
    float getSyncRangeTop (int index) override;
    bool isSyncedRate (int index) override;
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;

    // MyEffect: presets and banks (the records; their behaviour is the framework's).
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (HalvorPreset); }
    uint8_t* getPresetBankData (int bank) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    int getPresetBankSize() override { return (int) sizeof (HalvorPresetBank); }

    // MyEffect: recalls, glides, the super-slider and programs (HalvorPresets.cpp).
    void savePreset (int preset, int mode) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void glideCrossedMidpoint (const uint8_t* from, const uint8_t* to) override;

    /** Agitation's writes move the values, never the program's: a program
        is saved with the values agitation moves around. */
    void setParameterFromAgitation (int index, float value) override;

    // MyEffect: the state chunk (HalvorState.cpp). Program files keep the
    // tag of the first release; chunks carry the effect's own code.
    int getProgramChunkSize() override { return 12 + (int) sizeof (HalvorPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrDr"); }
    int32_t getPluginCode() override { return fourCharCode ("TrHs"); }
    int32_t getChunkVersion() override { return 102; }
    bool readBankChunk (const void* data, int size) override;
    void writeExtraBlocks (ChunkCursor& cursor) override;
    bool readExtraBlocks (ChunkCursor& cursor) override;
    void commitExtraBlocks() override;
    void commitAfterRestoredBank (const uint8_t* restoredBank) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    bool followsInputChannelCount() override { return true; }
    juce::String getProductWord() override { return "Halvor"; }

    /** The glide step, then the store work a request had to leave. */
    void onAgitationTick() override;

    //==============================================================================
    /** Taken by the editor's timer with one exchange: the trajectory choice or
        mix changed since it last looked. Any thread. */
    bool takeTrajectoryChanged() noexcept { return trajectoryChanged.exchange (false); }

    /** Per speaker of the current layout, √ of the largest gain² × level
        over the sources, as the last block left them. Any thread. */
    const std::array<float, maxChannels>& computeDisplayGains() noexcept;

    /** Per speaker of the current layout, the largest absolute output of the
        last block. Any thread. */
    const std::array<float, maxChannels>& takeOutputLevels() noexcept;

    /** The first host output whose routing entry is the speaker; 0 for none. Message thread. */
    int findHostOutputForSpeaker (int speaker) const noexcept;

    /** Sets Position to the point of the current trajectory nearest to
        (x, y), in one gesture. Message thread. */
    void setPositionNearPoint (float x, float y);

    /** The stores, for the editor, the views and tests. Their slots and
        names are read under the hand-over (getStoreWork). */
    TrajectoryStore& getTrajectories() noexcept { return trajectories; }
    LayoutStore& getLayouts() noexcept { return layouts; }
    SourceSet& getSources() noexcept { return sources; }
    RoutingMatrix& getRouting() noexcept { return routing; }
    HalvorEngine& getEngine() noexcept { return engine; }
    StoreWork& getStoreWork() noexcept { return storeWork; }

    /** The orientation of the source set, radians within ±π. */
    float getRotationAngle() const noexcept { return rotationAngle.load(); }

    /** Takes the stores a dialog edited (null ones take no part) through
        the hand-over, between blocks, then applies again what was built
        from them: the speaker and source layouts after layouts, the
        routing's maps as they come, trajectories A and B with force after
        trajectories. The edited stores come back holding what the effect
        held. Message thread. */
    void takeEditedStores (const StoreHandover::Stores& edited);

    /** Slot 0 takes a drawn trajectory (count points, held to 1..1024;
        nothing for fewer) through the hand-over and becomes trajectory B,
        rebuilt. Message thread. */
    void storeDrawnTrajectory (const TrajectoryPoint* points, int count, bool closed);

    std::vector<HalvorPresetBank> presetBanks;
    std::array<HalvorPreset, 16> livePresets;

    /** The name block of the state, between the trajectories and the
        layouts: empty unless a state brought one. */
    juce::String stateName;

private:
    static PresetLayout makePresetLayout();
    void initialiseBank (HalvorPresetBank& bank);
    void applyPlayerSpeed();
    void adaptToChannels();
    void resetTables();
    void updateRouting (int mode);
    void workOnStores (int row); // the store work of a row (StoreWork)

    TrajectoryStore trajectories;
    LayoutStore layouts;
    SourceSet sources { 2 };
    RoutingMatrix routing;
    StoreHandover storeHandover; // the audio thread reads trajectories and routing under it
    StoreWork storeWork { storeHandover, { speakersLayoutIndex, sourcesLayoutIndex, sourceSizeIndex, sourceApertureIndex, interpolationIndex, trajAIndex, trajBIndex }, [this] (int row)
                          { workOnStores (row); } };
    HalvorEngine engine;
    PublishedSources publishedSources;

    // The current values of its own rows, normalised.
    std::array<std::atomic<float>, numParameters> values {};
    std::atomic<float> linearGain { 1.0f };
    std::atomic<float> rotationAngle { 0.0f };
    std::atomic<float> startRequest { 0.0f };
    std::atomic<bool> trajectoryChanged { false };
    std::atomic<bool> constructing { true };
    double lastClockMs = 0.0;

    SpatialiserPresets::RandomPresets randomPresets {
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, interpolation)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, speed)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, distance)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, sourceRotation)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, sourceOrientation)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, sourceSize)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, leftRight)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, backFront)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, dravikVariation)),
        (int) (offsetof (HalvorPreset, sound) + offsetof (HalvorSoundFields, position))
    };

    // What a state read holds until the whole chunk is taken.
    SpatialiserState::StoreBlocks restoredStores { maxChannels };

    // Audio thread: the block's source set and channel pointers.
    SourceSet blockSources { 0 };
    std::array<float*, RoutingMatrix::maxChannels> inputPointers {}, outputPointers {};
    std::vector<float> silentInput;

    // Read-outs (any thread, one at a time).
    std::array<float, maxChannels> displayGains {}, outputLevels {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Halvor)
};
