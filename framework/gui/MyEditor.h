#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

#include "MyBoundsConstrainer.h"

class MyEffect;

/** The base class of every effect editor.

    It links the editor to its effect, receives the effect's 50 ms refresh
    (timerUpdate) and change messages (processorChanged), gives labels and
    the host their entry points to parameters, shares the tooltip window,
    makes the suite's look and feel the process default and holds the resize
    constrainer. Effect editors add their main component and follow the
    editor-size rules with initialiseEditorSize and layOutMainComponent.
*/
class MyEditor : public juce::AudioProcessorEditor,
                 public juce::ChangeListener
{
public:
    explicit MyEditor (MyEffect& effect);
    ~MyEditor() override;

    /** One step up or down of a parameter through its value text. Base:
        with the row's steppers where the effect's rows give them
        (stepParameterText), the stepped text read by the row's reader, or
        by the effect's getParameterValueFromText for a row without one;
        nothing for other rows. */
    virtual void stepParameterUp (int index);
    virtual void stepParameterDown (int index);

    /** Marks or unmarks the widget of a parameter in host colour 0 … 3. */
    virtual void highlightParameter (int index, bool on, int colourIndex) {}

    /** A host's request to mark a parameter's control: highlightParameter
        with the colour index of the suggested colour. */
    void setControlHighlight (ParameterControlHighlightInfo info) override;

    /** The host's suggested highlight colour as a colour index 0 … 3: red,
        blue, green and yellow; any other colour is 0. */
    static int colourIndexOf (juce::Colour suggested);

    /** The editor's periodic work, called by the effect's 50 ms timer. */
    virtual void timerUpdate() {}

    /** Sets a parameter from a typed text: the effect reads the text, the
        value is clamped to 0 … 1 and goes to setParameterFromEditor. */
    virtual void setParameterFromText (int index, const juce::String& text);

    /** The main component's size, for effects that convert older state. */
    virtual int getContentWidth() { return 0; }
    virtual int getContentHeight() { return 0; }

    /** Resizes the editor when both values are non-zero. */
    virtual void setEditorSize (int width, int height);

    virtual juce::ComponentBoundsConstrainer* getResizeConstrainer() { return nullptr; }

    /** Refreshes the controls whose parameters are marked changed. */
    virtual void processorChanged (juce::ChangeBroadcaster* source) = 0;

    void paint (juce::Graphics&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override { processorChanged (source); }

    MyEffect& getEffect() const noexcept { return effect; }

    /** The desktop tooltip window (tips after 5 s). The open editors share
        it: a desktop tooltip window serves every component of the process,
        so a second one would show each tip twice. */
    juce::TooltipWindow& getTooltipWindow() const noexcept;

    //==============================================================================
    /** The 12 × 12 resize handle; made by initialiseEditorSize unless the effect's editor size is fixed. */
    std::unique_ptr<juce::Component> resizeCorner;
    MyBoundsConstrainer constrainer;

    /** The main component's size at construction: the minimum editor size. */
    int32_t designWidth = 0, designHeight = 0;

    /** Window scale; the effect stores the editor's size divided by it. */
    float uiScale = 1.0f;

protected:
    /** The editor-size steps of an effect editor's constructor, after it has
        added its main component: the resize corner, the design size as the
        minimum, the constrainer's components (the content, or the main
        component itself, inside the main component), then the stored size
        of the effect, written back and applied. A stored width below 1 or
        above 4000, or a stored height above maxStoredHeight, is no size
        (the design size is taken); the size is never below the design size.
        Effects whose height is bounded like the width pass 4000. */
    void initialiseEditorSize (juce::Component& mainComponent, juce::Component* content = nullptr, int maxStoredHeight = defaultMaxStoredHeight);

    /** The tallest stored editor taken back unless an effect says otherwise:
        above it a height from a chunk is no size. */
    static constexpr int defaultMaxStoredHeight = 10000;

    /** The layout of an effect editor's resized: the main component takes
        the whole editor, the corner goes to the bottom right and the size is
        stored in the effect, so that the next editor opens at it. */
    void layOutMainComponent (juce::Component& mainComponent);

    using TextStepper = std::function<void (char* text, size_t textSize, bool coarse)>;
    using TextReader = std::function<float (const char* text)>;

    /** One step of a parameter through its value text, coarse while Ctrl is
        held. A parameter synchronised to the host tempo is lengthened or
        shortened by the effect instead. */
    void stepParameterText (int index, bool up, const TextStepper& stepper, const TextReader& reader);

    /** Whether a stepped value is also sent to the parameter's listeners,
        the host among them, as a host-notifying set would (base: the step
        reaches the effect alone). Message thread. */
    bool stepsNotifyHost = false;

    MyEffect& effect;

private:
    void stepParameterByRow (int index, bool up);

    class SharedLookAndFeel;
    class SharedTooltipWindow;
    juce::SharedResourcePointer<SharedLookAndFeel> lookAndFeel;
    juce::SharedResourcePointer<SharedTooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyEditor)
};
