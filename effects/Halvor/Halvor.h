#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "HalvorEngine.h"
#include "HalvorRecords.h"
#include "effects/TrajectorySpatialiser.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** Where the program's head and a preset keep a row's value; -1 for none. Any thread. */
int halvorHeaderOffset (int index) noexcept;
int halvorPresetOffset (int index) noexcept;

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
class Halvor : public TrajectorySpatialiser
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
    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows();
    void setParameterValue (int index, float value) override;
    void setOwnParameterValue (int index, float value) override;
    float getParameterValueFromText (int index, const juce::String& text) override;

    // MyEffect: the factory presets and a program applied (HalvorPresets.cpp).
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;

    // MyEffect: the state chunk (HalvorState.cpp). Program files keep the
    // tag of the first release; chunks carry the effect's own code.
    int getProgramChunkSize() override { return 12 + (int) sizeof (HalvorPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrDr"); }
    int32_t getPluginCode() override { return fourCharCode ("TrHs"); }
    int32_t getChunkVersion() override { return 102; }

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Halvor"; }

    //==============================================================================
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

    HalvorEngine& getEngine() noexcept { return engine; }

    /** The orientation of the source set, radians within ±π. */
    float getRotationAngle() const noexcept { return rotationAngle.load(); }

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
    static Shape makeShape();
    static PlayerShape makePlayerShape();
    static void describePresets (Shape& shape); // HalvorPresets.cpp
    static void describeState (Shape& shape); // HalvorState.cpp
    static PresetLayout makePresetLayout();
    void initialiseBank (HalvorPresetBank& bank);
    void adaptToChannels();
    void resetTables();
    void updateRouting (int mode);
    void workOnStores (int row) override;
    void playBlock (juce::AudioBuffer<float>& buffer) override;
    juce::String* getTrajectoryNameBlock() noexcept override { return &stateName; }

    HalvorEngine engine;
    std::atomic<float> linearGain { 1.0f };
    std::atomic<float> rotationAngle { 0.0f };

    // Audio thread: the block's source set.
    SourceSet blockSources { 0 };

    // Read-outs (any thread, one at a time).
    std::array<float, maxChannels> displayGains {}, outputLevels {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Halvor)
};
