// The VST3 bundle's editor as a host shows it.

#include <gtest/gtest.h>

#include "HostedEditor.h"
#include "HostedPlugin.h"
#include "MessagePump.h"

namespace
{
/** Whether the picture shows the editor's panel: the display frame at the
    top left and the stripe above the bottom row. */
bool showsTheEditor (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto h = image.getHeight();
    return image.getPixelAt (2, 2) == juce::Colour (0xffededed) && image.getPixelAt (30, h - 51) == juce::Colour (0xff8996a0);
}
} // namespace

TEST (KelvaneVST3Editor, AHostOpensResizesAndClosesIt)
{
    HostedBundle bundle (TREVANT_VST3_BINARY);
    ASSERT_TRUE (bundle.isScanned()) << bundle.describe();

    juce::String error;
    auto plugin = bundle.load (44100.0, 512, &error);
    ASSERT_TRUE (plugin.isLoaded()) << error;
    ASSERT_TRUE (plugin->hasEditor());

    {
        HostedEditorWindow window (*plugin, { 900, 600 });
        ASSERT_TRUE (window.isOpen());
        auto& editor = window.getEditor();

        ASSERT_TRUE (window.waitForSize (580, 380))
            << "a new instance opens at 580 x 380, not " << editor.getWidth() << " x " << editor.getHeight();
        EXPECT_TRUE (window.snapshotWhenShown ("kelvane-vst3-580x380.png", showsTheEditor)) << "the display does not show the editor";

        // The host resizes the window; the plug-in keeps to its minimum.
        editor.setSize (800, 500);
        EXPECT_TRUE (window.waitForSize (800, 500));
        EXPECT_TRUE (window.snapshotWhenShown ("kelvane-vst3-800x500.png", showsTheEditor)) << "the display does not show the editor";

        editor.setSize (400, 300);
        pumpMessages (200);
        EXPECT_EQ (editor.getWidth(), 580) << "below the design size is refused";
        EXPECT_EQ (editor.getHeight(), 380);

        editor.setSize (640, 420);
        EXPECT_TRUE (window.waitForSize (640, 420));
    }

    EXPECT_EQ (plugin->getActiveEditor(), nullptr) << "closed";

    // The plug-in stored the last size: the next editor opens at it.
    HostedEditorWindow window (*plugin, { 900, 600 });
    ASSERT_TRUE (window.isOpen());
    EXPECT_TRUE (window.waitForSize (640, 420)) << window.getEditor().getWidth() << " x " << window.getEditor().getHeight();
}
