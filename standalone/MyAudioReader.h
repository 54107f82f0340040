#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

#include "dsp/MultiChannelFifo.h"

/** Plays one sound file for the application.

    The reader thread ("theThread") reads the file ahead into a ring buffer,
    with loop, loop fades, variable speed (also backwards) and windowed-sinc
    resampling; the audio thread takes one device block per call from it with
    pull(). Transport requests come from the message thread and are applied by
    the audio thread at the next block with a fade over that block; when no
    audio thread pulls, they are applied directly, so no request ever hangs,
    and the first block played after a play applied so still fades in.
*/
class MyAudioReader : public juce::Thread
{
public:
    enum State
    {
        stopped = 1,
        paused = 2,
        playing = 3
    };

    /** The request slot while a request is being applied. */
    static constexpr int applying = -1;

    enum PlayMode
    {
        normalMode = 0,
        variableSpeedMode = 2
    };

    /** Opens the file; null when no reader can be created for it. The pull
        side is sized for device blocks of up to maxBlockSize frames. A WAV
        or AIFF file cut short plays the frames it holds, and getInfoText
        says that it is truncated. A sample that is no number, or beyond the
        effects' input limit (a float file may hold either), plays as
        silence. */
    static std::unique_ptr<MyAudioReader> create (const juce::File& file,
                                                  bool followsInputChannels,
                                                  int quality,
                                                  int maxBlockSize = 2048,
                                                  double deviceRate = 44100.0);

    /** The same for a reader of any source; null when it is null or has no
        channels or more than 64. */
    static std::unique_ptr<MyAudioReader> create (std::unique_ptr<juce::AudioFormatReader> reader,
                                                  bool followsInputChannels,
                                                  int quality,
                                                  int maxBlockSize = 2048,
                                                  double deviceRate = 44100.0);

    ~MyAudioReader() override;

    //==============================================================================
    // Message thread.

    void stop();
    void pause();
    void play();

    /** Seconds in the file (held within it; not a number is refused); 0
        means the loop start. Playback goes on from there when it was playing. */
    void setPosition (double seconds);

    /** Refills from a file sample (0 means the loop start, or its end when
        reading backwards); with wait, returns once the refill is done. */
    void seek (int64_t sample, bool wait);

    /** The playing range in seconds, each end held within the file; a range
        with an end that is not a number is refused. */
    void setLoop (double beginSeconds, double endSeconds);
    void setLooping (bool on);
    /** The step settings. Unless the transport plays, a change refills the
        queue, so that nothing queued plays at the old step. */
    void setRatio (double fileFramesPerDeviceFrame);
    void setSpeed (double newSpeed);
    void setPlayMode (int mode);
    juce::String getInfoText() const;

    /** Sizes the pull side for device blocks of up to maxBlockSize frames at
        deviceRate. Call it only while pull() does not run (device start). */
    void prepareToPull (int maxBlockSize, double deviceRate);

    //==============================================================================
    // Audio thread.

    /** Fills the first getNumChannels() channels of the buffer with the next
        numSamples frames and returns their position in seconds. */
    float pull (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    //==============================================================================
    int getNumChannels() const noexcept { return numChannels; }
    int getNumFileChannels() const noexcept { return fileChannels; }
    double getFileSampleRate() const noexcept { return fileSampleRate; }
    int64_t getLengthInSamples() const noexcept { return lengthInSamples; }
    int getState() const noexcept { return currentState.load(); }
    int getPlayMode() const noexcept { return playMode.load(); }
    double getSpeed() const noexcept { return speed.load(); }
    double getRatio() const noexcept { return ratio.load(); }
    bool isLooping() const noexcept { return looping.load(); }
    int64_t getLoopBegin() const noexcept { return loopBegin.load(); }
    int64_t getLoopEnd() const noexcept { return loopEnd.load(); }
    float getLastPosition() const noexcept { return lastPosition.load(); }
    int getZeroCrossings() const noexcept { return zeroCrossings; }
    const std::vector<float>& getSincTable() const noexcept { return sincTable; }

    /** Frames queued for the audio thread (0 while the queue is being rebuilt). */
    int getNumQueuedFrames() const noexcept;

    /** Blocks that should have played but found too few frames queued (or
        the queue being rebuilt) and went out silent. */
    int getNumUnderruns() const noexcept { return underruns.load(); }

    /** A seek is waiting for the reader thread. */
    bool isRefillPending() const noexcept { return seekRequests.load() != seekServed.load(); }

    /** Ring-buffer frames: 16384, or more for device blocks above 4096 frames. */
    static int fifoFramesFor (int maxBlockSize) noexcept;

    /** Largest file step per output frame, speed times ratio; it bounds the source buffer. */
    static constexpr double maxStep = 64.0;

private:
    MyAudioReader (std::unique_ptr<juce::AudioFormatReader> reader, bool follows, int quality, int maxBlockSize, double deviceRate);

    void run() override;
    void serveSeek();
    void fillFifo();
    void readFromFile (juce::AudioBuffer<float>& buffer, int n, int64_t start);
    int readDirectBlock (int64_t begin, int64_t end);
    int readResampledBlock (int64_t begin, int64_t end);
    int writeDirect (int64_t start, int n, int fade);
    int writeRendered (int n, int fade);
    int writeEndMarker();
    void render (int n, double kernel, double stepFrom, double stepTo);
    void loopRange (int64_t& begin, int64_t& end) const noexcept;
    int64_t sampleAt (double seconds) const noexcept;
    float positionAt (double sample) const noexcept;
    void refillUnlessPlaying();
    void updateTargetStep() noexcept;

    void request (int newState);
    bool takeAndApply (int request, int newState) noexcept;
    void apply (int newState) noexcept;
    void stopAndRewind() noexcept;
    int requestSeek() noexcept;
    bool waitForRefill (int ticket);
    template <typename Condition>
    bool waitForAudioThread (Condition&& done) const;
    void silence (juce::AudioBuffer<float>& buffer, int numSamples) const noexcept;
    void settleWhileSilent (int request) noexcept;

    void lockPullSide() noexcept;
    void unlockPullSide() noexcept { pullBusy.store (false, std::memory_order_release); }

    std::unique_ptr<juce::AudioFormatReader> fileReader;
    double fileSampleRate = 44100.0;
    int64_t lengthInSamples = 0;
    int64_t claimedLength = 0; // what the file's header claims, when it was read from a file
    double duration = 0.0;
    int fileChannels = 1, numChannels = 2;
    bool followsInputChannels = false;

    std::atomic<int64_t> loopBegin { 0 }, loopEnd { 0 };
    std::atomic<bool> looping { false };

    std::atomic<int> requestedState { 0 };
    std::atomic<int> currentState { stopped };
    std::atomic<int> seekRequests { 1 }, seekServed { 0 };
    std::atomic<int64_t> seekTarget { 0 };
    std::atomic<float> lastPosition { 0.0f };
    std::atomic<int> underruns { 0 };

    std::atomic<int> playMode { normalMode };
    std::atomic<double> ratio { 1.0 }, speed { 1.0 };
    std::atomic<bool> resampling { false }, stepChanged { false };
    std::atomic<double> currentStep { 1.0 };

    // Reader thread only.
    int64_t readPosition = 0;
    double fractionalPosition = 0.0;
    double targetStep = 1.0;
    float kernelStep = 1.0f;
    bool fadeInPending = false;
    bool usingResampler = false;
    juce::AudioBuffer<float> fileBuffer, blockBuffer;
    std::vector<float> blockPositions;
    std::vector<float*> blockPointers;
    std::vector<float> weights;

    int zeroCrossings = 127;
    std::vector<float> sincTable;

    // The ring buffer and the pull side. The reader thread rebuilds or empties
    // the ring buffer only while it holds pullBusy, which pull() merely tries.
    std::unique_ptr<MultiChannelFifo> fifo;
    std::atomic<int> refillThreshold { 8192 };
    std::atomic<int> requiredFifoFrames { 16384 };
    mutable std::atomic<bool> pullBusy { false };
    std::vector<float> pullPositions;
    std::vector<float*> pullPointers;
    int pullCapacity = 0;
    bool playedLastBlock = false; // audio thread: the last pull delivered played frames

    std::atomic<uint32_t> lastPullMs { 0 };
    std::atomic<int> pullBlockMs { 50 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAudioReader)
};
