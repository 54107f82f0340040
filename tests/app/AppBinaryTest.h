#pragma once

#include <functional>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "AppTestSupport.h"
#include "EngineTestSupport.h"
#include "XDisplayDriver.h"

extern char** environ;

/*  The suite's applications as binaries: started as child processes under
    the test display with the virtual audio device, driven through the X
    server and quit, with what they leave in their settings read back.
*/

/** The virtual audio device the applications run on unless a test asks for another. */
inline const std::string defaultVirtualAudio = "rate=44100,block=512";

/** An application of the suite running as a child process, with its own
    home folder and the virtual audio device (its settings as
    TREVANT_VIRTUAL_AUDIO takes them), its output kept in a log file. */
class AppProcess
{
public:
    AppProcess (const std::string& appPath, const juce::File& home, const juce::File& log, const std::string& virtualAudio = defaultVirtualAudio)
    {
        std::vector<std::string> environment;

        for (auto** entry = environ; *entry != nullptr; ++entry)
        {
            const juce::String variable (*entry);

            if (! variable.startsWith ("HOME=") && ! variable.startsWith ("TREVANT_VIRTUAL_AUDIO="))
                environment.emplace_back (*entry);
        }

        environment.push_back ("HOME=" + home.getFullPathName().toStdString());
        environment.push_back ("TREVANT_VIRTUAL_AUDIO=" + virtualAudio);

        std::vector<char*> envp;

        for (auto& variable : environment)
            envp.push_back (variable.data());

        envp.push_back (nullptr);

        std::string path = appPath;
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

/** Pixels that are clearly blue, as the transport buttons are while on. */
inline int bluePixels (const juce::Image& image, juce::Rectangle<int> area)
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

/** A capture as a PNG in the snapshot folder; a test failure, and no file,
    for an invalid image. */
inline void savePng (const juce::Image& image, const juce::String& name)
{
    if (! image.isValid())
    {
        ADD_FAILURE() << "no picture for " << name;
        return;
    }

    const auto file = juce::File (TREVANT_SNAPSHOT_DIR).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Where the player's controls lie in the main window: under the 24-pixel
// menu bar, the second row of the player starts 42 pixels down.
inline const juce::Point<int> startButtonCentre { 78, 24 + 50 };
inline const juce::Point<int> loopButtonCentre { 102, 24 + 50 };
inline const juce::Rectangle<int> startButtonArea { 70, 24 + 42, 16, 16 };
inline const juce::Rectangle<int> loopButtonArea { 90, 24 + 42, 24, 16 };

/** A test of one application: its own home folder (and so its own settings
    file, named after the product), its log, the X display and a temporary
    folder for its files. */
class AppBinaryTest : public ::testing::Test
{
protected:
    AppBinaryTest (const juce::String& productName, const std::string& path, const juce::String& logName)
        : product (productName),
          appPath (path),
          settingsFile (home.getChildFile (".config/Trevant/" + productName + ".settings")),
          log (juce::File (TREVANT_SNAPSHOT_DIR).getChildFile (logName))
    {
        home.createDirectory();
        log.getParentDirectory().createDirectory();
        log.deleteFile();
    }

    ~AppBinaryTest() override { home.deleteRecursively(); }

    /** A start of the application, on the virtual device with these settings. */
    std::unique_ptr<AppProcess> start (const std::string& virtualAudio = defaultVirtualAudio) { return std::make_unique<AppProcess> (appPath, home, log, virtualAudio); }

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

    /** A screenshot of a window as it is on view now; an invalid image when
        it is not on view within five seconds. */
    juce::Image captureWindow (const XDisplayDriver::Window& window)
    {
        const auto now = x.waitForWindow ([&] (const XDisplayDriver::Window& w)
                                          { return w.id == window.id; },
                                          5000);
        return now.bounds.isEmpty() ? juce::Image() : x.capture (now.bounds);
    }

    /** Closes the window as a window manager would and waits for the program to end. */
    int closeAndWait (AppProcess& app, const XDisplayDriver::Window& window)
    {
        x.requestClose (window);
        return app.waitForExit (10000);
    }

    /** What every application does with an earlier run's settings: it
        starts with a looped sound file, the window where it was and the
        effect state given, plays the loop (a screenshot, shotName, with Start
        and Loop on), writes every setting back as it was when closed, and
        takes the same settings again at a second start, which SIGINT ends
        cleanly. The effect state written back, empty after a failure. Both
        runs are on the virtual device that virtualAudio describes, with the
        extra settings stored besides (an audio setup, say); the two states
        written are the same as sameState says (byte for byte unless given). */
    using StateComparison = std::function<bool (const juce::MemoryBlock& first, const juce::MemoryBlock& second)>;

    juce::MemoryBlock expectItPlaysItsLoopQuitsAndRestores (const juce::MemoryBlock& effectState, const juce::String& shotName, const std::string& virtualAudio = defaultVirtualAudio, const StateComparison& sameState = {}, const juce::StringPairArray& extraSettings = {})
    {
        const auto tone = writeWav (
            temp.file ("tone.wav"), 44100.0, 2, 22050, [] (int, int i)
            { return 0.4f * (float) std::sin (0.05 * i); },
            16);

        juce::StringPairArray stored;
        stored.set ("windowX", "40");
        stored.set ("windowY", "30");
        stored.set ("Gain", "0.7");
        stored.set ("CurrentFiles", tone.getFullPathName());
        stored.set ("BeginLoop", "0.1");
        stored.set ("EndLoop", "0.4");
        stored.set ("playMode", "2");
        stored.set ("filterState", effectState.toBase64Encoding());
        stored.addArray (extraSettings);
        writeSettings (settingsFile, stored);

        const auto title = product + " : tone.wav (44.1 kHz)";
        juce::MemoryBlock saved;

        [&]
        {
            auto app = start (virtualAudio);
            ASSERT_TRUE (app->started());
            const auto window = waitForMainWindow (*app, title);
            ASSERT_NE (window.id, 0u) << logText();
            EXPECT_EQ (window.bounds.getPosition(), juce::Point<int> (40, 30));
            const auto origin = window.bounds.getPosition();

            x.click (origin + loopButtonCentre);
            x.click (origin + startButtonCentre);

            // The 0.3-second loop has come round several times: still playing.
            // A loaded machine may take longer to show the two buttons on.
            juce::Thread::sleep (1500);
            auto shot = captureWindow (window);

            for (int tries = 0; tries < 40 && shot.isValid() && (bluePixels (shot, startButtonArea) <= 20 || bluePixels (shot, loopButtonArea) <= 20); ++tries)
            {
                juce::Thread::sleep (250);
                shot = captureWindow (window);
            }

            ASSERT_TRUE (shot.isValid()) << logText();
            savePng (shot, shotName);
            EXPECT_GT (bluePixels (shot, startButtonArea), 20) << "Start is not on";
            EXPECT_GT (bluePixels (shot, loopButtonArea), 20) << "Loop is not on";

            if (editByMouse)
            {
                editByMouse (origin + editorOffset);

                // The program takes the events in its own time; what the
                // window closes on must have come in.
                juce::Thread::sleep (500);
            }

            EXPECT_EQ (closeAndWait (*app, window), 0) << logText();
        }();

        // Everything was restored, and so written back as it was.
        const auto written = readSettings (settingsFile);

        for (const auto& key : stored.getAllKeys())
        {
            if (key == "filterState" || key == "CurrentFiles" || extraSettings.containsKey (key))
                continue;

            EXPECT_NEAR (written[key].getDoubleValue(), stored[key].getDoubleValue(), 1.0e-6) << key;
        }

        EXPECT_EQ (written["CurrentFiles"], tone.getFullPathName());
        EXPECT_TRUE (saved.fromBase64Encoding (written["filterState"])) << "no effect state written";

        // A second start takes the same settings again; SIGINT ends it as cleanly as a close.
        [&]
        {
            auto app = start (virtualAudio);
            const auto window = waitForMainWindow (*app, title);
            ASSERT_NE (window.id, 0u) << logText();
            app->interrupt();
            EXPECT_EQ (app->waitForExit (10000), 0) << logText();
        }();

        if (sameState)
        {
            juce::MemoryBlock second;
            second.fromBase64Encoding (readSettings (settingsFile)["filterState"]);
            EXPECT_TRUE (sameState (saved, second)) << "the second run changed the effect state";
        }
        else
        {
            EXPECT_EQ (readSettings (settingsFile)["filterState"], written["filterState"]) << "the second run changed the effect state";
        }
        return saved;
    }

    /** The log and the windows on view, for failure messages. */
    juce::String logText()
    {
        auto text = log.loadFileAsString() + "\nwindows:";

        for (const auto& w : x.listWindows())
            text << "\n  \"" << w.title << "\" " << w.bounds.toString();

        return text;
    }

    /** What a test does by mouse in the first run while the loop plays,
        before the window closes; it is given the screen position of the
        effect's editor, which lies under the menu bar and the player (80
        pixels high with the sound file's waveform). */
    std::function<void (juce::Point<int> editorOrigin)> editByMouse;
    static inline const juce::Point<int> editorOffset { 0, 24 + 80 };

    const juce::String product;
    const std::string appPath;
    XDisplayDriver x;
    juce::File home { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-app-home-" + juce::Uuid().toString()) };
    juce::File settingsFile;
    juce::File log;
    TempFolder temp;
};
