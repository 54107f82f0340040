// The VST3 bundle's editor as a host shows it.

#include <gtest/gtest.h>

#include "HostedEditorChecks.h"

namespace
{
/** Whether the picture shows the editor's panel: the display frame at the
    top left, the stripe above the bottom row and the labels frame. */
bool showsTheEditor (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto w = image.getWidth();
    const auto h = image.getHeight();
    return image.getPixelAt (3, 3) == juce::Colour (0xffededed) && image.getPixelAt (30, h - 51) == juce::Colour (0xff8996a0)
           && image.getPixelAt (w - 120, 8) == juce::Colours::black;
}
} // namespace

TEST (DravikVST3Editor, AHostOpensResizesAndClosesIt)
{
    // Larger both ways: the pad and the bottom rows grow, the rows spread.
    expectAHostOpensResizesAndClosesTheEditor ("dravik", { 550, 380 }, { { 800, 600 } }, showsTheEditor);
}
