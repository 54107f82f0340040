#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

/** Writes a picture as a PNG into the build tree's snapshot folder, for a
    person to look at, and reads it back. */
inline void writeSnapshot (const juce::Image& image, const juce::String& fileName)
{
    const juce::File folder (TREVANT_SNAPSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (fileName);
    file.deleteFile();

    {
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    const auto readBack = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (readBack.getBounds(), image.getBounds()) << file.getFullPathName();
}
