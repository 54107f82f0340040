#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "HalvorFilterEngine.h"
#include "HalvorFilterRecords.h"
#include "effect/MyEffect.h"
#include "effects/SpatialiserPresets.h"
#include "effects/SpatialiserState.h"
#include "effects/StoreHandover.h"
#include "effects/StoreWork.h"
#include "layouts/LayoutStore.h"
#include "parameters/ParameterRows.h"
#include "routing/RoutingMatrix.h"
#include "state/FourCharCode.h"

/** The spatial filter bank: 4096-point spectra every 1024 samples cut into
    four bands, each resynthesised with its gain, delayed up to 10 s with
    feedback and placed as a source turning about the centre (with a
    stereo input, one satellite per input channel turning about it),
    panned by 2-D DBAP over the current layout; the dry input joins the
    first two speakers. The per-band controls of an editor address the band
    selected (mapParameterIndex).

    Threads. The setter (any thread that sets parameters) keeps the values
    and the bank and posts every band's settings to the engine as atomic
    words; the audio thread takes them at a block start and owns the source
    models and the delay state. Each block leaves the turned Angle and
    Radius, the satellite angles, the speaker levels and peaks, each frame
    the input spectra, for the others to read. */
class HalvorFilter : public MyEffect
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
        centreIndex, // four of each band group, bands 1 to 4
        widthIndex = centreIndex + 4,
        stereoRotationIndex = widthIndex + 4,
        stereoSizeIndex = stereoRotationIndex + 4,
        bandGainIndex = stereoSizeIndex + 4,
        radiusIndex = bandGainIndex + 4,
        angleIndex = radiusIndex + 4,
        rotationIndex = angleIndex + 4,
        delayIndex = rotationIndex + 4,
        feedbackIndex = delayIndex + 4,
        muteIndex = feedbackIndex + 4,
        spreadIndex = muteIndex + 4,
        speakersLayoutIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex = agitation1AmplIndex + 4,
        agitationIndex = agitation1SpeedIndex + 4,
        mixAgitIndex,
        gainAgitIndex,
        spreadAgitIndex,
        centreAgitIndex, // the band groups' selectors, in the order of the groups
        numParameters = centreAgitIndex + 40
    };

    static constexpr int numBands = 4;
    static constexpr int numBanks = 5;
    static constexpr int maxOutputs = 6;

    /** The host's main buses decide the counts; a factory gives the ones it
        was made for (2 in, 2 out until the buses are read). */
    HalvorFilter (int inputs = 2, int outputs = 2);
    ~HalvorFilter() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant HalvorFilter"; }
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
    bool takeLatencyChange (int& samples) override;

    // MyEffect: the parameter table, as rows; the rows of its own.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    juce::String getParameterValueText (int index) override;
    float getParameterValueFromText (int index, const juce::String& text) override;
    float getParameterDefault (int index) override;
    float getSyncRangeTop (int index) override;
    bool isSyncedRate (int index) override;
    int mapParameterIndex (int index) override;

    // MyEffect: presets and banks (the records; their behaviour is the framework's).
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (HalvorFilterPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (HalvorFilterBank); }

    // The blocks only publish the turned Angle and Radius: the current bank
    // takes them before it is left or written (HalvorFilterState.cpp).
    void setCurrentProgram (int bank) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override;

    // MyEffect: factory presets, recalls, glides, the super-slider and
    // programs (HalvorFilterPresets.cpp).
    void initialiseFactoryPreset (int preset, uint8_t* record) override;
    void savePreset (int preset, int mode) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;
    void setParameterFromAgitation (int index, float value) override;

    // MyEffect: the state chunk (HalvorFilterState.cpp). Program files keep
    // the tag of the first release; chunks carry the effect's own code.
    int getProgramChunkSize() override { return (int) sizeof (HalvorFilterBank); }
    int getProgramFileTag() override { return fourCharCode ("TrVq"); }
    int32_t getPluginCode() override { return fourCharCode ("TrHf"); }
    int32_t getChunkVersion() override { return 102; }
    bool readBankChunk (const void* data, int size) override;
    void writeExtraBlocks (ChunkCursor& cursor) override;
    bool readExtraBlocks (ChunkCursor& cursor) override;
    void commitExtraBlocks() override;
    void commitAfterRestoredBank (const uint8_t* restoredBank) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    bool followsInputChannelCount() override { return true; }
    juce::String getProductWord() override { return "HalvorFilter"; }

    /** The glide step, then the store work a request had to leave. */
    void onAgitationTick() override;

    //==============================================================================
    /** The band the per-band controls address: 0 … 3, any other for none. Any thread. */
    void setSelectedBand (int band) noexcept { selectedBand = band; }
    int getSelectedBand() const noexcept { return selectedBand.load(); }

    /** The first host output whose routing entry is the speaker; 0 for none. Message thread. */
    int getOutputChannelOfSpeaker (int speaker) const noexcept;

    /** Takes the stores a dialog edited (null ones take no part) through
        the hand-over, while neither the audio thread nor a tick reads the
        effect's, then selects Speakers Layout again. The edited stores come
        back holding what the effect held. Message thread. */
    void takeEditedStores (const StoreHandover::Stores& edited);

    /** Opens the layout editor of the open editor, as its "Edit Layout"
        button does; nothing without an editor. Message thread. */
    void openLayoutEditor();

    /** The stores; their slots and names are read under the hand-over
        (getStoreWork). */
    LayoutStore& getLayouts() noexcept { return layouts; }
    RoutingMatrix& getRouting() noexcept { return routing; }
    HalvorFilterEngine& getEngine() noexcept { return engine; }
    StoreWork& getStoreWork() noexcept { return storeWork; }

    std::vector<HalvorFilterBank> presetBanks;
    std::array<HalvorFilterPreset, 16> livePresets;

    /** Where the bank's live area and a preset keep row i; -1 for none. */
    static int liveOffset (int index) noexcept;
    static int presetOffset (int index) noexcept;

private:
    static PresetLayout makePresetLayout();
    void initialiseBank (HalvorFilterBank& bank);
    void adaptToChannels();
    void postBandEdges (int band);
    void selectSpeakersLayout(); // the store work of Speakers Layout
    void storePublishedValues (uint8_t* bank); // the turned Angle and Radius into a live area

    LayoutStore layouts;
    RoutingMatrix routing;
    HalvorFilterEngine engine { &layouts };
    StoreHandover storeHandover; // the audio thread and the setter read the layouts and routing under it
    StoreWork storeWork { storeHandover, { speakersLayoutIndex }, [this] (int)
                          { selectSpeakersLayout(); } };

    std::array<std::atomic<float>, numParameters> values {};
    std::atomic<int> selectedBand { 0 };
    std::atomic<bool> constructing { true };

    // The wandering presets 14 and 15 draw the nine moving fields of each band.
    SpatialiserPresets::RandomPresets randomPresets { wanderingFields() };
    static std::vector<int> wanderingFields();

    // What a state read holds until the whole chunk is taken: the layouts,
    // the maps (32 entries each) and the satellites' angles.
    SpatialiserState::StoreBlocks restoredStores { 32, false };
    std::array<float, numBands * 2> restoredSatelliteAngles {};

    std::array<float*, RoutingMatrix::maxChannels> inputPointers {}, outputPointers {};
    std::vector<float> silentInput;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorFilter)
};
