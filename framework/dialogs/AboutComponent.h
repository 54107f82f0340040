#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyEffect;

/** The About window of every effect: a borderless, modal window on top of
    everything, with the product version and build, the credits, a logo and
    three links. It closes and deletes itself 10 s after it was shown, or at
    the first tick after a click outside it; a click on the window itself
    does nothing. Owned by nobody once shown; JUCE's shut-down deletes one
    still open.

    Create it with new and call show; message thread only.
*/
class AboutComponent : public juce::Component,
                       public juce::Timer,
                       public juce::DeletedAtShutdown
{
public:
    AboutComponent();
    ~AboutComponent() override;

    /** Fills in the version and shows the window, modal, for 10 s. */
    void show (MyEffect& effect);

    /** The version line: the product version, three blanks and the build
        number in parentheses. The build number is the build text's digits,
        after its first ':' when it holds one. */
    static juce::String makeVersionText (const juce::String& buildText);

    static constexpr const char* productVersion = "3.10.0";
    static constexpr const char* buildText = "260";

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}
    void inputAttemptWhenModal() override;
    void timerCallback() override;

    //==============================================================================
    /** When the window closes by itself. */
    juce::Time closeTime;

    /** A click outside the window was seen. */
    bool closeRequested = false;

    juce::Label firstCredits { "first credits" };
    juce::Label secondCredits { "second credits" };
    juce::Label version { "version", "version" };
    juce::HyperlinkButton libraryLink;
    juce::HyperlinkButton makerLink;
    juce::HyperlinkButton shopLink;

private:
    juce::Image background, logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};
