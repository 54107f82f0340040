#pragma once

#include <atomic>
#include <functional>
#include <juce_opengl/juce_opengl.h>
#include <memory>

#include "OmbrettTrail.h"
#include "gui/MyJuceSlider2D.h"

/** The large picture of the spectral drift effect's window: the newest
    spectrum over its fading trail (OmbrettTrail), and at the same time the
    pad of "Freq Shift" (x) and "Freq Scale" (y), whose thumb shows only
    while the pointer is over it.

    It draws through an OpenGL context attached to it, which only clears
    the frame; JUCE then renders paint into it, and without an active
    context paint draws nothing. The trail advances once per paint; the
    display repaints itself on its own timer, 80 ms apart.

    The outline colour follows the effect's target count (one colour step
    per target taken by a channel) and whether its drift runs: the display
    reads both on its own timer from the functions followEffect gives it,
    so no other thread ever reaches it.

    Message thread, except renderOpenGL (the OpenGL thread) and paint (the
    OpenGL thread with the message thread locked).
*/
class MyJuceOmbrettDisplay : public MyJuceSlider2D,
                             public juce::OpenGLRenderer
{
public:
    MyJuceOmbrettDisplay();
    ~MyJuceOmbrettDisplay() override;

    /** Bounds (6, 28, width, height) in the owner, the pad's layout for
        them, the curve back at the bottom, and the timer started at 40 ms. */
    void setBoundsAndLayout (int width, int height);

    /** The newest spectrum: the power of each of binCount bins, read during
        the call only. Drawn in the outline colour of the moment; the timer
        shows it. */
    virtual void setSpectrum (const float* power, int binCount);

    /** The outline takes the next of its three drift colours. */
    virtual void nextColour();

    /** Whether the outline shows the drift colours (the drift runs). */
    virtual void setDriftShown (bool shown);

    /** Where the timer reads the effect's target count and drift switch
        (any thread may write what they read; they must not block). */
    void followEffect (std::function<uint32_t()> targetCount, std::function<bool()> driftRuns);

    /** The work of one paint, without asking for an OpenGL context: the
        trail advanced and drawn to the display's size, then the pad's
        thumb at its fading opacity. */
    void paintFrame (juce::Graphics& g);

    int getColourIndex() const noexcept { return colourIndex.load(); }
    bool isDriftShown() const noexcept { return driftShown.load(); }
    float getPadAlpha() const noexcept { return padAlpha; }
    OmbrettTrail& getTrail() noexcept { return *trail; }
    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    void newOpenGLContextCreated() override {}
    void renderOpenGL() override;
    void openGLContextClosing() override {}

    static constexpr int firstInterval = 40, repaintInterval = 80;

private:
    void followTheEffect();

    std::unique_ptr<OmbrettTrail> trail;
    std::atomic<int> colourIndex { 0 };
    std::atomic<bool> driftShown { false };
    float padAlpha = 0.0f;
    float padAlphaStep = -0.04f;

    std::function<uint32_t()> targetCountSource;
    std::function<bool()> driftSource;
    uint32_t targetsSeen = 0;

    juce::OpenGLContext openGLContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceOmbrettDisplay)
};
