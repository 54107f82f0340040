/*
 * Works other programs' windows over one X connection, opened by the constructor and closed by the
 * destructor. Windows are found by polling the root window's children, while pointer, button and
 * key input goes through the XTest extension. Xlib buffers requests, so input reaches the server
 * when a method flushes. Map events wait in the connection's queue until takeWindowsShown reads
 * them, which requires an earlier watchWindowsShown. When the display cannot be opened the pointer
 * stays null, so isOpen has to be checked before the other calls.
 */
#include "XDisplayDriver.h"

#include "WindowPictures.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{
::Display* asDisplay (void* d) { return static_cast<::Display*> (d); }

// Takes the first of the two properties that yields text, and returns an empty string when neither
// does.
juce::String titleOf (::Display* display, ::Window window)
{
    // JUCE writes the title as UTF-8 into WM_NAME; _NET_WM_NAME may hold it too.
    for (const auto* property : { "_NET_WM_NAME", "WM_NAME" })
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const auto atom = XInternAtom (display, property, False);

        // The length is counted in 32-bit units, so 1024 reads at most 4096 bytes. A property that
        // is not there still returns Success, with a format of 0, and so leaves the title empty.
        if (XGetWindowProperty (display, window, atom, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining, &data) != Success)
            continue;

        juce::String title;

        if (data != nullptr)
        {
            if (format == 8)
                title = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) count);

            // Xlib allocates the data and the caller has to free it, whatever its format was.
            XFree (data);
        }

        if (title.isNotEmpty())
            return title;
    }

    return {};
}

// Gives 0 unless the property holds exactly one 32-bit value, so 0 means that the owner is
// unknown.
int processOf (::Display* display, ::Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    int pid = 0;

    if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success
        && data != nullptr)
    {
        // Xlib hands out 32-bit items as an array of longs, which take 8 bytes each on 64-bit
        // Linux, hence the read through unsigned long.
        if (format == 32 && count == 1)
            pid = (int) *reinterpret_cast<unsigned long*> (data);

        XFree (data);
    }

    return pid;
}
} // namespace

XDisplayDriver::XDisplayDriver()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    // A bare X server has none of a window manager's atoms, and a program
    // started before they exist never learns them: it would take no close
    // request. They are made here, before the program starts.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (asDisplay (display), name, False);

    XSync (asDisplay (display), False);
}

XDisplayDriver::~XDisplayDriver()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

std::vector<XDisplayDriver::Window> XDisplayDriver::listWindows()
{
    std::vector<Window> windows;
    auto* d = asDisplay (display);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    // The server lists children in stacking order, bottom first, and the result keeps that order.
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};

        // Windows that exist but are not on view are left out, so a hidden window looks the same
        // to callers as a destroyed one.
        if (XGetWindowAttributes (d, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;

        windows.push_back ({ children[i], titleOf (d, children[i]), { attributes.x, attributes.y, attributes.width, attributes.height }, processOf (d, children[i]) });
    }

    if (children != nullptr)
        XFree (children);

    return windows;
}

// Looks at least once, even with a timeout of 0, and then every 50 ms. When several windows match,
// the lowest in the stacking order is returned.
XDisplayDriver::Window XDisplayDriver::waitForWindow (const std::function<bool (const Window&)>& matches, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    do
    {
        for (const auto& window : listWindows())
            if (matches (window))
                return window;

        juce::Thread::sleep (50);
    } while (juce::Time::getMillisecondCounter() < end);

    return {};
}

bool XDisplayDriver::waitUntilGone (unsigned long id, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        // The list is taken before the clock is checked, so a timeout of 0 still gets one look.
        const auto windows = listWindows();
        const auto stillThere = std::any_of (windows.begin(), windows.end(), [id] (const Window& w)
                                             { return w.id == id; });

        if (! stillThere)
            return true;

        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (50);
    }
}

void XDisplayDriver::click (juce::Point<int> position)
{
    press (position);
    juce::Thread::sleep (60);
    release();
}

void XDisplayDriver::press (juce::Point<int> position)
{
    auto* d = asDisplay (display);
    // A screen number of -1 means the screen the pointer is already on.
    XTestFakeMotionEvent (d, -1, position.x, position.y, CurrentTime);
    XFlush (d);

    // Long enough for a menu's pointer tracking to see the pointer arrive.
    juce::Thread::sleep (150);
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XFlush (d);
}

void XDisplayDriver::release()
{
    auto* d = asDisplay (display);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XFlush (d);
}

// Sends moves only: the button has to be down already for them to be a drag. An empty path sends
// nothing.
void XDisplayDriver::moveAlong (const std::vector<juce::Point<int>>& path, bool restAtOnce)
{
    auto* d = asDisplay (display);

    for (size_t i = 0; i < path.size(); ++i)
    {
        XTestFakeMotionEvent (d, -1, path[i].x, path[i].y, CurrentTime);

        // With three points and restAtOnce, only the first move is flushed, followed by 300 ms of
        // rest. The other two stay in Xlib's buffer until release flushes them together with the
        // button. Without restAtOnce each of the three is flushed and followed by 50 ms.
        if (i == 0 || ! restAtOnce)
        {
            XFlush (d);
            juce::Thread::sleep (i == 0 && restAtOnce ? 300 : 50);
        }
    }
}

void XDisplayDriver::dragAndReleaseAtOnce (const std::vector<juce::Point<int>>& path)
{
    moveAlong (path, true);
    release();
}

void XDisplayDriver::dragAndRelease (const std::vector<juce::Point<int>>& path)
{
    moveAlong (path, false);
    juce::Thread::sleep (500);
    release();
}

std::vector<juce::Point<int>> XDisplayDriver::verticalPath (juce::Point<int> from, int steps, int step)
{
    std::vector<juce::Point<int>> path;

    // Counting from 1 leaves the starting point out, since the pointer is there already. From (10,
    // 20) with 3 steps of 5 the path is (10, 25), (10, 30), (10, 35); a negative step goes
    // upwards.
    for (int k = 1; k <= steps; ++k)
        path.push_back (from + juce::Point<int> (0, k * step));

    return path;
}

// The key stays down until a second call with down set to false, so calls have to come in pairs.
void XDisplayDriver::holdKey (unsigned long keySymbol, bool down)
{
    auto* d = asDisplay (display);
    XTestFakeKeyEvent (d, XKeysymToKeycode (d, (KeySym) keySymbol), down ? True : False, CurrentTime);
    XFlush (d);
}

void XDisplayDriver::requestClose (const Window& window)
{
    auto* d = asDisplay (display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected.
    XSendEvent (d, window.id, False, NoEventMask, &event);
    XFlush (d);
}

void XDisplayDriver::watchWindowsShown()
{
    auto* d = asDisplay (display);
    // This mask on the root reports the mapping of its direct children, which are the top-level
    // windows. The sync makes the selection take effect before the method returns.
    XSelectInput (d, DefaultRootWindow (d), SubstructureNotifyMask);
    XSync (d, False);
}

std::vector<unsigned long> XDisplayDriver::takeWindowsShown()
{
    auto* d = asDisplay (display);
    // The round trip brings in the events the server has already produced; without it the loop
    // could find the queue empty too early.
    XSync (d, False);
    std::vector<unsigned long> shown;

    while (XPending (d) > 0)
    {
        XEvent event {};
        XNextEvent (d, &event);

        // Other events in the queue are read and dropped. A window that was mapped twice appears
        // twice in the result.
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow (d) && ! event.xmap.override_redirect)
            shown.push_back (event.xmap.window);
    }

    return shown;
}

juce::Image XDisplayDriver::capture (juce::Rectangle<int> area)
{
    return pictureOfScreen (area);
}
