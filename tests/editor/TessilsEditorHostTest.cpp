// The VST3 bundle's editor as a host shows it: JUCE's VST3 hosting embeds the
// plug-in's own window, so the pictures are taken from the display.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "MessagePump.h"
#include "Snapshots.h"

namespace
{
juce::File bundle()
{
    // The binary sits in <bundle>/Contents/<architecture>/.
    return juce::File (TESSILS_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

/** A host's plug-in window: a top-level window holding the host-side editor,
    away from where the other tests open theirs (the top left and the centre). */
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        // The bottom right corner has room for the largest size tested.
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        setBounds (juce::jmax (0, area.getRight() - 710), juce::jmax (0, area.getBottom() - 510), editor.getWidth(), editor.getHeight());
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~HostWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // The host follows the plug-in's size, as a host's window does.
    void childBoundsChanged (juce::Component*) override { setSize (editor.getWidth(), editor.getHeight()); }

private:
    juce::AudioProcessorEditor& editor;
};

int shiftOf (unsigned long mask)
{
    int shift = 0;

    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return shift;
}

/** What the display shows of a top-level window, the embedded plug-in window included. */
juce::Image grabWindow (juce::Component& window)
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return {};

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    XSync (display, False);
    const auto w = window.getWidth(), h = window.getHeight();
    auto* grabbed = XGetImage (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), 0, 0, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);
    juce::Image image;

    if (grabbed != nullptr)
    {
        image = juce::Image (juce::Image::RGB, w, h, false);
        const auto rs = shiftOf (grabbed->red_mask), gs = shiftOf (grabbed->green_mask), bs = shiftOf (grabbed->blue_mask);

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const auto p = XGetPixel (grabbed, x, y);
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p & grabbed->red_mask) >> rs), (juce::uint8) ((p & grabbed->green_mask) >> gs), (juce::uint8) ((p & grabbed->blue_mask) >> bs)));
            }
        }

        XDestroyImage (grabbed);
    }

    XCloseDisplay (display);
    return image;
}

/** Whether the picture shows the editor's panel: the display frame at the
    top left and the stripe above the bottom row. */
bool showsTheEditor (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto h = image.getHeight();
    return image.getPixelAt (2, 2) == juce::Colour (0xffededed) && image.getPixelAt (30, h - 51) == juce::Colour (0xff8996a0);
}

/** Waits until the display shows the editor at the window's size, then writes the picture. */
void expectShownAndSnapshot (HostWindow& window, const juce::String& fileName)
{
    juce::Image image;
    const auto shown = pumpMessagesUntil ([&]
                                          {
                                              image = grabWindow (window);
                                              return showsTheEditor (image); },
                                          10000);

    if (image.isValid())
        writeSnapshot (image, fileName);

    EXPECT_TRUE (shown) << fileName << ": the display does not show the editor";
}
} // namespace

TEST (TessilsVST3Editor, AHostOpensResizesAndClosesIt)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle().getFullPathName());
    ASSERT_EQ (types.size(), 1) << bundle().getFullPathName();

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    ASSERT_TRUE (instance->hasEditor());

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        HostWindow window (*editor);

        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return editor->getWidth() == 550 && editor->getHeight() == 380; },
                                        5000))
            << "a new instance opens at 550 x 380, not " << editor->getWidth() << " x " << editor->getHeight();
        expectShownAndSnapshot (window, "tessils-vst3-550x380.png");

        // The host resizes the window; the plug-in keeps to its minimum.
        editor->setSize (700, 500);
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return window.getWidth() == 700 && window.getHeight() == 500; },
                                        5000));
        EXPECT_EQ (editor->getBounds().getBottomRight(), juce::Point<int> (700, 500));
        expectShownAndSnapshot (window, "tessils-vst3-700x500.png");

        editor->setSize (400, 300);
        pumpMessages (200);
        EXPECT_EQ (editor->getWidth(), 550) << "below the design size is refused";
        EXPECT_EQ (editor->getHeight(), 380);

        editor->setSize (640, 420);
        pumpMessages (200);
        EXPECT_EQ (editor->getBounds().getBottomRight(), juce::Point<int> (640, 420));
    }

    EXPECT_EQ (instance->getActiveEditor(), nullptr) << "closed";

    // The plug-in stored the last size: the next editor opens at it.
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        HostWindow window (*editor);
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return editor->getWidth() == 640 && editor->getHeight() == 420; },
                                        5000))
            << editor->getWidth() << " x " << editor->getHeight();
    }

    instance.reset();
    pumpMessages (50);
}
