#include "LorimetTables.h"

#include <cmath>
#include <complex>

namespace
{
// The analogue elliptic low-pass prototype of order 8, passband edge 1 rad/s,
// by section, highest Q first: the upper pole of each pair and the zero of
// each pair on the imaginary axis.
const std::complex<double> prototypePoles[4] = {
    { -0.0632372, 1.0548922 },
    { -0.2019597, 0.9395181 },
    { -0.3579491, 0.6779368 },
    { -0.4787927, 0.2528935 },
};

const double prototypeZeros[4] = { 1.6598578, 1.9008513, 2.7237418, 7.5122106 };

// The high-pass peaks at 0 dB: its gain at half the rate is the ripple below.
constexpr double rippleFactor = 0.997629;

constexpr double pi = 3.14159265358979323846;

struct Section
{
    double a1, a2, b1;
};

// The bilinear transform z = (1 + s) / (1 − s) of an analogue pole pair at
// s and a zero pair on the imaginary axis at ± j·zero.
Section digitalSection (std::complex<double> s, double zero)
{
    const auto z = (1.0 + s) / (1.0 - s);
    return { -2.0 * z.real(), std::norm (z), -2.0 * std::cos (2.0 * std::atan (zero)) };
}
} // namespace

double LorimetTables::edgeFrequency (int index) noexcept
{
    return 20.0 * std::pow (1100.0, index / 511.0);
}

LorimetTables::LorimetTables()
{
    for (int i = 0; i < numEntries; ++i)
    {
        const auto w = std::tan (pi * edgeFrequency (i) / 44100.0);
        auto& lp = lowpass[(size_t) i];
        auto& hp = highpass[(size_t) i];
        double highpassGain = rippleFactor;

        for (int k = 0; k < 4; ++k)
        {
            // Each low-pass section has gain 1 at 0 Hz, each high-pass
            // section gain 1 at half the rate.
            const auto l = digitalSection (w * prototypePoles[k], w * prototypeZeros[k]);
            const auto g = (1.0 + l.a1 + l.a2) / (2.0 + l.b1);
            lp[(size_t) (4 * k)] = (float) (k == 0 ? g / 256.0 : g);
            lp[(size_t) (4 * k + 1)] = (float) l.a2;
            lp[(size_t) (4 * k + 2)] = (float) l.a1;
            lp[(size_t) (4 * k + 3)] = (float) l.b1;

            const auto h = digitalSection (w / prototypePoles[k], w / prototypeZeros[k]);
            highpassGain *= (1.0 - h.a1 + h.a2) / (2.0 - h.b1);
            hp[(size_t) (3 * k + 1)] = (float) h.b1;
            hp[(size_t) (3 * k + 2)] = (float) h.a1;
            hp[(size_t) (3 * k + 3)] = (float) h.a2;
        }

        hp[0] = (float) highpassGain;
    }
}

const LorimetTables& LorimetTables::get()
{
    static const LorimetTables tables;
    return tables;
}
