#include "DravikEngine.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
    #include <emmintrin.h>
#endif

#include "dsp/BufferAllocation.h"
#include "dsp/Smoother.h"

namespace
{
constexpr double twoPi = 6.283185307179586;

// The loudspeakers of each layout, as (x, y) per output channel. Channel 3
// of the six-output layout carries no loudspeaker: it sits farther than 1
// from anywhere a source can be, so that its gain is always 0.
constexpr float silentSpeaker = 1000.0f;
constexpr float eightSpeakers[] = { -0.27f, 0.65f, 0.27f, 0.65f, -0.65f, 0.27f, 0.65f, 0.27f, -0.65f, -0.27f, 0.65f, -0.27f, -0.27f, -0.65f, 0.27f, -0.65f };
constexpr float sixSpeakers[] = { -0.35f, 0.62f, 0.35f, 0.62f, 0.0f, 0.707f, silentSpeaker, silentSpeaker, -0.66f, -0.34f, 0.66f, -0.34f };
constexpr float fiveSpeakers[] = { -0.35f, 0.62f, 0.35f, 0.62f, 0.0f, 0.707f, -0.66f, -0.34f, 0.66f, -0.34f };
constexpr float fourSpeakers[] = { -0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f };
constexpr float twoSpeakers[] = { -0.707f, 0.0f, 0.707f, 0.0f };

// Both sources side by side in a two-lane vector (one SSE or NEON
// register): source 1 in lane 0, source 2 in lane 1.
#if defined(__SSE2__)
using Pair = __m128d;

inline Pair larger2 (Pair a, Pair b) noexcept { return _mm_max_pd (a, b); }
inline Pair smaller2 (Pair a, Pair b) noexcept { return _mm_min_pd (a, b); }
inline Pair abs2 (Pair a) noexcept { return _mm_andnot_pd (_mm_set1_pd (-0.0), a); }
#else
using Pair = double __attribute__ ((vector_size (16)));

inline Pair larger2 (Pair a, Pair b) noexcept { return a > b ? a : b; }
inline Pair smaller2 (Pair a, Pair b) noexcept { return a < b ? a : b; }
inline Pair abs2 (Pair a) noexcept { return a < 0.0 ? -a : a; }
#endif

// The gain of a source on a loudspeaker along one axis: 1 on it, 0 at a distance of 1 or more.
inline Pair nearness2 (Pair source, Pair speaker, Pair zero, Pair one) noexcept
{
    return larger2 (zero, one - abs2 (source - speaker));
}

inline float wrapPhase (float p) noexcept
{
    if (p >= (float) DravikEngine::tableSize)
        p -= (float) DravikEngine::tableSize;
    else if (p < 0.0f)
        p += (float) DravikEngine::tableSize;

    // Rounding may leave a phase just below 0 at the top of the table.
    return p < (float) DravikEngine::tableSize ? p : 0.0f;
}

// The framework's smoother in both lanes: plain steps within a block, and
// the values that have arrived put on their targets at its end.
inline Pair follow2 (Pair state, Pair goal, Pair coefficient) noexcept
{
    return plainSmoothingStep (state, goal, coefficient);
}
} // namespace

//==============================================================================
DravikEngine::DravikEngine()
{
    for (int k = 0; k < tableSize; ++k)
    {
        const auto x = (double) (float) k;
        sineTable[(size_t) k] = (float) std::sin (twoPi * x / tableSize);
        cosineTable[(size_t) k] = (float) std::cos (twoPi * x / tableSize);
        distanceTable[(size_t) k] = (float) (std::sqrt (2.0 * x / tableSize) / std::sqrt (2.0));
        attenuationTable[(size_t) k] = (float) std::pow (1.0 + x / 200.0, -2.0);
    }

    scratch.assign ((size_t) ((5 + 2 * maxOutputs) * scratchFrames), 0.0f);
    motion.resize ((size_t) scratchFrames);

    auto line1 = makeLine (lineLengthFor (44100.0));
    auto line2 = makeLine (lineLengthFor (44100.0));
    swapLines (line1, line2);
    chooseSpeakers (2);
    reset();
}

int DravikEngine::lineLengthFor (double sampleRate) noexcept
{
    if (sampleRate <= 48000.0)
        return 16384;

    return sampleRate <= 96000.0 ? 32768 : 65536;
}

std::vector<float> DravikEngine::makeLine (int length)
{
    std::vector<float> line;
    allocateOrEmpty (line, (size_t) length);
    return line;
}

void DravikEngine::swapLines (std::vector<float>& line1, std::vector<float>& line2) noexcept
{
    lines[0].swap (line1);
    lines[1].swap (line2);
    lineLength = (int) std::min (lines[0].size(), lines[1].size());
    lineMask = lineLength - 1;
    writePosition = lineLength > 0 ? writePosition & lineMask : 0;
}

void DravikEngine::clearLines() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
}

void DravikEngine::reset() noexcept
{
    for (auto& s : sources)
        s = Source();

    sources[0].x = -0.5f;
    sources[1].x = 0.5f;
    circlePhase = 0.0f;
    smoothedVariation = 0.0;
    mixSmoothed = 0.0;

    const float readings[] = { -0.5f, 0.0f, 0.5f, 0.0f, (float) minimumDelay, (float) minimumDelay, 0.0f, 0.0f };

    for (size_t i = 0; i < std::size (readings); ++i)
        published[i] = readings[i];
}

void DravikEngine::chooseSpeakers (int numOutputs) noexcept
{
    auto take = [this] (const float* positions, int count)
    {
        std::copy (positions, positions + 2 * count, speakers.begin());
        speakerCount = count;
    };

    if (numOutputs >= 8)
        take (eightSpeakers, 8);
    else if (numOutputs == 6)
        take (sixSpeakers, 6);
    else if (numOutputs == 5)
        take (fiveSpeakers, 5);
    else if (numOutputs == 4)
        take (fourSpeakers, 4);
    else
        take (twoSpeakers, 2);
}

//==============================================================================
void DravikEngine::process (const float* input0, const float* input1, float* const* outputs, int numOutputs, int numSamples, bool bypassed) noexcept
{
    if (lineLength < 2 * minimumDelay || numSamples <= 0)
        return;

    // A layout whose outputs are fewer than its loudspeakers (which the
    // prepare step never chooses) falls back to the stereo one.
    const auto count = speakerCount.load();
    const auto mixGoal = bypassed ? 0.0f : mixTarget.load();

    switch (numOutputs >= count ? count : 2)
    {
        case 8:
            run<8> (input0, input1, outputs, numSamples, mixGoal);
            break;
        case 6:
            run<6> (input0, input1, outputs, numSamples, mixGoal);
            break;
        case 5:
            run<5> (input0, input1, outputs, numSamples, mixGoal);
            break;
        case 4:
            run<4> (input0, input1, outputs, numSamples, mixGoal);
            break;
        default:
            run<2> (input0, input1, outputs, numSamples, mixGoal);
            break;
    }

    published[0] = sources[0].x;
    published[1] = sources[0].y;
    published[2] = sources[1].x;
    published[3] = sources[1].y;
    published[4] = sources[0].delay;
    published[5] = sources[1].delay;
    published[6] = (float) sources[0].smoothedAttenuation;
    published[7] = (float) sources[1].smoothedAttenuation;
}

template <int numSpeakers>
void DravikEngine::run (const float* input0, const float* input1, float* const* outputs, int numSamples, float mixGoal) noexcept
{
    auto splat = [] (double v)
    { return Pair { v, v }; };

    // The targets of this block.
    const auto coefficient = splat ((double) followingCoefficient.load());
    const Pair goalX { (double) centre1X.load(), (double) centre2X.load() };
    const auto goalY = splat ((double) centreY.load());
    const auto radius = (double) circleRadius.load();
    const auto increment = phaseIncrement.load();
    const auto offset = phaseOffset.load();
    const auto variationGoal = (double) delayVariation.load();
    const auto attenuationDepth = splat ((double) amplitudeVariation.load() * tableSize);
    const auto gain = outputGain.load();

    const auto length = (float) lineLength;
    const auto mask = lineMask;
    float* const line[2] = { lines[0].data(), lines[1].data() };
    const float* const inputs[2] = { input0, input1 };
    const auto* sine = sineTable.data();
    const auto* cosine = cosineTable.data();
    const auto* distance = distanceTable.data();
    const auto* attenuations = attenuationTable.data();

    Pair speakerX[numSpeakers], speakerY[numSpeakers];

    for (int k = 0; k < numSpeakers; ++k)
    {
        speakerX[k] = splat (speakers[(size_t) (2 * k)]);
        speakerY[k] = splat (speakers[(size_t) (2 * k + 1)]);
    }

    const auto zero = splat (0.0), one = splat (1.0);
    const auto lastIndex = splat ((double) (tableSize - 1));
    const auto shortest = splat ((double) minimumDelay), longest = splat ((double) lineLength - 1.0);
    const auto distanceStep = splat (0.0001), attenuationStep = splat (0.001);

    // The state in locals for the run: the outputs and lines are floats that
    // could otherwise alias it, which would keep it out of registers.
    Pair centreX { sources[0].centreX, sources[1].centreX };
    Pair centreY { sources[0].centreY, sources[1].centreY };
    Pair smoothedDistance { sources[0].smoothedDistance, sources[1].smoothedDistance };
    Pair smoothedAttenuation { sources[0].smoothedAttenuation, sources[1].smoothedAttenuation };
    Pair x {}, y {}, delay {}, distanceGoal = smoothedDistance, attenuationGoal = smoothedAttenuation;
    auto phase = circlePhase;
    auto variation = smoothedVariation;
    auto mixState = mixSmoothed;
    auto position = writePosition;

    // Three passes over each run of frames: the positions of the sources,
    // then the smoothers with the delays and loudspeaker gains, then the
    // lines. Each pass's frames depend on each other only through short
    // chains (a phase, a centre, a smoother), so the processor can work on
    // several frames at once; in one pass a frame's long chain of lookups
    // would hold up the next.
    auto* delays = scratch.data(); // per frame, both sources
    auto* dry = delays + 2 * scratchFrames;
    auto* levels = dry + scratchFrames; // per frame, both sources
    auto* gains = levels + 2 * scratchFrames; // per frame and loudspeaker, both sources
    auto* positions = motion.data(); // per frame: the distance of both sources

    for (int start = 0; start < numSamples; start += scratchFrames)
    {
        const auto n = std::min (scratchFrames, numSamples - start);

        for (int i = 0; i < n; ++i)
        {
            // Phase 0 is straight ahead; a positive rate turns clockwise on the pad.
            phase = wrapPhase (phase + increment);
            const auto p1 = (int) phase & (tableSize - 1);
            const auto p2 = (int) wrapPhase (phase + offset) & (tableSize - 1);

            centreX = follow2 (centreX, goalX, coefficient);
            centreY = follow2 (centreY, goalY, coefficient);
            x = Pair { (double) sine[p1], (double) sine[p2] } * radius + centreX;
            y = Pair { (double) cosine[p1], (double) cosine[p2] } * radius + centreY;

            // The squared distance over 2 as a table index; beyond the table is its last entry.
            const auto squared = smaller2 (larger2 ((x * x + y * y) * 2048.0, zero), lastIndex);
            auto& m = positions[i];
            m.d[0] = (double) distance[(int) squared[0]];
            m.d[1] = (double) distance[(int) squared[1]];

            // How near each loudspeaker the sources are; pass 2 adds the level.
            for (int k = 0; k < numSpeakers; ++k)
            {
                const auto g = nearness2 (x, speakerX[k], zero, one) * nearness2 (y, speakerY[k], zero, one);
                gains[2 * (numSpeakers * i + k)] = (float) g[0];
                gains[2 * (numSpeakers * i + k) + 1] = (float) g[1];
            }
        }

        for (int i = 0; i < n; ++i)
        {
            variation = plainSmoothingStep (variation, variationGoal, 0.0001);
            mixState = plainSmoothingStep (mixState, (double) mixGoal, 0.0005);
            const auto mix = (float) mixState;
            dry[i] = 1.0f - mix;

            const auto& m = positions[i];
            const Pair d { m.d[0], m.d[1] };
            distanceGoal = d;
            smoothedDistance = follow2 (smoothedDistance, d, distanceStep);

            // At most L - 1, which the last distance of the table reaches.
            delay = smaller2 (larger2 (smoothedDistance * (variation * length) + 1.0, shortest), longest);
            delays[2 * i] = (float) delay[0];
            delays[2 * i + 1] = (float) delay[1];

            const auto a = smaller2 (larger2 (d * attenuationDepth, zero), lastIndex);
            attenuationGoal = Pair { (double) attenuations[(int) a[0]], (double) attenuations[(int) a[1]] };
            smoothedAttenuation = follow2 (smoothedAttenuation, attenuationGoal, attenuationStep);
            const auto scale = smoothedAttenuation * (double) (mix * gain);
            levels[2 * i] = (float) scale[0];
            levels[2 * i + 1] = (float) scale[1];
        }

        for (int i = 0; i < n; ++i)
        {
            const auto frame = start + i;
            const float in[2] = { inputs[0][frame], inputs[1][frame] };
            float signal[2];

            position = (position + 1) & mask;

            for (int s = 0; s < 2; ++s)
            {
                // The line holds this frame before it is read behind it.
                line[s][position] = in[s];

                auto q = (float) position - delays[2 * i + s];

                if (q < 0.0f)
                    q += length;

                const auto at = std::min ((int) q, mask);
                const auto fraction = q - (float) at;
                const auto a = line[s][at];
                const auto b = line[s][(at + 1) & mask];
                signal[s] = (a + (b - a) * fraction) * levels[2 * i + s];
            }

            const auto* g = gains + 2 * numSpeakers * i;
            outputs[0][frame] = dry[i] * in[0] + g[0] * signal[0] + g[1] * signal[1];
            outputs[1][frame] = dry[i] * in[1] + g[2] * signal[0] + g[3] * signal[1];

            for (int k = 2; k < numSpeakers; ++k)
                outputs[k][frame] = g[2 * k] * signal[0] + g[2 * k + 1] * signal[1];
        }
    }

    // The values that no step moves any more are on their targets.
    centreX = settledInLanes (centreX, goalX, coefficient);
    centreY = settledInLanes (centreY, goalY, coefficient);
    smoothedDistance = settledInLanes (smoothedDistance, distanceGoal, distanceStep);
    smoothedAttenuation = settledInLanes (smoothedAttenuation, attenuationGoal, attenuationStep);
    variation = settledInLanes (variation, variationGoal, 0.0001);
    mixState = settledInLanes (mixState, (double) mixGoal, 0.0005);

    for (int s = 0; s < 2; ++s)
    {
        auto& source = sources[s];
        source.centreX = centreX[s];
        source.centreY = centreY[s];
        source.smoothedDistance = smoothedDistance[s];
        source.smoothedAttenuation = smoothedAttenuation[s];
        source.x = (float) x[s];
        source.y = (float) y[s];
        source.delay = (float) delay[s];
    }

    circlePhase = phase;
    smoothedVariation = variation;
    mixSmoothed = mixState;
    writePosition = position;
}

//==============================================================================
void DravikEngine::getPositions (float& x1, float& y1, float& x2, float& y2) const noexcept
{
    x1 = published[0];
    y1 = published[1];
    x2 = published[2];
    y2 = published[3];
}

float DravikEngine::getDelay (int source) const noexcept
{
    return published[source == 0 ? 4 : 5];
}

float DravikEngine::getAttenuation (int source) const noexcept
{
    return published[source == 0 ? 6 : 7];
}
