#pragma once

#include "OmbrettComponent.h"
#include "gui/MyEditor.h"

class OmbrettStereo;

/** The editor of the spectral drift effect: the main component, which fills
    it, and a resize corner. It restores its size from the effect, stores
    the size it is given back into the effect, steps the value labels
    through their texts and refuses typed values outside the range. */
class OmbrettEditor : public MyEditor
{
public:
    explicit OmbrettEditor (OmbrettStereo& effect);
    ~OmbrettEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    /** In random mode Threshold steps as a time, like Speed; with Music
        Scale on, Freq Scale steps by whole semitones. */
    void stepParameterUp (int index) override;
    void stepParameterDown (int index) override;

    /** A text whose value falls outside 0 … 1 changes nothing: the label
        shows the value it had again. */
    void setParameterFromText (int index, const juce::String& text) override;

    OmbrettStereo& getOmbrett() const noexcept { return ombrett; }
    OmbrettComponent& getMainComponent() noexcept { return mainComponent; }

private:
    // The steps whose law follows another row; false for the others.
    bool stepByOtherRow (int index, bool up);

    OmbrettStereo& ombrett;
    OmbrettComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrettEditor)
};
