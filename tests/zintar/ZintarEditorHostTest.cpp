// The VST3 bundle's editor as a host shows it, while a sine plays.

#include <gtest/gtest.h>

#include "HostedEditorChecks.h"

namespace
{
/** Whether the picture shows the editor's panel: the upper frame at the top
    left and the stripe above the bottom row. */
bool showsTheEditor (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto h = image.getHeight();
    return image.getPixelAt (4, 3) == juce::Colour (0xffededed) && image.getPixelAt (30, h - 51) == juce::Colour (0xff8996a0);
}

/** The panel, a curve in the spectrum view (111, 5, W − 216, H − 244) and a
    lit meter (beside it, A + B − 14 from the left, 10 wide). */
bool showsTheMeterAndTheSpectrum (const juce::Image& image)
{
    if (! showsTheEditor (image))
        return false;

    const auto w = image.getWidth(), h = image.getHeight();
    auto curve = 0;

    for (int x = 112; x < w - 106; x += 3)
        for (int y = 6; y < h - 240; ++y)
            if (const auto p = image.getPixelAt (x, y); p.getBlue() > 200 && p.getRed() > 90 && p.getRed() < 170)
                ++curve;

    const auto meterX = w - 88 - 14 + 5;
    return curve > 20 && image.getPixelAt (meterX, h - 242) != juce::Colours::black;
}
} // namespace

TEST (ZintarVST3Editor, AHostOpensResizesAndClosesIt)
{
    expectAHostOpensResizesAndClosesTheEditor ("zintar", { 580, 377 }, { { 870, 500 } }, showsTheEditor);
}

TEST (ZintarVST3Editor, ShowsTheMeterAndTheSpectrumOfASineAtBothSizes)
{
    HostedBundle bundle (TREVANT_VST3_BINARY);
    ASSERT_TRUE (bundle.isScanned()) << bundle.describe();
    juce::String error;
    auto plugin = bundle.load (44100.0, 512, &error);
    ASSERT_TRUE (plugin.isLoaded()) << error;
    plugin.prepare (44100.0, 512);

    HostedEditorWindow window (*plugin, { 870, 500 });
    ASSERT_TRUE (window.isOpen());

    for (const auto& [w, h] : { std::pair { 580, 377 }, std::pair { 870, 500 } })
    {
        window.getEditor().setSize (w, h);
        ASSERT_TRUE (window.waitForSize (w, h));

        // Half a second of a 1 kHz sine through the combs, then the editor's
        // ticks take the level and the spectrum.
        plugin.render (22050, { sine (1000.0, 44100.0) });
        pumpMessages (400);
        EXPECT_TRUE (window.snapshotWhenShown ("zintar-vst3-sine-" + juce::String (w) + "x" + juce::String (h) + ".png", showsTheMeterAndTheSpectrum))
            << "no meter or spectrum at " << w << " x " << h;
    }
}
