#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "WidgetColours.h"

/** The font of the suite's buttons: the shared face, not bold, of height
    min (0.8 × h, 15). */
juce::Font buttonFontFor (float height);

/** Draws a button's text the way JUCE lays out button texts, with an inset
    added to the side indents: fitted, centred, in at most two lines. A
    fixedTextHeight above 0 sets the height of the text box instead of the
    button's height. */
void drawInsetButtonText (juce::Graphics& g, const juce::Button& button, const juce::String& text, const juce::Font& font, int inset, int fixedTextHeight = 0);

/** What the suite's text buttons share, over a JUCE button class: the on
    text, the momentary or on/off set-up, the text colours of the two states,
    the highlight mark, no keyboard focus and no keys. */
template <typename ButtonBase>
class MyButtonBase : public ButtonBase
{
public:
    /** Sets the texts and the kind of button; the toggle state goes off without notification. */
    void setup (const juce::String& text, const juce::String& textWhenOn, bool toggle, bool triggeredOnMouseDown)
    {
        isToggle = toggle;
        this->setClickingTogglesState (toggle);
        this->setTriggeredOnMouseDown (triggeredOnMouseDown);
        this->setToggleState (false, juce::dontSendNotification);
        onText = textWhenOn;
        this->setButtonText (text);
    }

    /** onText while the toggle state is on, else the button text. */
    juce::String getCurrentText() const { return this->getToggleState() ? onText : this->getButtonText(); }

    /** Marks the button in highlight colour 0 … 3 of its palette, or clears the mark. */
    void setHighlight (bool on, int index)
    {
        highlightColour.set (on, index);
        this->repaint();
    }

    void getHighlight (bool& on, int& index) const { highlightColour.get (on, index); }

    void setTextColours (juce::Colour whenOn, juce::Colour whenOff)
    {
        onTextColour = whenOn;
        offTextColour = whenOff;
        this->repaint();
    }

    /** The text colour of the current toggle state. */
    juce::Colour getCurrentTextColour() const { return this->getToggleState() ? onTextColour : offTextColour; }

    bool keyPressed (const juce::KeyPress&) override { return false; }

    juce::String onText;
    bool isToggle = false;
    juce::Colour onTextColour { 0xff000000 };
    juce::Colour offTextColour { 0xff000000 };

protected:
    explicit MyButtonBase (const juce::String& componentName, const HighlightPalette& palette = hostHighlightPalette())
        : ButtonBase (componentName),
          highlightColour (palette)
    {
        this->setWantsKeyboardFocus (false);
    }

    /** The flat look of the simple button and the agitation selector: the
        fill of the state shown (the toggle state of a toggle button, the
        down state of a momentary one) unless the button is disabled, as a
        rounded rectangle over the whole button, then the current text, then
        the highlight frame. */
    void paintFlatButton (juce::Graphics& g, juce::Colour onFill, juce::Colour offFill, juce::Colour disabledFill, float cornerSize, juce::Colour textColour, const juce::Font& font, int inset, int fixedTextHeight = 0)
    {
        const auto on = isToggle ? this->getToggleState() : this->isDown();
        g.setColour (this->isEnabled() ? (on ? onFill : offFill) : disabledFill);
        g.fillRoundedRectangle (this->getLocalBounds().toFloat(), cornerSize);

        g.setColour (textColour);
        drawInsetButtonText (g, *this, getCurrentText(), font, inset, fixedTextHeight);

        highlightColour.paintFrame (g, this->getLocalBounds());
    }

    /** The release of a momentary button: back to normal, then the click,
        at every release, also when the pointer has left the button. The base
        release handling that follows then fires nothing more. Returns false
        when a listener deleted the button. */
    bool fireMomentaryRelease (const juce::MouseEvent& e)
    {
        if (isToggle || ! this->isEnabled())
            return true;

        juce::Component::SafePointer<juce::Component> alive (this);
        this->setState (juce::Button::buttonNormal);
        this->internalClickCallback (e.mods);
        return alive != nullptr;
    }

    HighlightColour highlightColour;
};
