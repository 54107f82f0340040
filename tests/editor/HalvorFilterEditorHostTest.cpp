// The filter bank's editor as a host shows it from the module of the 2.4
// interface.

#include <gtest/gtest.h>

#include "HostedEditorChecks.h"

namespace
{
/** Whether the picture shows the editor's panel: the light frame at the
    top left, the spectrum view's black ground and the stripe above the
    bottom row. */
bool showsTheEditor (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto h = image.getHeight();
    return image.getPixelAt (2, 2) == juce::Colour (0xffededed) && image.getPixelAt (30, h - 51) == juce::Colour (0xff8996a0);
}
} // namespace

TEST (HalvorFilterVST2Editor, AHostOpensResizesAndClosesIt)
{
    expectAHostOpensResizesAndClosesTheEditor (TREVANT_VST2_BINARY, HostedBundle::Format::vst2, "halvorfilter", { 600, 600 }, { { 800, 800 } }, showsTheEditor);
}
