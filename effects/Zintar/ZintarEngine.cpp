/*
 * Runs the comb bank block by block. The setters store single atomic targets; process copies them
 * once into a snapshot, cuts the block into slices that fit the work buffers, lets each comb add
 * its output into the wet buffers and then blends these over the input. Delay lines, write
 * positions and filter states carry the sound from one slice to the next. allocateLines must have
 * succeeded before anything but silence comes out.
 */
#include "ZintarEngine.h"

#include <algorithm>
#include <cmath>

#include "dsp/BufferAllocation.h"
#include "dsp/Smoother.h"

// Each length is a power of two, because runComb wraps its positions with a mask of length - 1. A
// rate of 88200 gets 65536.
int ZintarEngine::lineLengthFor (double sampleRate) noexcept
{
    if (sampleRate <= 48000.0)
        return 32768;

    return sampleRate <= 96000.0 ? 65536 : 131072;
}

ZintarEngine::ZintarEngine()
{
    for (auto& w : wetBuffers)
        w.assign ((size_t) maxBlockSize, 0.0f);

    mixBuffer.assign ((size_t) maxBlockSize, 0.0f);
    allocateLines (44100.0);
}

bool ZintarEngine::allocateLines (double sampleRate)
{
    const auto length = lineLengthFor (sampleRate);

    if (length == lineLength)
        return false;

    // process reads this flag once, at the start of a block, so it silences later blocks but does
    // not stop one already running.
    reallocating = true;
    bool allocated = true;

    for (auto& channel : lines)
        for (auto& line : channel)
            allocated = allocated && allocateOrEmpty (line, (size_t) length);

    // Without the memory for every line the engine stays silent (still
    // reallocating) until a later prepare finds it.
    if (! allocated)
    {
        for (auto& channel : lines)
            for (auto& line : channel)
                std::vector<float>().swap (line);

        // A length of 0 matches no rate, so the next call tries again instead of returning early.
        lineLength = 0;
        lineMask = 0;
        return false;
    }

    lineLength = length;
    lineMask = length - 1;

    for (int k = 0; k < numCombs; ++k)
    {
        // A return of true also means that the delay targets are gone: the caller has to set them
        // again, or the combs stay at a delay of 0.
        delayTarget[(size_t) k] = 0.0f;
        delayCurrent[k] = 0.0;
        writeIndex[k] = 0;
        lowPassState[0][k] = lowPassState[1][k] = 0.0f;
    }

    reallocating = false;
    return true;
}

void ZintarEngine::clearLines() noexcept
{
    for (auto& channel : lines)
        for (auto& line : channel)
            std::fill (line.begin(), line.end(), 0.0f);

    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < numCombs; ++k)
            lowPassState[c][k] = dcState[c][k] = 0.0f;
}

//==============================================================================
void ZintarEngine::setDelayTarget (int comb, float samples) noexcept
{
    // std::clamp lets a NaN through, as its comparisons are false, and the NaN would reach the
    // cast to int in runComb; it becomes the line length instead.
    if (comb >= 0 && comb < numCombs)
        delayTarget[(size_t) comb] = std::isnan (samples) ? (float) lineLength : std::clamp (samples, 1.0f, (float) lineLength);
}

void ZintarEngine::setFeedback (int comb, float gain) noexcept
{
    if (comb >= 0 && comb < numCombs)
        feedback[(size_t) comb] = gain;
}

void ZintarEngine::setLowPassCoefficient (int comb, float coefficient) noexcept
{
    if (comb >= 0 && comb < numCombs)
        lowPassCoefficient[(size_t) comb] = coefficient;
}

void ZintarEngine::setInputGain (float gain) noexcept
{
    inputGain = gain;
}

void ZintarEngine::jumpMixRamp (float proportion) noexcept
{
    // The stored value must not be negative, since a negative one tells process that no jump is
    // waiting.
    mixJump = std::isfinite (proportion) ? std::clamp (proportion, 0.0f, 1.0f) : 0.0f;
}

float ZintarEngine::takePeak() noexcept
{
    return peak.exchange (-1.0f);
}

void ZintarEngine::raisePeak (float blockPeak) noexcept
{
    // A reader's reset between the load and the store is never lost.
    auto current = peak.load();

    // A failed exchange reloads current. If 0.5 was loaded and a reader then resets the peak to
    // -1, a block peak of 0.8 fails once, sees -1 and is stored on the next try.
    while (blockPeak > current && ! peak.compare_exchange_weak (current, blockPeak))
    {
    }
}

ZintarEngine::Snapshot ZintarEngine::takeSnapshot() const noexcept
{
    Snapshot s;

    for (int k = 0; k < numCombs; ++k)
    {
        // A target set for longer lines than the present ones is cut to them.
        s.delay[k] = std::min (delayTarget[(size_t) k].load(), (float) lineLength);
        s.feedback[k] = feedback[(size_t) k].load();
        s.coefficient[k] = lowPassCoefficient[(size_t) k].load();
    }

    s.gain = inputGain.load();
    return s;
}

//==============================================================================
void ZintarEngine::runComb (int comb, const Snapshot& targets, const float* const* inputs, float* const* wet, int channels, int n) noexcept
{
    const auto target = (double) targets.delay[comb];
    const auto f = targets.feedback[comb], a = targets.coefficient[comb], g = targets.gain;
    const auto mask = lineMask;
    float* line[2] = { lines[0][(size_t) comb].data(), lines[1][(size_t) comb].data() };
    float lp[2] = { lowPassState[0][comb], lowPassState[1][comb] };
    float dc[2] = { dcState[0][comb], dcState[1][comb] };
    auto current = delayCurrent[comb];
    auto w = writeIndex[comb];

    for (int i = 0; i < n; ++i)
    {
        current = smoothingStep (current, target, 0.0005);
        // The mask also wraps negative positions: with w = 10, a delay of 100.7 and 32768 samples,
        // -90 becomes 32678.
        const auto read = (w - (int) current) & mask;

        for (int c = 0; c < channels; ++c)
        {
            // With a = 1 the fed-back sample passes unfiltered; with a = 0 the state stays as it
            // is.
            lp[c] = (f * line[c][read] - lp[c]) * a + lp[c];
            const auto v = lp[c] + g * inputs[c][i] - dc[c];
            line[c][w] = v;
            // dc gathers a millionth of each stored sample and is taken off the next one, so a
            // standing offset in the loop is slowly worn down.
            dc[c] = (float) ((double) v * 0.000001 + (double) dc[c]);

            // Read after the write: a delay of 0 (while the delay rises from
            // 0) gives the sample just written.
            wet[c][i] += line[c][read];
        }

        w = (w + 1) & mask;
    }

    delayCurrent[comb] = current;
    writeIndex[comb] = w;

    // With one channel the right channel's states stay as they were.
    for (int c = 0; c < channels; ++c)
    {
        lowPassState[c][comb] = lp[c];
        dcState[c][comb] = dc[c];
    }
}

void ZintarEngine::process (float* left, float* right, int n, float mixTarget) noexcept
{
    if (reallocating.load())
    {
        std::fill_n (left, std::max (n, 0), 0.0f);

        if (right != nullptr)
            std::fill_n (right, std::max (n, 0), 0.0f);

        return;
    }

    // Taking the jump and clearing it is one step, so each is used once; one that arrives during
    // reallocation waits for the first block after it.
    const auto jump = mixJump.exchange (-1.0f);

    if (jump >= 0.0f)
        mixSmoother.reset (jump);

    const auto snapshot = takeSnapshot();
    const int channels = right != nullptr ? 2 : 1;
    float* io[2] = { left, right };
    auto blockPeak = -1.0f;

    // 5000 frames run as 2048, 2048 and 904, all with the same snapshot.
    for (int start = 0; start < n; start += maxBlockSize)
    {
        const auto length = std::min (maxBlockSize, n - start);
        // These point into the buffer that is also the output, so all combs must have read the dry
        // input before the mix below overwrites it.
        const float* inputs[2] = { left + start, right != nullptr ? right + start : nullptr };
        float* wet[2] = { wetBuffers[0].data(), wetBuffers[1].data() };

        for (int c = 0; c < channels; ++c)
            std::fill_n (wet[c], length, 0.0f);

        for (int k = 0; k < numCombs; ++k)
            runComb (k, snapshot, inputs, wet, channels, length);

        mixSmoother.fill (mixTarget, mixBuffer.data(), length);

        for (int c = 0; c < channels; ++c)
        {
            auto* out = io[c] + start;

            for (int i = 0; i < length; ++i)
            {
                blockPeak = std::max (blockPeak, std::abs (wet[c][i]));
                out[i] = (1.0f - mixBuffer[(size_t) i]) * out[i] + mixBuffer[(size_t) i] * wet[c][i];
            }
        }
    }

    if (n > 0)
        raisePeak (blockPeak);
}
