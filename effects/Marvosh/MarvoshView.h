#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A delay-window strip of the fragment scrambler: where, in the delay range
    of the input buffers, the fragment of one player pair lies, and with what
    envelope. The background picture shows through a trapezoid whose base is
    the fragment's span and whose sides lean inwards with the envelope shape;
    everything else is black, and all of it while the pair replays a
    side-chain fragment. The main component feeds it every 50 ms.
*/
class MarvoshView : public juce::Component
{
public:
    MarvoshView() = default;

    /** The background picture, as an unshared copy; neither rescales nor repaints. */
    void setImage (const juce::Image& image);

    /** Sets the bounds and rescales the picture to them. Painting never rescales. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    /** The window as fractions of the width, the envelope shape, and whether
        the fragment comes from the side chain; repaints only on a change. */
    void setWindow (float start, float end, float shape, bool muted);

    void paint (juce::Graphics& g) override;

    float getWindowStart() const noexcept { return windowStart; }
    float getWindowEnd() const noexcept { return windowEnd; }
    float getRampWidth() const noexcept { return rampWidth; }
    bool isMuted() const noexcept { return muted; }
    const juce::Image& getScaledImage() const noexcept { return scaledImage; }

private:
    float windowStart = 0.0f;
    float windowEnd = 1.0f;
    float envelopeShape = 0.0f;
    float rampWidth = 0.0f;
    bool muted = false;
    juce::Image backgroundImage, scaledImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvoshView)
};
