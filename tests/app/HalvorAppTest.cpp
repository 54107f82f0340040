// HalvorSA, the 2-D spatialiser's application, started as a binary on the
// virtual audio device with six outputs: it plays and loops a sound file
// over "5 Channels", quits, and comes back with its settings, its layouts,
// trajectories and routing among them.

#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "Halvor.h"
#include "values/ValueHelpers.h"

namespace
{
struct HalvorApp : AppBinaryTest
{
    HalvorApp() : AppBinaryTest ("Trevant Halvors", TREVANT_HALVOR_APP, "HalvorSA.log") {}
};
} // namespace

TEST_F (HalvorApp, ItPlaysItsFileQuitsAndRestoresItsSettingsAndStores)
{
    ASSERT_TRUE (x.isOpen());

    Halvor edited;
    const auto fiveChannels = edited.getLayouts().findBestLayout (5);
    ASSERT_EQ (edited.getLayouts().getLayoutName (fiveChannels), "5 Channels");
    edited.setParameterFromEditor (Halvor::speakersLayoutIndex, stepIndexToValue (fiveChannels, 32));
    edited.setParameterFromEditor (Halvor::spreadIndex, 0.6f);

    // What the dialogs and the view would hand over.
    LayoutStore layouts;
    layouts.copyFrom (edited.getLayouts());
    layouts.setLayoutName (20, "Studio B");
    TrajectoryStore trajectories;
    trajectories.copyFrom (edited.getTrajectories());
    trajectories.setTrajectoryName (9, "Figure");
    RoutingMatrix routing (edited.getRouting());
    std::swap (routing.outputMap[0], routing.outputMap[1]);
    edited.takeEditedStores ({ &trajectories, &layouts, &routing });

    const TrajectoryPoint drawn[] = { { 0.1f, 0.2f, 0.5f, 0.0f }, { 0.9f, 0.7f, 0.5f, 1.0f } };
    edited.storeDrawnTrajectory (drawn, 2, false);

    juce::MemoryBlock state;
    edited.getStateInformation (state);

    // Six outputs of the device in use, as the device panel would keep them.
    juce::StringPairArray device;
    device.set ("audioSetup", "<DEVICESETUP deviceType=\"Virtual\" audioOutputDeviceName=\"Virtual Device\" audioInputDeviceName=\"Virtual Device\""
                              " audioDeviceRate=\"44100.0\" audioDeviceBufferSize=\"512\" audioDeviceOutChans=\"111111\"/>");

    const auto saved = expectItPlaysItsLoopQuitsAndRestores (state, "HalvorSA.png", defaultVirtualAudio + ",outputs=6", {}, device);
    ASSERT_FALSE (saved.isEmpty());

    Halvor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (Halvor::spreadIndex), 0.6f);
    EXPECT_EQ (restored.getLayouts().getCurrentIndex(), fiveChannels);
    EXPECT_EQ (restored.getLayouts().currentLayout.getCount(), 5);
    EXPECT_EQ (restored.getLayouts().getLayoutName (20), "Studio B");
    EXPECT_EQ (restored.getTrajectories().getTrajectoryName (9), "Figure");
    EXPECT_EQ (restored.getTrajectories().getTrajectoryRecord (0).count, 2);
    EXPECT_EQ (restored.getRouting().outputMap[0], routing.outputMap[0]);
    EXPECT_EQ (restored.getRouting().outputMap[1], routing.outputMap[1]);
}
