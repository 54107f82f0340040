/*
 * Ties the plug-in window to its one main component: layout, parameter lookup, highlighting and
 * refreshes are forwarded to it. Stepping is decided here: both step methods offer the row to
 * stepFrequency first, and the base class steps it only when that returns false.
 */
#include "TindralEditor.h"

#include <cstdio>
#include <cstdlib>

#include "Tindral.h"
#include "TindralParams.h"

TindralEditor::TindralEditor (Tindral& effect)
    : MyEditor (effect),
      tindral (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

TindralEditor::~TindralEditor() = default;

void TindralEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int TindralEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void TindralEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void TindralEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

bool TindralEditor::stepFrequency (int index, bool up)
{
    if (index != Tindral::inputFrequencyIndex && index != Tindral::outputFrequencyIndex)
        return false;

    const auto stepper = [up] (char* text, size_t textSize, bool coarse)
    {
        const auto step = coarse ? 100.0 : 1.0;
        // strtod yields 0 for text without a leading number, so such a label steps up to 1 or 100.
        const auto v = std::strtod (text, nullptr);
        // The limits cut the last step short: 22000 plus a coarse step gives 22050, and 40 minus
        // one gives 0.
        const auto next = up ? juce::jmin (22050.0, v + step) : juce::jmax (0.0, v - step);
        std::snprintf (text, textSize, "%f", next);
    };

    // The axis position of the stepped frequency, not clamped: the point's
    // own rows keep it between its neighbours.
    const auto reader = [this] (const char* text)
    { return TindralParams::axisPositionFromFrequencyText (text, tindral.getEffectSampleRate(), tindral.getCurve().scale); };

    // The stepper edits the text in hertz, and the reader turns the result into an axis position.
    stepParameterText (index, up, stepper, reader);
    return true;
}

void TindralEditor::stepParameterUp (int index)
{
    if (! stepFrequency (index, true))
        MyEditor::stepParameterUp (index);
}

void TindralEditor::stepParameterDown (int index)
{
    if (! stepFrequency (index, false))
        MyEditor::stepParameterDown (index);
}
