#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "AppTestSupport.h"
#include "EngineTestSupport.h"
#include "Tessils.h"
#include "XDisplayDriver.h"

extern char** environ;

namespace
{
const juce::String product = "Trevant Tessils";

/** TessilsSA running as a child process, with its own home folder and the
    virtual audio device, its output kept in a log file. */
class AppProcess
{
public:
    AppProcess (const juce::File& home, const juce::File& log)
    {
        std::vector<std::string> environment;

        for (auto** entry = environ; *entry != nullptr; ++entry)
        {
            const juce::String variable (*entry);

            if (! variable.startsWith ("HOME=") && ! variable.startsWith ("TREVANT_VIRTUAL_AUDIO="))
                environment.emplace_back (*entry);
        }

        environment.push_back ("HOME=" + home.getFullPathName().toStdString());
        environment.push_back ("TREVANT_VIRTUAL_AUDIO=rate=44100,block=512");

        std::vector<char*> envp;

        for (auto& variable : environment)
            envp.push_back (variable.data());

        envp.push_back (nullptr);

        std::string path = TREVANT_TESSILS_APP;
        char* argv[] = { path.data(), nullptr };
        const auto logPath = log.getFullPathName().toStdString();

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);

        if (posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid = 0;

        posix_spawn_file_actions_destroy (&actions);
    }

    ~AppProcess()
    {
        if (pid > 0 && waitForExit (0) == stillRunning)
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool started() const noexcept { return pid > 0; }
    int getPid() const noexcept { return (int) pid; }

    void interrupt() { kill (pid, SIGINT); }

    static constexpr int stillRunning = -1000;

    /** The exit code; a negative signal number when a signal ended it. */
    int waitForExit (int timeoutMs)
    {
        if (exitCode != stillRunning)
            return exitCode;

        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            int status = 0;

            if (waitpid (pid, &status, WNOHANG) == pid)
            {
                exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
                return exitCode;
            }

            if (juce::Time::getMillisecondCounter() >= end)
                return stillRunning;

            juce::Thread::sleep (20);
        }
    }

private:
    pid_t pid = 0;
    int exitCode = stillRunning;
};

struct TessilsApp : ::testing::Test
{
    TessilsApp()
    {
        home.createDirectory();
        log.getParentDirectory().createDirectory();
        log.deleteFile();
    }

    ~TessilsApp() override { home.deleteRecursively(); }

    /** The program's main window, once it shows the title. Other tests'
        windows may carry the same title. */
    XDisplayDriver::Window waitForMainWindow (const AppProcess& app, const juce::String& title)
    {
        const auto window = x.waitForWindow ([&] (const XDisplayDriver::Window& w)
                                             { return w.pid == app.getPid() && w.title == title; },
                                             15000);

        // A window just mapped may not take requests yet.
        juce::Thread::sleep (500);
        return window;
    }

    /** Closes the window as a window manager would and waits for the program to end. */
    int closeAndWait (AppProcess& app, const XDisplayDriver::Window& window)
    {
        x.requestClose (window);
        return app.waitForExit (10000);
    }

    /** The log and the windows on view, for failure messages. */
    juce::String logText()
    {
        auto text = log.loadFileAsString() + "\nwindows:";

        for (const auto& w : x.listWindows())
            text << "\n  \"" << w.title << "\" " << w.bounds.toString();

        return text;
    }

    XDisplayDriver x;
    juce::File home { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-app-home-" + juce::Uuid().toString()) };
    juce::File settingsFile { home.getChildFile (".config/Trevant/" + product + ".settings") };
    juce::File log { juce::File (TREVANT_SNAPSHOT_DIR).getChildFile ("TessilsSA.log") };
    TempFolder temp;
};

/** Pixels that are clearly blue, as the transport buttons are while on. */
int bluePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int xx = area.getX(); xx < area.getRight(); ++xx)
        {
            const auto c = image.getPixelAt (xx, y);
            count += c.getBlue() > 180 && c.getRed() < 90 && c.getGreen() < 90 ? 1 : 0;
        }
    }

    return count;
}

void savePng (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File (TREVANT_SNAPSHOT_DIR).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Where the player's controls lie in the main window: under the 24-pixel
// menu bar, the second row of the player starts 42 pixels down.
const juce::Point<int> startButtonCentre { 78, 24 + 50 };
const juce::Point<int> loopButtonCentre { 102, 24 + 50 };
const juce::Rectangle<int> startButtonArea { 70, 24 + 42, 16, 16 };
const juce::Rectangle<int> loopButtonArea { 90, 24 + 42, 24, 16 };
} // namespace

TEST_F (TessilsApp, AFirstStartWritesTheDefaultsToTheConfigurationFolder)
{
    ASSERT_TRUE (x.isOpen());
    AppProcess app (home, log);
    ASSERT_TRUE (app.started());

    const auto window = waitForMainWindow (app, product);
    ASSERT_NE (window.id, 0u) << logText();
    EXPECT_EQ (closeAndWait (app, window), 0) << logText();

    ASSERT_TRUE (settingsFile.existsAsFile());
    const auto saved = readSettings (settingsFile);
    EXPECT_EQ (saved["fileOption"], "2");
    EXPECT_EQ (saved["srMode"], "1");
    EXPECT_EQ (saved["CurrentFiles"], "");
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
        AppProcess app (home, log);
        ASSERT_TRUE (app.started());
        const auto window = waitForMainWindow (app, product + " : tone.wav (44.1 kHz)");
        ASSERT_NE (window.id, 0u) << logText();
        EXPECT_EQ (window.bounds.getPosition(), juce::Point<int> (40, 30));
        const auto origin = window.bounds.getPosition();

        x.click (origin + loopButtonCentre);
        x.click (origin + startButtonCentre);

        // The 0.3-second loop at speed 1.5 has come round several times: still playing.
        juce::Thread::sleep (1500);
        const auto shot = x.capture (x.waitForWindow ([&] (const XDisplayDriver::Window& w)
                                                      { return w.id == window.id; },
                                                      1000)
                                         .bounds);
        savePng (shot, "TessilsSA.png");
        EXPECT_GT (bluePixels (shot, startButtonArea), 20) << "Start is not on";
        EXPECT_GT (bluePixels (shot, loopButtonArea), 20) << "Loop is not on";

        // "Options", then its first item "Audio & Midi Settings...".
        const auto before = x.listWindows().size();
        x.click (origin + juce::Point<int> (100, 12));
        const auto menu = x.waitForWindow ([&] (const XDisplayDriver::Window& w)
                                           { return w.pid == app.getPid() && w.id != window.id && std::abs (w.bounds.getY() - (origin.y + 24)) < 8; },
                                           5000);
        ASSERT_NE (menu.id, 0u) << before << " windows before the menu";
        juce::Thread::sleep (400);
        x.click (menu.bounds.getPosition() + juce::Point<int> (30, 12));

        const auto options = x.waitForWindow ([&] (const XDisplayDriver::Window& w)
                                              { return w.pid == app.getPid() && w.title == "Options"; },
                                              5000);
        ASSERT_NE (options.id, 0u) << logText();
        juce::Thread::sleep (300);
        savePng (x.capture (options.bounds), "TessilsSA-options.png");
        x.requestClose (options);
        EXPECT_TRUE (x.waitUntilGone (options.id, 5000));

        EXPECT_EQ (closeAndWait (app, window), 0) << logText();
    }

    // Everything was restored, and so written back as it was.
    const auto saved = readSettings (settingsFile);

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

    juce::MemoryBlock savedState;
    ASSERT_TRUE (savedState.fromBase64Encoding (saved["filterState"]));
    Tessils restored;
    restored.setStateInformation (savedState.getData(), (int) savedState.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (Tessils::feedbackIndex), edited.getParameterValue (Tessils::feedbackIndex));
    EXPECT_FLOAT_EQ (restored.getParameterValue (Tessils::tapCountIndex), edited.getParameterValue (Tessils::tapCountIndex));

    // A third start takes the same settings again; SIGINT ends it as cleanly as a close.
    {
        AppProcess app (home, log);
        const auto window = waitForMainWindow (app, product + " : tone.wav (44.1 kHz)");
        ASSERT_NE (window.id, 0u) << logText();
        app.interrupt();
        EXPECT_EQ (app.waitForExit (10000), 0) << logText();
    }

    const auto again = readSettings (settingsFile);

    for (const auto& key : saved.getAllKeys())
        EXPECT_EQ (again[key], saved[key]) << key;
}
