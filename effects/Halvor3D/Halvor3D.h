#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "Halvor3DEngine.h"
#include "Halvor3DRecords.h"
#include "effect/MyEffect.h"
#include "effects/PublishedSources.h"
#include "effects/SpatialiserPresets.h"
#include "effects/SpatialiserState.h"
#include "effects/StoreHandover.h"
#include "effects/StoreWork.h"
#include "layouts/LayoutStore.h"
#include "panning/AlgoDBAP.h"
#include "parameters/ParameterRows.h"
#include "routing/RoutingMatrix.h"
#include "sources/SourceSet.h"
#include "state/FourCharCode.h"
#include "trajectories/TrajectoryStore.h"

/** The 3-D spatialiser: each host input (up to 64) is a virtual source; the
    set follows the trajectory mix or a dragged point, turns, scales and
    spreads; each source is delayed by its horizontal distance and panned onto
    the current layout's speakers (up to 64) with gains that the "Compute
    Amplitude Thread" renews every 30 ms.

    Threads. The setter (any thread) stores a value; what the layout,
    source and curve rows do with the stores is store work (StoreWork), one
    writer at a time under the hand-over, left to the next request or
    agitation tick when it would wait, so that the audio thread never waits
    for another. The work publishes the source set and the layout; a block
    turns and moves its own copy of the set, and the amplitude thread
    reads what the blocks and the work published. */
class Halvor3D : public MyEffect,
                 private juce::Thread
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
        rotationZIndex,
        rotationXIndex,
        rotationYIndex,
        sourceSizeIndex,
        orientationZIndex,
        orientationXIndex,
        orientationYIndex,
        followTangentIndex,
        sourceXIndex,
        sourceYIndex,
        sourceZIndex,
        dravikVariationIndex,
        dopplerModeIndex,
        editModeIndex,
        trajAIndex,
        trajBIndex,
        speakersSetIndex,
        sourcesSetIndex,
        easingIndex,
        positionIndex,
        followingTimeIndex,
        sourceApertureIndex,
        horizontalPriorityIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex = agitation1AmplIndex + 4,
        agitationIndex = agitation1SpeedIndex + 4,
        gainAgitIndex,
        positionAgitIndex = gainAgitIndex + 17,
        horizontalPriorityAgitIndex = gainAgitIndex + 20,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int maxChannels = Halvor3DEngine::maxChannels;

    Halvor3D (int inputs = 2, int outputs = 2);
    ~Halvor3D() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Halvors3D"; }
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
    static ParameterRows makeParameterRows (int inputs, int outputs);
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    juce::String getParameterValueText (int index) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    bool isDiscreteParameter (int index) override;
    int getNumStepsOfParameter (int index) override;
    float getParameterDefault (int index) override;
    float getSyncRangeTop (int index) override;
    bool isSyncedRate (int index) override;
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;

    // MyEffect: presets and banks (the records; their behaviour is the framework's).
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (Halvor3DPreset); }
    uint8_t* getPresetBankData (int bank) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    int getPresetBankSize() override { return (int) sizeof (Halvor3DPresetBank); }

    // MyEffect: recalls, glides, the super-slider and programs (Halvor3DPresets.cpp).
    void savePreset (int preset, int mode) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void glideCrossedMidpoint (const uint8_t* from, const uint8_t* to) override;

    /** Agitation's writes move the values, never the program's: a program
        is saved with the values agitation moves around. */
    void setParameterFromAgitation (int index, float value) override;

    // MyEffect: the state chunk (Halvor3DState.cpp).
    int getProgramChunkSize() override { return 12 + (int) sizeof (Halvor3DPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrH3"); }
    int32_t getChunkVersion() override { return 102; }
    bool readBankChunk (const void* data, int size) override;
    bool checkBankRecord (uint8_t* bank) override;
    void writeExtraBlocks (ChunkCursor& cursor) override;
    bool readExtraBlocks (ChunkCursor& cursor) override;
    void commitExtraBlocks() override;
    void commitAfterRestoredBank (const uint8_t* restoredBank) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return maxChannels; }
    bool followsInputChannelCount() override { return true; }
    juce::String getProductWord() override { return "Halvor3D"; }

    /** The glide step, then the store work a request had to leave. */
    void onAgitationTick() override;

    //==============================================================================
    /** Taken by the editor's timer with one exchange: the trajectory choice or
        mix changed since it last looked. Any thread. */
    bool takeTrajectoryChanged() noexcept { return trajectoryChanged.exchange (false); }

    /** Per speaker of the current layout, from the last block. Any thread. */
    float getSpeakerLevel (int speaker) const noexcept { return engine.getSpeakerLevel (speaker); }
    float getSpeakerPeak (int speaker) const noexcept { return engine.getSpeakerPeak (speaker); }

    /** The first host output whose routing entry is the speaker; 0 for none. Message thread. */
    int getOutputChannelOfSpeaker (int speaker) const noexcept;

    /** The stores, for the editor, the views and tests. Their slots and
        names are read under the hand-over (getStoreWork); the source
        set is the one the setter keeps, the points the blocks played are
        the engine's (getEngine().getSources()). */
    TrajectoryStore& getTrajectories() noexcept { return trajectories; }
    LayoutStore& getLayouts() noexcept { return layouts; }
    SourceSet& getSources() noexcept { return sources; }
    RoutingMatrix& getRouting() noexcept { return routing; }
    const AlgoDBAP& getPanner() const noexcept { return panner; }
    Halvor3DEngine& getEngine() noexcept { return engine; }
    StoreWork& getStoreWork() noexcept { return storeWork; }

    /** The angles of the source set about Z, X and Y, radians. */
    float getRotationAngle (int axis) const noexcept { return rotationAngles[(size_t) axis].load(); }

    /** Takes the stores a dialog edited (null ones take no part) through
        the hand-over, between blocks, then applies again what was built
        from them: Speakers Set and Sources Set after layouts, trajectories A
        and B with force and then TrajA and TrajB after trajectories; the
        routing's maps go in as they come. The
        edited stores come back holding what the effect held. Message thread. */
    void takeEditedStores (const StoreHandover::Stores& edited);

    /** One pass of the amplitude thread, for tests and the benchmark; false
        when another thread's pass was writing the tables (nothing done). */
    bool computeAmplitudesOnce();

    std::vector<Halvor3DPresetBank> presetBanks;
    std::array<Halvor3DPreset, 16> livePresets;

    /** The 3-D view's settings, kept up to date by the view on the message
        thread and written with the state as they stand. */
    Halvor3DViewState viewState;

    /** The file the trajectories last came from; kept with the state. */
    juce::String trajectoryFileName;

private:
    void run() override; // the amplitude thread
    static PresetLayout makePresetLayout();
    void initialiseBank (Halvor3DPresetBank& bank);
    float* headerField (int index) noexcept;
    void applyPlayerSpeed();
    void publishCurrentLayout(); // store work
    void workOnStores (int row); // the store work of a row (StoreWork)
    void adaptToChannels();
    void routeChannels (juce::AudioBuffer<float>& buffer, int inputs, int outputs);
    float chooseLayoutValue (int channels) const;

    TrajectoryStore trajectories;
    LayoutStore layouts;
    SourceSet sources { 1 };
    RoutingMatrix routing;
    StoreHandover storeHandover; // the audio thread reads trajectories and routing under it
    StoreWork storeWork { storeHandover, { speakersSetIndex, sourcesSetIndex, sourceSizeIndex, sourceApertureIndex, interpolationIndex, trajAIndex, trajBIndex }, [this] (int row)
                          { workOnStores (row); } };
    AlgoDBAP panner;
    Halvor3DEngine engine;
    PublishedSources publishedSources;

    // The current values of its own rows, normalised.
    std::array<std::atomic<float>, numParameters> values {};
    std::atomic<float> linearGain { 1.0f };
    std::array<std::atomic<float>, 3> rotationAngles {};
    std::atomic<float> startRequest { 0.0f };
    std::atomic<bool> trajectoryChanged { false };
    std::atomic<bool> constructing { true };
    std::atomic<int> speakerCount { 0 }; // of the published layout
    std::atomic<bool> amplitudesWriting { false }; // a pass is filling the tables
    std::atomic<bool> renderingOffline { false }; // the blocks renew the tables
    std::atomic<bool> amplitudesDue { true }; // the next offline block renews them
    std::atomic<bool> amplitudePassesEnded { true }; // the thread's run has returned
    double offlineSinceAmplitudesMs = 0.0; // audio thread
    double lastClockMs = 0.0;
    double engineRate = 44100.0;

    SpatialiserPresets::RandomPresets randomPresets {
        (int) (offsetof (Halvor3DPreset, sound) + offsetof (Halvor3DSoundFields, sourceSize)),
        (int) (offsetof (Halvor3DPreset, sound) + offsetof (Halvor3DSoundFields, orientation)),
        (int) (offsetof (Halvor3DPreset, sound) + offsetof (Halvor3DSoundFields, dravikVariation)),
        (int) (offsetof (Halvor3DPreset, sound) + offsetof (Halvor3DSoundFields, position))
    };

    // What a state read holds until the whole chunk is taken.
    SpatialiserState::StoreBlocks restoredStores { maxChannels };
    Halvor3DViewState restoredView;

    // The block's source set and channel pointers (audio thread).
    SourceSet blockSources { 0 };
    std::array<float*, maxChannels> inputPointers {}, outputPointers {};
    std::vector<float> silentInput;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Halvor3D)
};
