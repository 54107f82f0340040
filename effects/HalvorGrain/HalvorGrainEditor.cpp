/*
 * Joins the main component to the effect: construction hands the grain-cloud window its layouts
 * and grain manager, timer ticks bring it the current centre, and a change broadcast refreshes the
 * controls. Stepping a value label first tries the granulator's own step table and falls back to
 * MyEditor for rows outside it. An own step reads the label's text, writes a new text and has the
 * effect turn that into a parameter value.
 */
#include "HalvorGrainEditor.h"

#include <cmath>
#include <cstdlib>

#include "HalvorGrain.h"
#include "values/ValueHelpers.h"

// halvorGrain is declared before mainComponent and so is set first; mainComponent receives this
// editor while it is still under construction.
HalvorGrainEditor::HalvorGrainEditor (HalvorGrain& effect)
    : MyEditor (effect),
      halvorGrain (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent, mainComponent.halvorControl);
    mainComponent.setHalvorControlLayoutStore (&effect.getLayouts());
    mainComponent.setHalvorControlGrainManager (&effect.getGrainManager());
}

HalvorGrainEditor::~HalvorGrainEditor() = default;

void HalvorGrainEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int HalvorGrainEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void HalvorGrainEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void HalvorGrainEditor::timerUpdate()
{
    mainComponent.updateSourcePosition();
}

void HalvorGrainEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

//==============================================================================
bool HalvorGrainEditor::stepOwnRow (int index, bool up)
{
    struct Step
    {
        // Steps and limits are in the units of the label's text, not in parameter values.
        double fine, coarse, low, high;
        const char* format;
        bool whole;
    };

    Step step {};

    switch (index)
    {
        case HalvorGrain::numberOfGrainsIndex:
            step = { 1.0, 10.0, 0.0, 50.0, "%3.0f", true };
            break;
        case HalvorGrain::durationIndex:
        case HalvorGrain::delayIndex:
            step = { 0.1, 1.0, 0.0, 10.0, "%6.3f", false };
            break;
        case HalvorGrain::pitchIndex:
            step = { 0.1, 1.0, -12.0, 12.0, "%f", false };
            break;
        default:
            return false;
    }

    const auto stepper = [step, up] (char* text, size_t textSize, bool coarse)
    {
        // Text without a number reads as 0. For pitch, a coarse step up from "11.5" gives 12.5,
        // which is limited to 12.
        auto v = std::strtod (text, nullptr) + (up ? 1.0 : -1.0) * (coarse ? step.coarse : step.fine);

        if (step.whole)
            v = std::round (v);

        formatFloat (text, textSize, step.format, (float) juce::jlimit (step.low, step.high, v));
    };

    const auto reader = [this, index] (const char* text)
    { return halvorGrain.getParameterValueFromText (index, text); };

    stepParameterText (index, up, stepper, reader);
    return true;
}

void HalvorGrainEditor::stepParameterUp (int index)
{
    if (! stepOwnRow (index, true))
        MyEditor::stepParameterUp (index);
}

void HalvorGrainEditor::stepParameterDown (int index)
{
    if (! stepOwnRow (index, false))
        MyEditor::stepParameterDown (index);
}
