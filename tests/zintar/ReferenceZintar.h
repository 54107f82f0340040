#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/InputBound.h"
#include "dsp/Smoother.h"

/*  The comb bank's signal path restated sample by sample, as it is written
    down: per sample the mix ramp, then the five combs in order, each
    advancing its smoothed delay, reading, filtering, writing and reading
    again, then the sum, the peak and the mix. The engine, which runs the
    combs one after the other over a block, must give exactly this. The
    targets are set between blocks, as the engine takes them per block.
*/
struct ReferenceZintar
{
    static constexpr int combs = 5;

    explicit ReferenceZintar (int lineLength)
        : length (lineLength), mask (lineLength - 1)
    {
        for (auto& channel : lines)
            for (auto& line : channel)
                line.assign ((size_t) lineLength, 0.0f);
    }

    void process (float* left, float* right, int n, float mixTarget)
    {
        float* io[2] = { left, right };
        const int channels = right != nullptr ? 2 : 1;

        for (int i = 0; i < n; ++i)
        {
            mixRamp = smoothingStep (mixRamp, mixTarget, 0.0005);
            float x[2], s[2] = { 0.0f, 0.0f };

            for (int c = 0; c < channels; ++c)
                x[c] = boundedInputSample (io[c][i]);

            for (int k = 0; k < combs; ++k)
            {
                delayCurrent[k] = smoothingStep (delayCurrent[k], delayTarget[k], 0.0005);
                const int read = (writeIndex[k] - (int) delayCurrent[k]) & mask;

                for (int c = 0; c < channels; ++c)
                {
                    auto& line = lines[c][(size_t) k];
                    lowPass[c][k] = (feedback[k] * line[(size_t) read] - lowPass[c][k]) * coefficient[k] + lowPass[c][k];
                    const float v = lowPass[c][k] + gain * x[c] - dc[c][k];
                    line[(size_t) writeIndex[k]] = v;
                    dc[c][k] = (float) ((double) v * 0.000001 + (double) dc[c][k]);
                    s[c] = s[c] + line[(size_t) read];
                }

                writeIndex[k] = (writeIndex[k] + 1) & mask;
            }

            for (int c = 0; c < channels; ++c)
            {
                peak = std::max (peak, std::abs (s[c]));
                io[c][i] = (1.0f - (float) mixRamp) * x[c] + (float) mixRamp * s[c];
            }
        }
    }

    int length, mask;
    std::vector<float> lines[2][combs];
    float delayTarget[combs] = {}, feedback[combs] = {}, coefficient[combs] = {};
    double delayCurrent[combs] = {};
    float lowPass[2][combs] = {}, dc[2][combs] = {};
    int writeIndex[combs] = {};
    float gain = 0.0f, peak = -1.0f;
    double mixRamp = 0.0;
};
