#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "HostedEditor.h"
#include "HostedPlugin.h"
#include "MessagePump.h"

/** What a host does with a bundle's editor: open it at the design size,
    resize it to each larger size (a PNG snapshot at every size, named
    <name>-vst3-<w>x<h>.png, once the display shows it), refuse a size below
    the design size, close it, and open the next one at the last size. */
inline void expectAHostOpensResizesAndClosesTheEditor (const char* name, juce::Point<int> design, const std::vector<juce::Point<int>>& larger, const ShownCheck& shows)
{
    HostedBundle bundle (TREVANT_VST3_BINARY);
    ASSERT_TRUE (bundle.isScanned()) << bundle.describe();

    juce::String error;
    auto plugin = bundle.load (44100.0, 512, &error);
    ASSERT_TRUE (plugin.isLoaded()) << error;
    ASSERT_TRUE (plugin->hasEditor());

    auto room = design;

    for (const auto& size : larger)
        room = { juce::jmax (room.x, size.x), juce::jmax (room.y, size.y) };

    const auto snapshot = [name, &shows] (HostedEditorWindow& window, juce::Point<int> size)
    {
        const auto file = juce::String (name) + "-vst3-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";
        EXPECT_TRUE (window.snapshotWhenShown (file, shows)) << "the display does not show the editor at " << size.x << " x " << size.y;
    };

    {
        HostedEditorWindow window (*plugin, { room.x, room.y });
        ASSERT_TRUE (window.isOpen());
        auto& editor = window.getEditor();

        ASSERT_TRUE (window.waitForSize (design.x, design.y))
            << "a new instance opens at " << design.x << " x " << design.y << ", not " << editor.getWidth() << " x " << editor.getHeight();
        snapshot (window, design);

        // The host resizes the window; the plug-in keeps to its minimum.
        for (const auto& size : larger)
        {
            editor.setSize (size.x, size.y);
            EXPECT_TRUE (window.waitForSize (size.x, size.y));
            snapshot (window, size);
        }

        editor.setSize (design.x - 150, design.y - 80);
        pumpMessages (200);
        EXPECT_EQ (editor.getWidth(), design.x) << "below the design size is refused";
        EXPECT_EQ (editor.getHeight(), design.y);

        editor.setSize (design.x + 60, design.y + 40);
        EXPECT_TRUE (window.waitForSize (design.x + 60, design.y + 40));
    }

    EXPECT_EQ (plugin->getActiveEditor(), nullptr) << "closed";

    // The plug-in stored the last size: the next editor opens at it.
    HostedEditorWindow window (*plugin, { room.x, room.y });
    ASSERT_TRUE (window.isOpen());
    EXPECT_TRUE (window.waitForSize (design.x + 60, design.y + 40)) << window.getEditor().getWidth() << " x " << window.getEditor().getHeight();
}
