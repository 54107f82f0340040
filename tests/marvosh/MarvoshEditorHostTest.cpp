// The VST3 bundle's editor as a host shows it.

#include <gtest/gtest.h>

#include "HostedEditorChecks.h"

namespace
{
/** Whether the picture shows the editor's panel: the display frame at the
    top left, the stripe above the bottom row and the values frame. */
bool showsTheEditor (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto w = image.getWidth();
    const auto h = image.getHeight();
    return image.getPixelAt (3, 3) == juce::Colour (0xffededed) && image.getPixelAt (30, h - 51) == juce::Colour (0xff8996a0)
           && image.getPixelAt (w - 300, h - 100) == juce::Colour (0xffededed);
}
} // namespace

TEST (MarvoshVST3Editor, AHostOpensResizesAndClosesIt)
{
    // Larger: the pad and the rows spread with the height, the right-hand
    // column keeps its distance to the right edge.
    expectAHostOpensResizesAndClosesTheEditor ("marvosh", { 560, 380 }, { { 900, 600 } }, showsTheEditor);
}
