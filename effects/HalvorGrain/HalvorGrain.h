#pragma once

#include <array>
#include <atomic>

#include "GrainManager.h"
#include "GrainSignalPath.h"
#include "HalvorGrainRecords.h"
#include "dsp/PublishedSlots.h"
#include "effects/SpatialiserEffect.h"
#include "parameters/ParameterRows.h"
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
class HalvorGrain : public SpatialiserEffect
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

    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getParameterValueFromText (int index, const juce::String& text) override;

    // MyEffect: the factory presets and a program applied (HalvorGrainPresets.cpp).
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;

    // MyEffect: the state chunk (HalvorGrainState.cpp). Program files keep
    // the tag of the first release; chunks carry the effect's own code.
    int getProgramChunkSize() override { return (int) sizeof (HalvorGrainPresetBank); }
    int getProgramFileTag() override;
    int32_t getPluginCode() override;

    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "HalvorGrain"; }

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

    /** The source set the setter keeps. */
    SourceSet& getSources() noexcept { return sources; }
    GrainManager& getGrainManager() noexcept { return manager; }
    GrainSignalPath& getSignalPath() noexcept { return path; }

    std::vector<HalvorGrainPresetBank> presetBanks;
    std::array<HalvorGrainPreset, 16> livePresets;

private:
    struct LayoutCopy
    {
        SpeakerLayout layout;
    };

    static Shape makeShape();
    static void describePresets (Shape& shape); // HalvorGrainPresets.cpp
    static void describeState (Shape& shape); // HalvorGrainState.cpp
    static PresetLayout makePresetLayout();
    void initialiseBank (HalvorGrainPresetBank& bank);
    void adaptToChannels();
    void updateRouting (int mode);
    void publishLayout(); // store work
    void workOnStores (int row) override;
    void playBlock (juce::AudioBuffer<float>& buffer) override;
    void applyPitch (float v);

    SourceSet sources { 2 };
    GrainManager manager;
    GrainSignalPath path { manager };
    PublishedSlots<LayoutCopy> publishedLayout;

    std::atomic<float> linearGain { 1.0f };
    std::atomic<int> sourceCount { 2 };

    std::array<float, maxChannels> displayGains {}, outputLevels {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorGrain)
};
