#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  PNG snapshots of editors, written into the build tree's snapshot folder
    for a person to look at.

    In-process (no display needed):
        const auto image = snapshotComponent (*editor, 580, 380, "kelvane-editor-580x380.png");
        EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xffededed));

    A hosted editor's window: HostedEditorWindow::snapshotWhenShown (HostedEditor.h).
*/

/** Where the snapshots go: <build>/snapshots. */
juce::File snapshotFolder();

/** Writes the picture as a PNG into the snapshot folder and reads it back;
    a failed write or read fails the test. */
void writeSnapshot (const juce::Image& image, const juce::String& fileName);

/** Gives the component the size, paints it as JUCE does without a display
    and writes the picture; returns it for pixel checks. */
juce::Image snapshotComponent (juce::Component& component, int width, int height, const juce::String& fileName);
