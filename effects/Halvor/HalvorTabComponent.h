#pragma once

#include <initializer_list>

#include <juce_gui_basics/juce_gui_basics.h>

class Halvor;

/** What the two pages of the 2-D spatialiser's tabs share: 201 × 124, a
    black strip behind the value column, widgets that the main component
    makes and binds and the page adopts and places. Message thread only. */
class HalvorTabComponent : public juce::Component
{
public:
    static constexpr int width = 201, height = 124;

    void paint (juce::Graphics& g) override;

protected:
    HalvorTabComponent (const juce::String& name, Halvor& effect);

    /** Makes the given widgets children, in their order (null ones skipped). */
    void adoptAll (std::initializer_list<juce::Component*> widgets);

    static void place (juce::Component* widget, int x, int y, int w, int h);

    Halvor& halvor;
};
