// libFuzzer's entry points for every target of the suite, and the seed
// writing mode of the executables.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "FuzzTarget.h"

namespace juce
{
// JUCE's own single-message dispatch, which its dispatch loops call.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// JUCE is not instrumented, so the annotations of its containers cannot
// match ours: container-overflow checks would report false faults.
extern "C" __attribute__ ((visibility ("default"), used)) const char* __asan_default_options()
{
    return "detect_container_overflow=0";
}

extern "C" __attribute__ ((visibility ("default"), used)) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

namespace
{
/** JUCE, then the target; taken down in the opposite order when the
    process ends. */
struct Process
{
    Process() : target (makeFuzzTarget()) {}

    ~Process()
    {
        target.reset();
        juce::DeletedAtShutdown::deleteAll();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<FuzzTarget> target;
};

Process& process()
{
    static Process p;
    return p;
}

void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace

void FuzzSeeds::add (const juce::String& name, const void* data, size_t size)
{
    if (! folder.getChildFile (name).replaceWithData (data, size))
    {
        std::fprintf (stderr, "cannot write seed %s into %s\n", name.toRawUTF8(), folder.getFullPathName().toRawUTF8());
        std::exit (1);
    }

    ++count;
}

void fuzzRequire (bool condition, const char* property)
{
    if (condition)
        return;

    std::fprintf (stderr, "==FUZZ== property broken: %s\n", property);
    std::abort();
}

juce::String fuzzTextOf (const uint8_t* data, size_t size)
{
    return juce::String::createStringFromData (data, (int) std::min (size, (size_t) std::numeric_limits<int>::max()));
}

juce::String fuzzPaddedTo (const juce::String& document, size_t bytes)
{
    const auto opening = juce::String ("<!--"), closing = juce::String ("-->");
    const auto size = document.getNumBytesAsUTF8() + (size_t) (opening.length() + closing.length());

    if (size > bytes)
        return document;

    const auto split = document.startsWith ("<?") ? document.indexOf ("?>") + 2 : 0;
    return document.substring (0, split) + opening + juce::String::repeatedString ("x", (int) (bytes - size)) + closing + document.substring (split);
}

bool fuzzNear (float a, float b)
{
    return std::abs (a - b) <= 1.0e-6f * std::max ({ 1.0f, std::abs (a), std::abs (b) });
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    for (int i = 1; i + 1 < *argc; ++i)
    {
        if (std::strcmp ((*argv)[i], "--write-seeds") != 0)
            continue;

        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ((*argv)[i + 1]);

        // Targets that write their seeds at once under one new folder race
        // to make it: a folder that another made meanwhile is no failure.
        std::error_code error;
        std::filesystem::create_directories (folder.getFullPathName().toStdString(), error);

        if (! folder.isDirectory())
        {
            std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
            std::exit (1);
        }

        FuzzSeeds seeds (folder);
        process().target->writeSeeds (seeds);
        deliverPendingMessages();
        std::printf ("%d seeds in %s\n", seeds.getCount(), folder.getFullPathName().toRawUTF8());
        std::exit (0);
    }

    process();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    process().target->run (data, size);
    deliverPendingMessages();
    return 0;
}
