/*
 * Runs the standalone program as a process of its own on an X display and judges it from outside:
 * by its windows, its exit code and the settings file it leaves. One test starts it and checks the
 * defaults it writes. The other writes a settings file first, works the window with the pointer,
 * and compares what the program saved with what it was given. Settings go into the file before a
 * start and are read back once the program has been closed, so each comparison sees a finished
 * run.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "Tessils.h"

namespace
{
struct TessilsApp : AppBinaryTest
{
    TessilsApp() : AppBinaryTest ("Trevant Tessils", TREVANT_TESSILS_APP, "TessilsSA.log") {}
};
} // namespace

TEST_F (TessilsApp, AFirstStartWritesTheDefaultsToTheConfigurationFolder)
{
    ASSERT_TRUE (x.isOpen());
    // The watch has to begin before the program starts, because a window mapped before the events
    // are selected is never reported to this connection.
    x.watchWindowsShown();
    auto app = start();
    ASSERT_TRUE (app->started());

    const auto window = waitForMainWindow (*app, product);
    ASSERT_NE (window.id, 0u) << logText();

    // The window goes on view once, as itself: one that a start replaced
    // after it showed could be found by its title and then take no close
    // request and no capture.
    EXPECT_EQ (x.takeWindowsShown(), std::vector<unsigned long> { window.id });
    EXPECT_EQ (closeAndWait (*app, window), 0) << logText();

    ASSERT_TRUE (settingsFile.existsAsFile());
    const auto saved = readSettings (settingsFile);
    EXPECT_EQ (saved["fileOption"], "2");
    EXPECT_EQ (saved["srMode"], "1");
    EXPECT_EQ (saved["CurrentFiles"], "");
    // The value has been through text, so it is compared within a millionth and not bit for bit.
    EXPECT_NEAR (saved["Gain"].getDoubleValue(), 0.8, 1.0e-6);
    EXPECT_TRUE (saved.containsKey ("filterState"));
}

TEST_F (TessilsApp, ItPlaysAndLoopsItsFileOpensTheOptionsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    // What an earlier run would have left: a sound file, its loop, the
    // options, the player's state and an edited effect.
    const auto tone = writeWav (
        temp.file ("tone.wav"), 44100.0, 2, 22050, [] (int, int i)
        { return 0.4f * (float) std::sin (0.06 * i); },
        16);

    // This instance lives in the test process and supplies the saved state. It is kept to the end,
    // where its two edited parameters are the values the restored state has to match.
    Tessils edited;
    edited.setParameterFromEditor (Tessils::feedbackIndex, 0.8f);
    edited.setParameterFromEditor (Tessils::tapCountIndex, 0.25f);
    juce::MemoryBlock state;
    edited.getStateInformation (state);

    juce::StringPairArray stored;
    stored.set ("windowX", "40");
    stored.set ("windowY", "30");
    stored.set ("Gain", "0.65");
    stored.set ("CurrentFiles", tone.getFullPathName());
    stored.set ("BeginLoop", "0.1");
    stored.set ("EndLoop", "0.4");
    stored.set ("fileOption", "1");
    stored.set ("bitsOption", "2");
    stored.set ("splitFiles", "1");
    stored.set ("srMode", "1");
    stored.set ("srQuality", "0");
    stored.set ("playMode", "2");
    stored.set ("variableSpeed", "1.5");
    stored.set ("TimeOnCursor", "1");
    stored.set ("TimeOnMouse", "0");
    stored.set ("filterState", state.toBase64Encoding());
    writeSettings (settingsFile, stored);

    {
        auto app = start();
        ASSERT_TRUE (app->started());
        // The title carries the file's name and its rate, 44100 Hz as 44.1 kHz, so finding this
        // window also shows that the stored file was opened.
        const auto window = waitForMainWindow (*app, product + " : tone.wav (44.1 kHz)");
        ASSERT_NE (window.id, 0u) << logText();
        EXPECT_EQ (window.bounds.getPosition(), juce::Point<int> (40, 30));
        const auto origin = window.bounds.getPosition();

        // The window's bounds are in root coordinates, which the pointer moves need too, so adding
        // the button's offset to the origin gives the place to click.
        x.click (origin + loopButtonCentre);
        x.click (origin + startButtonCentre);

        // The 0.3-second loop at speed 1.5 has come round several times: still playing.
        juce::Thread::sleep (1500);
        // The loop from 0.1 to 0.4 takes 0.2 seconds at speed 1.5, so the 1.5 seconds just waited
        // hold about seven passes.
        const auto shot = captureWindow (window);
        ASSERT_TRUE (shot.isValid()) << logText();
        savePng (shot, "TessilsSA.png");
        EXPECT_GT (bluePixels (shot, startButtonArea), 20) << "Start is not on";
        EXPECT_GT (bluePixels (shot, loopButtonArea), 20) << "Loop is not on";

        // "Options", then its first item "Audio & Midi Settings...".
        const auto before = x.listWindows().size();
        x.click (origin + juce::Point<int> (100, 12));
        // The menu is picked out by its process and its place: with the origin at y = 30, a top
        // edge from 47 to 61 matches. Excluding the main window's id keeps the search to windows
        // opened beside it.
        const auto menu = x.waitForWindow ([&] (const XDisplayDriver::Window& w)
                                           { return w.pid == app->getPid() && w.id != window.id && std::abs (w.bounds.getY() - (origin.y + 24)) < 8; },
                                           5000);
        ASSERT_NE (menu.id, 0u) << before << " windows before the menu";
        juce::Thread::sleep (400);
        x.click (menu.bounds.getPosition() + juce::Point<int> (30, 12));

        const auto options = x.waitForWindow ([&] (const XDisplayDriver::Window& w)
                                              { return w.pid == app->getPid() && w.title == "Options"; },
                                              5000);
        ASSERT_NE (options.id, 0u) << logText();
        juce::Thread::sleep (300);
        savePng (x.capture (options.bounds), "TessilsSA-options.png");
        x.requestClose (options);
        EXPECT_TRUE (x.waitUntilGone (options.id, 5000));

        EXPECT_EQ (closeAndWait (*app, window), 0) << logText();
    }

    // Everything was restored, and so written back as it was.
    const auto saved = readSettings (settingsFile);

    // Values are compared as numbers, so another spelling of 0.65 passes. A path starting with a
    // slash reads as 0 on both sides, which is why CurrentFiles is compared again as text below.
    for (const auto& key : stored.getAllKeys())
    {
        if (key == "filterState")
            continue;

        const auto expected = stored[key].getDoubleValue();
        EXPECT_NEAR (saved[key].getDoubleValue(), expected, 1.0e-6) << key;
    }

    EXPECT_EQ (saved["CurrentFiles"], tone.getFullPathName());
    EXPECT_EQ (saved["RecentFiles"], tone.getFullPathName());
    EXPECT_EQ (saved["LiveInput"], "0");
    EXPECT_TRUE (saved.containsKey ("audioSetup"));

    // The state is decoded into a fresh instance and compared by parameter value, so the two
    // encoded texts need not be identical.
    juce::MemoryBlock savedState;
    ASSERT_TRUE (savedState.fromBase64Encoding (saved["filterState"]));
    Tessils restored;
    restored.setStateInformation (savedState.getData(), (int) savedState.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (Tessils::feedbackIndex), edited.getParameterValue (Tessils::feedbackIndex));
    EXPECT_FLOAT_EQ (restored.getParameterValue (Tessils::tapCountIndex), edited.getParameterValue (Tessils::tapCountIndex));

    // A third start takes the same settings again; SIGINT ends it as cleanly as a close.
    {
        auto app = start();
        const auto window = waitForMainWindow (*app, product + " : tone.wav (44.1 kHz)");
        ASSERT_NE (window.id, 0u) << logText();
        app->interrupt();
        EXPECT_EQ (app->waitForExit (10000), 0) << logText();
    }

    const auto again = readSettings (settingsFile);

    // Both files were written by the program itself, so here the texts must agree exactly, the
    // encoded state included.
    for (const auto& key : saved.getAllKeys())
        EXPECT_EQ (again[key], saved[key]) << key;
}
