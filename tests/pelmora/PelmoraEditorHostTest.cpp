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
           && image.getPixelAt (w - 289, h - 106) == juce::Colour (0xffededed);
}
} // namespace

TEST (PelmoraVST3Editor, AHostOpensResizesAndClosesIt)
{
    // Twice the height: the right-hand rows spread, the voices stay at the bottom.
    expectAHostOpensResizesAndClosesTheEditor ("pelmora", { 580, 380 }, { { 580, 760 } }, showsTheEditor);
}
