#pragma once

#include <memory>
#include <juce_core/juce_core.h>

/** The process-wide holder of at most one JUCE logger. Closing it, and the
    end of the program, detach the logger from JUCE and delete it. */
class cLogfile
{
public:
    static void open (std::unique_ptr<juce::Logger> logger);
    static void close();
    static bool isOpen();
};
