#include "VanquorView.h"

VanquorView::VanquorView (const juce::String& componentName)
    : MyJuceSlider2D (componentName)
{
}

VanquorView::~VanquorView() = default;

void VanquorView::setBoundsAndLayout (int x, int y, int width, int height)
{
    MyJuceSlider2D::setBoundsAndLayout (x, y, width, height);
}

void VanquorView::setSpectrum (const float*, int)
{
}

void VanquorView::setSpectrumColour (juce::Colour colour)
{
    spectrumColour = colour;
}
