#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

/*  The spatialisers' renderer restated sample by sample, in double
    precision and as plainly as it can be said: per sample every smoothed
    value stepped, each source written to and read from its delay line,
    weighted by its distance gain, summed per speaker with its panning gains
    and mixed with the dry signal. The renderer computes the same with
    closed forms, in blocks and in vectors; tests hold it to this.
*/
struct ReferenceSpatialRenderer
{
    static constexpr int maxChannels = 64;

    struct Settings
    {
        float linearGain = 1.0f, mix = 1.0f, dravik = 0.0f, globalDistance = 0.0f;
        bool independent = false;
    };

    /** What the amplitude pass leaves for a block. */
    struct Tables
    {
        float targets[maxChannels][maxChannels] = {}; // [source][speaker]
        float sourceGains[maxChannels] = {};
        float distances[maxChannels] = {};
    };

    explicit ReferenceSpatialRenderer (int length = 16384)
        : L (length), lines ((size_t) maxChannels, std::vector<float> ((size_t) length, 0.0f))
    {
    }

    /** One block: inputs[k] the samples of source k; outputs[c] holds the
        dry signal of c on entry where c < numDry, and speaker c's output on
        exit (numOutputs of them, silent from numSpeakers on). */
    void process (const std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs, int numSources, int numSpeakers, int numDry, int numOutputs, const Tables& t, const Settings& s)
    {
        const auto frames = (int) inputs[0].size();

        for (int n = 0; n < frames; ++n)
        {
            gain += (s.linearGain - gain) * 0.001;
            mix += (s.mix - mix) * 0.01;
            double acc[maxChannels] = {};
            variation += (s.dravik - variation) * 0.0001;
            double delay = 4.0;

            if (! s.independent)
            {
                doppler[0] += (s.globalDistance - doppler[0]) * 0.0001;
                delay = std::max (4.0, doppler[0] * variation * L + 1.0);
            }

            for (int j = 0; j < numSources; ++j)
            {
                if (s.independent)
                {
                    doppler[j] += (t.distances[j] - doppler[j]) * 0.0001;
                    delay = std::max (4.0, doppler[j] * variation * L + 1.0);
                }

                write[j] = (write[j] + 1) & (L - 1);
                auto& line = lines[(size_t) j];
                line[(size_t) write[j]] = inputs[(size_t) j][(size_t) n];
                auto r = write[j] - delay;

                while (r < 0.0)
                    r += L;

                const auto i = (int) r;
                const auto f = (float) (r - i);
                const auto y = line[(size_t) i] + (line[(size_t) ((i + 1) & (L - 1))] - line[(size_t) i]) * f;
                level[j] += (t.sourceGains[j] - level[j]) * 0.01;

                for (int k = 0; k < numSpeakers; ++k)
                {
                    gains[j][k] += (t.targets[j][k] - gains[j][k]) * 0.01;
                    acc[k] += gains[j][k] * y * level[j];
                }
            }

            for (int k = 0; k < numSpeakers; ++k)
            {
                const auto wet = acc[k] * gain * mix;
                auto& out = outputs[(size_t) k][(size_t) n];
                out = (float) (k < numDry ? (1.0 - mix) * out + wet : wet);
            }

            for (int k = numSpeakers; k < numOutputs; ++k)
                outputs[(size_t) k][(size_t) n] = 0.0f;
        }
    }

    /** The largest difference of a sample between two sets of channels. */
    static double largestDifference (const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b, int numChannels)
    {
        auto largest = 0.0;

        for (int c = 0; c < numChannels; ++c)
            for (size_t n = 0; n < a[(size_t) c].size(); ++n)
                largest = std::max (largest, (double) std::abs (a[(size_t) c][n] - b[(size_t) c][n]));

        return largest;
    }

    int L;
    std::vector<std::vector<float>> lines;
    int write[maxChannels] = {};
    double doppler[maxChannels] = {}, level[maxChannels] = {}, gains[maxChannels][maxChannels] = {};
    double gain = 0.0, mix = 0.0, variation = 0.0;
};
