#include <gtest/gtest.h>

#include <vector>

#include "routing/RoutingMatrix.h"

namespace
{
using Form = RoutingMatrix::Form;

std::vector<int> leading (const std::array<int32_t, 64>& map, size_t n)
{
    return std::vector<int> (map.begin(), map.begin() + (long) n);
}

bool isIdentity (const std::array<int32_t, 64>& map)
{
    for (int h = 0; h < 64; ++h)
        if (map[(size_t) h] != h)
            return false;

    return true;
}
} // namespace

TEST (RoutingMatrix, DefaultOrdersFollowTheFormAndTheCounts)
{
    struct Row
    {
        Form form;
        int hostChannels, used;
        std::vector<int> order; // empty: the identity
    };

    const Row rows[] = {
        { Form::vst3, 5, 5, {} },
        { Form::vst3, 8, 3, {} },
        { Form::vst2, 5, 5, { 0, 1, 4, 2, 3 } },
        { Form::vst2, 5, 3, { 0, 1, 2, 4, 3 } },
        { Form::vst2, 6, 6, {} },
        { Form::vst2, 6, 3, { 0, 1, 2, 5, 4, 3 } },
        { Form::vst2, 6, 5, { 0, 1, 4, 5, 2, 3 } },
        { Form::vst2, 8, 8, {} },
        { Form::vst2, 8, 3, { 0, 1, 2, 4, 3, 5, 6, 7 } },
        { Form::vst2, 8, 5, { 0, 1, 4, 2, 3, 5, 6, 7 } },
        { Form::vst2, 4, 4, {} },
        { Form::standalone, 5, 5, {} },
        { Form::standalone, 6, 3, { 0, 1, 2, 5, 4, 3 } },
        { Form::standalone, 6, 4, { 0, 1, 4, 5, 2, 3 } },
        { Form::standalone, 8, 3, { 0, 1, 2, 5, 4, 3, 6, 7 } },
        { Form::standalone, 8, 2, { 0, 1, 4, 5, 2, 3, 6, 7 } },
        { Form::standalone, 8, 6, {} },
        { Form::aax, 5, 3, { 0, 2, 1, 4, 3 } },
        { Form::aax, 5, 5, { 0, 4, 1, 2, 3 } },
        { Form::aax, 6, 3, { 0, 2, 1, 4, 3, 5 } },
        { Form::aax, 6, 5, { 0, 4, 1, 2, 3, 5 } },
        { Form::aax, 8, 3, { 0, 5, 2, 6, 1, 4, 3, 7 } },
        { Form::aax, 8, 5, { 0, 5, 4, 6, 1, 2, 3, 7 } },
        { Form::aax, 2, 2, {} },
    };

    for (const auto& r : rows)
    {
        const auto map = RoutingMatrix::defaultOrder (r.form, r.hostChannels, r.used);
        const auto what = "form " + std::to_string ((int) r.form) + ", " + std::to_string (r.hostChannels) + " of " + std::to_string (r.used);

        if (r.order.empty())
        {
            EXPECT_TRUE (isIdentity (map)) << what;
            continue;
        }

        EXPECT_EQ (leading (map, r.order.size()), r.order) << what;

        for (size_t h = r.order.size(); h < 64; ++h)
            EXPECT_EQ (map[h], (int) h) << what;
    }
}

TEST (RoutingMatrix, TheFormComesFromTheWrapper)
{
    using W = juce::AudioProcessor;
    EXPECT_EQ (RoutingMatrix::formOf (W::wrapperType_VST3), Form::vst3);
    EXPECT_EQ (RoutingMatrix::formOf (W::wrapperType_VST), Form::vst2);
    EXPECT_EQ (RoutingMatrix::formOf (W::wrapperType_Standalone), Form::standalone);
    EXPECT_EQ (RoutingMatrix::formOf (W::wrapperType_AAX), Form::aax);
    EXPECT_EQ (RoutingMatrix::formOf (W::wrapperType_Undefined), Form::vst3);

    const RoutingMatrix fresh (W::wrapperType_VST);
    EXPECT_EQ (fresh.getHostInputs(), 0);
    EXPECT_TRUE (isIdentity (fresh.inputMap));
    EXPECT_TRUE (isIdentity (fresh.outputMap));
}

TEST (RoutingMatrix, TheSameCountsKeepACustomMapAndAnyChangeResetsBoth)
{
    RoutingMatrix matrix (juce::AudioProcessor::wrapperType_VST);
    matrix.setInputConfig (2, 2);
    matrix.setOutputConfig (5, 5);
    EXPECT_EQ (leading (matrix.outputMap, 5), (std::vector<int> { 0, 1, 4, 2, 3 }));
    EXPECT_EQ (matrix.getOutputIndex (2), 4);

    std::swap (matrix.inputMap[0], matrix.inputMap[1]);
    std::swap (matrix.outputMap[0], matrix.outputMap[1]);
    matrix.setInputConfig (2, 2);
    matrix.setOutputConfig (5, 5);
    EXPECT_EQ (matrix.getInputIndex (0), 1) << "the same counts keep the input map";
    EXPECT_EQ (matrix.getOutputIndex (0), 1) << "the same counts keep the output map";

    matrix.setInputConfig (2, 1);
    EXPECT_EQ (matrix.getInputIndex (0), 0) << "a change resets the input map";
    EXPECT_EQ (leading (matrix.outputMap, 5), (std::vector<int> { 0, 1, 4, 2, 3 })) << "and the output map";

    matrix.setOutputConfig (1000, -4);
    EXPECT_EQ (matrix.getHostOutputs(), 64);
    EXPECT_EQ (matrix.getUsedOutputs(), 0);
    EXPECT_EQ (matrix.getOutputIndex (64), -1);
    EXPECT_EQ (matrix.getOutputIndex (-1), -1);

    // Every count of a VST3 matrix gives the identity.
    RoutingMatrix vst3 (juce::AudioProcessor::wrapperType_VST3);
    for (const auto& [c, u] : { std::pair { 5, 3 }, std::pair { 6, 4 }, std::pair { 8, 3 } })
    {
        vst3.setInputConfig (c, u);
        vst3.setOutputConfig (c, u);
        EXPECT_TRUE (isIdentity (vst3.inputMap) && isIdentity (vst3.outputMap)) << c << " of " << u;
    }
}
