// Measures FFTW's plans of every size the transforms plan (FFTWPlanning.h)
// on the build machine and writes them out as a C++ source holding FFTW's
// wisdom. Linked into the library, that wisdom lets every instance plan at
// once, with measured plans that are the same in every run.
//
// Usage: FFTWWisdomMaker <output.cpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "FFTWPlanning.h"

int main (int argc, char** argv)
{
    using namespace FFTRoutines::FFTWPlanning;

    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }

    for (int M = minWisdomOrder; M <= maxWisdomOrder; ++M)
    {
        auto* buffer = fftwf_alloc_complex ((size_t) 1 << M);

        for (const auto sign : { FFTW_FORWARD, FFTW_BACKWARD })
        {
            const auto plan = planRow (buffer, M, sign, FFTW_MEASURE);

            if (plan == nullptr)
            {
                std::fprintf (stderr, "FFTW cannot plan 2^%d points\n", M);
                return 1;
            }

            fftwf_destroy_plan (plan);
        }

        fftwf_free (buffer);
    }

    char* wisdom = fftwf_export_wisdom_to_string();

    if (wisdom == nullptr || std::strstr (wisdom, ")fftw\"") != nullptr)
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
                  wisdom);
    std::free (wisdom);
    return std::fclose (out) == 0 ? 0 : 1;
}
