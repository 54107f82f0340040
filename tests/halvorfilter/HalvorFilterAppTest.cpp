// HalvorFilterSA, the spatial filter bank's application, started as a binary
// on a virtual audio device of six outputs: it plays a sound file through
// the filter bank, quits, and comes back with its settings, its layouts and
// its routing.

#include <utility>

#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "HalvorFilter.h"
#include "values/ValueHelpers.h"

namespace
{
struct HalvorFilterApp : AppBinaryTest
{
    HalvorFilterApp() : AppBinaryTest ("Trevant HalvorFilter", TREVANT_HALVORFILTER_APP, "HalvorFilterSA.log") {}
};
} // namespace

TEST_F (HalvorFilterApp, ItPlaysIntoSixOutputsQuitsAndRestoresItsSettingsLayoutsAndRouting)
{
    ASSERT_TRUE (x.isOpen());

    HalvorFilter edited (2, 6);
    edited.setParameterFromEditor (HalvorFilter::centreIndex + 2, 0.3f);
    edited.setParameterFromEditor (HalvorFilter::bandGainIndex + 1, 0.6f);
    edited.getLayouts().setLayoutName (9, "Edited Layout");
    auto fiveChannels = 0;

    while (fiveChannels < LayoutStore::numSlots && edited.getLayouts().getLayoutName (fiveChannels) != "5 Channels")
        ++fiveChannels;

    ASSERT_LT (fiveChannels, LayoutStore::numSlots);
    edited.setParameterValue (HalvorFilter::speakersLayoutIndex, stepIndexToValue (fiveChannels, 32));
    std::swap (edited.getRouting().outputMap[0], edited.getRouting().outputMap[1]);
    const auto routing = edited.getRouting().outputMap;
    juce::MemoryBlock state;
    edited.getStateInformation (state);

    // The program's audio setup: six output channels of the virtual device.
    juce::StringPairArray setup;
    setup.set ("audioSetup", "<DEVICESETUP deviceType=\"Virtual\" audioOutputDeviceName=\"Virtual Device\" audioInputDeviceName=\"Virtual Device\" audioDeviceRate=\"44100\" audioDeviceBufferSize=\"512\" audioDeviceInChans=\"11\" audioDeviceOutChans=\"111111\"/>");

    const auto saved = expectItPlaysItsLoopQuitsAndRestores (state, "HalvorFilterSA.png", "rate=44100,block=512,outputs=6", {}, setup);
    EXPECT_TRUE (readSettings (settingsFile)["audioSetup"].contains ("audioDeviceOutChans=\"111111\"")) << readSettings (settingsFile)["audioSetup"];
    ASSERT_FALSE (saved.isEmpty());

    HalvorFilter restored (2, 6);
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (HalvorFilter::centreIndex + 2), 0.3f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (HalvorFilter::bandGainIndex + 1), 0.6f);
    EXPECT_EQ (restored.getLayouts().getLayoutName (9), "Edited Layout");
    EXPECT_EQ (restored.getRouting().outputMap, routing);

    // The program played "5 Channels" on its six outputs and kept it.
    EXPECT_EQ (valueToStepIndex (restored.getParameterValue (HalvorFilter::speakersLayoutIndex), 32), fiveChannels);
}
