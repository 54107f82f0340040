// The main of every test binary: GoogleTest on top of an initialised JUCE,
// with a forgiving X error handler so that windows work under a bare Xvfb.

#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Last: its macros would break the headers above.
#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

#if TREVANT_SANITIZED
// The sanitised suites' defaults, also when run by hand; the environment can
// still add to them. JUCE is not instrumented, so the annotations of its
// containers cannot match ours: container-overflow checks would report
// false faults.
extern "C" __attribute__ ((visibility ("default"), used)) const char* __asan_default_options()
{
    return "detect_container_overflow=0";
}

extern "C" __attribute__ ((visibility ("default"), used)) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Under ThreadSanitizer a race fails the case at once.
extern "C" __attribute__ ((visibility ("default"), used)) const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1";
}
#endif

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
