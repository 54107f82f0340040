// The main of every test binary: GoogleTest on top of an initialised JUCE,
// with a forgiving X error handler so that windows work under a bare Xvfb.

#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (std::getenv ("DISPLAY") != nullptr)
        XSetErrorHandler (ignoreXError);

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
