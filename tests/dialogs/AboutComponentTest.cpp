/*
 * Tests the About window: the text of its version line, its look when shown, and its closing by a
 * click outside or when closeTime has passed. The window tests share a fixture that shows the
 * window and follows it through a SafePointer. Closing deletes the window, so a null pointer is
 * the sign that it has closed, and the message loop has to be pumped for that to happen.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "dialogs/AboutComponent.h"

namespace
{
/** An About window shown as the About button shows it, and a window of the
    editor to click outside it. */
struct ShownAbout
{
    ShownAbout()
    {
        about = new AboutComponent();
        about->show (effect);
        pumpMessages (20);
    }

    // A window that has closed by itself leaves a null pointer here, and deleting null does
    // nothing, so it is not deleted twice.
    ~ShownAbout() { delete about.getComponent(); }

    bool closesWithin (int milliseconds)
    {
        return pumpMessagesUntil ([this]
                                  { return about == nullptr; },
                                  milliseconds);
    }

    // The destructor's body deletes the window before the members go, so the effect handed to show
    // outlives it.
    TestEffect effect;
    TestWindow window { 200, 200 };
    juce::Component::SafePointer<AboutComponent> about;
};
} // namespace

TEST (AboutComponent, VersionLineIsTheProductVersionAndTheBuildNumber)
{
    struct Case
    {
        const char* build;
        const char* line;
    };

    // In "r7:2b6:0" the 7 before the first colon must go, then the letter and the second colon,
    // which leaves 260. Without a colon, as in "v2-6 0", the digits of the whole text count.
    const Case cases[] = {
        { "260", "3.10.0   (Build 260)" },
        { "Build:260", "3.10.0   (Build 260)" },
        { "r7:2b6:0", "3.10.0   (Build 260)" },
        { "v2-6 0", "3.10.0   (Build 260)" },
        { "", "3.10.0   (Build )" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (AboutComponent::makeVersionText (c.build), c.line) << c.build;
}

TEST (AboutComponent, ShowsModalOnTopWithTheVersionAndWhiteLinks)
{
    ShownAbout f;
    ASSERT_NE (f.about, nullptr);
    EXPECT_TRUE (f.about->isOnDesktop());
    EXPECT_TRUE (f.about->isCurrentlyModal());
    EXPECT_TRUE (f.about->isAlwaysOnTop());
    EXPECT_EQ (f.about->getWidth(), 528);
    EXPECT_EQ (f.about->getHeight(), 370);
    EXPECT_FALSE (f.about->getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar);
    EXPECT_EQ (f.about->version.getText(), "3.10.0   (Build 260)");

    for (auto* link : { &f.about->libraryLink, &f.about->makerLink, &f.about->shopLink })
        EXPECT_EQ (link->findColour (juce::HyperlinkButton::textColourId), juce::Colours::white);

    EXPECT_EQ (f.about->libraryLink.getButtonText(), "Powered by JUCE");
    EXPECT_EQ (f.about->firstCredits.getText().upToFirstOccurrenceOf ("\n", false, false), "Tests");
    EXPECT_TRUE (f.about->secondCredits.getText().contains ("\n\nInterface design \n"));

    // It closes by itself 10 s after it was shown.
    const auto untilClose = (f.about->closeTime - juce::Time::getCurrentTime()).inMilliseconds();
    // Some time has passed since the window was shown, so the remainder is below 10 s; the lower
    // bound leaves a slow machine one second.
    EXPECT_GT (untilClose, 9000);
    EXPECT_LE (untilClose, 10000);

    // The pictures are drawn: the background above, black below it, the logo centred near the bottom.
    const auto image = paintToImage (*f.about);
    EXPECT_NE (image.getPixelAt (5, 5), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (5, 310), juce::Colours::black);
    EXPECT_NE (image.getPixelAt (264, 370 - 33), juce::Colours::black);
}

TEST (AboutComponent, AClickOutsideClosesItAndAClickOnItDoesNot)
{
    ShownAbout f;
    ScriptedMouse onAbout (*f.about);
    onAbout.click (*f.about, { 300, 150 });
    // Pumping gives a wrongly requested close time to happen before the window is expected to be
    // there still.
    pumpMessages (150);
    ASSERT_NE (f.about, nullptr) << "a click on the window's background does nothing";
    EXPECT_FALSE (f.about->closeRequested);

    ScriptedMouse elsewhere (f.window);
    elsewhere.click (f.window, { 50, 50 });
    // The click raises the flag while the window still exists; the deletion follows in the message
    // loop, which the next check waits for.
    EXPECT_TRUE (f.about->closeRequested);
    EXPECT_TRUE (f.closesWithin (200));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (AboutComponent, ClosesWhenItsTimeComes)
{
    ShownAbout f;
    // Moving the time forward spares the test the full 10 s. The window must outlast the first 150
    // ms and be gone within another second.
    f.about->closeTime = juce::Time::getCurrentTime() + juce::RelativeTime::milliseconds (300);
    pumpMessages (150);
    ASSERT_NE (f.about, nullptr);
    EXPECT_TRUE (f.closesWithin (1000));
}
