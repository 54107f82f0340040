/*
 * Models a two-line feedback delay one sample at a time, as the yardstick for a faster engine.
 * process cuts a run into blocks of at most maxBlockSize; processBlock glides the pans once per
 * block, then for each sample smooths gain and mix, lets retap advance the running tap switch,
 * limits the feedback, writes the lines and sums the taps. Sums 0 and 2 of one sample return as
 * feedback on the next, across block borders too. After a layout change the caller has to call
 * copyLayout and seed random like the engine's generator, or the two part ways.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "TessilsEngine.h"
#include "dsp/InputBound.h"
#include "dsp/PanLaws.h"
#include "dsp/SignalHelpers.h"
#include "dsp/Smoother.h"
#include "platform/Random15.h"

/** The delay's signal path written the plain way: every tap summed on every
    sample with its own crossfade gain. The engine sums most taps chunk by
    chunk; the two must agree. The layout (count, amplitudes, target delays,
    pan targets) is copied from an engine, the scalar targets are set by hand. */
class ReferenceTessils
{
public:
    static constexpr int lineLength = TessilsEngine::lineLength;
    static constexpr int lineMask = TessilsEngine::lineMask;

    explicit ReferenceTessils (uint32_t seed)
        : random (seed),
          line0 ((size_t) lineLength, 0.0f),
          line1 ((size_t) lineLength, 0.0f)
    {
        tapFades.fill (1.0f);

        for (auto& line : pans)
            for (auto& tap : line)
                tap = { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    }

    // Leaves tapDelays, applied and the current pans alone, so new delays and pans are reached
    // through retap and the glide, while count and amplitudes hold at once.
    void copyLayout (const TessilsEngine& engine)
    {
        numTaps = engine.getTapCount();

        for (int t = 0; t < TessilsEngine::maxTaps; ++t)
        {
            amplitudes[(size_t) t] = engine.getTapAmplitude (t);
            targets[(size_t) t] = engine.getTapTargetDelay (t);

            for (int line = 0; line < 2; ++line)
                for (int k = 0; k < 8; ++k)
                    panTargets[(size_t) line][(size_t) t][(size_t) k] = engine.getPanTarget (line, t, k);
        }
    }

    void setVariationPeriod (int samples)
    {
        period = samples;
        restartPending = true;
    }

    Random15 random;
    float gainTarget = 1.0f, feedback = 0.0f, depth = 0.0f, spread = 1.0f;

    void process (const float* in0, const float* in1, std::array<std::vector<float>, 8>& roles, int numOutputs, int numSamples, float mixTarget)
    {
        for (int start = 0; start < numSamples; start += TessilsEngine::maxBlockSize)
            processBlock (in0 + start, in1 != nullptr ? in1 + start : nullptr, roles, start, numOutputs, std::min (TessilsEngine::maxBlockSize, numSamples - start), mixTarget);
    }

private:
    void processBlock (const float* in0, const float* in1, std::array<std::vector<float>, 8>& roles, int offset, int numOutputs, int numSamples, float mixTarget)
    {
        const auto stereo = in1 != nullptr;
        const auto n = numTaps;

        if (restartPending)
        {
            countdown = period;
            restartPending = false;
        }

        const auto tapNorm = (float) std::pow (2.0 / n, 0.3);
        // The fade step depends on the block length: 7 samples give 1/6, 64 give the floor of 0.05
        // and so 20 steps, and a single sample gives 1. Cutting the same signal into other blocks
        // therefore changes the output.
        const auto fadeStep = numSamples > 1 ? std::max (1.0f / (float) (numSamples - 1), 0.05f) : 1.0f;
        const auto mixGoal = std::clamp (mixTarget, 0.0f, 1.0f);

        // The glide covers 8 % of the remaining way per block, however short the block. In mono
        // the second line's pans stay where they are.
        for (int line = 0; line < (stereo ? 2 : 1); ++line)
            for (int t = 0; t < n; ++t)
                for (int k = 0; k < 8; ++k)
                    pans[(size_t) line][(size_t) t][(size_t) k] += (panTargets[(size_t) line][(size_t) t][(size_t) k] - pans[(size_t) line][(size_t) t][(size_t) k]) * 0.08f;

        auto a0 = lastA0, a2 = lastA2;

        for (int i = 0; i < numSamples; ++i)
        {
            gain = smoothingStep (gain, (double) gainTarget, 0.001);
            mix = smoothingStep (mix, (double) mixGoal, 0.0005);
            const auto g = (float) gain * tapNorm;
            const auto m = (float) mix;

            retap (n, fadeStep, stereo, numOutputs);

            auto y = (a0 + a2) * feedback * feedbackGain * tapNorm - dc;
            // The NaN test comes first because std::clamp would pass a NaN on, and dc, headroom
            // and the line would then keep it.
            y = std::isnan (y) ? 0.0f : std::clamp (y, -TessilsEngine::feedbackLimit, TessilsEngine::feedbackLimit);
            dc += 0.0001f * y;
            // Headroom gains 0.125 less the size of y: y = 0.5 takes 0.375 off and empties it at
            // once, while quiet feedback refills it to 0.25. feedbackGain follows slowly, 0.05 %
            // of the gap per sample.
            headroom = std::clamp (headroom + 0.125f - std::abs (y), 0.0f, 0.25f);
            feedbackGain += (headroom - feedbackGain) * 0.0005f;

            w = (w + 1) & lineMask;
            const auto x0 = sane (in0[i]);
            const auto x1 = stereo ? sane (in1[i]) : 0.0f;
            line0[(size_t) w] = y + x0;

            if (stereo)
                line1[(size_t) w] = y + x1;

            float A[8] = {};

            for (int t = 0; t < n; ++t)
            {
                // The mask wraps positions before the start: with w = 5 a delay of 10 gives -5,
                // which becomes lineLength - 5. The line was written above, so delay 0 reads the
                // current sample, and so does a delay of lineLength.
                const auto pos = (size_t) ((w - tapDelays[(size_t) t]) & lineMask);
                const auto s = line0[pos] * amplitudes[(size_t) t] * tapFades[(size_t) t] * g;

                for (int k = 0; k < 8; ++k)
                    A[k] += s * pans[0][(size_t) t][(size_t) k];

                if (stereo)
                {
                    const auto s1 = line1[pos] * amplitudes[(size_t) t] * tapFades[(size_t) t] * g;

                    for (int k = 0; k < 8; ++k)
                        A[k] += s1 * pans[1][(size_t) t][(size_t) k];
                }
            }

            writeOutputs (roles, offset + i, numOutputs, stereo, (1.0f - m) * x0, (1.0f - m) * x1, m, A);
            a0 = A[0];
            a2 = A[2];
        }

        lastA0 = a0;
        lastA2 = a2;
    }

    // Runs one switch at a time for all taps: pick, fade out, move the silent tap, fade in. The
    // draws from random must keep their number and order, since the engine is compared on the same
    // sequence.
    void retap (int n, float fadeStep, bool stereo, int numOutputs)
    {
        if (fadingIn)
        {
            tapFades[(size_t) fadeTap] += fadeStep;

            if (tapFades[(size_t) fadeTap] >= 1.0f)
            {
                tapFades[(size_t) fadeTap] = 1.0f;
                fadingIn = false;
            }
        }
        else if (fadingOut)
        {
            tapFades[(size_t) fadeTap] -= fadeStep;

            if (tapFades[(size_t) fadeTap] <= 0.0f)
            {
                tapFades[(size_t) fadeTap] = 0.0f;
                const auto target = targets[(size_t) fadeTap];
                // Moved at fade 0, where the tap adds nothing to the sums. At depth 0 no number is
                // drawn.
                tapDelays[(size_t) fadeTap] = depth == 0.0f ? target : (int) ((float) target + randomUnit (random) * depth);

                auto& a = panTargets[0][(size_t) fadeTap];
                auto& b = panTargets[1][(size_t) fadeTap];

                if (stereo)
                {
                    randomPanPair (random, spread, numOutputs, a.data(), b.data());
                    scaleByInverseSqrt2 (a.data(), b.data());
                }
                else
                {
                    randomPan (random, spread, numOutputs, a.data());
                }

                // Holds the target and not the randomised delay; otherwise a tap with a random
                // offset would look outdated whenever it is picked.
                applied[(size_t) fadeTap] = target;
                fadingOut = false;
                fadingIn = true;
            }
        }
        else
        {
            const auto t = std::min ((int) (randomUnit (random) * (float) n), n - 1);

            // A changed layout goes ahead of the variation period: a tap with an old target
            // switches as soon as it is picked.
            if (targets[(size_t) t] != applied[(size_t) t])
            {
                fadeTap = t;
                fadingOut = true;
            }
            else if (countdown > 0)
            {
                --countdown;
            }
            else
            {
                countdown = period;

                // With depth back at 0, a tap still on a random delay gets one more switch to
                // return to its target.
                if (depth != 0.0f || tapDelays[(size_t) t] != targets[(size_t) t])
                {
                    fadeTap = t;
                    fadingOut = true;
                }
            }
        }
    }

    // The output table, row by row.
    static void writeOutputs (std::array<std::vector<float>, 8>& r, int i, int outputs, bool stereo, float dry0, float dry1, float m, const float* A)
    {
        auto set = [&] (int role, float v)
        { r[(size_t) role][(size_t) i] = v; };
        const auto dryRight = stereo ? dry1 : dry0;

        if (outputs >= 8)
        {
            set (0, dry0 + m * A[0]), set (1, dryRight + m * A[2]), set (2, m * A[1]), set (3, m * A[3]);
            set (4, m * A[4]), set (5, m * A[6]), set (6, m * A[7]), set (7, m * A[5]);
        }
        else if (outputs >= 5)
        {
            // Mono input has its dry signal in role 2 here, stereo in roles 0 and 1. Six or seven
            // outputs also get a silent role 7.
            set (0, (stereo ? dry0 : 0.0f) + m * A[0]), set (1, (stereo ? dry1 : 0.0f) + m * A[2]);
            set (2, (stereo ? 0.0f : dry0) + m * A[1]), set (3, m * A[3]), set (4, m * A[4]);

            if (outputs >= 6)
                set (7, 0.0f);
        }
        else if (outputs == 4)
        {
            set (0, dry0 + m * A[0]), set (1, dryRight + m * A[2]), set (3, m * A[3]), set (4, m * A[4]);
        }
        else if (outputs == 2 || stereo)
        {
            set (0, dry0 + m * A[0]), set (1, dryRight + m * A[2]);
        }
        else
        {
            set (0, dry0 + m * (A[0] + A[2]) / 2.0f);
        }
    }

    static float sane (float x) { return boundedInputSample (x); }

    int numTaps = 2;
    std::array<float, 128> amplitudes {};
    std::array<int, 128> targets {}, applied {}, tapDelays {};
    std::array<float, 128> tapFades {};
    std::array<std::array<std::array<float, 8>, 128>, 2> pans {}, panTargets {};
    std::vector<float> line0, line1;
    int w = 0, fadeTap = 0, countdown = 0, period = 265;
    bool fadingIn = false, fadingOut = false, restartPending = false;
    float lastA0 = 0.0f, lastA2 = 0.0f, dc = 0.0f, headroom = 1.0f, feedbackGain = 1.0f;
    // A new model starts with silent taps and the dry signal alone, and glides from there.
    double gain = 0.0, mix = 0.0;
};
