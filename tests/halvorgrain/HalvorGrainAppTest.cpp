// HalvorGrainSA, the spatial granulator's application, started as a binary
// on a virtual audio device of 2 inputs and 6 outputs: it plays a sound file
// through the grains, holds the history from its editor, quits, and comes
// back with its settings, its layouts and routing among them.

#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "HalvorGrain.h"
#include "SpatialiserBlocks.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorGrain;

const std::string sixOutputs = "rate=44100,block=512,inputs=2,outputs=6";

// The slot of the 5-speaker layout, which six outputs can play.
constexpr int fiveSpeakers = 3;

struct HalvorGrainApp : AppBinaryTest
{
    HalvorGrainApp() : AppBinaryTest ("Trevant HalvorGrain", TREVANT_HALVORGRAIN_APP, "HalvorGrainSA.log") {}

    /** The centre of the editor's Hold switch in a picture of the window:
        the editor fills its bottom edge, the switch at (w - 81, 417, 75, 14)
        of its 561 x 600. */
    static juce::Point<int> holdButtonIn (const juce::Image& shot) { return { shot.getWidth() - 81 + 37, shot.getHeight() - 600 + 417 + 7 }; }
};
} // namespace

TEST_F (HalvorGrainApp, ItPlaysIntoSixOutputsHoldsQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    // What an earlier run would have left: a sound file, its loop and an
    // edited granulator on the stereo-to-six routing.
    const auto tone = writeWav (
        temp.file ("tone.wav"), 44100.0, 2, 22050, [] (int, int i)
        { return 0.4f * (float) std::sin (0.05 * i); },
        16);

    juce::MemoryBlock state;
    {
        H edited;
        edited.setParameterFromEditor (H::numberOfGrainsIndex, 0.4f);
        edited.setParameterFromEditor (H::randomPositionIndex, 0.7f);
        edited.setParameterFromEditor (H::spreadIndex, 0.6f);
        edited.setParameterFromEditor (H::speakersLayoutIndex, stepIndexToValue (fiveSpeakers, 32));
        edited.getStateInformation (state);
    }

    juce::StringPairArray stored;
    stored.set ("windowX", "40");
    stored.set ("windowY", "30");
    stored.set ("CurrentFiles", tone.getFullPathName());
    stored.set ("BeginLoop", "0.1");
    stored.set ("EndLoop", "0.4");
    stored.set ("playMode", "2");
    stored.set ("audioSetup", "<DEVICESETUP deviceType=\"Virtual\" audioOutputDeviceName=\"Virtual Device\" audioInputDeviceName=\"Virtual Device\" "
                              "audioDeviceRate=\"44100.0\" audioDeviceBufferSize=\"512\" audioDeviceInChans=\"11\" audioDeviceOutChans=\"111111\"/>");
    stored.set ("filterState", state.toBase64Encoding());
    writeSettings (settingsFile, stored);

    const auto title = product + " : tone.wav (44.1 kHz)";

    {
        auto app = start (sixOutputs);
        ASSERT_TRUE (app->started());
        const auto window = waitForMainWindow (*app, title);
        ASSERT_NE (window.id, 0u) << logText();
        const auto origin = window.bounds.getPosition();

        x.click (origin + loopButtonCentre);
        x.click (origin + startButtonCentre);
        juce::Thread::sleep (1200);

        const auto playing = captureWindow (window);
        ASSERT_TRUE (playing.isValid()) << logText();
        EXPECT_GT (bluePixels (playing, startButtonArea), 20) << "Start is not on";

        // Hold, from the editor; the grains go on from the held history.
        x.click (origin + holdButtonIn (playing));
        juce::Thread::sleep (800);
        savePng (captureWindow (window), "HalvorGrainSA.png");

        // The I/O panel routes the six outputs; the program quits with it open.
        x.click (origin + juce::Point<int> (playing.getWidth() - 80 + 37, playing.getHeight() - 600 + 394 + 7));
        juce::Thread::sleep (800);
        savePng (captureWindow (window), "HalvorGrainSA-io.png");

        EXPECT_EQ (closeAndWait (*app, window), 0) << logText();
    }

    const auto written = readSettings (settingsFile);
    EXPECT_EQ (written["CurrentFiles"], tone.getFullPathName());
    EXPECT_NEAR (written["BeginLoop"].getDoubleValue(), 0.1, 1.0e-6);
    EXPECT_NEAR (written["EndLoop"].getDoubleValue(), 0.4, 1.0e-6);
    EXPECT_TRUE (written["audioSetup"].contains ("audioDeviceOutChans=\"111111\"")) << "the six outputs kept";

    juce::MemoryBlock saved;
    ASSERT_TRUE (saved.fromBase64Encoding (written["filterState"])) << "no effect state written";

    H restored;
    prepareWithBuses (restored, 2, 6, 44100.0);
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (H::numberOfGrainsIndex), 0.4f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (H::randomPositionIndex), 0.7f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (H::spreadIndex), 0.6f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (H::holdIndex), 1.0f) << "the Hold clicked in the editor";
    EXPECT_EQ (restored.getRouting().getHostOutputs(), 6);
    EXPECT_EQ (restored.getLayouts().getCurrentIndex(), fiveSpeakers);
    EXPECT_EQ (restored.getLayouts().currentLayout.getCount(), 5) << "the 5-speaker layout on six outputs";

    // A second start takes the same settings again; SIGINT ends it as cleanly as a close.
    {
        auto app = start (sixOutputs);
        const auto window = waitForMainWindow (*app, title);
        ASSERT_NE (window.id, 0u) << logText();
        app->interrupt();
        EXPECT_EQ (app->waitForExit (10000), 0) << logText();
    }

    EXPECT_EQ (readSettings (settingsFile)["filterState"], written["filterState"]) << "the second run changed the effect state";
}
