#include "VanquorView.h"

VanquorView::VanquorView (const juce::String& componentName)
    : MyJuceSlider2D (componentName)
{
    // The plot is a picture over the pad: the pad takes every click and
    // answers the host's questions about the control under the mouse.
    plot.setInterceptsMouseClicks (false, false);
    plot.setAxisSwitchEnabled (false);
    plot.setFillsBackground (false);
    addAndMakeVisible (plot);
}

VanquorView::~VanquorView() = default;

void VanquorView::setBoundsAndLayout (int x, int y, int width, int height)
{
    MyJuceSlider2D::setBoundsAndLayout (x, y, width, height);
    plot.setDisplayBounds (0, 0, width, height);
}

void VanquorView::setSpectrum (const float* values, int bins)
{
    plot.setSpectrum (values, bins);
}

void VanquorView::setSpectrumColour (juce::Colour colour)
{
    plot.setCurveColour (colour);
}
