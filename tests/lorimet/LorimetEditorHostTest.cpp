// The VST3 bundle's editor as a host shows it.

#include <gtest/gtest.h>

#include "HostedEditor.h"
#include "HostedPlugin.h"
#include "MessagePump.h"

namespace
{
/** Whether the picture shows the editor: the left panel's grey at the top
    left and the separator above the bottom row. */
bool showsTheEditor (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto h = image.getHeight();
    return image.getPixelAt (3, 3) == juce::Colour (0xffededed) && image.getPixelAt (30, h - 51) == juce::Colour (0xff8996a0);
}
} // namespace

TEST (LorimetVST3Editor, AHostOpensResizesAndClosesIt)
{
    HostedBundle bundle (TREVANT_VST3_BINARY);
    ASSERT_TRUE (bundle.isScanned()) << bundle.describe();

    juce::String error;
    auto plugin = bundle.load (44100.0, 512, &error);
    ASSERT_TRUE (plugin.isLoaded()) << error;

    {
        HostedEditorWindow window (*plugin, { 800, 640 });
        ASSERT_TRUE (window.isOpen());
        auto& editor = window.getEditor();

        ASSERT_TRUE (window.waitForSize (497, 454)) << editor.getWidth() << " x " << editor.getHeight();
        EXPECT_TRUE (window.snapshotWhenShown ("lorimet-vst3-497x454.png", showsTheEditor));

        editor.setSize (800, 640);
        EXPECT_TRUE (window.waitForSize (800, 640));
        EXPECT_TRUE (window.snapshotWhenShown ("lorimet-vst3-800x640.png", showsTheEditor));

        editor.setSize (400, 300);
        pumpMessages (200);
        EXPECT_EQ (editor.getWidth(), 497) << "below the design size is refused";
        EXPECT_EQ (editor.getHeight(), 454);

        editor.setSize (600, 500);
        EXPECT_TRUE (window.waitForSize (600, 500));
    }

    EXPECT_EQ (plugin->getActiveEditor(), nullptr) << "closed";

    // The next editor opens at the size the plug-in stored.
    HostedEditorWindow window (*plugin, { 800, 640 });
    ASSERT_TRUE (window.isOpen());
    EXPECT_TRUE (window.waitForSize (600, 500)) << window.getEditor().getWidth() << " x " << window.getEditor().getHeight();
}
