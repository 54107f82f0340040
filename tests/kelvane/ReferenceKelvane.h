#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "KelvaneEngine.h"

/*  A sample-by-sample restatement of the resonant filter bank's signal path,
    written from its description rather than from the engine: per block the
    pans take one step of 1 % towards their targets, per sample the gain and
    the mix smooth in double precision, every running entry smooths its input
    gain and damping, runs the four filter steps (with the damping bound),
    and adds its output to the eight slot sums by its pans; the output table
    is written channel by channel. It starts from an engine's state and
    reads the targets the engine holds, so that both run the same sound.
*/
class ReferenceKelvane
{
public:
    static constexpr int maxEntries = KelvaneEngine::maxEntries;

    ReferenceKelvane (const KelvaneEngine& engine, float gainTargetToUse, float inputGainTargetToUse, float dampingTargetToUse)
        : gainTarget (gainTargetToUse), inputGainTarget (inputGainTargetToUse), dampingTarget (dampingTargetToUse)
    {
        count = engine.getFilterCount();

        for (int e = 0; e < maxEntries; ++e)
        {
            k[(size_t) e] = engine.getCoefficient (e);
            g[(size_t) e] = engine.getInputGain (e);
            q[(size_t) e] = engine.getDamping (e);
        }

        for (int c = 0; c < 2; ++c)
            for (int f = 0; f < 64; ++f)
                for (int s = 0; s < 8; ++s)
                {
                    pans[(size_t) c][(size_t) f][(size_t) s] = engine.getPan (c, f, s);
                    targets[(size_t) c][(size_t) f][(size_t) s] = engine.getPanTarget (c, f, s);
                }

        smoothedGain = engine.getSmoothedGain();
        smoothedMix = engine.getSmoothedMix();
    }

    /** One block; out holds numOutputs channels of n samples. */
    void process (const float* in0, const float* in1, std::vector<std::vector<float>>& out, int numOutputs, int n, float mixTarget, float type)
    {
        for (int c = 0; c < 2; ++c)
            for (int f = 0; f < 64; ++f)
                for (int s = 0; s < 8; ++s)
                {
                    auto& p = pans[(size_t) c][(size_t) f][(size_t) s];
                    p += (targets[(size_t) c][(size_t) f][(size_t) s] - p) * 0.01;
                }

        const auto stereo = in1 != nullptr;

        for (int i = 0; i < n; ++i)
        {
            smoothedGain = smoothingStep (smoothedGain, gainTarget, 0.001);
            smoothedMix = smoothingStep (smoothedMix, mixTarget, 0.0005);
            const auto gain = (float) smoothedGain;
            const float x[2] = { gain * in0[i], gain * (stereo ? in1[i] : in0[i]) };
            double S[8] = {};

            for (int f = 0; f < count; ++f)
            {
                for (int c = 0; c < 2; ++c)
                {
                    const auto e = (size_t) (2 * f + c);
                    g[e] += (inputGainTarget - g[e]) * 0.0005;
                    q[e] += (dampingTarget - q[e]) * 0.0005;
                    const auto used = k[e] > 0.0f ? std::min (q[e], 0.9f * (4.0f - k[e] * k[e]) / (2.0f * k[e])) : q[e];

                    high[e] = g[e] * x[c] - sum[e];
                    band[e] = k[e] * high[e] + band[e];
                    low[e] = k[e] * band[e] + low[e];
                    sum[e] = used * band[e] + low[e];

                    const auto y = type == 0.0f ? low[e] : (type == 0.5f ? band[e] : high[e]);

                    for (int s = 0; s < 8; ++s)
                        S[s] += (double) y * pans[(size_t) c][(size_t) f][(size_t) s];
                }
            }

            const double m = (float) smoothedMix;
            const double d0 = in0[i], d1 = stereo ? in1[i] : in0[i];
            double ch[8] = {};

            // The output table, row by row.
            if (stereo || numOutputs == 8 || numOutputs == 4 || numOutputs == 2)
            {
                ch[0] = (1 - m) * d0 + m * S[0];
                ch[1] = (1 - m) * d1 + m * S[2];
            }

            if (numOutputs == 8)
            {
                ch[2] = m * S[6];
                ch[3] = m * S[7];
                ch[4] = m * S[1];
                ch[5] = m * S[5];
                ch[6] = m * S[3];
                ch[7] = m * S[4];
            }
            else if (numOutputs == 6 || numOutputs == 5)
            {
                if (! stereo)
                {
                    ch[0] = m * S[0];
                    ch[1] = m * S[2];
                }

                ch[2] = (stereo ? 0.0 : (1 - m) * d0) + m * S[1];
                ch[3] = numOutputs == 6 ? 0.0 : m * S[3];
                ch[4] = m * S[numOutputs == 6 ? 3 : 4];

                if (numOutputs == 6)
                    ch[5] = m * S[4];
            }
            else if (numOutputs == 4)
            {
                ch[2] = m * S[3];
                ch[3] = m * S[4];
            }
            else if (! stereo && (numOutputs == 1 || numOutputs == 3))
            {
                ch[0] = (1 - m) * d0 + m * (S[0] + S[2]) * 0.5;
            }

            for (int c = 0; c < numOutputs; ++c)
                out[(size_t) c][(size_t) i] = (float) ch[c];
        }
    }

private:
    int count = 2;
    float gainTarget, inputGainTarget, dampingTarget;
    double smoothedGain = 0.0, smoothedMix = 0.0;
    std::array<float, maxEntries> k {}, g {}, q {}, high {}, band {}, low {}, sum {};
    std::array<std::array<std::array<float, 8>, 64>, 2> pans {}, targets {};
};
