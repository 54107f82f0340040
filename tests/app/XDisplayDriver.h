#pragma once

#include <functional>
#include <vector>

#include <juce_graphics/juce_graphics.h>

/** Works another program's windows on the test's X display the way a user
    would: finds its top-level windows, moves the pointer and clicks through
    the X test extension, asks a window to close as a window manager does,
    and takes pictures of the screen. */
class XDisplayDriver
{
public:
    /** Opens the display and makes the window manager's atoms, so that a
        program started afterwards takes close requests. */
    XDisplayDriver();
    ~XDisplayDriver();

    bool isOpen() const noexcept { return display != nullptr; }

    struct Window
    {
        unsigned long id = 0;
        juce::String title;
        juce::Rectangle<int> bounds;

        /** The owner's process id, as the window states it (_NET_WM_PID); 0 when it does not. */
        int pid = 0;
    };

    /** The top-level windows on view, bottom to top. */
    std::vector<Window> listWindows();

    /** Waits for a window on view that matches; an empty id on time-out. */
    Window waitForWindow (const std::function<bool (const Window&)>& matches, int timeoutMs);

    /** Waits until no window on view has this id. */
    bool waitUntilGone (unsigned long id, int timeoutMs);

    /** Moves the pointer there, then presses and releases the left button. */
    void click (juce::Point<int> screenPosition);

    /** Moves the pointer there and presses the left button. */
    void press (juce::Point<int> screenPosition);

    /** Moves the pointer along the path, each step a motion of its own, and
        lets the button go at the last point. The first move is sent on its
        own and given time to arrive; the other moves and the release then
        come at once, so that the program reads them in one batch, as it
        does those of a quick hand. (A JUCE program that asked for the
        buttons in the press, as a modifier check does, asks the server
        again at the next move, which must not find the button up yet.) */
    void dragAndReleaseAtOnce (const std::vector<juce::Point<int>>& path);

    /** Moves the pointer along the path, each step a motion of its own given
        time to arrive, and lets the button go at the last point a while after. */
    void dragAndRelease (const std::vector<juce::Point<int>>& path);

    /** The path of a vertical drag: steps moves of step pixels from a point. */
    static std::vector<juce::Point<int>> verticalPath (juce::Point<int> from, int steps, int step);

    /** Holds a key down, or lets it go: an X key symbol (XK_Shift_L, XK_Control_L …). */
    void holdKey (unsigned long keySymbol, bool down);

    /** The window manager's close request (WM_DELETE_WINDOW). */
    void requestClose (const Window& window);

    /** The screen's pixels in that area. */
    juce::Image capture (juce::Rectangle<int> screenArea);

    /** From now on, every top-level window put on view is noted, however
        briefly it stays (menus and other override-redirect windows aside). */
    void watchWindowsShown();

    /** The top-level windows put on view since the watch began or since the
        last call, in order. */
    std::vector<unsigned long> takeWindowsShown();

private:
    void release();

    // Each move sent and given time to arrive, or the first alone and the
    // rest at once.
    void moveAlong (const std::vector<juce::Point<int>>& path, bool restAtOnce);

    void* display = nullptr;
};
