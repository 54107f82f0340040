#include <cmath>
#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "Kelvane.h"

namespace
{
struct KelvaneApp : AppBinaryTest
{
    KelvaneApp() : AppBinaryTest ("Trevant Kelvane", TREVANT_KELVANE_APP, "KelvaneSA.log") {}
};
} // namespace

TEST_F (KelvaneApp, ItPlaysItsFileQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    // What an earlier run would have left: a sound file, its loop, the
    // player's state and an edited effect.
    const auto tone = writeWav (
        temp.file ("tone.wav"), 44100.0, 2, 22050, [] (int, int i)
        { return 0.4f * (float) std::sin (0.06 * i); },
        16);

    Kelvane edited;
    edited.setParameterFromEditor (Kelvane::filtersIndex, 1.0f);
    edited.setParameterFromEditor (Kelvane::resonanceIndex, 0.9f);
    juce::MemoryBlock state;
    edited.getStateInformation (state);

    juce::StringPairArray stored;
    stored.set ("windowX", "40");
    stored.set ("windowY", "30");
    stored.set ("Gain", "0.65");
    stored.set ("CurrentFiles", tone.getFullPathName());
    stored.set ("BeginLoop", "0.1");
    stored.set ("EndLoop", "0.4");
    stored.set ("playMode", "2");
    stored.set ("filterState", state.toBase64Encoding());
    writeSettings (settingsFile, stored);

    {
        auto app = start();
        ASSERT_TRUE (app->started());
        const auto window = waitForMainWindow (*app, product + " : tone.wav (44.1 kHz)");
        ASSERT_NE (window.id, 0u) << logText();
        EXPECT_EQ (window.bounds.getPosition(), juce::Point<int> (40, 30));
        const auto origin = window.bounds.getPosition();

        x.click (origin + loopButtonCentre);
        x.click (origin + startButtonCentre);

        // The loop has come round several times: still playing.
        juce::Thread::sleep (1500);
        const auto shot = x.capture (x.waitForWindow ([&] (const XDisplayDriver::Window& w)
                                                      { return w.id == window.id; },
                                                      1000)
                                         .bounds);
        savePng (shot, "KelvaneSA.png");
        EXPECT_GT (bluePixels (shot, startButtonArea), 20) << "Start is not on";
        EXPECT_GT (bluePixels (shot, loopButtonArea), 20) << "Loop is not on";

        EXPECT_EQ (closeAndWait (*app, window), 0) << logText();
    }

    // Everything was restored, and so written back as it was.
    const auto saved = readSettings (settingsFile);

    for (const auto& key : stored.getAllKeys())
    {
        if (key != "filterState" && key != "CurrentFiles")
        {
            EXPECT_NEAR (saved[key].getDoubleValue(), stored[key].getDoubleValue(), 1.0e-6) << key;
        }
    }

    EXPECT_EQ (saved["CurrentFiles"], tone.getFullPathName());

    juce::MemoryBlock savedState;
    ASSERT_TRUE (savedState.fromBase64Encoding (saved["filterState"]));
    Kelvane restored;
    restored.setStateInformation (savedState.getData(), (int) savedState.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (Kelvane::filtersIndex), 1.0f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (Kelvane::resonanceIndex), 0.9f);

    // A second start takes the same settings again; SIGINT ends it cleanly.
    {
        auto app = start();
        const auto window = waitForMainWindow (*app, product + " : tone.wav (44.1 kHz)");
        ASSERT_NE (window.id, 0u) << logText();
        app->interrupt();
        EXPECT_EQ (app->waitForExit (10000), 0) << logText();
    }

    EXPECT_EQ (readSettings (settingsFile)["filterState"], saved["filterState"]);
}
