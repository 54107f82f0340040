#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Pictures of what the X server shows, for windowed tests only (trevant_add_test
    ... GUI). A component snapshot holds only what JUCE paints; these hold what
    the display shows: embedded plug-in windows and OpenGL frames included.

        const auto picture = pictureOfWindow (window);   // a component on the desktop
        EXPECT_GT (picture.getPixelAt (x, y).getRed(), 100);

    An invalid image when there is no display or no window.
*/

/** The window of a component on the desktop, its child windows included, in its own pixels. */
juce::Image pictureOfWindow (juce::Component& onDesktop);

/** An area of the screen, in screen pixels. */
juce::Image pictureOfScreen (juce::Rectangle<int> area);
