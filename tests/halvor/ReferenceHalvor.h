#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "ReferenceSpatialRenderer.h"
#include "layouts/SpeakerLayout.h"
#include "panning/AlgoDBAP.h"
#include "sources/SourcePoint.h"

/*  The 2-D spatialiser's signal path restated sample by sample, as plainly
    as it can be said: per block the distance levels and DBAP targets, the
    dry copy; then the renderer's per-sample model (every smoothed value
    stepped, each source written to and read from its delay line, weighted,
    summed per speaker and mixed). The engine computes the same with closed
    forms; tests hold it to this. */
struct ReferenceHalvor
{
    static constexpr int maxChannels = 32;

    struct Settings : ReferenceSpatialRenderer::Settings
    {
        float distance = 0.5f, spread = 0.25f;
    };

    explicit ReferenceHalvor (int length = 16384) : renderer (length) {}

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
        ReferenceSpatialRenderer::Tables tables;

        for (int j = 0; j < sources; ++j)
        {
            tables.sourceGains[j] = levelOf (points[j], s.distance);

            if (points[j].off == 0.0f)
                tables.distances[j] = (float) std::hypot (points[j].x - 0.5, points[j].y - 0.5);

            panner.computeGains (tables.targets[j], layout.speakers, points[j], s.spread, 1.0f);
        }

        for (int c = 0; c < numOutputs; ++c)
            for (int n = 0; n < frames; ++n)
                channels[(size_t) c][(size_t) n] = c < dry ? inputs[(size_t) c][(size_t) n] : 0.0f;

        renderer.process (inputs, channels, sources, speakers, dry, numOutputs, tables, s);
    }

    ReferenceSpatialRenderer renderer;
};
