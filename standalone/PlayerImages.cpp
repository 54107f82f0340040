/*
 * Draws the button pictures and the level gradient in code, at fixed pixel sizes. The button
 * pictures share one helper that supplies a transparent canvas, so only the shape is painted in
 * the caller's colour; the gradient fills an opaque image of its own.
 */
#include "PlayerImages.h"

namespace
{
// The image is cleared on creation, so pixels that draw leaves alone stay transparent.
template <typename Draw>
juce::Image drawImage (int width, int height, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g, (float) width, (float) height);
    return image;
}

// The tip lies halfway between top and bottom: 2.5 and 14.5 put it at 8.5, the middle of a
// 17-pixel picture.
juce::Path triangleRight (float left, float top, float right, float bottom)
{
    juce::Path p;
    p.addTriangle (left, top, right, (top + bottom) * 0.5f, left, bottom);
    return p;
}
} // namespace

juce::Image PlayerImages::skipToStart (juce::Colour colour)
{
    return drawImage (17, 17, [colour] (juce::Graphics& g, float, float)
                      {
                          g.setColour (colour);
                          g.fillRect (3.0f, 3.0f, 2.5f, 11.0f);
                          juce::Path p;
                          // The tip at (5.5, 8.5) touches the bar's right edge, 3 + 2.5, at half
                          // its height.
                          p.addTriangle (14.0f, 3.0f, 5.5f, 8.5f, 14.0f, 14.0f);
                          g.fillPath (p); });
}

juce::Image PlayerImages::play (juce::Colour colour)
{
    return drawImage (17, 17, [colour] (juce::Graphics& g, float, float)
                      {
                          g.setColour (colour);
                          g.fillPath (triangleRight (4.0f, 2.5f, 14.5f, 14.5f)); });
}

juce::Image PlayerImages::loop (juce::Colour colour)
{
    return drawImage (23, 17, [colour] (juce::Graphics& g, float, float)
                      {
                          g.setColour (colour);
                          juce::Path ring;
                          ring.addRoundedRectangle (3.5f, 4.5f, 16.0f, 8.0f, 3.0f);
                          g.strokePath (ring, juce::PathStrokeType (2.0f));

                          // Arrow heads on the top and the bottom run, pointing round the ring.
                          juce::Path heads;
                          // Each head is centred on its run, y 4.5 and y 12.5. The upper points
                          // right and the lower left, so the ring reads clockwise.
                          heads.addTriangle (10.0f, 1.5f, 15.0f, 4.5f, 10.0f, 7.5f);
                          heads.addTriangle (13.0f, 9.5f, 8.0f, 12.5f, 13.0f, 15.5f);
                          g.fillPath (heads); });
}

juce::Image PlayerImages::record (juce::Colour colour)
{
    return drawImage (17, 17, [colour] (juce::Graphics& g, float, float)
                      {
                          g.setColour (colour);
                          g.fillEllipse (2.5f, 2.5f, 12.0f, 12.0f); });
}

juce::Image PlayerImages::meter()
{
    // No clearing is needed, as the fill below covers the whole image.
    juce::Image image (juce::Image::RGB, 16, 100, false);
    juce::Graphics g (image);
    juce::ColourGradient gradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::green, 0.0f, 100.0f, false);
    gradient.addColour (0.5, juce::Colours::yellow);
    g.setGradientFill (gradient);
    g.fillAll();
    return image;
}
