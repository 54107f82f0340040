#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "Halvor3DEngine.h"
#include "Halvor3DRecords.h"
#include "effects/TrajectorySpatialiser.h"
#include "panning/AlgoDBAP.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** Where the program's head and a preset keep a row's value; -1 for none. Any thread. */
int halvor3DHeaderOffset (int index) noexcept;
int halvor3DPresetOffset (int index) noexcept;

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
class Halvor3D : public TrajectorySpatialiser,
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
    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows (int inputs, int outputs);
    void setOwnParameterValue (int index, float value) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    bool isDiscreteParameter (int index) override;
    int getNumStepsOfParameter (int index) override;

    // MyEffect: the factory presets and a program applied (Halvor3DPresets.cpp).
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;

    // MyEffect: the state chunk (Halvor3DState.cpp).
    int getProgramChunkSize() override { return 12 + (int) sizeof (Halvor3DPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrH3"); }
    int32_t getChunkVersion() override { return 102; }

    // MyEffect: host and product.
    int getMaxInputChannels() override { return maxChannels; }
    juce::String getProductWord() override { return "Halvor3D"; }

    //==============================================================================
    /** Per speaker of the current layout, from the last block. Any thread. */
    float getSpeakerLevel (int speaker) const noexcept { return engine.getSpeakerLevel (speaker); }
    float getSpeakerPeak (int speaker) const noexcept { return engine.getSpeakerPeak (speaker); }

    /** The first host output whose routing entry is the speaker; 0 for none. Message thread. */
    int getOutputChannelOfSpeaker (int speaker) const noexcept;

    /** The panner and the engine; the points the blocks played are the
        engine's (getEngine().getSources()), the set the setter keeps is
        getSources(). */
    const AlgoDBAP& getPanner() const noexcept { return panner; }
    Halvor3DEngine& getEngine() noexcept { return engine; }

    /** The angles of the source set about Z, X and Y, radians. */
    float getRotationAngle (int axis) const noexcept { return rotationAngles[(size_t) axis].load(); }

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
    static Shape makeShape();
    static PlayerShape makePlayerShape();
    static void describePresets (Shape& shape); // Halvor3DPresets.cpp
    static void describeState (Shape& shape); // Halvor3DState.cpp
    static PresetLayout makePresetLayout();
    void initialiseBank (Halvor3DPresetBank& bank);
    void publishCurrentLayout(); // store work
    void workOnStores (int row) override;
    void playBlock (juce::AudioBuffer<float>& buffer) override;
    void adaptToChannels();
    float chooseLayoutValue (int channels) const;

    // The state's blocks after the stores: the view (Halvor3DState.cpp).
    juce::String* getTrajectoryNameBlock() noexcept override { return &trajectoryFileName; }
    void writeOwnBlocks (ChunkCursor& cursor) override;
    bool readOwnBlocks (ChunkCursor& cursor) override;
    void commitOwnBlocks() override { viewState = restoredView; }

    AlgoDBAP panner;
    Halvor3DEngine engine;

    std::atomic<float> linearGain { 1.0f };
    std::array<std::atomic<float>, 3> rotationAngles {};
    std::atomic<int> speakerCount { 0 }; // of the published layout
    std::atomic<bool> amplitudesWriting { false }; // a pass is filling the tables
    std::atomic<bool> renderingOffline { false }; // the blocks renew the tables
    std::atomic<bool> amplitudesDue { true }; // the next offline block renews them
    std::atomic<bool> amplitudePassesEnded { true }; // the thread's run has returned
    double offlineSinceAmplitudesMs = 0.0; // audio thread
    double engineRate = 44100.0;

    // What a state read holds of the view until the whole chunk is taken.
    Halvor3DViewState restoredView;

    // The block's source set (audio thread).
    SourceSet blockSources { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Halvor3D)
};
