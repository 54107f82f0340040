/*
 * Puts a plug-in's editor into a bare top-level window and reads back what the display shows of
 * it. The editor's size leads and the window follows, so the waits check both while the message
 * pump lets resizes and repaints arrive. Without an editor there is no window either: waits for a
 * size fail at once and pictures are invalid images.
 */
#include "HostedEditor.h"

#include "MessagePump.h"
#include "Snapshots.h"
#include "WindowPictures.h"

bool showsSomething (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto first = image.getPixelAt (0, 0);

    // Every third pixel in both directions is enough to tell a painted editor from a blank one; a
    // detail under three pixels wide can slip through.
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            if (image.getPixelAt (x, y) != first)
                return true;

    return false;
}

/** A host's plug-in window: a top-level window that holds the host-side
    editor and follows its size, as a host's window does. */
class HostedEditorWindow::Window : public juce::Component
{
public:
    Window (juce::AudioProcessorEditor& editorToShow, juce::Rectangle<int> room) : editor (editorToShow)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        // The corner is placed for the largest size, so later growth stays on the display: a user
        // area ending at 1920 with room for 800 gives x = 1110. A display smaller than the room
        // gives 0.
        setBounds (juce::jmax (0, area.getRight() - room.getWidth() - 10), juce::jmax (0, area.getBottom() - room.getHeight() - 10), editor.getWidth(), editor.getHeight());
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~Window() override
    {
        // The plug-in's window inside may hold the focus: it lets go while
        // its peer is still there to tell.
        if (hasKeyboardFocus (true))
            giveAwayKeyboardFocus();

        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void childBoundsChanged (juce::Component*) override { setSize (editor.getWidth(), editor.getHeight()); }

private:
    juce::AudioProcessorEditor& editor;
};

HostedEditorWindow::HostedEditorWindow (juce::AudioProcessor& plugin, juce::Rectangle<int> largestSize)
    : editor (plugin.createEditorIfNeeded())
{
    if (editor != nullptr)
        window = std::make_unique<Window> (*editor, largestSize);
}

HostedEditorWindow::~HostedEditorWindow()
{
    // The window goes first because it refers to the editor; the pump then handles what the
    // closing left in the queue.
    window.reset();
    editor.reset();
    pumpMessages (50);
}

bool HostedEditorWindow::waitForSize (int width, int height, int timeoutMs)
{
    return window != nullptr && pumpMessagesUntil ([&]
                                                   { return editor->getWidth() == width && editor->getHeight() == height
                                                            && window->getWidth() == width && window->getHeight() == height; },
                                                   timeoutMs);
}

juce::Image HostedEditorWindow::grab() const
{
    return window != nullptr ? pictureOfWindow (*window) : juce::Image();
}

bool HostedEditorWindow::snapshotWhenShown (const juce::String& fileName, const ShownCheck& shows, int timeoutMs)
{
    // Kept outside the lambda so that the last picture grabbed is still there to write after a
    // timeout.
    juce::Image image;
    const auto shown = pumpMessagesUntil ([&]
                                          {
                                              image = grab();
                                              return shows (image); },
                                          timeoutMs);

    if (image.isValid())
        writeSnapshot (image, fileName);

    return shown;
}
