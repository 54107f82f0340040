/*
 * Runs the standalone window with a real effect on a virtual audio device and checks the streamer,
 * player, menus, alerts and saved settings. The AppWindow fixture's start() opens the settings
 * store, builds the window on it and pumps messages; stop() destroys the window and then the
 * store, after which the settings file can be read. Calling start() again in the same home folder
 * acts as a second run of the application. Player messages and many updates arrive through the
 * message loop, so tests pump it through send() or wait with eventually() before they check a
 * result. One test does without the window and checks how ComponentFilter deletes an effect's
 * editor.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "AudioFilterStreamer.h"
#include "ComponentFilter.h"
#include "EngineTestSupport.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "OptionsComponent.h"
#include "StandaloneFilterWindow.h"
#include "StandaloneSettings.h"
#include "Tessils.h"
#include "TestEffect.h"
#include "values/ValueHelpers.h"

namespace
{
const juce::String product = "Trevant Tessils";

juce::AudioProcessor* makeTessils() { return new Tessils(); }
// Stands in for an effect that cannot be made, which drives the window down its quitting path.
juce::AudioProcessor* makeNothing() { return nullptr; }

// Holds copies of the parts of a menu entry the tests look at, so they stay usable after the
// PopupMenu they came from is gone.
struct MenuItem
{
    juce::String text;
    int id = 0;
    bool enabled = false;
};

// Separators are left out and submenus are not entered, so sizes and indices count only the real
// entries of this one level.
std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.push_back ({ it.getItem().text, it.getItem().itemID, it.getItem().isEnabled });

    return items;
}

// The result points into the caller's vector, or is null when no text matches. A vector made
// within the same expression lives just long enough for one member to be read from it.
const MenuItem* findItem (const std::vector<MenuItem>& items, const juce::String& text)
{
    for (const auto& item : items)
        if (item.text == text)
            return &item;

    return nullptr;
}

/** The recent-files submenu of the "Files" menu. */
std::vector<MenuItem> recentItems (StandaloneFilterWindow& window)
{
    const auto files = window.getMenuForIndex (0, "Files");

    for (juce::PopupMenu::MenuItemIterator it (files); it.next();)
        if (it.getItem().text == "Open Recent File" && it.getItem().subMenu != nullptr)
            return itemsOf (*it.getItem().subMenu);

    // An absent entry and an entry without a submenu both come out as an empty list.
    return {};
}

/** An application window on the virtual device, in a fresh home folder. */
struct AppWindow : ::testing::Test
{
    // The variable has to be set before start() builds the window. A test can replace the value in
    // between, as the one without a device does.
    AppWindow() { setenv ("TREVANT_VIRTUAL_AUDIO", "1", 1); }

    ~AppWindow() override
    {
        // Closing must come before the variable is unset and before the members, the home folder
        // among them, are destroyed. It does no harm after a test's own stop(), since both of its
        // steps accept that nothing is left.
        stop();
        unsetenv ("TREVANT_VIRTUAL_AUDIO");
    }

    // The store is opened before the window is built, because the window takes its stored values
    // from it. The quit handler is set after construction, so it counts only requests that come
    // later, such as those delivered by the pumping. A second start() needs a stop() first, or the
    // new window would be built while the old one still exists.
    StandaloneFilterWindow& start (StandaloneProduct::EffectFactory factory = makeTessils)
    {
        StandaloneSettings::getInstance()->open (product);
        window = std::make_unique<StandaloneFilterWindow> (juce::String(), StandaloneProduct { product, factory, 2, 8 });
        window->onQuitRequested = [this]
        { ++quitRequests; };
        pumpMessages (50);
        return *window;
    }

    /** Closes the window and the store, which writes the settings file. */
    void stop()
    {
        // The window goes first, so that the values it leaves on closing are in the store when the
        // store is written.
        window.reset();
        StandaloneSettings::deleteInstance();
    }

    // Looked up at each call, so after a restart it gives the new window's streamer. A reference
    // kept by a test ends with stop().
    AudioFilterStreamer& streamer() { return *window->getStreamer(); }
    ComponentPlayer& player() { return window->getFilterComponent()->getPlayer(); }

    void send (const juce::String& message)
    {
        // The message is posted and not handled at once, so without the pumping the caller would
        // check the state from before it.
        player().sendActionMessage (message);
        pumpMessages (30);
    }

    // Returns as soon as the condition holds, and gives up after 5000 ms.
    bool eventually (const std::function<bool()>& condition) { return pumpMessagesUntil (condition, 5000); }

    // Both channels carry the same sine, as the channel argument is ignored. The default 44100
    // frames last one second at 44100 Hz, which makes loop points in seconds easy to read; tests
    // that must stay in playback for longer ask for 441000 frames, ten seconds.
    juce::File stereoFile (const juce::String& name = "stereo.wav", int frames = 44100)
    {
        return writeWav (
            temp.file (name), 44100.0, 2, frames, [] (int, int i)
            { return 0.3f * (float) std::sin (0.05 * i); },
            16);
    }

    // Members are destroyed in reverse order, so the folders and the alert recorder declared here
    // outlive the window.
    ScopedHome home;
    TempFolder temp;
    RecordingAlerts alerts;
    std::unique_ptr<StandaloneFilterWindow> window;
    int quitRequests = 0;
};
} // namespace

TEST_F (AppWindow, AFirstStartIsCentredWithDefaultsAndWritesEveryKey)
{
    auto& w = start();

    EXPECT_EQ (w.getName(), product);
    EXPECT_TRUE (w.isVisible());
    const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (w.getScreenBounds())->userArea;
    // Two pixels of play allow for rounding when an odd size is halved.
    EXPECT_NEAR (w.getBounds().getCentreX(), area.getCentreX(), 2);
    EXPECT_NEAR (w.getBounds().getCentreY(), area.getCentreY(), 2);
    EXPECT_EQ (w.getHeight(), w.getFilterComponent()->getHeight() + StandaloneFilterWindow::menuBarHeight);

    EXPECT_EQ (w.fileOption, 2);
    EXPECT_EQ (w.bitsOption, 0);
    EXPECT_FALSE (w.splitFiles);
    EXPECT_EQ (w.srMode, 1);
    EXPECT_EQ (w.srQuality, 1);
    // The slider receives a widened float, and (double) 0.8f is not the same number as 0.8, so an
    // exact comparison has to use the cast.
    EXPECT_TRUE (eventually ([&]
                             { return player().gainSlider.getValue() == (double) 0.8f; }));
    EXPECT_FLOAT_EQ (streamer().getGain(), 0.8f);
    EXPECT_FALSE (player().startButton.isVisible());

    const auto files = itemsOf (w.getMenuForIndex (0, "Files"));
    EXPECT_FALSE (findItem (files, "Clear Current File")->enabled);
    EXPECT_FALSE (findItem (files, "File Infos...")->enabled);
    EXPECT_TRUE (recentItems (w).empty());

    stop();
    const auto saved = readSettings (home.settingsFile (product));

    // Nothing was changed in this run, so the list shows that closing writes a value for these
    // keys even when it is still the default.
    for (const auto* key : { "windowX", "windowY", "LiveInput", "Gain", "RecentFiles", "CurrentFiles", "audioSetup", "fileOption", "bitsOption", "splitFiles", "srMode", "srQuality", "playMode", "variableSpeed", "TimeOnCursor", "TimeOnMouse", "filterState" })
        EXPECT_TRUE (saved.containsKey (key)) << key;

    // No file was opened, so there is no loop to store.
    EXPECT_FALSE (saved.containsKey ("BeginLoop"));
    EXPECT_EQ (saved["CurrentFiles"], "");
    EXPECT_EQ (saved["LiveInput"], "0");
    EXPECT_EQ (saved["fileOption"], "2");
    EXPECT_EQ (saved["srMode"], "1");
}

TEST_F (AppWindow, ASecondStartRestoresWhatTheFirstLeft)
{
    const auto file = stereoFile();
    auto& first = start();
    first.openSoundFile (file, StandaloneFilterWindow::FileSource::chooser);
    // The file lasts one second, so this loop covers its middle half.
    player().waveform.setLoop (0.25, 0.75);

    // As a user would, once the window has shown the stored gain.
    ASSERT_TRUE (eventually ([&]
                             { return player().gainSlider.getValue() == (double) 0.8f; }));
    // Lets pending refreshes finish before the slider is moved, and the pumping after the move
    // lets the new gain reach the streamer.
    pumpMessages (100);
    player().gainSlider.setValue (0.5, juce::sendNotificationSync);
    pumpMessages (100);
    first.setPlayMode (1);
    // The argument is a slider position from 0 to 1 with standstill in the middle: (0.625 - 0.5) *
    // 4 gives the speed 0.5 that the second run is checked for.
    first.setVariableSpeed (0.625f);
    player().waveform.showTimeAtCursor = true;
    first.fileOption = 0;
    first.setTopLeftPosition (40, 50);

    auto* effect = first.getEffect();
    effect->setParameterFromEditor (Tessils::feedbackIndex, 0.9f);
    effect->setParameterFromEditor (Tessils::tapCountIndex, 0.3f);
    pumpMessages (100);
    // Read back from the effect, so the second run is compared with what the effect really held
    // and not with the 0.9 and 0.3 it was handed.
    const auto feedback = effect->getParameterValue (Tessils::feedbackIndex);
    const auto taps = effect->getParameterValue (Tessils::tapCountIndex);

    stop();
    const auto firstSaved = readSettings (home.settingsFile (product));
    // The key holds the folder of the opened file, not the file itself.
    EXPECT_EQ (firstSaved["initialFile"], file.getParentDirectory().getFullPathName());

    auto& second = start();
    EXPECT_EQ (second.getPosition(), juce::Point<int> (40, 50));
    EXPECT_EQ (second.getCurrentFile(), file);
    EXPECT_EQ (second.getName(), product + " : stereo.wav (44.1 kHz)");
    EXPECT_TRUE (player().startButton.isVisible());
    EXPECT_EQ (second.fileOption, 0);
    EXPECT_FLOAT_EQ (streamer().getGain(), 0.5f);
    // The streamer numbers its modes differently from setPlayMode(): the 1 given in the first run
    // is 2 here.
    EXPECT_EQ (streamer().getPlayMode(), 2);
    EXPECT_DOUBLE_EQ (streamer().getSpeed(), 0.5);
    EXPECT_TRUE (player().waveform.showTimeAtCursor);
    EXPECT_TRUE (eventually ([&]
                             { return second.getFilterComponent()->getPlayerHeight() == 80; }));

    double begin = 0.0, end = 0.0;
    player().waveform.getLoop (begin, end);
    EXPECT_DOUBLE_EQ (begin, 0.25);
    EXPECT_DOUBLE_EQ (end, 0.75);

    // The effect sounds as it did when the first run quit.
    EXPECT_FLOAT_EQ (second.getEffect()->getParameterValue (Tessils::feedbackIndex), feedback);
    EXPECT_FLOAT_EQ (second.getEffect()->getParameterValue (Tessils::tapCountIndex), taps);

    stop();
    const auto secondSaved = readSettings (home.settingsFile (product));

    // The second run changed nothing, so what it saves must equal what it loaded. A value that
    // shifts a little at each load and save would show up here.
    for (const auto& key : firstSaved.getAllKeys())
        EXPECT_EQ (secondSaved[key], firstSaved[key]) << key;
}

TEST (AppFilterComponent, GivesItsEditorBackToTheEffectBeforeItGoes)
{
    // An editor that looks, as it goes, at what its effect holds as its editor.
    struct WatchedEditor : juce::AudioProcessorEditor
    {
        // Takes the effect's pointer by reference, so what the destructor notes down is still
        // there after the editor has gone. The size is set here because a JUCE editor must have
        // one by the end of its constructor.
        WatchedEditor (juce::AudioProcessor& p, juce::AudioProcessorEditor*& held) : juce::AudioProcessorEditor (p), heldWhileDeleted (held)
        {
            setSize (400, 300);
        }

        // A derived destructor's body runs before the base class is torn down, so processor can
        // still be asked. It must already have let go of this editor, or it would be left holding
        // a pointer to a deleted object.
        ~WatchedEditor() override { heldWhileDeleted = processor.getActiveEditor(); }

        juce::AudioProcessorEditor*& heldWhileDeleted;
    };

    struct WatchedEffect : TestEffect
    {
        juce::AudioProcessorEditor* createEditor() override { return new WatchedEditor (*this, heldWhileDeleted); }
        juce::AudioProcessorEditor* heldWhileDeleted = nullptr;
    };

    // Declared outside the inner block, so it outlives the filter and the editor, which writes
    // into it as it is deleted.
    WatchedEffect effect;

    {
        ComponentFilter filter (effect);
        ASSERT_NE (filter.getEditor(), nullptr);
        ASSERT_EQ (effect.getActiveEditor(), filter.getEditor());
    }

    EXPECT_EQ (effect.heldWhileDeleted, nullptr) << "the effect still held the editor as it went";
}

// The refresh is called by hand to place it exactly between a slider's move and the delivery of
// that move. At that moment the streamer still has the old gain of 0.8, and a refresh that copied
// it to the slider would undo the user's move.
TEST_F (AppWindow, AMoveOfTheGainOrSpeedWinsOverARefreshBeforeItsDelivery)
{
    auto& w = start();
    w.openSoundFile (stereoFile(), StandaloneFilterWindow::FileSource::chooser);
    w.setPlayMode (1);
    auto& refresh = static_cast<juce::Timer&> (w);
    refresh.timerCallback();
    ASSERT_FLOAT_EQ (streamer().getGain(), 0.8f);

    // Each move is on its way to the streamer when the refresh comes.
    player().gainSlider.setValue (0.5, juce::sendNotificationSync);
    player().speedSlider.setSliderValue (0.625, true, false);
    refresh.timerCallback();
    pumpMessages (100);
    // A second refresh, now that the moves have arrived, must find sliders and streamer in
    // agreement: position 0.625 belongs to speed 0.5.
    refresh.timerCallback();

    EXPECT_FLOAT_EQ (streamer().getGain(), 0.5f);
    EXPECT_DOUBLE_EQ (streamer().getSpeed(), 0.5);
    EXPECT_EQ (player().gainSlider.getValue(), 0.5);
    EXPECT_EQ (player().speedSlider.getValue(), 0.625);
}

TEST_F (AppWindow, ThePlayersMessagesDriveTheStreamer)
{
    auto& w = start();
    w.openSoundFile (stereoFile(), StandaloneFilterWindow::FileSource::openMessage);
    auto& s = streamer();
    auto* effect = w.getEffect();

    // Looping comes first because the file lasts only one second and could otherwise end while the
    // test is still waiting.
    send ("LoopOn");
    EXPECT_TRUE (s.isLooping());
    send ("Start");
    EXPECT_TRUE (eventually ([&]
                             { return s.isPlaying() && s.position.load() > 0.0f; }));
    // The button follows the streamer's state with a delay, so it is waited for and not checked at
    // once.
    EXPECT_TRUE (eventually ([&]
                             { return player().startButton.getToggleState(); }));

    send ("Pause");
    EXPECT_FALSE (s.isPlaying());
    // A new loop also moves the paused reader to the loop's beginning, here 0.25.
    send ("Loop 0.25 0.5 ");
    EXPECT_FLOAT_EQ (s.getReader()->getLastPosition(), 0.25f);
    send ("Position 0.4");
    EXPECT_FLOAT_EQ (s.getReader()->getLastPosition(), 0.4f);

    send ("Gain 0.5");
    EXPECT_FLOAT_EQ (s.getGain(), 0.5f);
    // The gain goes to two places: to the streamer as it is, and to the effect converted by
    // unitToDecades().
    EXPECT_FLOAT_EQ (effect->playerGain.load(), unitToDecades (0.5f));

    send ("ByPassOn");
    EXPECT_TRUE (s.bypass.load());
    send ("ByPassOff");
    EXPECT_FALSE (s.bypass.load());

    send ("Start&Record");
    EXPECT_TRUE (s.isPlaying());
    EXPECT_FALSE (s.isRecording());
    send ("LoopOff");
    EXPECT_FALSE (s.isLooping());
    send ("Begin");
    EXPECT_TRUE (s.isPlaying());
    send ("Pause&Record");
    EXPECT_FALSE (s.isPlaying());
    EXPECT_TRUE (eventually ([&]
                             { return ! player().startButton.getToggleState(); }));
}

// Each refusal must raise exactly one alert and leave the current file playing. The wording
// depends on how the file was asked for: the same four-channel file gets one text through an Open
// message and another through the chooser or the recent list.
TEST_F (AppWindow, FilesItCannotPlayAreRefusedAndTheOldFileGoesOn)
{
    auto& w = start();
    // Ten seconds of sound, so that playback cannot reach the end while the five cases run.
    const auto stereo = stereoFile ("stereo.wav", 441000);
    const auto quad = writeWav (temp.file ("quad.wav"), 44100.0, 4, 4410, constant (0.1f), 16);
    const auto notes = temp.file ("notes.wav");
    notes.replaceWithText ("not a sound");
    w.openSoundFile (stereo, StandaloneFilterWindow::FileSource::chooser);
    send ("Start");
    ASSERT_TRUE (eventually ([&]
                             { return streamer().isPlaying(); }));

    w.getRecentFiles().addFile (quad); // the newest entry comes first
    // Adding quad.wav after stereo.wav was opened puts it at index 0, so the first recent item's
    // number selects it.
    const auto quadItem = StandaloneFilterWindow::firstRecentFileItem;
    const juce::String tooMany = "quad.wav is a 4 channels audio file\n Trevant Tools cannot read more than 2 channels";

    struct Case
    {
        std::function<void()> open;
        juce::String title, text;
    };

    const Case cases[] = {
        { [&]
          { send ("Open " + notes.getFullPathName()); },
          "Error in reading notes.wav",
          "notes.wav is not a valid sound file" },
        { [&]
          { send ("Open " + temp.file ("gone.wav").getFullPathName()); },
          "Error in reading gone.wav",
          "gone.wav is not a valid sound file" },
        { [&]
          { send ("Open " + quad.getFullPathName()); },
          "Error in reading quad.wav",
          "quad.wav is a 4 channels audio file\n Trevant Tools can read only mono or stereo audio files" },
        { [&]
          { w.openSoundFile (quad, StandaloneFilterWindow::FileSource::chooser); },
          "Error in reading quad.wav",
          tooMany },
        { [&]
          { w.menuItemSelected (quadItem, 0); },
          "Error in reading quad.wav",
          tooMany },
    };

    for (const auto& c : cases)
    {
        // Emptied before each case, so that the count of one below belongs to this case alone.
        alerts.alerts.clear();
        c.open();
        ASSERT_EQ (alerts.alerts.size(), 1u) << c.text;
        EXPECT_EQ (alerts.alerts[0].title, c.title);
        EXPECT_EQ (alerts.alerts[0].text, c.text);
        EXPECT_EQ (w.getCurrentFile(), stereo);
        EXPECT_TRUE (streamer().isPlaying());
    }

    // An empty path is no request at all.
    alerts.alerts.clear();
    send ("Open ");
    EXPECT_TRUE (alerts.alerts.empty());
}

TEST_F (AppWindow, ANewFileWhilePlayingGoesOnPlayingWithTheLoopSwitchAsItWas)
{
    auto& w = start();
    const auto a = stereoFile ("a.wav", 441000);
    const auto b = stereoFile ("b.wav", 441000);
    w.openSoundFile (a, StandaloneFilterWindow::FileSource::chooser);
    send ("LoopOn");
    send ("Start");
    ASSERT_TRUE (eventually ([&]
                             { return streamer().isPlaying(); }));

    send ("Open " + b.getFullPathName());
    EXPECT_EQ (w.getCurrentFile(), b);
    EXPECT_TRUE (streamer().isPlaying());
    EXPECT_TRUE (streamer().isLooping());
    EXPECT_EQ (w.getName(), product + " : b.wav (44.1 kHz)");
    // The list now reads b, a, so the item numbered firstRecentFileItem + 1 below selects a.
    EXPECT_EQ (w.getRecentFiles().getFile (0), b);

    // A recent entry plays on too, and keeps its place in the list.
    w.menuItemSelected (StandaloneFilterWindow::firstRecentFileItem + 1, 0);
    EXPECT_EQ (w.getCurrentFile(), a);
    EXPECT_TRUE (streamer().isPlaying());
    EXPECT_EQ (w.getRecentFiles().getFile (0), b);
}

TEST_F (AppWindow, TheFilesAndOptionsMenusActOnTheCurrentFileAndState)
{
    auto& w = start();
    const auto file = stereoFile();
    const auto missing = temp.file ("missing.wav");
    w.getRecentFiles().addFile (missing);
    w.openSoundFile (file, StandaloneFilterWindow::FileSource::openMessage);
    missing.deleteFile();

    // The missing file is in the list but gets no menu entry, so two entries remain: the playable
    // file and the one that clears the list.
    const auto recent = recentItems (w);
    ASSERT_EQ (recent.size(), 2u);
    EXPECT_EQ (recent[0].text, "stereo.wav");
    EXPECT_EQ (recent[1].text, "Clear recent files");

    const auto files = itemsOf (w.getMenuForIndex (0, "Files"));
    EXPECT_TRUE (findItem (files, "File Infos...")->enabled);
    w.menuItemSelected (StandaloneFilterWindow::fileInfosItem, 0);
    ASSERT_EQ (alerts.alerts.size(), 1u);
    EXPECT_EQ (alerts.alerts[0].title, "stereo.wav");
    EXPECT_TRUE (alerts.alerts[0].text.startsWith ("location : " + file.getParentDirectory().getFullPathName() + "\ntype : "));
    // One second at 44.1 kHz, the default length of stereoFile().
    EXPECT_TRUE (alerts.alerts[0].text.contains ("44100 samples"));

    auto* effect = w.getEffect();
    effect->setParameterFromEditor (Tessils::feedbackIndex, 0.9f);
    send ("Start");
    // The second argument is the index of the menu the item belongs to: 0 for Files, 1 for the
    // options. Resetting both stops playback and takes the effect's parameters back to their
    // defaults, which the changed feedback shows.
    w.menuItemSelected (StandaloneFilterWindow::resetStateItem, 1);
    EXPECT_FALSE (streamer().isPlaying());
    EXPECT_FLOAT_EQ (effect->getParameterValue (Tessils::feedbackIndex), effect->getParameterDefault (Tessils::feedbackIndex));

    w.menuItemSelected (StandaloneFilterWindow::clearCurrentFileItem, 0);
    EXPECT_EQ (w.getCurrentFile(), juce::File());
    EXPECT_EQ (w.getName(), product);
    EXPECT_FALSE (player().startButton.isVisible());
    EXPECT_FALSE (findItem (itemsOf (w.getMenuForIndex (0, "Files")), "File Infos...")->enabled);

    w.menuItemSelected (StandaloneFilterWindow::clearRecentFilesItem, 0);
    EXPECT_TRUE (recentItems (w).empty());

    stop();
    const auto saved = readSettings (home.settingsFile (product));
    EXPECT_EQ (saved["CurrentFiles"], "");
    // Once the current file is cleared, its loop is not stored either.
    EXPECT_FALSE (saved.containsKey ("BeginLoop"));
}

TEST_F (AppWindow, TheOptionsDialogMutesPlaybackAndItsChoicesApplyWhenItCloses)
{
    auto& w = start();
    w.menuItemSelected (StandaloneFilterWindow::audioSettingsItem, 1);

    auto* options = w.getOptionsComponent();
    ASSERT_NE (options, nullptr);
    auto* dialog = options->getDialog();
    ASSERT_TRUE (eventually ([&]
                             { return dialog->isShowing(); }));
    EXPECT_TRUE (streamer().muted.load());
    EXPECT_EQ (options->tabs.getTabNames(), juce::StringArray ({ "Audio", "Record", "Sample Rate" }));
    EXPECT_EQ (options->getFileOption(), 2);
    EXPECT_EQ (options->getSrMode(), 1);

    // These calls change only the dialog's own controls; the window's values follow when the
    // dialog closes.
    options->setFileOption (1);
    options->setBitsOption (2);
    options->setSrQuality (false);
    // Closing finishes later, through the message loop, and destroys the component. The options
    // and dialog pointers must not be used past this point, so the checks that follow read the
    // window and the streamer.
    dialog->closeButtonPressed();

    ASSERT_TRUE (eventually ([&]
                             { return w.getOptionsComponent() == nullptr; }));
    EXPECT_FALSE (streamer().muted.load());
    EXPECT_EQ (w.fileOption, 1);
    EXPECT_EQ (w.bitsOption, 2);
    EXPECT_EQ (w.srQuality, 0);

    // Quitting with the dialog open closes it with the window.
    w.showOptionsDialog();
    ASSERT_NE (w.getOptionsComponent(), nullptr);
    // The window goes while its dialog is still open, and the choice of 2 made earlier must
    // survive into the saved file.
    stop();
    EXPECT_EQ (readSettings (home.settingsFile (product))["bitsOption"], "2");
}

TEST_F (AppWindow, WithoutADeviceItSaysSoAndOpensTheOptions)
{
    // Replaces the fixture's value before start(), so the window finds no device to open.
    setenv ("TREVANT_VIRTUAL_AUDIO", "unavailable", 1);
    auto& w = start();

    EXPECT_EQ (w.getDeviceManager()->getCurrentAudioDevice(), nullptr);
    ASSERT_EQ (alerts.alerts.size(), 1u);
    EXPECT_EQ (alerts.alerts[0].title, "Audio device");
    EXPECT_EQ (alerts.alerts[0].text, "Could not initialize audio device\nSelect an audio device in Audio Option panel");

    // The box first, alone; the options once it is closed.
    EXPECT_EQ (w.getOptionsComponent(), nullptr);
    // Acts as the user closing the box, which is what brings up the options.
    alerts.alerts[0].dismiss();
    ASSERT_NE (w.getOptionsComponent(), nullptr);

    // It goes on without a device: a file opens, and the timer runs.
    w.openSoundFile (stereoFile(), StandaloneFilterWindow::FileSource::chooser);
    pumpMessages (200);
    w.getOptionsComponent()->getDialog()->closeButtonPressed();
    EXPECT_TRUE (eventually ([&]
                             { return w.getOptionsComponent() == nullptr; }));
    // The dialog's mute must be lifted on closing even when there is no device to play through.
    EXPECT_FALSE (streamer().muted.load());
}

TEST_F (AppWindow, WithoutAnEffectTheApplicationQuits)
{
    auto& w = start (makeNothing);
    // The request reaches the handler through the message loop, after the constructor has
    // returned, and so is waited for.
    EXPECT_TRUE (eventually ([&]
                             { return quitRequests == 1; }));
    EXPECT_EQ (w.getEffect(), nullptr);
    EXPECT_FALSE (w.isVisible());

    // Nothing the menus or messages ask for can reach the missing parts.
    for (int id : { 1, 2, 4, 6, 100, 201 })
        w.menuItemSelected (id, 0);

    w.menuItemSelected (StandaloneFilterWindow::audioSettingsItem, 1);
    w.menuItemSelected (StandaloneFilterWindow::resetStateItem, 1);
    w.actionListenerCallback ("Start");
    w.timerCallback();
    // One request came from the start, and the calls made since add exactly one more.
    EXPECT_EQ (quitRequests, 2);
}

// The store holds the streamer's own mode number: 2 here is the mode that setPlayMode() calls 1.
// Speeds are clamped to the range from -2 to 2, so 1e9 becomes 2 and -50 becomes -2. The unknown
// mode 9 falls back to 0, and since that mode plays at speed 1, the stored 1.5 has no effect.
TEST_F (AppWindow, AStoredPlayModeOrSpeedBeyondTheControlsIsBroughtToThem)
{
    struct Case
    {
        const char *playMode, *speed;
        int expectedMode;
        double expectedSpeed;
    };

    const auto file = stereoFile();

    for (const auto& c : { Case { "2", "1e9", 2, 2.0 },
                           Case { "2", "-50", 2, -2.0 },
                           Case { "9", "1.5", 0, 1.0 } })
    {
        juce::StringPairArray stored;
        stored.set ("CurrentFiles", file.getFullPathName());
        stored.set ("playMode", c.playMode);
        stored.set ("variableSpeed", c.speed);
        writeSettings (home.settingsFile (product), stored);

        start();
        EXPECT_EQ (streamer().getPlayMode(), c.expectedMode) << c.playMode;
        EXPECT_DOUBLE_EQ (streamer().getSpeed(), c.expectedSpeed) << c.speed;
        stop();
    }
}

TEST_F (AppWindow, AStoredValueThatIsNoNumberOrBeyondItsControlTakesItsDefaultOrIsClamped)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> stored;
        float gain;
        double loopBegin, loopEnd;
        int fileOption, bitsOption, srQuality;
        bool centred;
    };

    const auto file = stereoFile ("two.wav", 88200);
    // A fresh effect, made without a window, supplies the value to expect when no usable state is
    // stored.
    const auto defaultFeedback = Tessils().getParameterValue (Tessils::feedbackIndex);

    // Numbers out of range are clamped where the control is continuous: gain 1.5 becomes 1, and a
    // loop end of 1e300 becomes 2, the length in seconds of 88200 frames. Choices out of range,
    // such as bitsOption 7, take their default instead. So does nan: the gain becomes 0.8 and the
    // loop end 1 second, not the end of the file. A windowX far off the screen gives a centred
    // window even though its windowY is usable.
    for (const auto& c : { Case { { { "Gain", "1.5" }, { "BeginLoop", "0.5" }, { "EndLoop", "1e300" }, { "bitsOption", "7" }, { "srQuality", "-1" }, { "windowX", "99999999" }, { "windowY", "20" } }, 1.0f, 0.5, 2.0, 2, 0, 1, true },
                           Case { { { "Gain", "-3" }, { "BeginLoop", "-1e300" }, { "EndLoop", "0.75" }, { "fileOption", "5" }, { "filterState", "-1.AAAA" } }, 0.0f, 0.0, 0.75, 2, 0, 1, true },
                           Case { { { "Gain", "0.5" }, { "BeginLoop", "0.25" }, { "EndLoop", "0.75" }, { "fileOption", "1" }, { "bitsOption", "2" }, { "srQuality", "0" }, { "windowX", "30" }, { "windowY", "20" } }, 0.5f, 0.25, 0.75, 1, 2, 0, false },
                           Case { { { "Gain", "nan" }, { "BeginLoop", "0.25" }, { "EndLoop", "nan" }, { "fileOption", "0" } }, 0.8f, 0.25, 1.0, 0, 0, 1, true } })
    {
        juce::StringPairArray stored;
        stored.set ("CurrentFiles", file.getFullPathName());

        for (const auto& [key, value] : c.stored)
            stored.set (key, value);

        // Only these: what the last case's window wrote back is gone.
        home.settingsFile (product).deleteFile();
        writeSettings (home.settingsFile (product), stored);
        SCOPED_TRACE (stored.getDescription());

        auto& w = start();
        EXPECT_FLOAT_EQ (streamer().getGain(), c.gain);
        EXPECT_TRUE (eventually ([&]
                                 { return player().gainSlider.getValue() == (double) c.gain; }));

        double begin = 0.0, end = 0.0;
        player().waveform.getLoop (begin, end);
        EXPECT_DOUBLE_EQ (begin, c.loopBegin);
        EXPECT_DOUBLE_EQ (end, c.loopEnd);
        // The waveform holds the loop in seconds and the reader in frames: 0.25 s is frame 11025
        // at 44100 Hz. The reader is told later, so it is waited for.
        EXPECT_TRUE (eventually ([&]
                                 { return streamer().getReader()->getLoopBegin() == (int64_t) (c.loopBegin * 44100.0)
                                          && streamer().getReader()->getLoopEnd() == (int64_t) (c.loopEnd * 44100.0); }));

        EXPECT_EQ (w.fileOption, c.fileOption);
        EXPECT_EQ (w.bitsOption, c.bitsOption);
        EXPECT_EQ (w.srQuality, c.srQuality);
        EXPECT_FLOAT_EQ (w.getEffect()->getParameterValue (Tessils::feedbackIndex), defaultFeedback);

        if (c.centred)
        {
            const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (w.getScreenBounds())->userArea;
            EXPECT_NEAR (w.getBounds().getCentreX(), area.getCentreX(), 2);
        }
        else
        {
            EXPECT_EQ (w.getPosition(), juce::Point<int> (30, 20));
        }

        stop();
    }
}

TEST_F (AppWindow, ThePlayModeSetsThePlayerHeightAndTheSpeedFollowsTheSlider)
{
    auto& w = start();
    w.openSoundFile (stereoFile(), StandaloneFilterWindow::FileSource::chooser);
    const auto height = w.getFilterComponent()->getHeight();

    w.setPlayMode (1);
    // Variable speed makes the player 20 pixels taller, and the whole component grows with it;
    // normal mode takes them away again.
    EXPECT_EQ (w.getFilterComponent()->getHeight(), height + 20);
    EXPECT_EQ (streamer().getPlayMode(), 2);
    // There is no mode 7, so the call must leave the present mode alone.
    w.setPlayMode (7);
    EXPECT_EQ (streamer().getPlayMode(), 2);
    w.setPlayMode (0);
    EXPECT_EQ (w.getFilterComponent()->getHeight(), height);
    EXPECT_EQ (streamer().getPlayMode(), 0);

    struct Case
    {
        float x;
        bool shift;
        double speed;
    };

    // Without shift the speed is (x - 0.5) * 4, so 0.875 gives 1.5 and 0 gives -2. With shift it
    // lands on whole semitones: 1.5 lies 12 * log2 (1.5), about 7.02, semitones above speed 1, so
    // 7 are taken and the speed is 2^(7/12), about 1.498. Reverse playback mirrors this with a
    // minus sign, and standstill, which has no logarithm, stays 0.
    const Case cases[] = {
        { 0.875f, false, 1.5 },
        { 0.875f, true, std::pow (2.0, 7.0 / 12.0) },
        { 0.125f, true, -std::pow (2.0, 7.0 / 12.0) },
        { 0.75f, true, 1.0 },
        { 0.5f, true, 0.0 },
        { 0.0f, false, -2.0 },
    };

    HeldKeys keys;
    w.setVariableSpeed (0.625f);
    EXPECT_DOUBLE_EQ (streamer().getSpeed(), 1.0) << "normal mode plays at speed 1";
    w.setPlayMode (1);

    for (const auto& c : cases)
    {
        // The shift state must be in place before the call, because the same position gives
        // another speed with the key held.
        keys.hold (false, false, c.shift);
        w.setVariableSpeed (c.x);
        EXPECT_NEAR (streamer().getSpeed(), c.speed, 1.0e-12) << c.x << " " << c.shift;
    }
}
