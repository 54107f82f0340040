/*
 * Runs the frequency remapper's spectral step and hands curve tables from the rebuilding thread to
 * the audio thread without locks. A rebuild fills a spare table set, swaps it in and then asks the
 * pipeline for the frame size; processFrame picks up the newest set, snapshots the settings and
 * runs each channel. Tables must be published before their size is requested, because a block may
 * take the size at once. The pipeline calls back into streamsRestarted and processFrame, so the
 * state they use has to exist before it does.
 */
#include "TindralEngine.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

//==============================================================================
FramePipeline::Layout TindralEngine::makeLayout()
{
    // The sine window's squares sum to 1 at overlap 2 and to 4 at overlap 8;
    // the frame step scales the dry path by 2 / overlap.
    FramePipeline::Layout layout;
    layout.smallestOrder = smallestOrder;
    layout.largestOrder = largestOrder;
    layout.overlaps = { lowResOverlap, hiResOverlap };
    layout.initial = { 11, lowResOverlap };
    layout.analysisWindow = FramePipeline::sineWindow;
    layout.channels = maxChannels;
    // One spectrum holds two halves, input powers and then output powers, which processFrame
    // writes and readSpectra separates.
    layout.spectrumCapacity = 2 * maxBins;
    return layout;
}

TindralEngine::TindralEngine()
    : displaySpectra ((size_t) (2 * maxBins), 0.0f)
{
    for (int order = smallestOrder; order <= largestOrder; ++order)
    {
        auto& t = tablesOf (order);
        const auto bins = (1 << order) / 2;

        for (auto& set : t.sets)
        {
            set.curve.assign ((size_t) bins + 4, 0.0f);
            set.remap.assign ((size_t) bins + 4, 0.0f);
            // All three sets get the initial curve, so the audio side's own set is valid before
            // anything has been published.
            builder.build (lastCurve, bins, set.curve.data(), set.remap.data());
        }
    }
}

//==============================================================================
void TindralEngine::requestFrameOrder (int order) noexcept
{
    // tablesOf subtracts smallestOrder to form an array index, so an order outside the range must
    // never be stored.
    if (order >= smallestOrder && order <= largestOrder)
        requestedOrder = order;
}

void TindralEngine::setMix (float mix) noexcept
{
    // The negated comparison catches NaN as well, since NaN > 0 is false.
    mixShare = ! (mix > 0.0f) ? 0.0f : std::min (mix, 1.0f);
}

void TindralEngine::setGainFactor (float gain) noexcept
{
    gainFactor = ! (gain > 0.0f) ? 0.0f : std::min (gain, 1.0e6f);
}

void TindralEngine::setSmoothing (float smooth) noexcept
{
    smoothing = ! (smooth > 0.0f) ? 0.0f : std::min (smooth, 1.0f);
}

//==============================================================================
bool TindralEngine::rebuildTables (const TindralCurve& curve) noexcept
{
    if (! tryToRebuild())
        return false;

    // Written only while the rebuilding flag is held; prepare reuses this copy when it has to
    // build without being given a curve.
    lastCurve = curve;
    rebuildHeld();
    stopRebuilding();
    return true;
}

void TindralEngine::rebuildHeld() noexcept
{
    // A frame size the pipeline refuses (its FFT tables could not be made)
    // falls back to the one it runs, whose tables then carry the curve.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        auto order = requestedOrder.load();
        publishTables (order);
        // If a setter changed requestedOrder during the build, the two now differ and isRebuildDue
        // stays true for the next pass.
        builtOrder = order;

        if (pipeline.requestFrameOrder (order))
            return;

        // Replaces the request only if it is still the refused one, so a newer request from a
        // setter survives; the second attempt builds for whichever is there.
        requestedOrder.compare_exchange_strong (order, pipeline.getRequestedGeometry().order);
    }
}

void TindralEngine::publishTables (int order) noexcept
{
    auto& t = tablesOf (order);
    auto& set = t.sets[(size_t) t.back];
    builder.build (lastCurve, (1 << order) / 2, set.curve.data(), set.remap.data());
    // Indices 0 to 2 travel with the fresh bit, 4. From back 0 and middle 1, middle becomes 4 and
    // back becomes 1. The release half makes the finished tables visible to the audio side's
    // acquire.
    t.back = t.middle.exchange (t.back | OrderTables::fresh, std::memory_order_acq_rel) & 3;
}

TindralChannel::Tables TindralEngine::takeNewestTables (int order) noexcept
{
    auto& t = tablesOf (order);

    // Without the fresh test a second call would swap the older set back in. With middle 4 and
    // front 2, front becomes 0 and middle 2, no longer fresh.
    if ((t.middle.load (std::memory_order_acquire) & OrderTables::fresh) != 0)
        t.front = t.middle.exchange (t.front, std::memory_order_acq_rel) & 3;

    const auto& set = t.sets[(size_t) t.front];
    return { set.curve.data(), set.remap.data() };
}

//==============================================================================
void TindralEngine::prepare (double rate, int numChannels, int blockSize)
{
    // Done before the pipeline is prepared, so that it can start directly at the requested size.
    if (isRebuildDue() && tryToRebuild())
    {
        rebuildHeld();
        stopRebuilding();
    }

    pipeline.prepare (rate, juce::jlimit (1, maxChannels, numChannels), blockSize);
}

void TindralEngine::process (const float* const* inputs, float* const* outputs, int numChannels, int numSamples, bool bypassed) noexcept
{
    if (numSamples <= 0 || juce::jmin (numChannels, getNumChannels()) <= 0)
        return;

    const juce::ScopedNoDenormals noDenormals;
    // Must be set before the pipeline runs, because processFrame reads it from inside that call.
    bypassedBlock = bypassed;
    pipeline.process (inputs, outputs, numChannels, numSamples);
}

void TindralEngine::streamsRestarted (const FramePipeline::Frame& frame) noexcept
{
    for (auto& channel : channels)
        channel.clear (frame.geometry.bins());

    std::fill (work.targetPhases.begin(), work.targetPhases.end(), 0.0f);
    phaseResetPending = true;
}

void TindralEngine::processFrame (FramePipeline::Frame& frame) noexcept
{
    const auto bins = frame.geometry.bins();
    const auto tables = takeNewestTables (frame.geometry.order);

    TindralChannel::Settings settings;
    // For example, 44100 Hz over 2048 samples gives bins about 21.5 Hz wide.
    settings.binWidth = (float) (frame.sampleRate / frame.geometry.size());
    settings.overlap = frame.geometry.overlap;
    settings.mix = bypassedBlock ? 0.0f : mixShare.load();
    settings.gain = gainFactor.load();
    settings.smooth = smoothing.load();
    settings.resetPhases = phaseResetPending;

    for (int c = 0; c < frame.channels; ++c)
        channels[(size_t) c].process (frame.spectra[c], frame.output[c], bins, settings, tables, work, frame.spectrum, frame.spectrum + bins);

    // Cleared only after the loop, so that every channel sees the reset in the same frame.
    phaseResetPending = false;
    frame.spectrumSize = 2 * bins;
}

//==============================================================================
int TindralEngine::readSpectra (float* inputPower, float* outputPower, int capacity) noexcept
{
    const auto size = pipeline.readSpectrum (displaySpectra.data(), (int) displaySpectra.size());
    const auto bins = size / 2;
    // A negative capacity copies nothing. The full bin count is still returned, so it can exceed
    // the number of values copied.
    const auto n = juce::jlimit (0, bins, capacity);

    if (inputPower != nullptr)
        std::copy_n (displaySpectra.begin(), n, inputPower);

    if (outputPower != nullptr)
        std::copy_n (displaySpectra.begin() + bins, n, outputPower);

    return bins;
}
