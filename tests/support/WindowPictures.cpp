/*
 * Copies what the X server shows into a JUCE image, either a component's window or an area of the
 * screen. Both entry points call grab with a function that picks the X window to read. Each
 * picture uses a display connection of its own, and a failed one comes back as an invalid image.
 */
#include "WindowPictures.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
/** The 8-bit value of a channel of a pixel, whatever the width of its mask. */
juce::uint8 channelOf (unsigned long pixel, unsigned long mask)
{
    // Moves the mask down to bit 0, where it equals the channel's largest value: mask 0xF800 gives
    // shift 11, and a raw 16 becomes 16 * 255 / 31 = 131.
    int shift = 0;

    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return (juce::uint8) (((pixel >> shift) & mask) * 255 / (mask != 0 ? mask : 1));
}

juce::Image grab (::Window (*windowOf) (Display*, juce::ComponentPeer*), juce::ComponentPeer* peer, juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr || area.isEmpty())
    {
        if (display != nullptr)
            XCloseDisplay (display);

        return {};
    }

    XSync (display, False);
    // Reading a window takes in its visible child windows; an area reaching outside it is an X
    // error.
    auto* shot = XGetImage (display, windowOf (display, peer), area.getX(), area.getY(), (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    juce::Image image;

    if (shot != nullptr)
    {
        image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (shot, x, y);
                image.setPixelAt (x, y, juce::Colour (channelOf (p, shot->red_mask), channelOf (p, shot->green_mask), channelOf (p, shot->blue_mask)));
            }
        }

        XDestroyImage (shot);
    }

    XCloseDisplay (display);
    return image;
}
} // namespace

juce::Image pictureOfWindow (juce::Component& onDesktop)
{
    auto* peer = onDesktop.getPeer();

    if (peer == nullptr)
        return {};

    return grab ([] (Display*, juce::ComponentPeer* p)
                 { return (::Window) (juce::pointer_sized_uint) p->getNativeHandle(); },
                 peer,
                 onDesktop.getLocalBounds());
}

juce::Image pictureOfScreen (juce::Rectangle<int> area)
{
    return grab ([] (Display* d, juce::ComponentPeer*)
                 { return DefaultRootWindow (d); },
                 nullptr,
                 area);
}
