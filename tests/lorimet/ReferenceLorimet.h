#pragma once

#include <cmath>

#include "LorimetTables.h"
#include "dsp/Smoother.h"

/*  The band-pass filter's signal path restated plainly, sample by sample,
    for the tests: the statement of what the optimised path computes.
    Channel c of the two processes with its own settings; the mix is
    advanced once per sample, with the left channel.
*/
struct ReferenceLorimet
{
    struct Channel
    {
        // Targets.
        float gainTarget = 0.0f, highIndex = 400.0f, lowIndex = 100.0f;
        bool reject = false;

        // Smoothed values and states.
        double gain = 0.0, lowpassIndex = 100.0, highpassIndex = 400.0;
        float lp1[4] = {}, lp2[4] = {}; // w' and w'' of each low-pass section
        float hp1[4] = {}, hp2[4] = {};
        double tail[8] = {};
    };

    Channel channels[2];
    double mix = 0.0;

    // The framework's smoother, in double precision.
    static double smooth (double s, double target, double k) { return smoothingStep (s, target, k); }

    float processSample (Channel& ch, float x, bool left, float mixTarget)
    {
        const auto& tables = LorimetTables::get();
        const auto H = ch.highIndex, L = ch.lowIndex;
        const auto R = ch.reject;

        // 1 to 4: gain, low-pass index, mix, filter input.
        ch.gain = smooth (ch.gain, ch.gainTarget, 0.005);
        const auto Tl = R ? L : H;
        ch.lowpassIndex = smooth (ch.lowpassIndex, Tl, 0.001);

        if (left)
            mix = smooth (mix, mixTarget, 0.0005);

        const auto u = (float) (ch.gain * x);

        // 5: the low-pass cascade.
        const auto& e = tables.lowpass[(size_t) (int) ch.lowpassIndex];
        double in = u;

        for (int k = 0; k < 4; ++k)
        {
            const double w = e[4 * k] * in - e[4 * k + 1] * (double) ch.lp2[k] - e[4 * k + 2] * (double) ch.lp1[k];
            const double y = w + e[4 * k + 3] * (double) ch.lp1[k] + ch.lp2[k];
            ch.lp2[k] = ch.lp1[k];
            ch.lp1[k] = (float) w;
            in = y;
        }

        const double A = 256.0 * in;

        // 6 and 7: the high-pass index and cascade.
        const auto Th = R ? H : L;
        ch.highpassIndex = smooth (ch.highpassIndex, Th, 0.001);
        const auto& h = tables.highpass[(size_t) (int) ch.highpassIndex];
        in = R ? (double) u : A;

        for (int k = 0; k < 4; ++k)
        {
            const double g = k == 0 ? h[0] : 1.0;
            const double w = g * in - h[3 * k + 2] * (double) ch.hp1[k] - h[3 * k + 3] * (double) ch.hp2[k];
            const double y = w + h[3 * k + 1] * (double) ch.hp1[k] + ch.hp2[k];
            ch.hp2[k] = ch.hp1[k];
            ch.hp1[k] = (float) w;
            in = y;
        }

        const double B = in;

        // 8: the tail, from the low-pass target index, not the smoothed one.
        const double c = (float) (Tl * std::pow (2.0, -9));
        double v = R ? A : B;

        for (auto& t : ch.tail)
        {
            t = t + (v - t) * c;
            v = t;
        }

        // 9 and 10: the wet signal and the mix.
        const double wet = R ? v + B : v;
        const auto m = (float) mix;
        return (1.0f - m) * x + (float) wet * m;
    }
};
