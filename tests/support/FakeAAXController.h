#pragma once

#include <optional>

#include "AAXHostController.h"

/** A host for the AAX layer's tests: it answers the queries it was given
    answers for, and leaves the others unanswered. */
struct FakeAAXController : AAXHostController
{
    std::optional<AAXStemFormat> input, output;
    std::optional<double> rate;
    std::optional<bool> audioSuite;

    template <typename T>
    static int32_t answer (const std::optional<T>& value, T& out)
    {
        if (! value.has_value())
            return -1;

        out = *value;
        return AAXResult::success;
    }

    int32_t getInputStemFormat (AAXStemFormat& f) const override { return answer (input, f); }
    int32_t getOutputStemFormat (AAXStemFormat& f) const override { return answer (output, f); }
    int32_t getSampleRate (double& r) const override { return answer (rate, r); }
    int32_t getIsAudioSuite (bool& o) const override { return answer (audioSuite, o); }
};

// Stem formats: a layout number in the upper bits, the channels below.
namespace FakeStems
{
constexpr AAXStemFormat mono = aaxStemFormat (AAXStemLayout::mono, 1);
constexpr AAXStemFormat stereo = aaxStemFormat (AAXStemLayout::stereo, 2);
constexpr AAXStemFormat quad = aaxStemFormat (AAXStemLayout::quadraphonic, 4);
constexpr AAXStemFormat surround50 = aaxStemFormat (AAXStemLayout::surround50, 5);
constexpr AAXStemFormat surround = aaxStemFormat (AAXStemLayout::surround51, 6);
constexpr AAXStemFormat surround70 = aaxStemFormat (AAXStemLayout::surround70, 7);
constexpr AAXStemFormat surround71 = aaxStemFormat (AAXStemLayout::surround71, 8);
constexpr AAXStemFormat surround71FrontCentres = aaxStemFormat (AAXStemLayout::surround71FrontCentres, 8);
constexpr AAXStemFormat discrete8 = aaxStemFormat (0, 8);
} // namespace FakeStems
