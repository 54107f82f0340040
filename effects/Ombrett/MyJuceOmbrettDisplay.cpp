/*
 * Paints the spectrum's trail with the pad over it, paced by a timer that setBoundsAndLayout
 * starts. Each tick first brings colour and drift switch up to date, then asks for the repaint
 * that moves the trail on.
 */
#include "MyJuceOmbrettDisplay.h"

#include "OmbrettPictures.h"

MyJuceOmbrettDisplay::MyJuceOmbrettDisplay()
    : MyJuceSlider2D ("noname"),
      trail (std::make_unique<OmbrettTrail>())
{
    // The pad is transparent over the trail, and the display's timer runs
    // for as long as it exists.
    noBlackBackground = true;
    externalTimer = true;
    setThumbImage (OmbrettPictures::padThumb());

    openGLContext.setRenderer (this);
    openGLContext.setMultisamplingEnabled (true);
    openGLContext.attachTo (*this);
}

MyJuceOmbrettDisplay::~MyJuceOmbrettDisplay()
{
    // Once detached, the context no longer calls paint, so the trail that paint uses may go only
    // after that.
    stopTimer();
    openGLContext.detach();
    trail.reset();
}

void MyJuceOmbrettDisplay::setBoundsAndLayout (int width, int height)
{
    MyJuceSlider2D::setBoundsAndLayout (6, 28, width, height);
    trail->resetCurve();
    startTimer (firstInterval);
    openGLContext.triggerRepaint();
}

void MyJuceOmbrettDisplay::followEffect (std::function<uint32_t()> targetCount, std::function<bool()> driftRuns)
{
    targetCountSource = std::move (targetCount);
    driftSource = std::move (driftRuns);
    // Targets taken before this call count as seen and do not turn the colour.
    targetsSeen = targetCountSource != nullptr ? targetCountSource() : 0;

    if (driftSource != nullptr)
        setDriftShown (driftSource());
}

void MyJuceOmbrettDisplay::followTheEffect()
{
    if (driftSource != nullptr)
        setDriftShown (driftSource());

    if (targetCountSource == nullptr)
        return;

    // Three colours in turn: only the count modulo 3 matters.
    const auto count = targetCountSource();
    // The unsigned difference also holds when the count wraps. From 7 to 12 it is 5, which gives 2
    // steps.
    const auto steps = (count - targetsSeen) % 3u;
    targetsSeen = count;

    for (uint32_t i = 0; i < steps; ++i)
        nextColour();
}

void MyJuceOmbrettDisplay::setSpectrum (const float* power, int binCount)
{
    // Index 3 lies outside the 0 to 2 that nextColour cycles through and stands for the drift
    // being off.
    trail->setSpectrum (power, binCount, driftShown.load() ? colourIndex.load() : 3);
}

void MyJuceOmbrettDisplay::nextColour()
{
    colourIndex = (colourIndex.load() + 1) % 3;
}

void MyJuceOmbrettDisplay::setDriftShown (bool shown)
{
    driftShown = shown;
}

void MyJuceOmbrettDisplay::mouseEnter (const juce::MouseEvent&)
{
    padAlphaStep = 0.1f;
}

void MyJuceOmbrettDisplay::mouseExit (const juce::MouseEvent&)
{
    padAlphaStep = -0.04f;
}

void MyJuceOmbrettDisplay::paint (juce::Graphics& g)
{
    if (trail == nullptr)
        return;

    g.setOpacity (1.0f);

    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;

    paintFrame (g);
}

void MyJuceOmbrettDisplay::paintFrame (juce::Graphics& g)
{
    trail->advance();
    trail->drawInto (g, getLocalBounds());

    // At 0.1 a paint the thumb is fully there after 10 paints; at -0.04 it takes 25 to vanish.
    padAlpha = juce::jlimit (0.0f, 1.0f, padAlpha + padAlphaStep);
    g.setOpacity (padAlpha);
    MyJuceSlider2D::paint (g);
    g.setOpacity (1.0f);
}

void MyJuceOmbrettDisplay::renderOpenGL()
{
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
        juce::OpenGLHelpers::clear (juce::Colours::black);
}

void MyJuceOmbrettDisplay::timerCallback()
{
    // Starting again after the work also turns the first 40 ms into 80.
    stopTimer();
    MyJuceSlider2D::timerCallback();
    followTheEffect();
    repaint();
    startTimer (repaintInterval);
}
