/*
 * Pins down how host channels are paired with internal channels: entry h of a map names the
 * internal channel that host channel h feeds or plays. The cases go from the default map for a
 * wrapper form and its counts, through the rules that keep or reset an edited map, to the fitting
 * of an ill-suited map to a channel count. The later cases follow whole pointer arrays through the
 * routing and compare addresses, so no audio is processed. Where a case writes to the map arrays
 * by hand and then routes, it sets the counts first, because a changed count resets the maps, and
 * calls publish() before the routing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "routing/RoutingMatrix.h"

namespace
{
using Form = RoutingMatrix::Form;

// Cuts the 64-entry map down to its first n entries, so that a failure prints a short list. n must
// not exceed 64.
std::vector<int> leading (const std::array<int32_t, 64>& map, size_t n)
{
    return std::vector<int> (map.begin(), map.begin() + (long) n);
}

// Looks at all 64 entries, not just those below a channel count, so a stray entry past the
// channels in use fails too.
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
        // The width of the host's bus and how many internal channels are in use; used may be
        // smaller, and the default order depends on both.
        int hostChannels, used;
        std::vector<int> order; // empty: the identity
    };

    // Read an order by host channel: { 0, 1, 4, 2, 3 } sends host channel 2 to internal channel 4,
    // and host channels 3 and 4 to internal 2 and 3. Both counts matter: a VST2 bus of 6 is left
    // alone with 6 in use, but gives { 0, 1, 2, 5, 4, 3 } with 3 and { 0, 1, 4, 5, 2, 3 } with 5.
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
        { Form::aax, 6, 6, {} },
        { Form::aax, 8, 3, { 0, 5, 2, 6, 1, 4, 3, 7 } },
        { Form::aax, 8, 5, { 0, 5, 4, 6, 1, 2, 3, 7 } },
        { Form::aax, 8, 1, { 0, 5, 4, 6, 1, 2, 3, 7 } },
        { Form::aax, 8, 6, {} },
        { Form::aax, 7, 3, {} },
        { Form::aax, 2, 2, {} },
    };

    for (const auto& r : rows)
    {
        const auto map = RoutingMatrix::defaultOrder (r.form, r.hostChannels, r.used);
        // Names the row in each failure message, since all rows share the same expectations.
        const auto what = "form " + std::to_string ((int) r.form) + ", " + std::to_string (r.hostChannels) + " of " + std::to_string (r.used);

        if (r.order.empty())
        {
            EXPECT_TRUE (isIdentity (map)) << what;
            continue;
        }

        EXPECT_EQ (leading (map, r.order.size()), r.order) << what;

        // Entries past the listed order must still name themselves; otherwise the 64 entries as a
        // whole would no longer be a permutation.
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
    // An undefined wrapper falls back to the VST3 form, whose default orders are the identity.
    EXPECT_EQ (RoutingMatrix::formOf (W::wrapperType_Undefined), Form::vst3);

    // Until counts are set, a matrix holds identity maps, even for a form that reorders some
    // widths.
    const RoutingMatrix fresh (W::wrapperType_VST);
    EXPECT_EQ (fresh.getHostInputs(), 0);
    EXPECT_TRUE (isIdentity (fresh.inputMap));
    EXPECT_TRUE (isIdentity (fresh.outputMap));
}

// A host may announce the same counts again, and that must not wipe an edited map. The counts of
// both sides are watched together: a change on one side resets the maps of both.
TEST (RoutingMatrix, TheSameCountsKeepACustomMapAndAnyChangeResetsBoth)
{
    RoutingMatrix matrix (juce::AudioProcessor::wrapperType_VST);
    matrix.setInputConfig (2, 2);
    matrix.setOutputConfig (5, 5);
    EXPECT_EQ (leading (matrix.outputMap, 5), (std::vector<int> { 0, 1, 4, 2, 3 }));
    EXPECT_EQ (matrix.getOutputIndex (2), 4);

    // The swaps stand for a user's edit: the input map now begins 1, 0 and the output map 1, 0, 4,
    // 2, 3.
    std::swap (matrix.inputMap[0], matrix.inputMap[1]);
    std::swap (matrix.outputMap[0], matrix.outputMap[1]);
    matrix.setInputConfig (2, 2);
    matrix.setOutputConfig (5, 5);
    EXPECT_EQ (matrix.getInputIndex (0), 1) << "the same counts keep the input map";
    EXPECT_EQ (matrix.getOutputIndex (0), 1) << "the same counts keep the output map";

    // Only the used count of the inputs changes, from 2 to 1, and the output map still falls back
    // to its default for 5 of 5.
    matrix.setInputConfig (2, 1);
    EXPECT_EQ (matrix.getInputIndex (0), 0) << "a change resets the input map";
    EXPECT_EQ (leading (matrix.outputMap, 5), (std::vector<int> { 0, 1, 4, 2, 3 })) << "and the output map";

    // Counts are limited to 0 to 64, so 1000 becomes 64 and -4 becomes 0. An index outside the
    // map, here 64 or -1, gives -1 and is not looked up.
    matrix.setOutputConfig (1000, -4);
    EXPECT_EQ (matrix.getHostOutputs(), 64);
    EXPECT_EQ (matrix.getUsedOutputs(), 0);
    EXPECT_EQ (matrix.getOutputIndex (64), -1);
    EXPECT_EQ (matrix.getOutputIndex (-1), -1);

    // Every count of a VST3 matrix gives the identity.
    RoutingMatrix vst3 (juce::AudioProcessor::wrapperType_VST3);
    // The VST2 form reorders 5 of 3 and 8 of 3, so these pairs would show a matrix that ignored
    // its form.
    for (const auto& [c, u] : { std::pair { 5, 3 }, std::pair { 6, 4 }, std::pair { 8, 3 } })
    {
        vst3.setInputConfig (c, u);
        vst3.setOutputConfig (c, u);
        EXPECT_TRUE (isIdentity (vst3.inputMap) && isIdentity (vst3.outputMap)) << c << " of " << u;
    }
}

//==============================================================================
// A map made for other counts, or with an entry repeated (an exchange seen
// half done), is played through a permutation that fits: what it names
// below the count first, then the channels left over in order.
TEST (RoutingMatrix, AMapIsPlayedThroughAPermutationThatFitsTheCount)
{
    // In "5.1 Film into 3" the first three entries are 0, 4, 1. The 4 is not below 3, so its place
    // takes the one channel nobody names, 2, which gives { 0, 2, 1 }. With { 3, -1, 70, 0 } into
    // 4, the entries 3 and 0 stay where they are, and the two gaps take 1 and 2 in ascending
    // order.
    const struct
    {
        const char* what;
        std::vector<int> map;
        int count;
        std::vector<int> fitted;
    } cases[] = {
        { "5.1 Film into 6", { 0, 4, 1, 2, 3, 5 }, 6, { 0, 4, 1, 2, 3, 5 } },
        { "5.1 Film into 5", { 0, 4, 1, 2, 3, 5 }, 5, { 0, 4, 1, 2, 3 } },
        { "5.1 Film into 3", { 0, 4, 1, 2, 3, 5 }, 3, { 0, 2, 1 } },
        { "5.1 Film into 2", { 0, 4, 1, 2, 3, 5 }, 2, { 0, 1 } },
        { "a repeated entry", { 0, 0, 2, 3, 4, 5 }, 6, { 0, 1, 2, 3, 4, 5 } },
        { "an entry beyond the maps", { 3, -1, 70, 0 }, 4, { 3, 1, 2, 0 } },
        { "no channels", { 5 }, 0, {} },
    };

    for (const auto& c : cases)
    {
        // Both arrays start zeroed, so source entries past a case's list are repeated zeros, not
        // stray values.
        std::array<int32_t, 64> map {}, fitted {};
        std::copy (c.map.begin(), c.map.end(), map.begin());
        RoutingMatrix::fitToCount (map.data(), c.count, fitted.data());
        EXPECT_EQ (leading (fitted, (size_t) c.count), c.fitted) << c.what;
        EXPECT_TRUE (RoutingMatrix::isPermutation (fitted.data(), c.count)) << c.what;
    }

    std::array<int32_t, 64> map = RoutingMatrix::defaultOrder (Form::vst3, 0, 0);
    EXPECT_TRUE (RoutingMatrix::isPermutation (map.data(), 64));
    // A second 0 leaves 1 unnamed, which breaks the permutation by repetition; the 64 below breaks
    // it by range, being one past the highest valid entry.
    map[1] = 0;
    EXPECT_FALSE (RoutingMatrix::isPermutation (map.data(), 64));
    map[1] = 64;
    EXPECT_FALSE (RoutingMatrix::isPermutation (map.data(), 64));

    // Routed, every host channel of a side is carried once, and the
    // speaker view finds the output that carries a speaker.
    RoutingMatrix matrix;
    matrix.outputMap = matrix.inputMap = RoutingMatrix::defaultOrder (Form::vst3, 0, 0);
    const int32_t film[] = { 0, 4, 1, 2, 3, 5 };
    std::copy (std::begin (film), std::end (film), matrix.outputMap.begin());
    std::copy (std::begin (film), std::end (film), matrix.inputMap.begin());
    matrix.publish();
    // The sample values are irrelevant: each channel points at its own float, so an address alone
    // tells which host channel a pointer came from.
    std::array<float, 64> samples {}, silence {};
    std::array<float*, 64> channels {}, in {}, out {};

    for (int h = 0; h < 64; ++h)
        channels[(size_t) h] = &samples[(size_t) h];

    // With 2 inputs the film map is fitted to { 0, 1 }, and with 3 outputs to { 0, 2, 1 }, so the
    // same six entries route differently on each side. Internal inputs without a host channel read
    // the silence buffer, while internal outputs without one are null.
    matrix.routeChannels (channels.data(), 2, 3, in.data(), out.data(), silence.data());
    EXPECT_EQ (in[0], channels[0]);
    EXPECT_EQ (in[1], channels[1]) << "host input 1 takes the source left over, not none";
    EXPECT_EQ (in[2], silence.data());
    EXPECT_EQ (out[0], channels[0]);
    EXPECT_EQ (out[1], channels[2]);
    EXPECT_EQ (out[2], channels[1]) << "host output 1 carries the speaker left over";
    EXPECT_EQ (out[3], nullptr);
    // The lookup goes through the fitted map as well: with 3 outputs, speaker 2 is on host output
    // 1, but with all 6 that output carries speaker 4.
    EXPECT_EQ (matrix.findHostOutputForSpeaker (2, 3), 1);
    EXPECT_EQ (matrix.findHostOutputForSpeaker (4, 6), 1);
}

//==============================================================================
// One block's pointers: the maps applied as the effects apply them, then the
// surround order of the AAX form. The result names, per internal channel, the
// host channel it reads.
TEST (RoutingMatrix, TheAAXFormPutsSurroundBusesIntoTheLayoutsOrder)
{
    using Set = juce::AudioChannelSet;
    using W = juce::AudioProcessor;

    struct Case
    {
        const char* what;
        W::WrapperType wrapper;
        int channels, used; // used: the count the default map is made for; −1: identity maps
        std::optional<Set> set; // none: no bus on that side
        bool outputSide;
        std::vector<int> hostOfInternal;
        int customEntry = -1; // an entry 1 of this value, as a stored map may hold
    };

    // The default map and the surround row combine. For "5.1 out, 5 speakers" the map is { 0, 4,
    // 1, 2, 3, 5 } and the 5.1 row is { 0, 2, 1, 4, 5, 3 }. Place 1 of the map names internal 4
    // and place 1 of the row names host 2, so internal 4 gets host 2. Place 3 pairs internal 2
    // with host 4, and so on, to { 0, 1, 4, 5, 2, 3 }.
    const Case cases[] = {
        // Identity maps (every channel used): the rows themselves.
        { "5.0", W::wrapperType_AAX, 5, -1, Set::create5point0(), false, { 0, 2, 1, 3, 4 } },
        { "5.1", W::wrapperType_AAX, 6, 6, Set::create5point1(), true, { 0, 2, 1, 4, 5, 3 } },
        { "7.1 front centres", W::wrapperType_AAX, 8, 8, Set::create7point1SDDS(), false, { 0, 6, 2, 7, 1, 4, 5, 3 } },
        { "7.1", W::wrapperType_AAX, 8, 8, Set::create7point1(), true, { 0, 2, 1, 4, 5, 6, 7, 3 } },
        { "8 discrete", W::wrapperType_AAX, 8, 8, Set::discreteChannels (8), true, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "8 without a bus", W::wrapperType_AAX, 8, 8, std::nullopt, false, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "7.0", W::wrapperType_AAX, 7, 7, Set::create7point0(), true, { 0, 1, 2, 3, 4, 5, 6 } },
        { "quad", W::wrapperType_AAX, 4, 4, Set::quadraphonic(), true, { 0, 1, 2, 3 } },
        { "VST3 5.1", W::wrapperType_VST3, 6, 6, Set::create5point1(), true, { 0, 1, 2, 3, 4, 5 } },
        { "standalone 7.1", W::wrapperType_Standalone, 8, 8, Set::create7point1SDDS(), true, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        // The AAX default maps on top: the speakers of "5 Channels" (L R Ls
        // Rs C) get their own channels of a 5.1 output, and 5 sources the
        // same from a 5.0 input.
        { "5.1 out, 5 speakers", W::wrapperType_AAX, 6, 5, Set::create5point1(), true, { 0, 1, 4, 5, 2, 3 } },
        { "5.0 in, 5 sources", W::wrapperType_AAX, 5, 5, Set::create5point0(), false, { 0, 1, 3, 4, 2 } },
        // An entry beyond the channels is played as the channel left over
        // (internal 1), so every host channel still feeds one of its own.
        { "5.0, a stray entry", W::wrapperType_AAX, 5, -1, Set::create5point0(), false, { 0, 2, 1, 3, 4 }, 1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RoutingMatrix matrix (c.wrapper);
        matrix.setInputConfig (c.channels, c.used);
        matrix.setOutputConfig (c.channels, c.used);

        // Comes after the counts are set, since setting them would replace the identity maps with
        // the form's defaults.
        if (c.used < 0)
            matrix.inputMap = matrix.outputMap = RoutingMatrix::defaultOrder (RoutingMatrix::Form::vst3, 0, 0);

        if (c.customEntry >= 0)
            (c.outputSide ? matrix.outputMap : matrix.inputMap)[1] = c.customEntry;

        matrix.publish();

        std::array<float, 64> samples {};
        std::array<float*, 64> channels {}, pointers {};

        for (int h = 0; h < 64; ++h)
            channels[(size_t) h] = &samples[(size_t) h];

        // The plain routing, as the effects do it first.
        for (int k = 0; k < 64; ++k)
            pointers[(size_t) k] = k < c.channels ? channels[(size_t) k] : nullptr;

        for (int h = 0; h < c.channels; ++h)
            if (const auto k = c.outputSide ? matrix.getOutputIndex (h) : matrix.getInputIndex (h); juce::isPositiveAndBelow (k, c.channels))
                pointers[(size_t) k] = channels[(size_t) h];

        // Needs both arrays: the host's untouched channels, and the pointers already routed, which
        // it rewrites in place. A null set means that there is no bus on that side, and the order
        // then stays as routed.
        matrix.remapChannelOrder (channels.data(), pointers.data(), c.channels, c.outputSide, c.set ? &*c.set : nullptr);

        std::vector<int> hostOfInternal;

        for (int k = 0; k < c.channels; ++k)
            hostOfInternal.push_back ((int) (pointers[(size_t) k] - samples.data()));

        EXPECT_EQ (hostOfInternal, c.hostOfInternal);

        for (int k = c.channels; k < 64; ++k)
            EXPECT_EQ (pointers[(size_t) k], nullptr) << k;
    }
}

TEST (RoutingMatrix, TheTwoSevenOneSetsAreTheMasksTheReorderNames)
{
    // Sets one bit per channel type, whatever the order of the channels. The 1 is widened to 64
    // bits before the shift, so types of 31 and above do not overflow an int.
    auto mask = [] (const juce::AudioChannelSet& set)
    {
        uint64_t m = 0;

        for (auto type : set.getChannelTypes())
            m |= uint64_t { 1 } << (int) type;

        return m;
    };

    // 510 is bits 1 to 8. 3148830 shares bits 1 to 4 with it but has bits 10, 11, 20 and 21 for
    // the rest, so the two eight-channel sets can be told apart by mask.
    EXPECT_EQ (mask (juce::AudioChannelSet::create7point1SDDS()), 510u);
    EXPECT_EQ (mask (juce::AudioChannelSet::create7point1()), 3148830u);
}
