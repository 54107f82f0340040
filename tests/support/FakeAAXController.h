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
constexpr AAXStemFormat mono = 0x00010001, stereo = 0x00020002, surround = 0x00090006;
}
