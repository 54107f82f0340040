#pragma once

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

/** An application of the suite running as a child process, with its own
    home folder and the virtual audio device, its output kept in a log file. */
class AppProcess
{
public:
    AppProcess (const std::string& appPath, const juce::File& home, const juce::File& log)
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

    /** A start of the application. */
    std::unique_ptr<AppProcess> start() { return std::make_unique<AppProcess> (appPath, home, log); }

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

    const juce::String product;
    const std::string appPath;
    XDisplayDriver x;
    juce::File home { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-app-home-" + juce::Uuid().toString()) };
    juce::File settingsFile;
    juce::File log;
    TempFolder temp;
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

/** A capture as a PNG in the snapshot folder. */
inline void savePng (const juce::Image& image, const juce::String& name)
{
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
