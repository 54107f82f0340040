/*
 * Gives the tab pages their fixed size and two helpers that add and position widgets without
 * owning them, both passing over null pointers so that a page can list its widgets unchecked.
 */
#include "HalvorTabComponent.h"

HalvorTabComponent::HalvorTabComponent (const juce::String& name, Halvor& effect)
    : juce::Component (name),
      halvor (effect)
{
    setSize (width, height);
}

void HalvorTabComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.fillRect (getWidth() - 60, 0, 60, getHeight());
}

void HalvorTabComponent::adoptAll (std::initializer_list<juce::Component*> widgets)
{
    for (auto* widget : widgets)
        if (widget != nullptr)
            addAndMakeVisible (widget);
}

void HalvorTabComponent::place (juce::Component* widget, int x, int y, int w, int h)
{
    if (widget != nullptr)
        widget->setBounds (x, y, w, h);
}
