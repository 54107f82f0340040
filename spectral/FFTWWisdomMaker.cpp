// Measures FFTW's plans of every size the transforms plan (FFTWPlanning.h)
// on the build machine and writes them out as a C++ source holding FFTW's
// wisdom. Linked into the library, that wisdom lets every instance plan at
// once, with measured plans that are the same in every run.
//
// Usage: FFTWWisdomMaker <output.cpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FFTWPlanning.h"

namespace
{
// Seconds per forward and inverse transform of the planned size, the best
// of several timed runs, so that a busy moment does not count.
double secondsPerPair (fftwf_plan forward, fftwf_plan inverse, fftwf_complex* buffer, int M)
{
    const auto n = (size_t) 1 << M;
    auto* values = reinterpret_cast<float*> (buffer);

    for (size_t i = 0; i < 2 * n; ++i)
        values[i] = (float) (i % 7) - 3.0f;

    const auto repeats = 1 + (1 << 20) / (int) n;
    const auto scale = 1.0f / (float) n;
    auto best = 1.0e30;

    for (int run = 0; run < 7; ++run)
    {
        const auto start = std::chrono::steady_clock::now();

        for (int r = 0; r < repeats; ++r)
        {
            fftwf_execute_dft (forward, buffer, buffer);
            fftwf_execute_dft (inverse, buffer, buffer);

            for (size_t i = 0; i < 2 * n; ++i)
                values[i] *= scale;
        }

        best = std::min (best, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / repeats);
    }

    return best;
}

std::string exportedWisdom()
{
    char* text = fftwf_export_wisdom_to_string();
    std::string wisdom (text != nullptr ? text : "");
    std::free (text);
    return wisdom;
}
} // namespace

int main (int argc, char** argv)
{
    using namespace FFTRoutines::FFTWPlanning;

    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }

    // Each size is planned three times (the measurements of a busy build
    // machine vary), and the plans that then run fastest are kept, with the
    // wisdom of the sizes before them.
    std::string wisdom;

    for (int M = minWisdomOrder; M <= maxWisdomOrder; ++M)
    {
        auto* buffer = fftwf_alloc_complex ((size_t) 1 << M);
        auto bestTime = 1.0e30;
        std::string bestWisdom;

        for (int trial = 0; trial < 3; ++trial)
        {
            fftwf_forget_wisdom();

            if (! wisdom.empty())
                fftwf_import_wisdom_from_string (wisdom.c_str());

            const auto forward = planRow (buffer, M, FFTW_FORWARD, FFTW_MEASURE);
            const auto inverse = planRow (buffer, M, FFTW_BACKWARD, FFTW_MEASURE);

            if (forward == nullptr || inverse == nullptr)
            {
                std::fprintf (stderr, "FFTW cannot plan 2^%d points\n", M);
                return 1;
            }

            if (const auto t = secondsPerPair (forward, inverse, buffer, M); t < bestTime)
            {
                bestTime = t;
                bestWisdom = exportedWisdom();
            }

            fftwf_destroy_plan (forward);
            fftwf_destroy_plan (inverse);
        }

        wisdom = bestWisdom;
        fftwf_free (buffer);
    }

    if (wisdom.empty() || wisdom.find (")fftw\"") != std::string::npos)
    {
        std::fprintf (stderr, "FFTW gave no wisdom that a raw string holds\n");
        return 1;
    }

    auto* out = std::fopen (argv[1], "w");

    if (out == nullptr)
    {
        std::perror (argv[1]);
        return 1;
    }

    std::fprintf (out,
                  "// Written by FFTWWisdomMaker at build time: FFTW's measured plans of this\n"
                  "// machine for the transforms' sizes.\n\n"
                  "namespace FFTRoutines::FFTWPlans\n{\n"
                  "extern const char* const builtInWisdom;\n"
                  "const char* const builtInWisdom = R\"fftw(%s)fftw\";\n"
                  "} // namespace FFTRoutines::FFTWPlans\n",
                  wisdom.c_str());

    return std::fclose (out) == 0 ? 0 : 1;
}
