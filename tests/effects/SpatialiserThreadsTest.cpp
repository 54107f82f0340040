// The four spatialisers' stores while four threads use them at once: a
// preset glide on one, the host's automation (and its questions for texts)
// on another, the blocks on the audio thread, and the editor's dialogs
// handing edited stores over on the message thread. Built plain, under AddressSanitizer (a store freed under
// a reader) and under ThreadSanitizer (a store read while it changes).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "EffectTestSupport.h"
#include "Halvor.h"
#include "Halvor3D.h"
#include "HalvorFilter.h"
#include "HalvorGrain.h"
#include "SpatialiserBlocks.h"
#include "values/ValueHelpers.h"

namespace
{
/** The rows of an effect whose work reads or changes its stores; -1 for
    a row it has not. */
struct StoreRows
{
    int speakers, sources = -1, trajectoryA = -1, trajectoryB = -1, interpolation = -1, size = -1, aperture = -1, editMode = -1;

    std::vector<int> all() const
    {
        std::vector<int> rows;

        for (auto r : { speakers, sources, trajectoryA, trajectoryB, interpolation, size, aperture })
            if (r >= 0)
                rows.push_back (r);

        return rows;
    }
};

template <typename Effect>
struct Spatialiser;

template <>
struct Spatialiser<Halvor>
{
    using H = Halvor;
    static constexpr StoreRows rows { H::speakersLayoutIndex, H::sourcesLayoutIndex, H::trajAIndex, H::trajBIndex, H::interpolationIndex, H::sourceSizeIndex, H::sourceApertureIndex, H::editModeIndex };
    static std::unique_ptr<H> make() { return std::make_unique<QuietEffect<H>>(); }
};

template <>
struct Spatialiser<Halvor3D>
{
    using H = Halvor3D;
    static constexpr StoreRows rows { H::speakersSetIndex, H::sourcesSetIndex, H::trajAIndex, H::trajBIndex, H::interpolationIndex, H::sourceSizeIndex, H::sourceApertureIndex, H::editModeIndex };
    static std::unique_ptr<H> make() { return std::make_unique<QuietEffect<H>> (2, 6); }
};

template <>
struct Spatialiser<HalvorFilter>
{
    using H = HalvorFilter;
    static constexpr StoreRows rows { H::speakersLayoutIndex };
    static std::unique_ptr<H> make() { return std::make_unique<QuietEffect<H>> (2, 6); }
};

template <>
struct Spatialiser<HalvorGrain>
{
    using H = HalvorGrain;
    static constexpr StoreRows rows { H::speakersLayoutIndex, H::sourcesLayoutIndex };
    static std::unique_ptr<H> make() { return std::make_unique<QuietEffect<H>>(); }
};

/** The value of slot k among the layouts that fit six outputs (0, 1, 2,
    3 and the stereo copies from 6 on), or the trajectories' first six. */
float fittingSlot (int k, bool trajectory)
{
    static const int layouts[] = { 0, 1, 2, 3, 6, 7 };
    return stepIndexToValue (trajectory ? k % 6 : layouts[k % 6], 32);
}

/** The edited copies a dialog brings: the layouts and trajectories with a
    slot of their own, and a routing with its first outputs exchanged. */
struct DialogCopies
{
    LayoutStore layouts { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-spatialiser-threads") };
    TrajectoryStore trajectories;
    RoutingMatrix routing;

    DialogCopies (int round)
    {
        layouts.setSpeakerCount (3, 4 + round % 2);
        layouts.setLayoutName (3, "Edited " + juce::String (round));
        trajectories.setTrajectoryName (4, "Edited " + juce::String (round));
        routing.inputMap = routing.outputMap = RoutingMatrix::defaultOrder (RoutingMatrix::Form::vst3, 0, 0);
        std::swap (routing.outputMap[0], routing.outputMap[(size_t) (1 + round % 5)]);
    }
};

template <typename Effect>
class SpatialiserThreads : public testing::Test
{
};

using Spatialisers = testing::Types<Halvor, Halvor3D, HalvorFilter, HalvorGrain>;
TYPED_TEST_SUITE (SpatialiserThreads, Spatialisers);
} // namespace

// Each thread runs its own number of rounds, not for a time: a loaded
// machine only makes it slower. At the end the rows name what plays.
TYPED_TEST (SpatialiserThreads, AGlideHostWritesBlocksAndDialogsMeetNoStoreHalfChanged)
{
    using S = Spatialiser<TypeParam>;
    constexpr auto rows = S::rows;
    constexpr bool withTrajectories = rows.trajectoryA >= 0;
    constexpr int glides = 10, dialogs = 24;

    auto effect = S::make();
    prepareWithBuses (*effect, 2, 6, 44100.0);
    effect->setParameterValue (MyEffect::interSpeedParameter, 0.0f); // a glide of one step

    if (rows.editMode >= 0)
        effect->setParameterValue (rows.editMode, 0.0f);

    // Presets 3 and 4 differ in every row that works on the stores.
    for (const auto preset : { 3, 4 })
    {
        for (const auto row : rows.all())
            effect->setParameterValue (row, fittingSlot (preset + row, row == rows.trajectoryA || row == rows.trajectoryB));

        effect->savePreset (preset, 1);
    }

    std::atomic<int> running { 2 };
    std::atomic<bool> glideStuck { false };

    std::thread glide ([&]
                       {
                           for (int g = 0; g < glides; ++g)
                           {
                               effect->savePreset (3 + g % 2, 0);
                               const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (60);

                               while (effect->getInterpolationProgress() < 1.0f && ! glideStuck)
                               {
                                   effect->agitationTick();
                                   glideStuck = std::chrono::steady_clock::now() > until;
                                   std::this_thread::sleep_for (std::chrono::milliseconds (1));
                               }
                           }

                           --running; });

    std::thread host ([&]
                      {
                          for (int round = 0; running > 0; ++round)
                              for (const auto row : rows.all())
                              {
                                  effect->setParameterValue (row, fittingSlot (round, row == rows.trajectoryA || row == rows.trajectoryB));
                                  effect->getParameterValueText (row);
                                  effect->getTextForParameterValue (row, 0.5f, 64);
                              } });

    // The blocks, on the audio thread, until the others are done.
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (6, 256);
                           juce::MidiBuffer midi;

                           while (running > 0)
                           {
                               for (int c = 0; c < 2; ++c)
                                   juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, 256);

                               effect->processBlock (buffer, midi);
                           } });

    for (int round = 0; round < dialogs; ++round)
    {
        DialogCopies edited (round);
        effect->getStoreWork().read ([&]
                                     {
                                         edited.layouts.copyFrom (effect->getLayouts());

                                         if constexpr (withTrajectories)
                                             edited.trajectories.copyFrom (effect->getTrajectories()); });

        edited.layouts.setLayoutName (3, "Edited " + juce::String (round));
        effect->takeEditedStores ({ withTrajectories ? &edited.trajectories : nullptr, &edited.layouts, &edited.routing });
    }

    --running;
    glide.join();
    host.join();
    audio.join();
    ASSERT_FALSE (glideStuck.load());

    effect->agitationTick();
    auto& layouts = effect->getLayouts();
    EXPECT_EQ (valueToStepIndex (effect->getParameterValue (rows.speakers), 32), layouts.getCurrentIndex());
    EXPECT_EQ (layouts.getLayoutName (3), "Edited " + juce::String (dialogs - 1));

    if constexpr (withTrajectories)
    {
        EXPECT_EQ (effect->getTrajectories().getTrajectoryA(), valueToStepIndex (effect->getParameterValue (rows.trajectoryA), 32));
        EXPECT_EQ (effect->getTrajectories().getTrajectoryB(), valueToStepIndex (effect->getParameterValue (rows.trajectoryB), 32));
    }

    if constexpr (rows.sources >= 0)
    {
        EXPECT_EQ (effect->getSources().getLayoutIndex(), valueToStepIndex (effect->getParameterValue (rows.sources), 32));
    }
}
