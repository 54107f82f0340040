#pragma once

#include <vector>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "SpatialTestSupport.h"

/** Records the action messages of a broadcaster as they are delivered. */
class ActionRecorder : public juce::ActionListener
{
public:
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    /** The messages delivered once the message loop has run briefly. */
    juce::StringArray take()
    {
        pumpMessages (20);
        auto taken = messages;
        messages.clear();
        return taken;
    }

    juce::StringArray messages;
};

/** The records of a layout's speakers in use, to compare two layouts. */
inline std::vector<char> speakerBytes (const SpeakerLayout& layout)
{
    const auto* first = reinterpret_cast<const char*> (&layout);
    return { first, first + 4 + sizeof (Speaker) * (size_t) layout.getCount() };
}

