/*
 * Paints a component off screen and stores the picture as a PNG, whose decoded size must then
 * match the image's.
 */
#include "Snapshots.h"

#include <gtest/gtest.h>

juce::File snapshotFolder()
{
    return juce::File (TREVANT_SNAPSHOT_DIR);
}

void writeSnapshot (const juce::Image& image, const juce::String& fileName)
{
    const auto folder = snapshotFolder();
    ASSERT_TRUE (folder.createDirectory()) << folder.getFullPathName();
    const auto file = folder.getChildFile (fileName);
    // FileOutputStream appends to an existing file, so an old picture would stay in front of the
    // new one.
    file.deleteFile();

    {
        // The inner scope closes the stream, flushing its buffer before the file is read back.
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream)) << file.getFullPathName();
    }

    const auto readBack = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (readBack.getBounds(), image.getBounds()) << file.getFullPathName();
}

juce::Image snapshotComponent (juce::Component& component, int width, int height, const juce::String& fileName)
{
    component.setSize (width, height);
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    writeSnapshot (image, fileName);
    return image;
}
