#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "FFTRoutines.h"
#include "dsp/MultiChannelFifo.h"

/*  The frame pipeline of the spectral effects: it cuts the input of every
    channel into windowed frames of N = 2^order samples that overlap
    `overlap` times (a hop of N / overlap), transforms them, hands the
    spectra of all channels to the effect's frame step, transforms the
    step's spectra back, windows them again and overlap-adds them into the
    output, which runs a fixed latency behind the input.

    Everything that any allowed geometry needs (the windows of every order,
    the FFT tables and plans, FIFOs and frames for the largest size) is made
    by the constructor. A geometry (order and overlap) is requested from any
    thread, one atomic word; it is taken at the start of a block, with no
    wait and no allocation, and the streams restart silent at it.

    Threads. The setter side (requests, latency queries) is any thread. The
    message thread prepares while neither of the others runs. The audio
    thread writes the input and reads the output; the frame thread runs the
    frames. They are one thread when the effect calls process (frames
    inline), or two (a worker runs the frames) when it calls writeInput and
    readOutput on the audio thread and runFrames on the worker, which
    FrameSignal wakes without a lock. The FIFOs are single-producer,
    single-consumer rings between them; everything else each side owns.

    A geometry change between two threads: the audio thread, at a block
    start, finds the request, stops touching the FIFOs and plays silence
    (the streams are parked); the frame thread, at its next run, restarts
    the FIFOs and the step at the new geometry and lets the streams run
    again; the audio thread's next block resumes on them. Inline, the audio
    thread does both at once. Whichever thread runs frames holds a flag that
    it only ever tries to take, so frames never run on two threads at once
    (an effect may switch between inline and worker frames at any block).

    Latency: every sample comes out exactly getLatency () samples after it
    went in. It is set when the streams restart: the frame size less the
    host's block size where a hop holds a whole block, else the frame size
    (or the block size when that is larger), never less than the frame size
    minus the largest power of two dividing both the block size and the hop,
    which blocks of odd sizes need; plus the extra latency the effect asks
    for (a worker needs one block). A block that finds its output short
    plays the missing samples as silence. Where its frames had not yet run
    (a late worker), they are skipped when they come, so the delay stays.
    Where they could not exist yet (a host block shorter than the one
    prepared ended between hops), the streams run a whole frame late from
    then on, which no block end can outrun, until the next preparation, and
    the new latency is reported.

    The input is taken by the framework's input rule (InputBound.h) on its
    way in, as the effect's block takes it, so that a pipeline driven on its
    own (a worker, a test) never lets a frame step keep a non-finite sample
    in its state. Frame results for a display (a power spectrum, band
    maxima) pass to one reader thread through a triple buffer.
*/
class FramePipeline
{
public:
    static constexpr int maxChannels = 8;
    static constexpr int maxBlockSize = 2048;

    /** A window sample n of a frame of size samples. */
    using WindowShape = std::function<double (int n, int size)>;

    /** (1 − cos (2π (n + ½) / N)) / 2: the Hann window at half-sample offsets. */
    static double hannWindow (int n, int size) noexcept;

    /** √((1 − cos (2π (n + 1) / N)) / 2) = sin (π (n + 1) / N): the periodic
        Hann window's square root, whose squares at a hop of N/2 sum to 1. */
    static double sineWindow (int n, int size) noexcept;

    /** A frame size and overlap. */
    struct Geometry
    {
        int order = 11, overlap = 4;

        int size() const noexcept { return 1 << order; }
        int bins() const noexcept { return size() / 2; }
        int hop() const noexcept { return size() / overlap; }
        bool operator== (const Geometry& other) const noexcept { return order == other.order && overlap == other.overlap; }
        bool operator!= (const Geometry& other) const noexcept { return ! operator== (other); }
    };

    /** What the constructor makes. */
    struct Layout
    {
        int smallestOrder = 8, largestOrder = 13;
        std::vector<int> overlaps { 4 }; // powers of two from 2
        Geometry initial;
        WindowShape analysisWindow = hannWindow;
        WindowShape synthesisWindow; // empty: the analysis window
        int channels = 2;
        int spectrumCapacity = 0; // floats of each published frame result
    };

    /** One frame, as the step sees it. */
    struct Frame
    {
        Geometry geometry;
        int channels = 0;
        double sampleRate = 44100.0;

        /** Per channel: the packed spectrum of the analysis frame (DC, Nyquist,
            then Re and Im of bins 1 … N/2 − 1); the step may change it. */
        float* const* spectra = nullptr;

        /** Per channel: where the step writes every word of the packed
            spectrum to resynthesise. */
        float* const* output = nullptr;

        /** spectrumCapacity floats for a display; the step sets
            spectrumSize above 0 to publish that many after the frame. */
        float* spectrum = nullptr;
        int spectrumSize = 0;
    };

    /** The effect's part of every frame. Frame thread; never allocates. */
    class Step
    {
    public:
        virtual ~Step() = default;

        /** One frame of every prepared channel. */
        virtual void processFrame (Frame& frame) noexcept = 0;

        /** The streams restarted silent at this geometry (at a preparation
            or a geometry change); the next frame is their first. */
        virtual void streamsRestarted (const Frame&) noexcept {}
    };

    /** Makes every window, table, FIFO and frame; the streams start at the
        initial geometry, 2 channels, 44.1 kHz. Not real-time safe. The step
        is called only from prepare and the audio and frame sides, never
        from here. */
    FramePipeline (const Layout& layout, Step& step);

    //==============================================================================
    // Setter side: any thread.

    /** The geometry that the next block start takes; false, and nothing
        asked, when its order or overlap is not in the layout or its tables
        could not be made. */
    bool requestGeometry (Geometry geometry) noexcept;
    bool requestFrameOrder (int order) noexcept;
    bool requestOverlap (int overlap) noexcept;
    Geometry getRequestedGeometry() const noexcept { return decode (requested.load()); }

    /** The next block start restarts the streams silent at the requested
        geometry, as a geometry change does, even where the geometry stays:
        an effect's reset that must neither wait nor allocate. */
    void requestRestart() noexcept { restartRequests.fetch_add (1); }

    /** The host's blocks came to another length without a new preparation:
        where the latency for it differs from the one the streams keep, the
        next block start restarts them silent at it, as requestRestart does.
        Streams that met blocks of irregular lengths keep their longer
        latency, which serves every length, until the next preparation. */
    void requestHostBlockSize (int blockSize) noexcept;

    /** The geometry of the streams, and their latency in samples. */
    Geometry getGeometry() const noexcept { return decode (current.load()); }
    int getLatency() const noexcept { return latency.load(); }

    /** True once after the streams restarted with another latency, or the
        latency grew: the message thread reports it to the host. */
    bool takeLatencyChange() noexcept { return latencyChanged.exchange (false); }

    /** The latency of frames of N samples, overlapping overlap times, for
        host blocks of the given size (0 or less when it is not known); the
        extra latency comes on top. */
    static int latencyFor (int frameSize, int overlap, int hostBlockSize) noexcept;

    /** The latency once blocks of other sizes came: at least the frame size. */
    static int safeLatencyFor (int frameSize, int overlap, int hostBlockSize) noexcept;

    //==============================================================================
    // Preparation: the message thread, while neither the audio nor the
    // frame side runs.

    /** The sample rate, the channels (1 … layout channels), the host's block
        size and the extra latency (0 … maxBlockSize); takes the requested
        geometry and restarts the streams. */
    void prepare (double sampleRate, int numChannels, int hostBlockSize, int extraLatency = 0);
    int getNumChannels() const noexcept { return numChannels; }
    double getSampleRate() const noexcept { return sampleRate; }

    //==============================================================================
    // Audio side.

    /** Frames inline: writes numSamples frames of channels channels (the
        prepared count at most; missing ones are silent), runs every frame
        they complete and reads as many output frames; inputs and outputs
        may be the same buffers. Blocks longer than maxBlockSize are cut
        into runs of at most maxBlockSize. */
    void process (const float* const* inputs, float* const* outputs, int channels, int numSamples) noexcept;

    /** Frames on a frame thread: writeInput at a block start, then (after
        waking the frame thread) readOutput of the same length. */
    void writeInput (const float* const* inputs, int channels, int numSamples) noexcept;
    void readOutput (float* const* outputs, int channels, int numSamples) noexcept;

    /** Whether the last block went short of the frame side: its input was
        owed (the input FIFO full, a frame thread far behind), its output
        lacked frames (a late frame thread, or frames that could not exist
        yet), or it played the silence of parked streams. */
    bool wasLastBlockShort() const noexcept { return audio.blockShort; }

    /** Whether the input holds a whole frame that has not run yet. */
    bool hasFrameDue() const noexcept { return inputFifo.getNumReady() >= (uint32_t) audio.geometry.size(); }

    //==============================================================================
    // Frame side: one thread at a time (another one's call returns 0).

    /** Restarts parked streams, or runs every frame the input holds;
        returns the frames run. */
    int runFrames() noexcept;

    //==============================================================================
    // Display side: one reader thread.

    /** Copies the newest published frame result into destination, at most
        capacity floats, and returns its size; 0 before the first. */
    int readSpectrum (float* destination, int capacity) noexcept;

private:
    struct Window
    {
        std::vector<float> analysis, synthesis; // synthesis empty: the analysis one
    };

    enum StreamState
    {
        streaming,
        parked
    };

    static int encode (Geometry g) noexcept { return g.order | (g.overlap << 8); }
    static Geometry decode (int word) noexcept { return { word & 0xff, word >> 8 }; }
    bool isAllowed (Geometry g) const noexcept;
    bool restartIsDue() const noexcept { return requested.load() != current.load() || restartRequests.load() != restartRequestsTaken.load(); }

    // Frame side.
    bool tryToRunFrames() noexcept { return ! frameRunner.exchange (true, std::memory_order_acquire); }
    void stopRunningFrames() noexcept { frameRunner.store (false, std::memory_order_release); }
    void restartStreams (Geometry geometry, bool notify) noexcept;
    void processFrame() noexcept;
    void publishSpectrum (int size) noexcept;
    Frame frameFor (Geometry geometry) noexcept;

    // Audio side.
    bool startBlock (bool framesInline) noexcept;
    void resynchronise() noexcept;
    void writeSamples (const float* const* inputs, int channels, int numSamples) noexcept;
    void readSamples (float* const* outputs, int channels, int numSamples, int64_t dueInput) noexcept;
    bool framesWereDue (int64_t dueInput, int64_t outputPosition) const noexcept;

    Step& step;
    FFTRoutines::TableUser tableUser;
    const int smallestOrder, largestOrder;
    std::vector<int> overlaps;
    std::vector<bool> tablesReady;
    std::vector<Window> windows;

    // Setter side and the hand-over between the sides.
    std::atomic<int> requested, current;
    std::atomic<int> streamState { streaming };
    std::atomic<uint32_t> restarts { 0 };
    std::atomic<uint32_t> restartRequests { 0 }, restartRequestsTaken { 0 };
    std::atomic<bool> frameRunner { false };
    std::atomic<int> latency { 0 };
    std::atomic<bool> latencyChanged { false }, irregularBlocks { false };

    // Prepared on the message thread.
    double sampleRate = 44100.0;
    int numChannels;
    int extraLatency = 0;
    std::atomic<int> hostBlockSize { 0 }; // set again by the setter side

    MultiChannelFifo inputFifo, outputFifo;

    // The frame side's: the geometry in use and the frames of every channel.
    Geometry frameGeometry;
    std::vector<std::vector<float>> analysisFrames, synthesisFrames;
    std::array<float*, maxChannels> analysisPointers {}, synthesisPointers {};

    // The audio side's: the streams as it last took them over, and what
    // came through them since.
    struct AudioSide
    {
        uint32_t restartsSeen = 0;
        bool blockParked = false, blockShort = false;
        Geometry geometry;
        int outputLead = 0; // silent frames the output FIFO started with
        int framesToSkip = 0, silenceToInsert = 0, leadingSilence = 0;
        int64_t written = 0, writtenBeforeBlock = 0, consumed = 0, owedInput = 0;
    } audio;

    std::vector<std::vector<float>> cleanInput;

    // The display's triple buffer: the frame side writes spectra[back],
    // publishes it as the middle one and takes the old middle back.
    static constexpr int freshSpectrum = 4;
    std::array<std::vector<float>, 3> spectra;
    std::array<int, 3> spectrumSizes {};
    std::atomic<int> middleSpectrum { 1 };
    int backSpectrum = 0, frontSpectrum = 2;
    const int spectrumCapacity;
};
