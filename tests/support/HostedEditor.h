#pragma once

#include <functional>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

/*  A hosted plug-in's editor in a host's window on the display, and PNG
    snapshots of what the display shows. JUCE's VST3 hosting embeds the
    plug-in's own window, so pictures come from the X server, not from
    JUCE's component snapshot. For GUI tests only (trevant_add_test ... GUI).

        HostedEditorWindow window (*plugin, { 800, 500 });   // room for the largest size tested
        ASSERT_TRUE (window.isOpen());
        EXPECT_TRUE (window.waitForSize (580, 380));
        EXPECT_TRUE (window.snapshotWhenShown ("kelvane-vst3-580x380.png", showsMyPanel));
        window.getEditor().setSize (800, 500);
        EXPECT_TRUE (window.waitForSize (800, 500));
        EXPECT_TRUE (window.snapshotWhenShown ("kelvane-vst3-800x500.png", showsMyPanel));

    Closing the window deletes the editor, as a host does.
*/

/** What a picture must show before it is taken, for example a few pixels of
    the editor's panel. */
using ShownCheck = std::function<bool (const juce::Image&)>;

/** True once the picture is not a single colour: the plug-in has painted. */
bool showsSomething (const juce::Image& image);

class HostedEditorWindow
{
public:
    /** Opens the plug-in's editor in a top-level window near the bottom
        right corner of the display, with room for the largest size tested. */
    HostedEditorWindow (juce::AudioProcessor& plugin, juce::Rectangle<int> largestSize);
    ~HostedEditorWindow();

    bool isOpen() const noexcept { return editor != nullptr; }
    juce::AudioProcessorEditor& getEditor() const { return *editor; }

    /** Waits until the editor and the host's window have this size. */
    bool waitForSize (int width, int height, int timeoutMs = 5000);

    /** What the display shows of the window, the embedded plug-in window included. */
    juce::Image grab() const;

    /** Waits until the display shows the editor (the check holds), then writes
        the picture into the snapshot folder; false when it never did (the
        last picture is written all the same, for a person to look at). */
    bool snapshotWhenShown (const juce::String& fileName, const ShownCheck& shows = showsSomething, int timeoutMs = 10000);

private:
    class Window;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<Window> window;
};
