#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "GrainVoice.h"
#include "dsp/PublishedSlots.h"
#include "platform/Random15.h"
#include "sources/SourcePoint.h"

/*  The granular engine: 50 pairs of voices read from the owner's input
    history, and the "grainManagerThread" that every 50 ms brings the number
    of sounding pairs to the target.

    Threads. Each pair slot's state is one atomic that the threads move by
    compare-and-swap: the manager takes a free slot, writes the drawn start
    into it and publishes it as starting; it asks an active slot to retire.
    The audio thread alone touches the voices: at a block start it starts
    voice A of each starting slot and passes stop requests on, and it frees
    a retiring slot once both voices are idle. Each thread draws from its
    own generator. The settings are atomics that the owner's setter writes;
    the grain records the views read are published once per block.
*/
class GrainManager : private juce::Thread
{
public:
    static constexpr int numPairs = 50;
    static constexpr int numVoices = 2 * numPairs;
    static constexpr int maxFrames = 2048;

    /** What a grain start is drawn from; each written by the owner's setter. */
    struct Settings
    {
        std::atomic<float> envelopeShape { 1.0f }, randomPosition { 0.2f }, delaySeconds { 2.0f }, randomDelay { 0.0f };
        std::atomic<float> randomDuration { 0.0f }, density { 1.0f }, pitch { 0.5f }, randomPitch { 0.0f }, chromaticRandomPitch { 0.0f };
        std::atomic<float> randomGain { 0.0f }, backward { 0.0f }, motion { 0.0f };
        std::atomic<double> durationSeconds { 0.1 };
        std::atomic<double> sampleRate { 44100.0 };
        std::atomic<int64_t> historyLength { 0 };
        std::atomic<int> inputChannels { 2 };
        std::atomic<float> centreX { 0.5f }, centreY { 0.5f };
    };

    /** The plain inputs of a draw, copied from the settings once. */
    struct DrawInputs
    {
        float envelopeShape = 1.0f, randomPosition = 0.2f, delaySeconds = 2.0f, randomDelay = 0.0f, randomDuration = 0.0f;
        float density = 1.0f, pitch = 0.5f, randomPitch = 0.0f, chromaticRandomPitch = 0.0f, randomGain = 0.0f, backward = 0.0f, motion = 0.0f;
        double durationSeconds = 0.1, sampleRate = 44100.0;
        int64_t historyLength = 0;
        int inputChannels = 2;
        float centreX = 0.5f, centreY = 0.5f;
    };

    /** Starts the thread, which does nothing while the target is 0. */
    GrainManager();

    /** Asks the thread to stop and waits for it. */
    ~GrainManager() override;

    //==============================================================================
    // Any thread.

    Settings settings;

    /** The pairs asked for, 0..50. */
    void setNumGrains (int pairs) noexcept { target = juce::jlimit (0, numPairs, pairs); }
    int getTargetPairs() const noexcept { return target.load(); }

    /** The pairs counted by the manager's last pass. */
    int getCurrentPairs() const noexcept { return current.load(); }

    /** The grain records (position, level, off flag, shape) of the last block. */
    std::array<SourcePoint, numVoices> getGrainRecords() noexcept { return published.copy(); }

    /** One draw of a grain from the inputs, in the engine's order of draws. */
    static GrainStart drawGrain (const DrawInputs& inputs, Random15& random) noexcept;

    /** The settings as a draw takes them. */
    DrawInputs takeDrawInputs() const noexcept;

    //==============================================================================
    // The manager's pass, which the thread runs every 50 ms (tests call it
    // directly on a manager made without its thread).

    struct WithoutThread
    {
    };
    explicit GrainManager (WithoutThread);

    /** Counts the active pairs, starts or retires the difference. */
    void managePairs() noexcept;

    /** The manager's generator. */
    Random15& getManagerRandom() noexcept { return managerRandom; }

    //==============================================================================
    // Audio thread.

    /** Takes the slots started and retired since the last block, clears the
        written flags. channels: the history (numChannels of length samples). */
    void beginBlock (const float* const* channels, int numChannels, int64_t length, Random15& audioRandom) noexcept;

    /** One sample of every voice into its output at the block's sample index.
        writePosition: where the current input sample was just stored. */
    void renderSample (int64_t writePosition) noexcept;

    /** numFrames samples of every voice from the block's sample index on;
        firstWritePosition: where the first of them was stored (the history
        holds the block's input already). */
    void renderBlock (int64_t firstWritePosition, int numFrames) noexcept;

    /** Publishes the grain records for the views. */
    void endBlock() noexcept;

    const float* getVoiceOutput (int voice) const noexcept { return outputs[(size_t) voice].data(); }
    bool voiceWroteAudio (int voice) const noexcept { return written[(size_t) voice]; }
    const SourcePoint& getRecord (int voice) const noexcept { return records[(size_t) voice]; }
    const GrainVoice& getVoice (int voice) const noexcept { return voices[(size_t) voice]; }
    uint64_t getClock() const noexcept { return clock; }

private:
    enum SlotState : int
    {
        freeSlot,
        claimed, // the manager writes its start
        starting, // the start is published for the audio thread
        inUse,
        retiring
    };

    struct Slot
    {
        std::atomic<int> state { freeSlot };
        GrainStart start; // written by the manager while claimed, read by the audio thread while starting
    };

    void run() override;
    void startVoice (int voice, uint64_t now) noexcept;
    void updateRecord (int voice) noexcept;

    std::array<Slot, numPairs> slots;
    std::atomic<int> target { 0 }, current { 0 };
    Random15 managerRandom { 0x5eed };

    // Audio thread.
    std::array<GrainVoice, numVoices> voices {};
    std::array<std::vector<float>, numVoices> outputs;
    std::array<bool, numVoices> written {};
    std::array<SourcePoint, numVoices> records {};
    std::array<bool, numPairs> active {}; // the slot's voices run
    std::array<bool, numPairs> stopping {};
    const float* const* history = nullptr;
    int historyChannels = 0;
    int64_t historyLength = 0;
    Random15* random = nullptr;
    DrawInputs blockInputs;
    uint64_t clock = 0;
    int sampleIndex = 0;

    PublishedSlots<std::array<SourcePoint, numVoices>, 4> published;
};
