#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "GlaskorCapture.h"
#include "GlaskorHold.h"
#include "GlaskorVoiceKernels.h"

class Random15;

/*  The signal path of the sound-holding effect: while no sound is held it
    records the input into the circular capture and passes it through; when
    Freeze goes on it fades the recording out and plays the captured sound
    with up to 128 looping voices, each reading its own loop segment at its
    own speed, fading at each loop turn and spread over one to eight output
    slots by its own pan gains.

    Three sides meet here without a lock the audio thread could wait on.

    The layout side (voice count, loop segments, speeds, pan targets, gain
    and normalisation targets, Freeze and the phase requests) is written by
    the parameter setter on any thread. Every voice's record carries serial
    numbers; the audio side takes what changed at the start of a block, so a
    setter can never change a voice's arrays within a block, nor make a
    block index past them.

    The capture side belongs to the reading and writing of states. A restored
    capture is built whole on the reading thread and offered; the audio
    thread takes it at the start of a block, with its overview, write
    position, hold flag and voice positions, and hands the capture it
    replaces back to be freed off the audio thread. The message side's own
    accesses (offering, freeing, writing a state) hold captureLock, which the
    audio thread never takes.

    The read side (overview peaks, voice positions, hold state) is published
    by the audio thread once per block; any thread may read it.

    Within a held block every voice renders its samples in runs of equal
    level slope with the vectorised kernel, adding them straight into the
    wet rows of the output slots its pan gains reach (gains below 1e-7,
    −140 dB, are taken as silent).
*/
class GlaskorEngine
{
public:
    static constexpr int maxVoices = 128;
    static constexpr int numSlots = 8;
    static constexpr int maxBlockSize = 2048;

    /** Pan gains below this are silent: the pan laws' floor is 1e-13. */
    static constexpr float silentGain = 1.0e-7f;

    explicit GlaskorEngine (Random15& randomToUse);
    ~GlaskorEngine();

    //==============================================================================
    // Configuration: the message thread, never while process() runs.

    /** A silent capture of this many frames (a power of two) replaces the
        current one, and the hold state starts recording with no Freeze
        request latched. False when the memory cannot be had: the engine
        then has no capture and is silent. */
    bool setCaptureLength (int numFrames);

    /** Takes a capture of the current length instead (a parked restore). */
    void installCapture (std::unique_ptr<GlaskorCapture> capture);

    int getCaptureLength() const noexcept { return captureLength.load(); }
    bool hasCapture() const noexcept { return captureLength.load() > 0; }

    /** The level step of a voice's fade at each loop turn. */
    void setEnvelopeStep (float step) noexcept;

    //==============================================================================
    // Layout side: any thread.

    /** The voices 0 … count − 1 belong to the sound; the others fade out. */
    void setVoiceCount (int count) noexcept;
    int getVoiceCount() const noexcept { return voiceCount.load(); }

    void setVoiceLoopStart (int voice, float loopStart) noexcept;
    void setVoiceLoopEnd (int voice, float loopEnd) noexcept;
    void setVoiceSpeed (int voice, float speed) noexcept;
    void setVoicePans (int voice, const float* left, const float* right) noexcept;

    /** The voice (re)joins silent, from its loop start, fading in. */
    void restartVoice (int voice) noexcept;

    /** What a voice's restart draws from: Begin and End (fractions of the
        capture) and Random Dur as a fraction, and its pans' spread, output
        count and input. */
    void setRestartDraws (float begin, float end, float randomFraction) noexcept;
    void setPanDraws (float spread, int numOutputs, bool stereoInput) noexcept;

    void setGainTarget (float gain) noexcept;
    void setNormalisationTarget (float norm) noexcept;

    /** A Freeze request, latched until the next block start takes it (the
        hold machine's rules, GlaskorHold). */
    void setFreeze (bool freeze) noexcept { freezeRequests.fetch_or (freeze ? holdRequestBit : releaseRequestBit, std::memory_order_acq_rel); }

    enum class PhaseRequest
    {
        none,
        reset, // every voice back to its loop start
        randomise // every voice to a random point of its loop
    };

    void requestPhases (PhaseRequest request) noexcept;
    bool isPhaseRequestPending (PhaseRequest request) const noexcept;

    //==============================================================================
    // Capture side: the reading and writing of states.

    /** Hands a restored capture to the audio thread, which takes it at the
        start of its next block; one offered earlier and not yet taken is
        freed. A capture of another length than the current one is refused. */
    bool offerCapture (std::unique_ptr<GlaskorCapture> capture);

    /** Frees captures that the audio thread has handed back. */
    void collectRetiredCaptures();

    /** The capture as a state would hold it, under captureLock: a capture
        offered and not yet taken, else the one playing with its write
        position, hold flag and voice positions as last published. */
    template <typename Function>
    void readLatestCapture (Function&& use)
    {
        const juce::ScopedLock sl (captureLock);

        if (auto* offered = incoming.load())
        {
            use (*offered, offered->writeIndex, offered->holding, offered->positions.data());
            return;
        }

        auto* playing = active.load();

        if (playing == nullptr)
            return;

        std::array<double, maxVoices> positions;

        for (int v = 0; v < maxVoices; ++v)
            positions[(size_t) v] = publishedPositions[(size_t) v].load (std::memory_order_relaxed);

        use (*playing, publishedWriteIndex.load(), (publishedHold.load() & holdingBit) != 0, positions.data());
    }

    juce::CriticalSection captureLock;

    //==============================================================================
    // Audio side.

    /** Processes numSamples frames (at most maxBlockSize). input1 is null for
        a mono input; slots are the eight output slots (none null), which may
        share memory with the inputs only if the inputs are copies. Returns
        false, writing nothing, when there is no capture. */
    bool process (const float* input0, const float* input1, float* const* slots, int numOutputs, int numSamples, float mixTarget) noexcept;

    /** The slots process writes for an output count, one bit per slot. */
    static int usedSlots (int numOutputs, bool stereoInput) noexcept;

    //==============================================================================
    // Read side: any thread.

    /** The latest 1024 overview peaks, oldest first. */
    void readOverview (float* destination) const noexcept { overview.readLatest (destination); }

    /** position ÷ capture length of each voice the engine visits, 0 for the others. */
    void getVoicePositions (float* destination) const noexcept;

    /** Positions in frames from the newest captured frame, as last published. */
    double getVoicePosition (int voice) const noexcept;

    bool isHolding() const noexcept { return (publishedHold.load() & holdingBit) != 0; }
    bool isHoldPending() const noexcept { return (publishedHold.load() & holdPendingBit) != 0; }
    bool isReleasePending() const noexcept { return (publishedHold.load() & releasePendingBit) != 0; }

    /** On the way to a held sound, or resting on one, as the next block will
        be with the requests latched: the frozen look. */
    bool isHeadingForHold() const noexcept;

    int getWriteIndex() const noexcept { return publishedWriteIndex.load(); }
    int getVisitedVoices() const noexcept { return publishedVisited.load(); }

    /** For tests: the audio side's level and loop of a voice, as last published. */
    float getVoiceLevel (int voice) const noexcept;

private:
    static constexpr uint8_t holdingBit = 1, holdPendingBit = 2, releasePendingBit = 4;
    static constexpr uint8_t holdRequestBit = 1, releaseRequestBit = 2;

    struct VoiceLayout
    {
        std::atomic<float> loopStart { 0.0f }, loopEnd { 0.0f }, speed { 1.0f };
        std::array<std::atomic<float>, numSlots> panLeft {}, panRight {};
        std::atomic<uint32_t> startSerial { 0 }, endSerial { 0 }, speedSerial { 0 }, panSerial { 0 }, restartSerial { 0 };
    };

    struct Voice
    {
        double position = 0.0;
        float speed = 1.0f, level = 0.0f, step = 0.002f;
        float loopStart = 0.0f, loopEnd = 0.0f;
        bool active = false;
        float panTargetLeft[numSlots] {}, panTargetRight[numSlots] {};
        float panLeft[numSlots] {}, panRight[numSlots] {};
        uint32_t startSeen = 0, endSeen = 0, speedSeen = 0, panSeen = 0, restartSeen = 0;
    };

    void processBlock (const float* input0, const float* input1, float* const* slots, int numOutputs, int numSamples, float mixTarget) noexcept;
    void takeOfferedCapture() noexcept;
    void adopt (GlaskorCapture& capture) noexcept;
    void takeLayout() noexcept;
    void smoothPans() noexcept;
    void restart (Voice& voice) noexcept;
    void drawRestartPans (Voice& voice) noexcept;
    void buildRows (int numOutputs, bool stereo) noexcept;
    void recordSamples (const float* input0, const float* input1, int start, int end, int numOutputs) noexcept;
    void playSamples (int start, int end, bool stereo) noexcept;
    void renderVoice (int voice, int start, int end, bool stereo) noexcept;
    void writeOutputs (const float* input0, const float* input1, float* const* slots, int numOutputs, int numSamples) noexcept;
    void finishPhaseRequest (int numSamples) noexcept;
    void publish() noexcept;

    Random15& random;
    const GlaskorVoiceKernels& kernels;

    // Configuration.
    std::atomic<int> captureLength { 0 };
    std::atomic<float> envelopeStep { 0.002f };

    // Layout side.
    std::array<VoiceLayout, maxVoices> layouts;
    std::atomic<uint32_t> layoutSerial { 0 };
    std::atomic<int> voiceCount { 2 };
    std::atomic<float> drawBegin { 0.0f }, drawEnd { 1.0f }, drawFraction { 0.0f };
    std::atomic<float> panSpread { 1.0f };
    std::atomic<int> panOutputs { 2 };
    std::atomic<bool> panStereo { true };
    std::atomic<float> gainTarget { 1.0f }, normTarget { 1.0f };
    std::atomic<uint8_t> freezeRequests { 0 }; // latched until a block start takes them
    std::atomic<int> phaseRequest { 0 };

    // Capture side.
    // Capture side: owned here; active is replaced by the audio thread (or
    // by the configuration), freed only under captureLock.
    std::atomic<GlaskorCapture*> active { nullptr }, incoming { nullptr }, retired { nullptr };

    // Audio side.
    std::array<Voice, maxVoices> voices;
    uint32_t layoutSeen = 0;
    int visited = 1;
    GlaskorHold hold;
    CaptureOverview overview;
    double norm = 1.0, gain = 0.0, mix = 0.0;
    int blockPhaseRequest = 0;
    float blockStep = 0.002f;

    // The block's per-sample plan and buffers.
    std::array<GlaskorHold::Sample, maxBlockSize> sampleKinds {};
    std::array<float, maxBlockSize> fadeFactors {}, mixes {}, playScales {};
    // Rows a cache line longer than the block: rows 8 KiB apart would alias
    // every store of one row with the loads of the next (the same low
    // address bits), and the voices add into them row after row. Aligned to
    // a cache line, so that no vector of a row straddles two.
    static constexpr int wetRowPadding = 16;
    alignas (64) std::array<std::array<float, maxBlockSize + wetRowPadding>, numSlots> wet {};
    std::array<float, maxBlockSize> levels {};
    int usedSlotMask = 0;
    std::array<std::array<GlaskorVoiceKernels::Row, numSlots>, maxVoices> voiceRows {};
    std::array<int, maxVoices> voiceRowCounts {};

    // Read side.
    std::array<std::atomic<double>, maxVoices> publishedPositions {};
    std::array<std::atomic<float>, maxVoices> publishedLevels {};
    std::atomic<int> publishedWriteIndex { 0 }, publishedVisited { 1 };
    std::atomic<uint8_t> publishedHold { 0 };
};
