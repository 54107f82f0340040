/*
 * Drives a ComponentPlayer in a test window with scripted clicks and held modifier keys, then
 * checks what it shows and what it sends out. Output leaves on two paths: text messages to an
 * action listener, and mode and speed calls to the player listener. One recorder collects both,
 * and the tests compare its lists with the exact sequence expected. Text messages need the message
 * loop to run before they can be read.
 */
#include <gtest/gtest.h>
#include <vector>

#include "ComponentPlayer.h"
#include "EngineTestSupport.h"
#include "GuiHarness.h"
#include "MessagePump.h"

namespace
{
struct PlayerCalls : juce::ActionListener,
                     myComponentPlayerListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    void playModeChanged (int mode) override { modes.push_back (mode); }
    void variableSpeedChanged (float value) override { speeds.push_back (value); }

    juce::StringArray messages;
    std::vector<int> modes;
    std::vector<float> speeds;
};

struct Player : ::testing::Test
{
    Player()
    {
        player.setBounds (0, 0, 800, 80);
        window.addAndMakeVisible (player);
        player.addActionListener (&calls);
        player.setPlayerListener (&calls);
    }

    // calls is declared after player and so is destroyed before it. Detaching here, while both
    // still exist, keeps the player from holding a dead listener during its own destruction.
    ~Player() override { player.setPlayerListener (nullptr); }

    void loadFile()
    {
        // 88200 frames at 44100 Hz last 2 seconds, the length the transport and zoom checks count
        // on.
        player.setFile (writeWav (temp.file ("two.wav"), 44100.0, 2, 88200, constant (0.25f), 16));
    }

    // Clears only the text messages, runs the action, then pumps the loop so that queued messages
    // arrive. Recorded modes and speeds are left alone, so tests clear those themselves.
    juce::StringArray messagesAfter (const std::function<void()>& action)
    {
        calls.messages.clear();
        action();
        pumpMessages (30);
        return calls.messages;
    }

    TempFolder temp;
    TestWindow window { 800, 80 };
    ComponentPlayer player;
    ScriptedMouse mouse { window };
    HeldKeys keys;
    PlayerCalls calls;
};

juce::Point<float> centreOf (juce::Component& c)
{
    return c.getLocalBounds().getCentre().toFloat();
}
} // namespace

TEST_F (Player, ButtonsSendTheirMessages)
{
    loadFile();

    struct Case
    {
        juce::Component* button;
        bool ctrl;
        juce::StringArray expected;
    };

    // Each button is clicked twice, so a toggle goes on and off again and the next row starts from
    // the same state. The begin button has no second state and sends the same text both times.
    const Case cases[] = {
        { &player.startButton, false, { "Start", "Pause" } },
        { &player.startButton, true, { "Start&Record", "Pause&Record" } },
        { &player.loopButton, false, { "LoopOn", "LoopOff" } },
        { &player.bypassButton, false, { "ByPassOn", "ByPassOff" } },
        { &player.beginButton, false, { "Begin", "Begin" } },
    };

    for (const auto& c : cases)
    {
        const auto sent = messagesAfter ([&]
                                         {
                                             // The flags are Ctrl, Alt and Shift. The keys go up
                                             // inside the action, so no modifier leaks into the
                                             // next row.
                                             keys.hold (c.ctrl, false, false);
                                             mouse.click (*c.button, centreOf (*c.button));
                                             mouse.click (*c.button, centreOf (*c.button));
                                             keys.releaseAll(); });
        EXPECT_EQ (sent, c.expected) << c.button->getName();
    }
}

TEST_F (Player, TheWindowsUpdatesSendNothingBack)
{
    loadFile();

    // These setters only mirror a state decided elsewhere. If one of them notified, the player
    // would answer its own refresh as though the user had acted.
    const auto sent = messagesAfter ([&]
                                     {
                                         player.setPlaying (true);
                                         player.setRecording (true);
                                         player.setGainDisplay (0.3f);
                                         player.setSpeedDisplay (1.5f);
                                         player.setFileNameText ("take.wav 0:1:2"); });

    EXPECT_TRUE (sent.isEmpty());
    EXPECT_TRUE (calls.speeds.empty());
    // The setter's float is widened, so the comparison uses (double) 0.3f; the double 0.3 is a
    // different number and would fail.
    EXPECT_EQ (player.gainSlider.getValue(), (double) 0.3f);
    // The slider holds 0.5 + speed / 4, so a speed of 1.5 sits at 0.875.
    EXPECT_EQ (player.speedSlider.getValue(), 0.875);
    EXPECT_TRUE (player.startButton.getToggleState());
    EXPECT_TRUE (player.recordButton.getToggleState());
    EXPECT_FALSE (player.recordButton.isVisible());

    player.setPlaying (false);
    EXPECT_FALSE (player.startButton.getToggleState());
}

TEST_F (Player, TheStreamersPlayModeSelectsTheModeOnceAndTellsTheListener)
{
    loadFile();
    EXPECT_EQ (player.modeSelector.getText(), "mode");

    // The streamer's mode 2 reaches the listener as 1, and repeating it must add no second call.
    // Mode 5 then selects "normal", reported as 0.
    player.setPlayMode (2);
    player.setPlayMode (2);
    EXPECT_EQ (player.modeSelector.getText(), "variable");
    EXPECT_EQ (calls.modes, std::vector<int> { 1 });

    player.setPlayMode (5);
    EXPECT_EQ (player.modeSelector.getText(), "normal");
    EXPECT_EQ (calls.modes, (std::vector<int> { 1, 0 }));
}

TEST_F (Player, TheSpeedLabelSendsTypedAndSteppedSpeeds)
{
    // Typed text is a speed held to -2 … 2 and sent as a slider value: "1" gives 0.5 + 1 / 4 =
    // 0.75, "3" is held at 2 and gives 1.0. Text without a number counts as speed 0, which is 0.5.
    const std::pair<const char*, float> typed[] = { { "1", 0.75f }, { "3", 1.0f }, { "-2", 0.0f }, { "fast", 0.5f } };

    for (const auto& [text, value] : typed)
    {
        calls.speeds.clear();
        player.speedLabel.setText (text, juce::sendNotificationSync);
        ASSERT_EQ (calls.speeds.size(), 1u) << text;
        EXPECT_FLOAT_EQ (calls.speeds[0], value) << text;
    }

    struct Drag
    {
        double slider;
        float dy;
        bool ctrl;
        float stepped;
    };

    // Six pixels up add 0.005 to the slider value, or 0.05 with Ctrl. In the last row six pixels
    // down would give 0.002 - 0.005 = -0.003, which is held at 0.
    const Drag drags[] = { { 0.75, -6.0f, false, 0.755f }, { 0.75, -6.0f, true, 0.8f }, { 0.002, 6.0f, false, 0.0f } };

    for (const auto& d : drags)
    {
        player.speedSlider.setSliderValue (d.slider, false, true);
        // Cleared after the slider is set, so that only what the drag sends is counted.
        calls.speeds.clear();
        const auto at = centreOf (player.speedLabel);
        keys.hold (d.ctrl, false, false);
        mouse.press (player.speedLabel, at);
        mouse.drag (player.speedLabel, at.translated (0.0f, d.dy));
        mouse.release (player.speedLabel, at.translated (0.0f, d.dy));
        keys.releaseAll();

        // The starting value, the stepped one and the starting value again: a drag on the label
        // changes the speed only for as long as the gesture lasts.
        const std::vector<float> expected { (float) d.slider, d.stepped, (float) d.slider };
        ASSERT_EQ (calls.speeds.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (calls.speeds[i], expected[i], 1.0e-6f) << d.slider << " " << i;
    }

    // Alt-click on the speed slider gives the normal forward speed back.
    player.speedSlider.setSliderValue (0.2, false, true);
    calls.speeds.clear();
    keys.hold (false, true, false);
    mouse.click (player.speedSlider, centreOf (player.speedSlider));
    keys.releaseAll();
    pumpMessages (30);
    ASSERT_FALSE (calls.speeds.empty());
    // Only the last value counts, since the click may send others first. 0.75 is speed 1 on the
    // slider's scale.
    EXPECT_FLOAT_EQ (calls.speeds.back(), 0.75f);
}

TEST_F (Player, MetersTakeTheirAreaFromTheRightOfTheStrip)
{
    player.setNumMeters (2);
    // Two meters take 13 pixels, which fits 6 for each and 1 spare. The second is 5 wide at 794,
    // so it ends one pixel short of the strip's right edge at 800.
    EXPECT_EQ (player.getMeterAreaWidth(), 13);
    EXPECT_EQ (player.waveform.getWidth(), 800 - 13);
    EXPECT_EQ (player.meters[1]->getBounds(), juce::Rectangle<int> (794, 0, 5, 40));
    EXPECT_FALSE (player.meters[2]->isVisible());

    player.setNumMeters (70);
    EXPECT_EQ (player.getNumMeters(), 64);
    EXPECT_TRUE (player.meters[63]->isVisible());

    // With 64 meters the last index is 63, so 64 is one past the end and must be ignored without
    // disturbing later calls.
    player.setMeterLevel (64, 1.0f);
    player.setMeterLevel (3, 0.5f);
    EXPECT_EQ (player.meters[3]->getLevel(), 0.5f);
}

TEST_F (Player, OnlyADroppedSoundFileIsTakenAndOnlyTheFirstOne)
{
    // The first file alone decides, and the case of its extension does not matter: a sound file
    // followed by a text file is accepted, the reverse order is not.
    EXPECT_TRUE (player.isInterestedInFileDrag ({ "/music/take.WAV" }));
    EXPECT_TRUE (player.isInterestedInFileDrag ({ "/music/take.aiff", "/music/notes.txt" }));
    EXPECT_FALSE (player.isInterestedInFileDrag ({ "/music/notes.txt", "/music/take.wav" }));
    EXPECT_FALSE (player.isInterestedInFileDrag ({}));

    const auto sent = messagesAfter ([&]
                                     { player.filesDropped ({ "/music/take.wav", "/music/other.wav" }, 10, 10); });
    EXPECT_EQ (sent, juce::StringArray ("Open /music/take.wav"));
}

TEST_F (Player, AFileShowsTheTransportAndClosingItHidesItAgain)
{
    // Counts pure yellow pixels in the part of the strip where something yellow is drawn while no
    // file is loaded. Blended edge pixels do not match, so the check asks for more than 20 and not
    // for an exact number.
    auto yellowPixels = [&]
    {
        const auto image = paintToImage (player);
        int count = 0;

        for (int x = 50; x < 250; ++x)
            for (int y = 12; y < 26; ++y)
                count += image.getPixelAt (x, y) == juce::Colour (0xffffff00) ? 1 : 0;

        return count;
    };

    EXPECT_GT (yellowPixels(), 20);
    EXPECT_FALSE (player.startButton.isVisible());
    EXPECT_FALSE (player.modeSelector.isVisible());

    loadFile();
    EXPECT_EQ (yellowPixels(), 0);
    EXPECT_TRUE (player.beginButton.isVisible() && player.startButton.isVisible() && player.loopButton.isVisible());
    EXPECT_TRUE (player.modeSelector.isVisible());
    EXPECT_NEAR (player.waveform.totalLength, 2.0, 1.0e-9);

    player.closeFile();
    EXPECT_FALSE (player.startButton.isVisible());
    // Closing hides the transport buttons but not the mode selector, which was hidden only before
    // the first file.
    EXPECT_TRUE (player.modeSelector.isVisible());
    EXPECT_EQ (player.waveform.getThumbnail(), nullptr);
}

TEST_F (Player, GainAndLoopChangesGoOutAsMessages)
{
    // Slider value 0 shows the floor of -96 dB and 0.8 shows 0 dB. The label's padding spaces are
    // part of the expected text.
    auto sent = messagesAfter ([&]
                               { player.setGainDisplay (0.0f); });
    EXPECT_EQ (player.gainLabel.getText(), "-96 dB");

    sent = messagesAfter ([&]
                          { player.setGainDisplay (0.8f); });
    EXPECT_EQ (player.gainLabel.getText(), "   0 dB");
    EXPECT_TRUE (sent.isEmpty()) << "a refresh only shows";

    sent = messagesAfter ([&]
                          { player.gainSlider.setValue (0.5, juce::sendNotificationSync); });
    EXPECT_EQ (sent, juce::StringArray ("Gain 0.500000"));

    loadFile();
    sent = messagesAfter ([&]
                          { player.waveform.setLoop (0.5, 1.25); });
    // The trailing space belongs to the message.
    EXPECT_EQ (sent, juce::StringArray ("Loop 0.5 1.25 "));

    // The zoom bar works in fractions of the file, so 0.25 … 0.5 of 2 seconds is 0.5 … 1.0 s. The
    // synchronous call updates the waveform before the checks, with no pumping needed.
    player.zoomBar.zoomStart = 0.25f;
    player.zoomBar.zoomEnd = 0.5f;
    player.zoomBar.sendSynchronousChangeMessage();
    EXPECT_DOUBLE_EQ (player.waveform.viewStart, 0.5);
    EXPECT_DOUBLE_EQ (player.waveform.viewEnd, 1.0);
}
