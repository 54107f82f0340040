/*
 * Builds a window whose life is run by a 50 ms timer. The constructor fills and styles the
 * children and fixes the size; show then adds the version text, puts the window on the desktop,
 * makes it modal and starts the timer. The two ways of closing, the deadline in closeTime and the
 * flag closeRequested, meet in timerCallback, which deletes the object. Layout and painting use
 * coordinates matched to the 528 × 370 size and to the drawn background.
 */
#include "AboutComponent.h"

#include "../gui/SharedFont.h"
#include "AboutPictures.h"

namespace
{
constexpr int closeDelayMs = 10000;

const char* const firstCreditsText = "Tests\n"
                                     "\t   The Trevant Tools team\n"
                                     "\n"
                                     "Original version\n"
                                     "\t   The Trevant Tools team";

const char* const secondCreditsText = "Design, development\n"
                                      "\t   The Trevant Tools team\n"
                                      "\n"
                                      "Interface design \n"
                                      "\t   The Trevant Tools team\n"
                                      "\n"
                                      "Documentation\n"
                                      "\t   The Trevant Tools team\n"
                                      "\n"
                                      "Translation\n"
                                      "\t   The Trevant Tools team";

void styleLabel (juce::Label& label, juce::Justification justification, juce::Colour textColour)
{
    label.setFont (SharedFont::makeFont (11.0f, false));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, textColour);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

void setUpLink (juce::HyperlinkButton& link, const juce::String& text, const juce::String& address)
{
    link.setButtonText (text);
    link.setURL (juce::URL (address));
    link.setTooltip (address);
    // The false keeps the text 11 high instead of scaling it to the button's height.
    link.setFont (SharedFont::makeFont (11.0f, false), false, juce::Justification::centred);
}
} // namespace

AboutComponent::AboutComponent()
    : background (AboutPictures::background()),
      logo (AboutPictures::logo())
{
    firstCredits.setText (firstCreditsText, juce::dontSendNotification);
    secondCredits.setText (secondCreditsText, juce::dontSendNotification);
    styleLabel (firstCredits, juce::Justification::topLeft, juce::Colours::white);
    styleLabel (secondCredits, juce::Justification::topLeft, juce::Colours::white);
    styleLabel (version, juce::Justification::centredLeft, juce::Colour (0xfffcfcfc));

    setUpLink (libraryLink, "Powered by JUCE", "https://juce.com");
    setUpLink (makerLink, "trevant.example", "https://trevant.example");
    setUpLink (shopLink, "shop.trevant.example", "https://shop.trevant.example");

    // The casts give the braced list one element type, as labels and link buttons are different
    // classes.
    for (juce::Component* child : { (juce::Component*) &firstCredits, (juce::Component*) &secondCredits, (juce::Component*) &version, (juce::Component*) &libraryLink, (juce::Component*) &makerLink, (juce::Component*) &shopLink })
        addAndMakeVisible (child);

    setSize (528, 370);
}

AboutComponent::~AboutComponent()
{
    // Covers a deletion that does not come from timerCallback, such as the one at shut-down.
    stopTimer();
}

juce::String AboutComponent::makeVersionText (const juce::String& build)
{
    // "260" has no colon and stays 260; "12:345M" is cut to "345M" and then to 345. Without any
    // digit the parentheses hold only "Build ".
    const auto number = (build.containsChar (':') ? build.fromFirstOccurrenceOf (":", false, true) : build).retainCharacters ("0123456789");
    return juce::String (productVersion) + "   (Build " + number + ")";
}

void AboutComponent::show (MyEffect&)
{
    version.setText (makeVersionText (buildText), juce::dontSendNotification);

    for (auto* link : { &libraryLink, &makerLink, &shopLink })
        link->setColour (juce::HyperlinkButton::textColourId, juce::Colours::white);

    setAlwaysOnTop (true);
    setVisible (true);
    centreWithSize (getWidth(), getHeight());
    addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    toFront (false);

    // The deadline and the cleared flag must be in place before the first tick, which tests both.
    // Calling show again starts a new 10 s.
    closeTime = juce::Time::getCurrentTime() + juce::RelativeTime::milliseconds (closeDelayMs);
    closeRequested = false;
    // The last argument is false because timerCallback does the deleting; with true the modal
    // manager would delete the window as well.
    enterModalState (true, nullptr, false);
    startTimer (50);
}

void AboutComponent::inputAttemptWhenModal()
{
    // Only leaves a note for the next tick, so the window is not destroyed while JUCE is still
    // inside this call.
    closeRequested = true;
}

void AboutComponent::timerCallback()
{
    if (closeRequested || juce::Time::getCurrentTime() >= closeTime)
    {
        stopTimer();
        // Must stay the last statement: no member may be touched after it.
        delete this;
    }
}

void AboutComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // Two pixels wider than the window and shifted by one, so it overlaps both sides. Below y =
    // 300 the black fill shows.
    g.drawImage (background, { -1.0f, 0.0f, 530.0f, 300.0f });
    g.drawImage (logo, { (float) getWidth() / 2.0f - 23.0f, (float) getHeight() - 56.0f, 46.0f, 46.0f });
}

void AboutComponent::resized()
{
    const auto h = getHeight();
    firstCredits.setBounds (328, 225, 192, 79);
    secondCredits.setBounds (15, 192, 264, 174);
    // Lies at y 52 to 68, between the two texts drawn into the background, which occupy 10 to 50
    // and 72 to 90.
    version.setBounds (161, 52, 150, 16);
    libraryLink.setBounds (416, h - 23, 106, 17);
    makerLink.setBounds (16, h - 23, 96, 17);
    shopLink.setBounds (112, h - 23, 104, 17);
}
