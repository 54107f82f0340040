#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "TindralEngine.h"
#include "TindralLiveCurve.h"
#include "TindralPresetBank.h"
#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"

/** The thread "noname" of the frequency remapper: made with the effect and
    never started (its glides run in the framework's tick). Asked to run, it
    would only wait until told to exit. */
class MyThreadInterpolation : public juce::Thread
{
public:
    MyThreadInterpolation() : juce::Thread ("noname") {}

    void run() override
    {
        while (! threadShouldExit())
            wait (100);
    }

    // Priority 5 of the old 0..10 scale.
    static constexpr juce::Thread::Priority priority = juce::Thread::Priority::normal;
};

/** The frequency remapper: a phase vocoder that moves the energy of every
    bin to the frequency that a curve through 2 to 32 points assigns to it,
    on a linear or one of two logarithmic axes, joined by straight segments
    or a spline, smoothed and mixed with the dry signal.

    The live curve (TindralLiveCurve) is read whole by any thread without
    waiting; the setter, the editor's setCurve, glides and agitation write
    it, and a write in an audio callback that meets another is owed to the
    next tick. The framework's tick (the "Agitator Thread", or the audio
    thread when it runs the tick itself) makes those writes and is the one
    rebuilder: it takes a copy of the curve and has the engine build and
    publish its tables; "Bands" waits for that rebuild too, so that the new
    frame size's tables are there before the pipeline is asked for it.
    Nothing waits for a block to end, and the audio thread waits for
    nothing. */
class Tindral : public MyEffect
{
public:
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        loadSpeedIndex,
        bandsIndex,
        mixIndex,
        gainIndex,
        smoothIndex,
        scaleIndex,
        qualityIndex,
        interpolationIndex,
        inputFrequencyIndex,
        outputFrequencyIndex,
        notUsedIndex,
        agitation1AmplIndex,
        agitation1SpeedIndex,
        agitationIndex,
        gainAgitIndex,
        mixAgitIndex,
        smoothAgitIndex,
        curveAgitIndex,
        agitation2AmplIndex,
        agitation3AmplIndex,
        agitation4AmplIndex,
        agitation2SpeedIndex,
        agitation3SpeedIndex,
        agitation4SpeedIndex,
        numParameters
    };

    static constexpr int numBanks = 5;
    static constexpr int maxPoints = TindralCurve::maxPoints;

    Tindral();
    ~Tindral() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Trevant Tools Tindral AAX"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // MyEffect: the signal path, and the tick that rebuilds its tables.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override;
    void onAgitationTick() override;

    // MyEffect: the parameter table, as rows; the rows of its own. The
    // frequency texts of the selected point follow the frame size, the
    // rate and the axis, which a row's writer cannot see.
    static ParameterRows makeParameterRows();
    void setOwnParameterValue (int index, float value) override;
    float getOwnParameterValue (int index) override;
    void setParameterValue (int index, float value) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;
    float getParameterValueFromText (int index, const juce::String& text) override;

    // The selected point's rows default to where the point is, so that a
    // host's reset of one leaves the point where it stands.
    float getParameterDefault (int index) override;

    // MyEffect: presets and banks.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return (int) sizeof (TindralPreset); }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return (int) sizeof (TindralPresetBank); }
    void capturePresetValues (uint8_t* record) override;
    void applyPresetValues (const uint8_t* record) override;
    void applyBankValues (const uint8_t* bank) override;
    void initialiseFactoryPreset (int preset, uint8_t* record) override;

    /** Glides and the super-slider blend the curves of the two records
        (TindralPoints::blend); a curve edited during the glide stays. */
    void completeMixedPreset (const uint8_t* from, const uint8_t* to, float e, uint8_t* mixed) override;

    /** Preset 14 moves "Smooth" and every point's output by up to ±0.05,
        15 draws them anywhere; the inputs stay. */
    void randomiseGlideTarget (int preset, uint8_t* target) override;

    // Curves from outside: counts of 2 … 32 and finite points, or refused.
    bool checkPresetRecord (uint8_t* record) override;
    bool checkBankRecord (uint8_t* bank) override;

    //==============================================================================
    // MyEffect: the state chunk. "TrTd" is written; "TrTa" and "TrTb", the
    // maker "aTRV" and the headerless banks of the first releases are read
    // too, and a whole state of version 101.
    int getProgramChunkSize() override { return 12 + (int) sizeof (TindralPresetBank); }
    int getProgramFileTag() override { return fourCharCode ("TrTa"); }
    int32_t getPluginCode() override { return fourCharCode ("TrTd"); }
    bool acceptsPluginCode (int32_t code) override;
    using MyEffect::acceptsPluginCode;
    bool acceptsManufacturerCode (int32_t code) override;
    int32_t getOldestChunkVersion (bool wholeState) override { return wholeState ? 101 : 102; }
    void bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor) override;
    int getOldFormatBankSize() override { return (int) sizeof (TindralOldBank); }
    bool convertOldFormatBank (const uint8_t* oldBank, uint8_t* bank) override;

    /** Reads one program chunk (or one old bank) and answers whether its
        sound (frame size, smoothing, gain, mix, axis, form, quality and
        curve) is the current bank's. Changes nothing. */
    bool readBankChunk (const void* data, int size) override;

    //==============================================================================
    // MyEffect: agitation of the curve. "Curve Agit" agitates parameter 12,
    // which stands for the whole curve: every point's output moves around
    // the curve as it was when the agitation started, by at most half the
    // amplitude; the inputs, and points at (0, 0) and (1, 1), stay.
    void agitationRestarted (int index) override;
    bool chooseAgitationTarget (int index, float amount) override;
    bool moveAgitatedParameter (int index, float phase) override;

    // MyEffect: host and product.
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Tindral"; }

    //==============================================================================
    /** The curve editor's hand-over (message thread): the first count points
        (2 … 32; a count outside that changes nothing) and the selected one.
        The points are limited to 0 … 1, sorted by input and spaced (the
        selection follows its point); the curve is marked changed and the
        tables follow at the next tick. */
    void setCurve (const CurvePoint* points, int count, int selected);

    /** A whole copy of the live curve (its axis and form included) and the
        selected point; any thread, never waits. */
    TindralCurve getCurve() const noexcept { return liveCurve.get(); }
    int getSelectedPoint() const noexcept { return liveCurve.getSelected(); }

    /** The live curve itself, for tests. */
    TindralLiveCurve& getLiveCurve() noexcept { return liveCurve; }

    /** Builds the tables of the live curve, or of a frame size waiting for
        them, when due; what the tick does. False when nothing was due or
        another rebuild was under way (it is then due again). */
    bool rebuildTablesIfDue();

    /** The latency of the geometry in use when it changed. */
    bool takeLatencyChange (int& samples) override;

    /** The signal path, for tests and the benchmark. */
    TindralEngine& getEngine() noexcept { return engine; }

    /** The current bank's record. */
    TindralPresetBank& getCurrentBankRecord() noexcept;

    /** The thread "noname", which nothing starts. */
    const juce::Thread& getInterpolationThread() const noexcept { return interpolationThread; }

    std::vector<TindralPresetBank> presetBanks;
    std::array<TindralPreset, 16> livePresets;

private:
    static PresetLayout makePresetLayout (const ParameterRows& rows);

    // A bank as a new instance holds it: the default values, slots 0 to 7,
    // the identity curve, the sync records and the name; its presets are
    // left as they are.
    void initialiseBank (TindralPresetBank& bank);

    // The live curve and the selected point's rows set from a point list;
    // a selected point below 0 keeps the selection.
    void setLiveCurve (const CurvePoint* points, int count, int selected = -1);

    // The frequency text of an axis position, at the frame size, rate and
    // axis of the moment.
    juce::String frequencyText (float position);

    std::atomic<bool> constructing { true };
    MyThreadInterpolation interpolationThread;
    TindralEngine engine;
    uint32_t constructionTime = 0;

    // The current values of its own rows, normalised.
    std::atomic<float> bands { 0.5f }, mix { 1.0f }, gain { 96.0f / 108.0f }, smooth { 0.0f };
    std::atomic<float> scale { 0.0f }, quality { 1.0f }, interpolation { 0.0f };

    TindralLiveCurve liveCurve;

    // The curve agitation's segment (from, to) and its centre, under
    // agitationCurveLock: restarts come from the setter's thread, steps
    // from the tick's. Only ever held to copy them; in an audio callback
    // that finds it busy, a restart or a step is left to the next one.
    AudioCallbackLock agitationCurveLock;
    TindralCurve agitationFrom, agitationTo, agitationCentre;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tindral)
};
