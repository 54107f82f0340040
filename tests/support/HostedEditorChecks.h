#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "HostedEditor.h"
#include "HostedPlugin.h"
#include "MessagePump.h"

/** What a host does with a plug-in's editor: open it at the design size,
    resize it to each larger size (a PNG snapshot at every size, named
    <name>-<format>-<w>x<h>.png, once the display shows it), refuse a size
    below the design size (VST3), close it, and open the next one at the last size.
    The bundle or module is the test's (trevant_add_test ... VST3 X or VST2 X). */
inline void expectAHostOpensResizesAndClosesTheEditor (const juce::String& binary, HostedBundle::Format format, const char* name, juce::Point<int> design, const std::vector<juce::Point<int>>& larger, const ShownCheck& shows)
{
    HostedBundle bundle (binary, format);
    ASSERT_TRUE (bundle.isScanned()) << bundle.describe();
    const juce::String formatName = format == HostedBundle::Format::vst2 ? "vst2" : "vst3";

    juce::String error;
    auto plugin = bundle.load (44100.0, 512, &error);
    ASSERT_TRUE (plugin.isLoaded()) << error;
    ASSERT_TRUE (plugin->hasEditor());

    auto room = design;

    for (const auto& size : larger)
        room = { juce::jmax (room.x, size.x), juce::jmax (room.y, size.y) };

    const auto snapshot = [name, &shows, &formatName] (HostedEditorWindow& window, juce::Point<int> size)
    {
        const auto file = juce::String (name) + "-" + formatName + "-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";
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

        // A VST3 host asks the plug-in first and shrinks it; through the 2.4
        // interface the host's window takes any size and a smaller one never
        // reaches the plug-in, which keeps its last size.
        if (format == HostedBundle::Format::vst3)
        {
            editor.setSize (design.x - 150, design.y - 80);
            pumpMessages (200);
            EXPECT_EQ (editor.getWidth(), design.x) << "below the design size is refused";
            EXPECT_EQ (editor.getHeight(), design.y);

            editor.setSize (design.x + 60, design.y + 40);
            EXPECT_TRUE (window.waitForSize (design.x + 60, design.y + 40));
        }
    }

    EXPECT_EQ (plugin->getActiveEditor(), nullptr) << "closed";

    // The plug-in stored the last size: the next editor opens at it.
    const auto last = format == HostedBundle::Format::vst3 || larger.empty() ? design + juce::Point<int> (60, 40) : larger.back();
    HostedEditorWindow window (*plugin, { room.x, room.y });
    ASSERT_TRUE (window.isOpen());
    EXPECT_TRUE (window.waitForSize (last.x, last.y)) << window.getEditor().getWidth() << " x " << window.getEditor().getHeight();
}

#ifdef TREVANT_VST3_BINARY
/** The same with the test's VST3 bundle. */
inline void expectAHostOpensResizesAndClosesTheEditor (const char* name, juce::Point<int> design, const std::vector<juce::Point<int>>& larger, const ShownCheck& shows)
{
    expectAHostOpensResizesAndClosesTheEditor (TREVANT_VST3_BINARY, HostedBundle::Format::vst3, name, design, larger, shows);
}
#endif
