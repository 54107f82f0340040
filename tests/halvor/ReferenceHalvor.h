#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "layouts/SpeakerLayout.h"
#include "panning/AlgoDBAP.h"
#include "sources/SourcePoint.h"

/*  The 2-D spatialiser's signal path restated sample by sample, as plainly
    as it can be said: per block the distance levels and DBAP targets, the
    dry copy; per sample every smoothed value stepped, each source written to
    and read from its delay line, weighted, summed per speaker and mixed.
    The engine computes the same with closed forms; tests hold it to this. */
struct ReferenceHalvor
{
    static constexpr int maxChannels = 32;

    struct Settings
    {
        float distance = 0.5f, spread = 0.25f, linearGain = 1.0f, mix = 1.0f, dravik = 0.0f, globalDistance = 0.0f;
        bool independent = false;
    };

    explicit ReferenceHalvor (int length = 16384)
        : L (length), lines ((size_t) maxChannels, std::vector<float> ((size_t) length, 0.0f))
    {
    }

    static float levelOf (const SourcePoint& p, float distance)
    {
        if (p.off != 0.0f)
            return 0.0f;

        const auto r = (float) std::sqrt ((p.x - 0.5) * (p.x - 0.5) + (p.y - 0.5) * (p.y - 0.5));

        if (distance > 0.5f)
        {
            const auto e = (float) (-6.0 * ((double) distance - 0.5));
            return r <= 0.1f ? 1.0f : std::pow (r, e) / std::pow (0.1f, e);
        }

        const auto e = (float) (4.0 * (0.5 - (double) distance));
        return std::min (1.0f, std::pow (r, e) / std::pow (0.5f, e));
    }

    /** One block; channels[c] holds input c on entry and output c on exit. */
    void process (std::vector<std::vector<float>>& channels, int numInputs, int numOutputs, const SpeakerLayout& layout, const SourcePoint* points, int numSources, const Settings& s)
    {
        const auto frames = (int) channels[0].size();
        const auto speakers = std::min (layout.getCount(), numOutputs);
        const auto sources = std::min (numSources, numInputs);
        const auto dry = std::min (numInputs, numOutputs);
        const auto inputs = channels;
        AlgoDBAP panner;
        panner.setNumSpeakers (layout.getCount());
        float targets[maxChannels][64] = {}, levelTargets[maxChannels] = {}, distances[maxChannels] = {};

        for (int j = 0; j < sources; ++j)
        {
            levelTargets[j] = levelOf (points[j], s.distance);

            if (points[j].off == 0.0f)
                distances[j] = (float) std::hypot (points[j].x - 0.5, points[j].y - 0.5);

            panner.computeGains (targets[j], layout.speakers, points[j], s.spread, 1.0f);
        }

        for (int c = 0; c < numOutputs; ++c)
            for (int n = 0; n < frames; ++n)
                channels[(size_t) c][(size_t) n] = c < dry ? inputs[(size_t) c][(size_t) n] : 0.0f;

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

            for (int j = 0; j < sources; ++j)
            {
                if (s.independent)
                {
                    doppler[j] += (distances[j] - doppler[j]) * 0.0001;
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
                level[j] += (levelTargets[j] - level[j]) * 0.01;

                for (int k = 0; k < speakers; ++k)
                {
                    gains[j][k] += (targets[j][k] - gains[j][k]) * 0.01;
                    acc[k] += gains[j][k] * y * level[j];
                }
            }

            for (int k = 0; k < speakers; ++k)
            {
                const auto wet = acc[k] * gain * mix;
                auto& out = channels[(size_t) k][(size_t) n];
                out = (float) (k < dry ? (1.0 - mix) * out + wet : wet);
            }

            for (int k = speakers; k < numOutputs; ++k)
                channels[(size_t) k][(size_t) n] = 0.0f;
        }
    }

    int L;
    std::vector<std::vector<float>> lines;
    int write[maxChannels] = {};
    double doppler[maxChannels] = {}, level[maxChannels] = {}, gains[maxChannels][maxChannels] = {};
    double gain = 0.0, mix = 0.0, variation = 0.0;
};
