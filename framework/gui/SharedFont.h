#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one typeface of a process from which every widget, dialog and view
    of the suite makes its fonts. Each effect instance acquires it in its
    constructor and releases it in its destructor: the first user creates the
    typeface, the last one drops it, and a later user creates it again.

    The face asked for is Arial; where the system has no Arial, an installed
    sans-serif with the same metrics is taken, chosen once per process.
*/
class SharedFont
{
public:
    static void acquire();
    static void release();

    /** A font on the shared typeface, bold when asked, at the given height.
        While no effect holds the typeface, a font of the same face by name. */
    static juce::Font makeFont (float height, bool bold);

    /** A font of the shared face with JUCE style flags. */
    static juce::Font getFont (float height, int styleFlags = juce::Font::plain);

    /** The shared typeface; null while no effect holds it. */
    static juce::Typeface::Ptr getTypeface();

    /** The face name that "Arial" resolved to on this system. */
    static juce::String getResolvedTypefaceName();

    /** The number of effect instances that hold the typeface. */
    static int getUserCount();
};
