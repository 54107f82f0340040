/*
 * Runs the spectral drift frame by frame, between setters that only leave values and requests in
 * shared fields and a pipeline that cuts the audio into overlapping frames. The audio side either
 * runs due frames inside its own call or wakes a worker for them. At the start of a frame
 * processFrame picks up the requests, then takes one set of settings for all channels, lets each
 * channel transform its spectrum and, in onset mode, looks for an attack. A holding flag and a
 * running flag keep prepare and the worker off the streams at the same time.
 */
#include "OmbrettEngine.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

#include "OmbrettParams.h"
#include "effect/MyThreads.h"

namespace
{
// The resynthesised bins at 1/√2; four Hann-windowed frames overlap on both
// sides, whose squares sum to 1.5, so the dry share divides by that and
// the dry path is the input.
constexpr float wetScale = 0.70710677f;
constexpr float overlapSum = 1.5f;

// Values from outside the table (OSC, chunks) may be anything.
float unitOf (float v) noexcept
{
    // The negated comparison sends a value that is not a number to 0 along with the negative ones.
    return ! (v > 0.0f) ? 0.0f : std::min (v, 1.0f);
}

float limitOf (float v, float low, float high, float otherwise) noexcept
{
    // Infinities take the fallback too, not the nearer limit: an infinite ratio becomes 1, not 16.
    return std::isfinite (v) ? std::clamp (v, low, high) : otherwise;
}
} // namespace

//==============================================================================
FramePipeline::Layout OmbrettEngine::makeLayout()
{
    FramePipeline::Layout layout;
    layout.smallestOrder = smallestOrder;
    layout.largestOrder = largestOrder;
    layout.overlaps = { overlap };
    layout.initial = { defaultOrder, overlap };
    layout.analysisWindow = FramePipeline::hannWindow;
    layout.channels = maxChannels;
    layout.spectrumCapacity = maxBins;
    return layout;
}

// The buffers are sized once for the largest frame, so a change of frame size allocates nothing
// here.
OmbrettEngine::OmbrettEngine()
    : secondPower ((size_t) maxBins + 4, 0.0f),
      onsetSpectrum ((size_t) maxBins + 4, 0.0f),
      previousOnsetSpectrum ((size_t) maxBins + 4, 0.0f)
{
}

// The exit flag goes up before the post: a worker woken first could find no flag and wait again.
// Waiting for the thread here ends it before the members it uses are destroyed.
OmbrettEngine::~OmbrettEngine()
{
    worker.signalThreadShouldExit();
    frameSignal.post();
    stopThreadAndWait (worker);
}

// The added block is the same clamped size that prepare hands to the pipeline as its last
// argument; the two must stay equal or the reported latency no longer matches the delay.
int OmbrettEngine::latencyFor (int frameSize, int hostBlockSize) noexcept
{
    return FramePipeline::latencyFor (frameSize, overlap, hostBlockSize) + juce::jlimit (0, FramePipeline::maxBlockSize, hostBlockSize);
}

//==============================================================================
// Setter side.

void OmbrettEngine::requestFrameOrder (int order) noexcept
{
    order = juce::jlimit (smallestOrder, largestOrder, order);

    // Asking for the order already requested restarts only the drift, while the streams go on.
    if (order == getRequestedFrameOrder())
    {
        driftRestartRequests.fetch_add (1);
        return;
    }

    // Raised before the request, so that the restart it causes in streamsRestarted already finds
    // the flag and captures a reference.
    frameSizeChanged = true;
    pipeline.requestFrameOrder (order);
}

void OmbrettEngine::setMode (int step) noexcept
{
    const auto m = juce::jlimit ((int) Mode::periodic, (int) Mode::onsets, step);
    mode = m;

    // A due time of 0 lies in the past, so the next takeRandomTrigger fires without waiting out an
    // old interval.
    if (m == (int) Mode::random)
        nextRandomTrigger = 0.0;
}

void OmbrettEngine::setSpeed (float value) noexcept
{
    value = unitOf (value);
    speed = value;

    if (value < 0.02f)
        requestPhaseRestart();
}

void OmbrettEngine::setPurity (float value) noexcept { purity = unitOf (value); }
void OmbrettEngine::setGrain (float value) noexcept { grain = unitOf (value); }
void OmbrettEngine::setGain (float linearGain) noexcept { gain = limitOf (linearGain, 0.0f, 100.0f, 0.0f); }
void OmbrettEngine::setMix (float wetShare) noexcept { mix = unitOf (wetShare); }
void OmbrettEngine::setScaleRatio (float ratio) noexcept { scaleRatio = limitOf (ratio, 1.0f / 16.0f, 16.0f, 1.0f); }
void OmbrettEngine::setOffsetHz (float hertz) noexcept { offsetHz = limitOf (hertz, -24000.0f, 24000.0f, 0.0f); }

void OmbrettEngine::setThreshold (float value) noexcept
{
    value = unitOf (value);
    threshold = value;

    // Only a clear drop shortens the wait in progress: if the running interval was drawn with 0.8,
    // the bound is 0.6, so 0.5 makes a trigger due at once and 0.7 lets the interval finish.
    if (getMode() == Mode::random && usedThreshold.load() * 0.75f > value)
        nextRandomTrigger = 0.0;
}

// Each call restarts the phases and asks for a target, even when the switch keeps its state.
void OmbrettEngine::setDriftOn (bool on) noexcept
{
    driftOn = on;
    requestPhaseRestart();
    takeTarget();
}

//==============================================================================
// Message thread.

void OmbrettEngine::prepare (double sampleRate, int numChannels, int hostBlockSize)
{
    // Ask the worker to keep off the streams, and wait for a batch it may
    // be running to end.
    workerHeld = true;

    // The hold is set before this wait, so once the flag reads false no new batch can begin until
    // the hold is lifted below.
    while (workerRunning.load())
        juce::Thread::sleep (1);

    blockSize = juce::jmax (0, hostBlockSize);
    // Seeding on every prepare makes the draws start from the same point for the same seed.
    random.setSeed (randomSeed.load());
    pipeline.prepare (sampleRate, juce::jlimit (1, maxChannels, numChannels), hostBlockSize, juce::jlimit (0, FramePipeline::maxBlockSize, hostBlockSize));
    framesStarted = 0;
    frameCount = 0;
    rawLoad = 0.0f;
    processingLoad = 1.0f;
    batchDue = 0.0;

    workerHeld = false;

    if (! worker.isThreadRunning())
        worker.startThread (MyThreadTraitement::priority);
}

// Returns true when a trigger is due and at once draws the next interval, a share of the
// threshold's time. With a time of 4 s and a unit of 0.25 the next one is due after 1000 ms. The
// threshold used is kept for setThreshold to compare with.
bool OmbrettEngine::takeRandomTrigger (double nowMs, float unit) noexcept
{
    if (getMode() != Mode::random || ! (nextRandomTrigger.load() - nowMs < 0.0))
        return false;

    const auto t = threshold.load();
    usedThreshold = t;
    nextRandomTrigger = nowMs + (double) OmbrettParams::speedToSeconds (t) * ((double) unitOf (unit) * 1000.0);
    return true;
}

//==============================================================================
// Audio side.

void OmbrettEngine::process (const float* const* inputs, float* const* outputs, int numChannels, int numSamples, bool bypassed, bool framesInline) noexcept
{
    // Without samples or channels the outputs are left untouched; this also keeps the logarithm
    // below from seeing 0.
    if (numSamples <= 0 || juce::jmin (numChannels, getNumChannels()) <= 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    // Read by takeSettings when a frame runs, so bypass acts through the frames and keeps their
    // latency.
    bypassedBlock = bypassed;

    if (framesInline)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto framesBefore = framesStarted.load();
        pipeline.process (inputs, outputs, numChannels, numSamples);
        const auto framesAfter = framesStarted.load();

        // A block that completed no frame keeps the previous batch's time; otherwise the load
        // would drop between frames.
        if (framesAfter != framesBefore)
        {
            rawLoad = (float) (juce::Time::getMillisecondCounterHiRes() - start);
            frameCount = framesAfter;
        }
    }
    else
    {
        pipeline.writeInput (inputs, numChannels, numSamples);

        // A worker that is not scheduled counts from here.
        if (auto none = 0.0; pipeline.hasFrameDue())
            batchDue.compare_exchange_strong (none, juce::Time::getMillisecondCounterHiRes());

        // Posted after the input is written, so the woken worker finds it. The audio side does not
        // wait for the worker and goes straight on to read the output.
        frameSignal.post();
        pipeline.readOutput (outputs, numChannels, numSamples);
    }

    // rawLoad holds the last batch's milliseconds; the share is of the time
    // a block, or a hop when longer, lasts. A block short of the frame side,
    // or before the streams' first frame, takes the whole time.
    const auto g = pipeline.getGeometry();
    // With blocks of 512 and a hop of 1024 at 48 kHz the period is 21.3 ms, so a batch of 5.3 ms
    // counts as a load of about 0.25.
    const auto period = (double) juce::jmax (blockSize, g.hop()) * 1000.0 / pipeline.getSampleRate();
    const auto raw = (float) juce::jmin (1.0, (double) rawLoad.load() / period);
    // Longer blocks move the smoothed load further: 1024 samples close 0.05 of the gap, 32 samples
    // 0.025 and a single sample nothing.
    const auto a = 0.05f * std::log ((float) numSamples) / std::log (1024.0f);
    const auto load = pipeline.wasLastBlockShort() || framesOfStreams.load() == 0 ? 1.0f : processingLoad.load();
    processingLoad = load + (raw - load) * a;
}

//==============================================================================
// The worker's side.

void OmbrettEngine::runFramesOnWorker() noexcept
{
    // Either prepare sees this flag or this side sees the hold.
    workerRunning = true;

    if (! workerHeld.load())
        runTimedFrames();

    workerRunning = false;
}

void OmbrettEngine::runTimedFrames() noexcept
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    if (pipeline.runFrames() > 0)
    {
        // From the moment the audio side found the frames waiting, when it
        // did before this batch began.
        const auto due = batchDue.exchange (0.0);
        // Time spent waiting for the worker to be scheduled thus counts as load, as does the work
        // itself.
        const auto from = due > 0.0 ? juce::jmin (due, start) : start;
        rawLoad = (float) (juce::Time::getMillisecondCounterHiRes() - from);
        frameCount = framesStarted.load();
    }
}

//==============================================================================
// Frame side.

void OmbrettEngine::streamsRestarted (const FramePipeline::Frame& frame) noexcept
{
    restartDrift (frame.geometry.bins(), (float) (frame.sampleRate / frame.geometry.size()), false);

    // A new frame size starts the drift from its first frame.
    captureReference = frameSizeChanged.exchange (false);
    // Until a frame of the new streams is done, process starts its smoothing from full load.
    framesOfStreams = 0;
}

// Returns the channels and the onset detector to their starting state. Taking over the current
// speed keeps processFrame from seeing a change, and with the flux mean at 0 the first frame that
// rises at all in onset mode triggers a target.
void OmbrettEngine::restartDrift (int bins, float binWidth, bool streamsGoOn) noexcept
{
    for (auto& channel : channels)
        channel.reset (bins, binWidth, streamsGoOn);

    work.reset (bins, binWidth);
    std::fill_n (previousOnsetSpectrum.begin(), bins, 0.0f);
    phaseInit = true;
    fluxMean = 0.0f;
    lastSpeed = speed.load();
    spectralFlux = 0.0f;
    onsetLevel = 0.0f;
    morph = 0.0f;
}

OmbrettChannel::Settings OmbrettEngine::takeSettings (int bins, double sampleRate) noexcept
{
    // Bypass is a mix of 0: the wet gain becomes 0 and the dry gain 1 / 1.5, which the overlapping
    // windows bring back to 1. The channels still run.
    const auto wetShare = bypassedBlock.load() ? 0.0f : mix.load();

    OmbrettChannel::Settings s;
    s.binWidth = (float) (sampleRate / (2.0 * bins));
    s.driftOn = driftOn.load();
    s.periodic = getMode() == Mode::periodic;
    s.frozen = frozen.load();
    s.hopCount = OmbrettParams::speedToHopCount (speed.load(), bins, sampleRate);
    s.purity = purity.load();
    s.grain = grain.load();
    s.scaleRatio = scaleRatio.load();
    s.offsetHz = offsetHz.load();
    s.wet = wetShare * gain.load() * wetScale;
    s.dryGain = (1.0f - wetShare) / overlapSum;
    s.resetPhases = phaseInit;
    return s;
}

void OmbrettEngine::processFrame (FramePipeline::Frame& frame) noexcept
{
    const auto n = frame.geometry.bins();
    const auto binWidth = (float) (frame.sampleRate / frame.geometry.size());

    // The requests made since the last frame.
    if (const auto r = driftRestartRequests.load(); r != driftRestartsSeen)
    {
        driftRestartsSeen = r;
        restartDrift (n, binWidth, true);
        captureReference = true;
    }

    if (const auto r = silenceRequests.load(); r != silencesSeen)
    {
        silencesSeen = r;

        for (auto& channel : channels)
        {
            channel.requestSilenceTarget();
            channel.triggerTarget();
        }
    }

    if (const auto r = triggerRequests.load(); r != triggersSeen)
    {
        triggersSeen = r;

        for (auto& channel : channels)
            channel.triggerTarget();
    }

    if (const auto r = phaseRestartRequests.load(); r != phaseRestartsSeen)
    {
        phaseRestartsSeen = r;
        phaseInit = true;
    }

    // A shorter drift time cuts the countdown in progress.
    if (const auto s = speed.load(); s != lastSpeed)
    {
        lastSpeed = s;
        const auto hops = OmbrettParams::speedToHopCount (s, n, frame.sampleRate);

        // Only a shorter time acts at once: with 40 hops left and a new time of 10, all channels
        // drop to 10 and the inverse becomes 0.1. A longer time leaves the current countdown
        // alone. Channel 0 stands for all of them.
        if (channels[0].getCountdown() > hops)
        {
            for (auto& channel : channels)
                channel.setCountdown (hops);

            inverseCount = 1.0f / hops;
        }
    }

    const auto settings = takeSettings (n, frame.sampleRate);
    Random15::Run draws (random);

    for (int c = 0; c < frame.channels; ++c)
    {
        auto* power = c == 0 ? frame.spectrum : secondPower.data();

        // Only the first channel may capture the reference. The count rises per channel, so one
        // event can add more than one.
        if (channels[(size_t) c].process (frame.spectra[c], frame.output[c], n, settings, captureReference && c == 0, work, draws, inverseCount, power))
            targetCount.fetch_add (1);
    }

    draws.giveBack();
    captureReference = false;
    phaseInit = false;

    if (frame.channels > 1)
    {
        // The display gets the mean power: 0.8 and 0.2 show as 0.5.
        juce::FloatVectorOperations::add (frame.spectrum, secondPower.data(), n);
        juce::FloatVectorOperations::multiply (frame.spectrum, 0.5f, n);
    }

    frame.spectrumSize = n;

    // Runs after the channels, whose magnitudes it reads, so a target it triggers is taken up by
    // the next frame's processing.
    if (getMode() == Mode::onsets)
        detectOnset (n, frame.channels);

    morph = channels[0].getMorph();
    framesStarted.fetch_add (1, std::memory_order_relaxed);
    framesOfStreams.fetch_add (1, std::memory_order_relaxed);
}

void OmbrettEngine::detectOnset (int n, int numChannels) noexcept
{
    // The mean magnitude of the channels (a single channel's halved),
    // normalised to its largest bin.
    const auto* first = channels[0].getMagnitudes();
    const auto* second = numChannels > 1 ? channels[1].getMagnitudes() : nullptr;
    auto* s = onsetSpectrum.data();
    auto* previous = previousOnsetSpectrum.data();
    auto largest = 0.0f;

    for (int k = 0; k < n; ++k)
    {
        s[k] = (first[k] + (second != nullptr ? second[k] : 0.0f)) * 0.5f;
        largest = std::max (largest, s[k]);
    }

    // The small constant avoids a division by zero in silence and keeps very faint frames from
    // being scaled up to full height.
    const auto divisor = largest + 1.0e-4f;
    auto rise = 0.0f;

    for (int k = 0; k < n; ++k)
        s[k] /= divisor;

    // Only rising bins count, and only the middle of the spectrum: with 1024 bins, 102 to 818.
    for (int k = (int) (0.1f * (float) n); k < (int) (0.8f * (float) n); ++k)
        rise += std::max (0.0f, s[k] - previous[k]);

    std::copy_n (s, n, previous);

    const auto flux = rise / std::sqrt ((float) n);
    // The mean still holds the earlier frames only, so the new flux is judged against its past.
    // Its later fall closes about 1 % of the gap per frame with 1024 bins.
    const auto level = OmbrettParams::thresholdToFactor (threshold.load()) * fluxMean;
    spectralFlux = flux;
    onsetLevel = level;

    if (flux > level)
        for (auto& channel : channels)
            channel.triggerTarget();

    // The mean follows a rise at once and a fall slowly, faster the more bins.
    fluxMean = flux > fluxMean ? flux : fluxMean + (float) n / 10000.0f * 0.1f * (flux - fluxMean);
}
