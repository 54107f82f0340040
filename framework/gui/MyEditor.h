#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MyEffect;

/** The base class of every effect editor. */
class MyEditor : public juce::AudioProcessorEditor,
                 public juce::ChangeListener
{
public:
    explicit MyEditor (MyEffect& effect);
    ~MyEditor() override;

    virtual void stepParameterUp (int index) {}
    virtual void stepParameterDown (int index) {}
    virtual void highlightParameter (int index, bool on, int colourIndex) {}

    /** The editor's periodic work, called by the effect's 50 ms timer. */
    virtual void timerUpdate() {}

    /** Resizes the editor to a stored size. */
    virtual void setEditorSize (int width, int height);

    /** Refreshes the controls whose parameters changed. */
    virtual void processorChanged() {}

    void changeListenerCallback (juce::ChangeBroadcaster*) override { processorChanged(); }

    MyEffect& getEffect() const noexcept { return effect; }

protected:
    MyEffect& effect;
};
