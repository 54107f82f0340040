// The VST3 bundle's editor as a host shows it: at the design size, resized
// within its limits, and opened again at the size it kept.

#include <gtest/gtest.h>

#include "HostedEditorChecks.h"

namespace
{
/** Whether the picture shows the editor's panel: the frame around the scene
    at the top left and the stripe above the bottom row. */
bool showsTheEditor (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto h = image.getHeight();
    return image.getPixelAt (2, 2) == juce::Colour (0xffededed) && image.getPixelAt (30, h - 51) == juce::Colour (0xff8996a0);
}
} // namespace

TEST (Halvor3DVST3Editor, AHostShowsItAtTheDesignSizeAndOpensItAgainAtTheSizeItKept)
{
    HostedBundle bundle (TREVANT_VST3_BINARY);
    ASSERT_TRUE (bundle.isScanned()) << bundle.describe();

    juce::String error;
    auto plugin = bundle.load (44100.0, 512, &error);
    ASSERT_TRUE (plugin.isLoaded()) << error;
    ASSERT_TRUE (plugin->hasEditor());

    {
        HostedEditorWindow window (*plugin, { 1000, 700 });
        ASSERT_TRUE (window.isOpen());
        ASSERT_TRUE (window.waitForSize (700, 520));
        EXPECT_TRUE (window.snapshotWhenShown ("halvor3d-vst3-700x520.png", showsTheEditor));

        // The host resizes the window; the plug-in keeps to its minimum.
        auto& editor = window.getEditor();
        editor.setSize (500, 400);
        pumpMessages (200);
        EXPECT_EQ (editor.getWidth(), 700) << "below the design size is refused";
        EXPECT_EQ (editor.getHeight(), 520);
        editor.setSize (1000, 700);
        EXPECT_TRUE (window.waitForSize (1000, 700));
    }

    EXPECT_EQ (plugin->getActiveEditor(), nullptr) << "closed";

    // The plug-in kept the size: the next editor opens at it, scene and all.
    HostedEditorWindow window (*plugin, { 1000, 700 });
    ASSERT_TRUE (window.isOpen());
    EXPECT_TRUE (window.waitForSize (1000, 700));
    EXPECT_TRUE (window.snapshotWhenShown ("halvor3d-vst3-1000x700.png", showsTheEditor));
}
