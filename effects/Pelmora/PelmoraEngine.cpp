/*
 * Shifts pitch with two voices, each reading its own delay line at a distance that drifts by a
 * slope per sample. When a distance passes its limit, splice jumps the head by about one detected
 * period and crossfades from the old place. process takes the atomic targets over in startBlock,
 * runs the period detector across the block, then writes the input and limited feedback into the
 * lines and reads both voices. The setters only store targets, which the next block picks up.
 * Lines are allocated by makeLines and exchanged by swapLines, which must not run during process.
 */
#include "PelmoraEngine.h"

#include <algorithm>
#include <cmath>

#include <juce_core/juce_core.h>

#include "dsp/BufferAllocation.h"
#include "dsp/SignalHelpers.h"
#include "dsp/Smoother.h"
#include "platform/Random15.h"

namespace
{
// Rate per sample for the smoothed direct gain, cross mix and voice gains.
constexpr double smoothingRate = 0.0005;
constexpr float detectorPole = 0.05f;
constexpr float detectorSmoothing = 0.005f;
constexpr int detectorTimeout = 2000;
constexpr float feedbackCeiling = 0.45f;
// The comparison uses the target gain and not the smoothed one, so a voice set to this level or
// lower stops at once.
constexpr float voiceGainFloor = 0.01f;
// Keeps the division in advanceRandom away from zero; at this rate a new random target comes about
// every ten seconds.
constexpr float slowestRandomRate = 0.1f;
} // namespace

//==============================================================================
PelmoraEngine::PelmoraEngine (Random15& randomToUse)
    : random (randomToUse)
{
    // One cycle per table, within -1 to 1: sine, square, triangle, rising ramp, falling ramp. The
    // literals 512 and 256 suit 1024 points; the triangle, for example, runs from -1 at 0 through
    // 0 at 256 to 1 at 512 and back.
    for (int i = 0; i < lfoTableSize; ++i)
    {
        const auto x = (float) i;
        lfoTables[0][(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / lfoTableSize);
        lfoTables[1][(size_t) i] = i < 512 ? 1.0f : -1.0f;
        lfoTables[2][(size_t) i] = i < 512 ? x / 256.0f - 1.0f : 1.0f - (x - 512.0f) / 256.0f;
        lfoTables[3][(size_t) i] = x / 512.0f - 1.0f;
        lfoTables[4][(size_t) i] = 1.0f - x / 512.0f;
    }

    auto initial = makeLines (lineLengthFor (44100.0));
    swapLines (initial);

    // Voice 1 splices at its first sample, voice 2 when a target asks it to.
    targets[0].spliceRequested = true;
    // Set after swapLines on purpose: its resetGeometry requests a splice for both voices, which
    // would undo this.
    targets[1].spliceRequested = false;
}

// Powers of two, as the index masks require. The length doubles with the rate, so 131072 samples
// at 48 kHz and 262144 at 96 kHz both hold about 2.7 seconds.
int PelmoraEngine::lineLengthFor (double sampleRate) noexcept
{
    if (sampleRate <= 48000.0)
        return 131072;

    return sampleRate <= 96000.0 ? 262144 : 524288;
}

// Allocates, so it belongs outside the audio callback; the result is then handed to swapLines.
PelmoraEngine::Lines PelmoraEngine::makeLines (int length)
{
    jassert (juce::isPowerOfTwo (length));
    Lines made;

    // Without the memory for all of them there are no lines (length 0), and
    // the effect is silent until a later prepare finds it.
    bool allocated = allocateOrEmpty (made.periodHistory, (size_t) length);

    // After one failure the short circuit skips the remaining allocations, and the buffers already
    // made are released on return.
    for (auto& line : made.delay)
        allocated = allocated && allocateOrEmpty (line, (size_t) length);

    if (! allocated)
        return {};

    return made;
}

// Exchanges the buffers without allocating or freeing: the previous ones go back in other, for the
// caller to release. With an unchanged length the write position and the voices carry on as they
// were.
void PelmoraEngine::swapLines (Lines& other) noexcept
{
    const auto previousLength = lineLength;
    std::swap (lines, other);
    // The shortest buffer decides, so one empty buffer gives length 0. The mask is then -1, and
    // process and getPeriodAt test the length before they use it.
    lineLength = (int) std::min ({ lines.delay[0].size(), lines.delay[1].size(), lines.periodHistory.size() });
    lineMask = lineLength - 1;

    if (lineLength == previousLength)
        return;

    writePosition = 0;
    resetGeometry();
}

// Distances are in samples and only make sense for one line length, so they restart as fractions
// of the new one: at 131072 the head starts 1310.72 samples back with its upper limit at 32768.
// These limits are provisional, and the requested splice replaces them with ones based on period
// and delay.
void PelmoraEngine::resetGeometry() noexcept
{
    const auto l = (double) lineLength;

    for (auto& v : voices)
    {
        v.readDistance = 0.01 * l;
        v.upperDistance = 0.25 * l;
        v.lowerDistance = 0.0;
        v.spliceJump = 0.0;
        v.newHeadGain = 1.0f;
        v.oldHeadGain = 0.0f;
        v.crossfading = false;
    }

    for (auto& t : targets)
        t.spliceRequested = true;

    detector.detectedPeriod = 0.25f * (float) lineLength;
}

//==============================================================================
void PelmoraEngine::setSlopeOffset (int voice, float slope) noexcept
{
    // The slope is added to the read distance on each sample, so the head moves at 1 - slope: -1
    // reads twice as fast, an octave up, and 0.5 half as fast, an octave down. Other voice numbers
    // are ignored.
    if (voice >= 0 && voice < numVoices)
        targets[(size_t) voice].slopeOffset = slope;
}

void PelmoraEngine::setDelayTarget (int voice, float samples) noexcept
{
    if (voice >= 0 && voice < numVoices)
        targets[(size_t) voice].delayTarget = samples;
}

void PelmoraEngine::setVoiceGain (int voice, float gain) noexcept
{
    if (voice >= 0 && voice < numVoices)
        targets[(size_t) voice].voiceGain = gain;
}

void PelmoraEngine::requestSplice (int voice) noexcept
{
    // Several requests before the next block merge into one, since startBlock only exchanges a
    // flag.
    if (voice >= 0 && voice < numVoices)
        targets[(size_t) voice].spliceRequested = true;
}

void PelmoraEngine::setLfoTable (int table) noexcept
{
    lfoTable = juce::jlimit (0, numLfoTables - 1, table);
}

//==============================================================================
PelmoraEngine::TargetValues PelmoraEngine::getTargetValues() const noexcept
{
    // Each atomic is read on its own, so a copy taken while another thread is setting values may
    // mix old and new ones. These are the targets, not the smoothed values.
    TargetValues t {};

    for (int k = 0; k < numVoices; ++k)
    {
        t.slopeOffset[k] = targets[(size_t) k].slopeOffset;
        t.delayTarget[k] = targets[(size_t) k].delayTarget;
        t.voiceGain[k] = targets[(size_t) k].voiceGain;
        t.spliceRequested[k] = targets[(size_t) k].spliceRequested;
    }

    t.lfoFrequency = lfoFrequency;
    t.lfoDepth = lfoDepth;
    t.lfoPhaseOffset = lfoPhaseOffset;
    t.lfoTable = lfoTable;
    t.randomFrequency = randomFrequency;
    t.randomAmplitude = randomAmplitude;
    t.randomSmoothing = randomSmoothing;
    t.randomRestart = randomRestart;
    t.feedbackAmount = feedbackAmount;
    t.crossMix = crossMix;
    t.directGain = directGain;
    t.xfadeFactor = xfadeFactor;
    t.minimumPeriod = minimumPeriod;
    t.pitchDetectorOn = pitchDetectorOn;
    return t;
}

double PelmoraEngine::getReadDistance (int voice) const noexcept
{
    // A voice number out of range is clamped to the nearest voice. The state is not atomic and
    // process writes it back at the end of a block, so read it between blocks.
    return voices[(size_t) juce::jlimit (0, numVoices - 1, voice)].readDistance;
}

bool PelmoraEngine::isCrossfading (int voice) const noexcept
{
    return voices[(size_t) juce::jlimit (0, numVoices - 1, voice)].crossfading;
}

float PelmoraEngine::getRandomValue (int generator) const noexcept
{
    return randomGenerators[(size_t) juce::jlimit (0, numVoices - 1, generator)].value;
}

float PelmoraEngine::getLfoTableValue (int table, int point) const noexcept
{
    // The mask wraps the point, so -1 reads the last entry.
    return lfoTables[(size_t) juce::jlimit (0, numLfoTables - 1, table)][(size_t) (point & (lfoTableSize - 1))];
}

int PelmoraEngine::getPeriodAt (int distance) const noexcept
{
    // Distance 0 is the newest entry. The mask wraps positions that fall below zero.
    return lineLength > 0 ? lines.periodHistory[(size_t) ((writePosition - distance) & lineMask)] : 0;
}

//==============================================================================
void PelmoraEngine::process (const float* input0, const float* input1, float* output0, float* output1, int numSamples, double sampleRate, bool bypassed) noexcept
{
    // Returns without touching the outputs. The second input and second output may be null, which
    // selects mono on that side.
    if (numSamples <= 0 || lineLength == 0 || input0 == nullptr || output0 == nullptr)
        return;

    // Must come before the copies below, because it updates the gains, slopes and block values
    // they are taken from.
    startBlock (numSamples, sampleRate);

    const auto directTarget = bypassed ? 1.0 : (double) directGain.load (std::memory_order_relaxed);
    const auto stereoInput = input1 != nullptr;

    // Bypassed, the voices fade out but keep running.
    for (auto& v : voices)
        v.smoothingTarget = bypassed ? 0.0 : (double) v.gain;

    // The block works on local copies of the state, written back at its end.
    auto v = voices;
    // From here to the write-back the loops must use these copies; a change made to the members in
    // between would be overwritten.
    auto lim = limiter;
    auto det = detector;
    auto direct = directSmoothed, cross = crossMixSmoothed;
    auto position = writePosition;
    const auto crossTarget = (double) blockCrossMix;
    const auto amount = blockFeedbackAmount;
    const auto shortest = blockMinimumPeriod;
    const auto detectorOn = blockDetectorOn;
    auto* line0 = lines.delay[0].data();
    auto* line1 = lines.delay[1].data();
    auto* history = lines.periodHistory.data();
    const auto mask = lineMask;
    // Limits a crossfade to a quarter of a second: at 48 kHz the step is 1/12000, so the fade ends
    // even when the slope is almost zero.
    const auto shortestFadeStep = (float) (4.0 / sampleRate);
    Heads heads0 { line0, history, mask, (double) lineLength, position, 0.0, blockXfade, shortestFadeStep };
    Heads heads1 { line1, history, mask, (double) lineLength, position, 0.0, blockXfade, shortestFadeStep };

    // The detector hears the input alone, so it runs over the block first,
    // in a loop of its own: its six stages are a long chain of arithmetic
    // that would hold up every sample of the main loop.
    for (int i = 0, p = position; i < numSamples; ++i)
    {
        const auto in0 = input0[i];
        // Advances just as position does in the main loop, so a period lands in the slot with the
        // same index as its sample. splice depends on that match.
        p = (p + 1) & mask;
        history[p] = (int32_t) detectPeriod (det, stereoInput ? in0 + input1[i] : in0, shortest, detectorOn);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Both inputs are read before either output is written, so an output may share its buffer
        // with an input.
        const auto in0 = input0[i];
        const auto in1 = stereoInput ? input1[i] : in0;

        direct = smoothingStep (direct, directTarget, smoothingRate);
        cross = smoothingStep (cross, crossTarget, smoothingRate);

        // The limited difference of the two voices goes back into the lines.
        const auto f = limitFeedback (lim, v[1].voiceOutput - v[0].voiceOutput) * amount;

        // The position moves first and then names the slot just written, so distance 0 reads the
        // current sample. The feedback comes from the voices' previous outputs, a delay of one
        // sample that makes the loop computable.
        position = (position + 1) & mask;
        line0[position] = f + in0;
        line1[position] = f + in1;

        heads0.writePosition = heads1.writePosition = position;
        // Adding two line lengths keeps origin - distance positive for readHead; the mask removes
        // them again.
        heads0.origin = heads1.origin = (double) position + 2.0 * heads0.length;
        const auto voice1 = runVoice (v[0], heads0);
        const auto voice2 = runVoice (v[1], heads1);
        const auto c = (float) cross;
        const auto d = (float) direct;
        // With a cross mix of 0 voice 1 is heard only on the left and voice 2 only on the right;
        // at 1 both sides carry both voices.
        const auto left = d * in0 + voice1 + voice2 * c;
        const auto right = d * in1 + voice1 * c + voice2;

        if (output1 == nullptr)
        {
            output0[i] = (left + right) * 0.5f;
        }
        else
        {
            output0[i] = left;
            output1[i] = right;
        }
    }

    voices = v;
    limiter = lim;
    detector = det;
    directSmoothed = direct;
    crossMixSmoothed = cross;
    writePosition = position;
}

// Scales the difference by a gain that adapts over time and subtracts a very slow estimate of its
// mean, so that a constant offset does not build up in the loop.
inline float PelmoraEngine::limitFeedback (Limiter& l, float difference) noexcept
{
    const auto f = difference * l.gain - l.dcEstimate;
    l.dcEstimate += f * 0.000001f;
    // Recovers slowly below the ceiling, falls fast above it; without a
    // branch, which loud material would mispredict half of the time.
    const auto excess = feedbackCeiling - std::abs (f);
    // One of the two terms is always zero. A level of 0.05 raises the gain by 0.00004 per sample,
    // while 0.85, as far above the ceiling, lowers it by 0.0005.
    const auto step = 0.0001f * std::max (excess, 0.0f) + 0.00125f * std::min (excess, 0.0f);
    l.gain = std::min (1.0f, std::max (0.0f, l.gain + step));
    l.lastFeedback = f;
    return f;
}

// Takes over the targets and computes the modulation once per block, so modulation moves in
// block-sized steps. Its rates are derived from the number of blocks per second, for instance
// 93.75 for 512 samples at 48 kHz.
void PelmoraEngine::startBlock (int numSamples, double sampleRate) noexcept
{
    const auto blocksPerSecond = (float) (sampleRate / numSamples);

    blockFeedbackAmount = feedbackAmount.load (std::memory_order_relaxed);
    blockCrossMix = crossMix.load (std::memory_order_relaxed);
    blockXfade = xfadeFactor.load (std::memory_order_relaxed);
    blockMinimumPeriod = minimumPeriod.load (std::memory_order_relaxed);
    blockDetectorOn = pitchDetectorOn.load (std::memory_order_relaxed);

    for (int k = 0; k < numVoices; ++k)
    {
        auto& v = voices[(size_t) k];
        auto& t = targets[(size_t) k];
        // A new delay is not heard at once: only splice uses it, when it sets the next limits.
        v.delay = t.delayTarget.load (std::memory_order_relaxed);
        v.gain = t.voiceGain.load (std::memory_order_relaxed);

        // The exchange consumes the request, while splicePending holds it until a splice can
        // start, which may be some blocks later if a crossfade is running or the slope is zero.
        if (t.spliceRequested.exchange (false))
            v.splicePending = true;
    }

    // The periodic modulator, once per block; voice 2 reads it at its offset.
    const auto& table = lfoTables[(size_t) juce::jlimit (0, numLfoTables - 1, lfoTable.load (std::memory_order_relaxed))];
    const auto depth = lfoDepth.load (std::memory_order_relaxed);
    // The phase counts table points: with 1024 points, 2 Hz at 93.75 blocks per second adds about
    // 21.8 points per block.
    auto phase = lfoPhase + lfoFrequency.load (std::memory_order_relaxed) * (float) lfoTableSize / blocksPerSecond;

    // An infinite or NaN phase would otherwise persist through every later block.
    if (! std::isfinite (phase))
        phase = 0.0f;

    // floor also wraps negative phases and jumps of several cycles. With 1024 points, -10 becomes
    // 1014.
    phase -= std::floor (phase / (float) lfoTableSize) * (float) lfoTableSize;
    // Adding the table size to a tiny negative phase can round to exactly that size, hence the
    // second test.
    lfoPhase = phase < (float) lfoTableSize ? phase : 0.0f;

    const auto i1 = (int) lfoPhase & (lfoTableSize - 1);
    const auto offset = juce::jlimit (0.0f, 1.0f, lfoPhaseOffset.load (std::memory_order_relaxed));
    // An offset of 0.25 reads a quarter of a cycle ahead, and 1 wraps round to the same point as
    // 0.
    const auto i2 = (int) (offset * (float) lfoTableSize + (float) i1) & (lfoTableSize - 1);

    // A countdown of 0 makes both generators draw a new target in this block.
    if (randomRestart.exchange (false))
        for (auto& g : randomGenerators)
            g.countdown = 0;

    const auto frequency = juce::jmax (slowestRandomRate, randomFrequency.load (std::memory_order_relaxed));
    const auto amplitude = randomAmplitude.load (std::memory_order_relaxed);
    const auto smoothing = randomSmoothing.load (std::memory_order_relaxed);

    // Both generators draw from the same random source, so the order of these calls decides which
    // voice gets which number.
    advanceRandom (randomGenerators[0], blocksPerSecond, frequency, amplitude, smoothing);
    changeSlope (voices[0], table[(size_t) i1] * depth + targets[0].slopeOffset.load (std::memory_order_relaxed) + randomGenerators[0].value, sampleRate);

    advanceRandom (randomGenerators[1], blocksPerSecond, frequency, amplitude, smoothing);
    changeSlope (voices[1], table[(size_t) i2] * depth + targets[1].slopeOffset.load (std::memory_order_relaxed) + randomGenerators[1].value, sampleRate);
}

void PelmoraEngine::advanceRandom (RandomGenerator& g, double blocksPerSecond, float frequency, float amplitude, float smoothing) noexcept
{
    if (g.countdown <= 0)
    {
        // The drawing block counts too, hence the -1: at 93.75 blocks per second and 2 Hz the
        // countdown is 45, so a draw comes every 46 blocks. The upper limit keeps the conversion
        // to int in range.
        g.countdown = (int) juce::jlimit (0.0, 1.0e9, blocksPerSecond / frequency - 1.0);
        g.target = 2.0f * randomUnit (random) - 1.0f;
    }
    else
    {
        --g.countdown;
    }

    // Moves towards the scaled target by the square of smoothing: 0.5 covers a quarter of the
    // remaining way per block, 1 all of it.
    g.value += (amplitude * g.target - g.value) * smoothing * smoothing;
}

// Gives a voice its slope for the block and keeps a running crossfade in step with it. An
// unchanged slope leaves the fade alone.
void PelmoraEngine::changeSlope (Voice& v, float slope, double sampleRate) noexcept
{
    v.distanceSlope = slope;

    if (slope == v.previousSlope)
        return;

    // Ties the fade to the distance travelled: at slope 0.5 and a fade length of 100 the step is
    // 0.005, so the fade ends after 200 samples, when the head has moved 100.
    v.fadeStep = juce::jmax (std::abs (slope) / v.fadeLength, (float) (4.0 / sampleRate));

    // A reversal during a crossfade: the two heads exchange roles.
    const auto reversed = (v.forward && slope < 0.0f) || (! v.forward && slope > 0.0f);

    if (reversed && v.crossfading)
    {
        std::swap (v.newHeadGain, v.oldHeadGain);
        // Moves the main head to where the old one is. With the head at 300, a jump of 200 and the
        // old head at 500, a reversal puts the head at 500, and runVoice now finds the old one at
        // 500 - 200 = 300. Together with the swapped gains this keeps the output continuous.
        v.readDistance += slope > 0.0f ? -v.spliceJump : v.spliceJump;
    }

    // Zero keeps the last direction, since runVoice needs it to know on which side the old head
    // lies.
    if (slope != 0.0f)
        v.forward = slope > 0.0f;

    v.previousSlope = slope;
}

//==============================================================================
inline float PelmoraEngine::detectPeriod (Detector& d, float x, float shortest, bool on) noexcept
{
    ++d.crossingCounter;
    // Taken before the stages are updated, so that the filtered signal can be compared with its
    // own last value for a rising zero crossing.
    const auto previous = d.stages.back();
    auto y = x;

    // Each stage y += 0.05 (input - y), written so that the two products
    // do not wait for each other.
    for (auto& stage : d.stages)
    {
        stage = (1.0f - detectorPole) * stage + detectorPole * y;
        y = stage;
    }

    if (d.crossingCounter > detectorTimeout)
    {
        d.detectedPeriod = shortest;
        d.crossingCounter = 0;
    }
    else if ((float) d.crossingCounter >= shortest)
    {
        // A longer gap is held at this limit: with shortest at 100 a crossing after 700 samples is
        // measured as 400.
        if ((float) d.crossingCounter > 4.0f * shortest)
            d.crossingCounter = (int) (4.0f * shortest);

        if (previous < 0.0f && y >= 0.0f)
        {
            // Accepts an interval only if it is within 10 samples of the one before: 200 then 205
            // gives a period of 205, while 200 then 260 keeps the old one. The interval is stored
            // either way, so the next can be compared with it. Crossings closer than shortest
            // never get here and leave the counter running.
            if (std::abs (d.crossingCounter - d.lastInterval) < 10)
                d.detectedPeriod = (float) d.crossingCounter;

            d.lastInterval = d.crossingCounter;
            d.crossingCounter = 0;
        }
    }

    // Switched off, the period is exactly shortest, and after switching on it glides from there.
    d.smoothedPeriod = on ? d.smoothedPeriod + (d.detectedPeriod - d.smoothedPeriod) * detectorSmoothing : shortest;
    return d.smoothedPeriod;
}

//==============================================================================
inline float PelmoraEngine::runVoice (Voice& v, const Heads& heads) noexcept
{
    // Cleared before the early return, so that a stopped voice adds nothing to the feedback.
    v.voiceOutput = 0.0f;

    // A voice at its floor gain is off: silent and frozen.
    if (! (v.gain > voiceGainFloor))
        return 0.0f;

    const auto slope = v.distanceSlope;
    v.readDistance += slope;
    v.smoothedVoiceGain = smoothingStep (v.smoothedVoiceGain, v.smoothingTarget, smoothingRate);

    const auto requested = v.splicePending && ! v.crossfading;

    // Passing a limit splices at once, even during a crossfade, whereas a request waits for the
    // fade to end. The sign of the slope lets at most one of the two splices run per sample, and a
    // slope of zero allows neither.
    if ((v.readDistance > v.upperDistance || requested) && slope > 0.0f)
        splice (v, true, heads);

    if ((v.readDistance < v.lowerDistance || (v.splicePending && ! v.crossfading)) && slope < 0.0f)
        splice (v, false, heads);

    const auto gain = (float) v.smoothedVoiceGain;
    auto out = 0.0f;

    if (v.crossfading)
    {
        // The old head is not stored but derived from the new one, so both move at the same slope.
        // It lies farther back after a forward splice and nearer after a backward one.
        out += readHead (heads, v.forward ? v.readDistance + v.spliceJump : v.readDistance - v.spliceJump) * v.oldHeadGain * gain;
        v.oldHeadGain -= v.fadeStep;

        if (v.oldHeadGain <= 0.0f)
        {
            v.oldHeadGain = 0.0f;
            v.crossfading = false;
        }
    }

    out += readHead (heads, v.readDistance) * v.newHeadGain * gain;

    // Rises by the same step as the old head falls, so the two gains add up to 1 during the fade.
    if (v.newHeadGain < 1.0f)
        v.newHeadGain = juce::jmin (1.0f, v.newHeadGain + v.fadeStep);

    v.voiceOutput = out;
    return out;
}

// Moves the head by one period and starts the crossfade. Take period 300, delay 1000 and xfade
// 0.5: the limits become 1300 and 1100. A head going forward jumps from 1300 to 1000, one going
// backward from 1100 to 1400, 300 samples either way, so the waveforms line up.
void PelmoraEngine::splice (Voice& v, bool forwardSplice, const Heads& heads) noexcept
{
    // A splice forced by a limit during a crossfade does not use up the request, which then still
    // waits for its turn.
    if (v.splicePending && ! v.crossfading)
        v.splicePending = false;

    v.crossfading = true;

    const auto l = heads.length;
    const auto f = v.readDistance;

    // The period current when the sample under the head was written; a
    // history not yet written holds 0, which would make a splice of no length.
    const auto at = (int) ((int64_t) std::floor ((double) heads.writePosition - f) & heads.mask);
    const auto g = (double) juce::jmax (1, heads.history[at]);
    // Length of the overlap, which grows with xfade: 300 / (1 - 0.25) - 300 = 100 for an xfade of
    // 0.5, none at 0 and a whole period at 1.
    const auto h = g / (1.0 - (double) heads.xfade * 0.5) - g;

    // The old head keeps moving while it fades, so the fade may not be longer than the room left:
    // up to the end of the line going forward, down to distance 0 going backward. The minimum of 1
    // protects the divisions by fadeLength.
    v.fadeLength = (float) juce::jmax (1.0, juce::jmin (h, forwardSplice ? l - f : f));
    v.fadeStep = juce::jmax (std::abs (v.distanceSlope) / v.fadeLength, heads.shortestFadeStep);
    // Must precede the next line, which overwrites newHeadGain. A splice at a gain of 0.3 fades
    // the old head from 0.3 and starts the new one at 0.7, so the sum stays 1.
    v.oldHeadGain = v.newHeadGain;
    v.newHeadGain = 1.0f - v.newHeadGain;
    // The l - h bound leaves room for the overlap before the end of the line when the delay is
    // very long.
    v.upperDistance = juce::jmin (g + (double) v.delay, l - h);
    v.lowerDistance = v.upperDistance + h - g;

    if (forwardSplice)
    {
        v.readDistance = v.lowerDistance - v.fadeLength;
        v.spliceJump = f - v.readDistance;
    }
    else
    {
        v.readDistance = v.upperDistance + v.fadeLength;
        v.spliceJump = v.readDistance - f;
    }

    v.forward = forwardSplice;
}

// Reads between two samples by linear interpolation. A distance of 10.25 takes the sample 11 back
// and moves 0.75 of the way to the one 10 back.
inline float PelmoraEngine::readHead (const Heads& heads, double distance) noexcept
{
    // From two line lengths ahead, the position is positive for every
    // distance a head can have, so truncation floors it; the mask wraps it.
    const auto p = heads.origin - distance;
    const auto whole = (int64_t) p;
    const auto a = (float) (p - (double) whole);
    const auto i = (int) (whole & heads.mask);
    const auto s0 = heads.line[i];
    // At distance 0 this is the oldest slot of the line, but the fraction is then 0 and it has no
    // weight.
    const auto s1 = heads.line[(i + 1) & heads.mask];
    return s0 + (s1 - s0) * a;
}
