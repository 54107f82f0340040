// The VST3 bundle's editor as a host shows it.

#include <gtest/gtest.h>

#include "HostedEditorChecks.h"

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
    expectAHostOpensResizesAndClosesTheEditor ("kelvane", { 580, 380 }, { { 800, 500 } }, showsTheEditor);
}
