/*
 * Runs the main window of a standalone audio effect: it creates the effect, connects it to the
 * audio device and a file streamer, restores the stored settings and writes them back when
 * destroyed. Menu choices, action messages and the options dialog act on the streamer and the
 * effect, and a timer copies the streamer's state into the player view. The order of construction
 * matters, because the streamer refers to the effect and the device manager, and the content
 * refers to the effect. If no effect can be created, these members stay null, which is what the
 * null tests in many methods are for.
 */
#include "StandaloneFilterWindow.h"

#include <cmath>
#include <limits>

#include "AudioFilterStreamer.h"
#include "ComponentFilter.h"
#include "MyAudioDeviceSelectorComponent.h"
#include "OptionsComponent.h"
#include "StandaloneAlert.h"
#include "StandaloneSettings.h"
#include "StoredWindowSettings.h"
#include "VirtualAudioEnvironment.h"
#include "effect/MyEffect.h"
#include "gui/MyBoundsConstrainer.h"
#include "platform/KeyState.h"

namespace
{
int mainBusChannels (const juce::AudioProcessor& processor, bool isInput)
{
    // A processor without buses in that direction has no bus 0 to ask, so it counts as having 0
    // channels.
    return processor.getBusCount (isInput) > 0 ? processor.getChannelCountOfBus (isInput, 0) : 0;
}

// A path from the settings or a message; relative ones are taken from the
// working folder rather than refused.
juce::File fileFromPath (const juce::String& path)
{
    // An empty path has to stay an empty File, which means no file; getChildFile would turn it
    // into the working folder itself.
    return path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

void showFileError (const juce::String& fileName, const juce::String& text)
{
    StandaloneAlert::show (juce::MessageBoxIconType::NoIcon, "Error in reading " + fileName, text);
}
} // namespace

StandaloneFilterWindow::StandaloneFilterWindow (const juce::String& title, const StandaloneProduct& p)
    : juce::DocumentWindow (title, juce::Colour (0xffd3d3d3), juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      product (p)
{
    setUsingNativeTitleBar (true);
    formatManager.registerBasicFormats();

    // A processor picks up this type while it is constructed, so it is set just around the
    // creation and put back before another processor can be made.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    std::unique_ptr<juce::AudioProcessor> created (product.createEffect != nullptr ? product.createEffect() : nullptr);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    // Ownership moves only when the cast succeeds. A processor of another type stays in created,
    // is deleted with it, and leaves effect null.
    if (auto* myEffect = dynamic_cast<MyEffect*> (created.get()))
    {
        created.release();
        effect.reset (myEffect);
    }

    if (effect == nullptr)
    {
        // Nothing to show: the application ends once it is running.
        juce::Component::SafePointer<StandaloneFilterWindow> safeThis (this);
        juce::MessageManager::callAsync ([safeThis]
                                         {
                                             if (safeThis != nullptr)
                                                 safeThis->requestQuit(); });
        return;
    }

    deviceManager = std::make_unique<juce::AudioDeviceManager>();
    addVirtualAudioDeviceFromEnvironment (*deviceManager);
    streamer = std::make_unique<AudioFilterStreamer> (*effect, deviceManager.get());

    // Stands in when there is no properties file, so that the stored values can be read in the
    // same way in both cases.
    juce::PropertySet noSettings;
    auto* settings = getSettings();
    const auto stored = StoredWindowSettings::readFrom (settings != nullptr ? *settings : noSettings,
                                                        settings != nullptr && settings->getFile().existsAsFile());

    const auto effectInputs = mainBusChannels (*effect, true);
    const auto effectOutputs = mainBusChannels (*effect, false);
    deviceManager->initialise (effectInputs, effectOutputs, stored.audioSetup.get(), true);

    // A second try without the stored setup, which may name a device that is no longer there.
    if (deviceManager->getCurrentAudioDevice() == nullptr)
        deviceManager->initialise (effectInputs, effectOutputs, nullptr, true);

    // Remembered for the end of the constructor, because the alert needs the finished window to
    // open the options dialog from.
    const auto noDevice = deviceManager->getCurrentAudioDevice() == nullptr;

    // One registration for every enabled MIDI input, also those enabled later.
    deviceManager->addAudioCallback (streamer.get());
    deviceManager->addMidiInputDeviceCallback ({}, streamer.get());

    const auto setup = deviceManager->getAudioDeviceSetup();
    // With the default outputs in use two channels are assumed; otherwise each set bit is one
    // channel, so bits 0, 1 and 2 give 3.
    const auto outputs = setup.useDefaultOutputChannels ? 2 : setup.outputChannels.countNumberOfSetBits();

    followsInputChannels = effect->followsInputChannelCount();
    // Two inputs are only a starting point: an effect that follows the input count is configured
    // again once a file is open.
    reconfigureEffect (2, outputs, false);
    streamer->setNumOutputs (outputs);
    streamer->followsInputChannels = followsInputChannels;

    restoreEffectState (stored.filterState);

    // setContentOwned below takes ownership; the member is a plain pointer for direct access and
    // must not be deleted.
    content = new ComponentFilter (*effect);
    content->addActionListener (this);
    content->setWindow (this);
    setMenuBar (this, menuBarHeight);
    // The true makes the window take its size from the content, so getWidth and getHeight are
    // valid for the placement below.
    setContentOwned (content, true);

    // A stored coordinate of -100 stands for no position, and the window is centred. Only the
    // position is restored; the size comes from the content in both cases.
    if (stored.windowX == -100 || stored.windowY == -100)
        centreWithSize (getWidth(), getHeight());
    else
        setBounds (stored.windowX, stored.windowY, getWidth(), getHeight());

    // The window keeps its own copies of these options: the options dialog is filled from them,
    // and writeSettings saves most of them from here.
    fileOption = stored.fileOption;
    bitsOption = stored.bitsOption;
    splitFiles = stored.splitFiles;
    srMode = stored.srMode;
    srQuality = stored.srQuality;
    storedPlayMode = stored.playMode;
    storedSpeed = stored.variableSpeed;

    streamer->setFileOption (fileOption);
    streamer->setBitsOption (bitsOption);
    streamer->setSplitFiles (splitFiles);
    streamer->setSampleRateMode (srMode, false);
    streamer->setSampleRateQuality (srQuality);

    recentFiles.setMaxNumberOfItems (10);
    recentFiles.restoreFromString (stored.recentFiles);

    // An empty path gives an empty File, which fails existsAsFile and takes the branch without a
    // file.
    currentFile = fileFromPath (stored.currentFile);

    // A stored file that is gone, or can no longer be played, is forgotten.
    if (currentFile.existsAsFile() && streamer->checkSoundFile (currentFile) == 0 && streamer->openFile (currentFile))
    {
        // Needs the open file, since its reader tells the channel count. The number of outputs
        // stays as it is.
        if (followsInputChannels)
            reconfigureEffect (streamer->getReader()->getNumChannels(), mainBusChannels (*effect, false), false);

        streamer->ready = true;
        streamer->setSampleRateMode (srMode, false);
        applyStoredPlayback();
        content->setFile (currentFile);
        recentFiles.addFile (currentFile);
        // Has to follow setFile, because a new thumbnail resets the loop to the whole file.
        // setLoop also limits the stored ends: 30 s in a file of 20 s becomes 20 s.
        content->getPlayer().waveform.setLoop (stored.beginLoop, stored.endLoop);
    }
    else
    {
        currentFile = juce::File();
    }

    updateTitle();
    // Applied a second time, since opening the stored file may have configured and prepared the
    // effect again after the first restore.
    restoreEffectState (stored.filterState);

    streamer->setGain (stored.gain);
    // The gain is read back from the streamer, so the effect gets the value the streamer really
    // holds.
    effect->setPlayerGain (streamer->getGain());

    auto& waveform = content->getPlayer().waveform;
    waveform.showTimeAtCursor = stored.timeOnCursor;
    waveform.showTimeAtMouse = stored.timeOnMouse;

    setResizable (true, false);
    // The window keeps only a plain pointer to its constrainer, so this member must live until the
    // destructor has detached it. updateSizeLimits needs both the constrainer and the content.
    constrainer = std::make_unique<MyBoundsConstrainer>();
    constrainer->setContainer (content);
    setConstrainer (constrainer.get());
    updateSizeLimits();

    // On the desktop only now, with its title and styles set: each style
    // change of a window on the desktop replaces its native window, and one
    // that had been on view with its title would be gone from under
    // anything that found it there (a close request to it would be lost).
    addToDesktop();
    setVisible (true);
    toFront (true);
    // Every 50 ms, about 20 times a second. The callback uses the content, the streamer and the
    // device manager, all of which exist by now.
    startTimer (50);

    if (noDevice)
    {
        // One at a time: the options dialog is modal, and a box above it
        // would hide its rows and could not be closed before it.
        StandaloneAlert::show (juce::MessageBoxIconType::WarningIcon,
                               "Audio device",
                               "Could not initialize audio device\nSelect an audio device in Audio Option panel",
                               [window = juce::Component::SafePointer<StandaloneFilterWindow> (this)]
                               {
                                   // The alert's follow-up runs later, when the window may already
                                   // be closed.
                                   if (window != nullptr)
                                       window->showOptionsDialog();
                               });
    }
}

StandaloneFilterWindow::~StandaloneFilterWindow()
{
    // The callback reads members that are taken down below, so the timer ends first.
    stopTimer();

    // An open dialog goes first: it works on the device manager.
    optionsComponent.reset();
    devicePanel.reset();
    chooser.reset();

    // Reads the streamer, the content, the device manager and the effect, so it must run before
    // the first of them is released.
    writeSettings();

    // Closing the device ends the audio callbacks into the streamer. Only then may the streamer
    // go, and the effect after it, because the streamer works on the effect.
    deviceManager.reset();
    // The window is itself the model of its menu bar, so the bar is removed while the window is
    // still whole.
    setMenuBar (nullptr);
    setConstrainer (nullptr);
    constrainer.reset();
    streamer.reset();
    // The content was built on the effect, so it is deleted before the effect.
    clearContentComponent();
    content = nullptr;
    effect.reset();
}

juce::PropertiesFile* StandaloneFilterWindow::getSettings()
{
    return StandaloneSettings::getInstance()->getPropertiesFile();
}

void StandaloneFilterWindow::requestQuit()
{
    // An installed handler takes the place of quitting the application. With neither a handler nor
    // a JUCE application nothing happens.
    if (onQuitRequested)
        onQuitRequested();
    else if (juce::JUCEApplicationBase::getInstance() != nullptr)
        juce::JUCEApplicationBase::quit();
}

void StandaloneFilterWindow::closeButtonPressed()
{
    // The window only asks to quit and does not delete itself; the settings are saved later, in
    // the destructor.
    requestQuit();
}

//==============================================================================
void StandaloneFilterWindow::restoreEffectState (const juce::MemoryBlock& state)
{
    // An empty state leaves the effect as it is. The upper limit guards the cast, since the effect
    // takes the size as an int.
    if (state.getSize() > 0 && state.getSize() <= (size_t) std::numeric_limits<int>::max())
        effect->setStateInformation (state.getData(), (int) state.getSize());
}

void StandaloneFilterWindow::reconfigureEffect (int inputs, int outputs, bool tellEffect)
{
    // Suspended, so that no audio block runs while the buses and buffers change.
    const auto rate = effect->getSampleRate() > 0.0 ? effect->getSampleRate() : 44100.0;
    // An effect that has not been prepared reports 0 for both values; 44100 and 512 keep
    // prepareToPlay from getting a rate or block size of 0.
    const auto block = effect->getBlockSize() > 0 ? effect->getBlockSize() : 512;

    effect->suspendProcessing (true);
    effect->setPlayConfigDetails (inputs, outputs, rate, block);

    // Only openSoundFile asks for this notice; start-up and the options dialog do not. The new
    // channel counts are already set when it arrives, while the buffers are prepared afterwards.
    if (tellEffect)
        effect->channelConfigurationChanged();

    effect->prepareToPlay (rate, block);
    effect->suspendProcessing (false);
}

void StandaloneFilterWindow::applyStoredPlayback()
{
    // Speed matters only in variable-speed mode; normal mode plays at speed 1.
    streamer->setPlayMode (storedPlayMode);

    if (storedPlayMode == 2)
        streamer->setSpeed (storedSpeed);
}

void StandaloneFilterWindow::updateTitle()
{
    // The label in brackets comes from the streamer, so callers update the title after they have
    // changed the file or the sample-rate mode.
    if (currentFile == juce::File())
        setName (product.name);
    else
        setName (product.name + " : " + currentFile.getFileName() + " (" + streamer->getSampleRateLabel() + ")");
}

void StandaloneFilterWindow::updateSizeLimits()
{
    if (content == nullptr)
        return;

    const auto minimumWidth = content->getMinimumWidth();
    // The content's minimum does not include the menu bar, so its height is added for the window.
    const auto minimumHeight = content->getMinimumHeight() + menuBarHeight;
    constrainer->setSizeLimits (minimumWidth, minimumHeight, 10000, 10000);
}

//==============================================================================
juce::StringArray StandaloneFilterWindow::getMenuBarNames()
{
    return { "Files", "Options" };
}

juce::PopupMenu StandaloneFilterWindow::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    if (topLevelMenuIndex == 0)
    {
        menu.addItem (openFileItem, "Open Sound File...");

        juce::PopupMenu recent;
        // Shows names without folders and leaves out files that no longer exist. An item's id is
        // still the base plus the file's index in the list, so gaps do not shift the others.
        recentFiles.createPopupMenuItems (recent, firstRecentFileItem, false, true);

        // Counts the stored entries, not the visible ones, so the list can be cleared even when
        // all its files are gone.
        if (recentFiles.getNumFiles() > 0)
        {
            recent.addSeparator();
            recent.addItem (clearRecentFilesItem, "Clear recent files");
        }

        menu.addSubMenu ("Open Recent File", recent);

        const auto hasFile = currentFile.existsAsFile();
        menu.addItem (clearCurrentFileItem, "Clear Current File", hasFile);
        menu.addItem (fileInfosItem, "File Infos...", hasFile);
        menu.addSeparator();
        menu.addItem (quitItem, "Quit");
    }
    else if (topLevelMenuIndex == 1)
    {
        menu.addItem (audioSettingsItem, "Audio & Midi Settings...");
        menu.addItem (resetStateItem, "Reset current state");
    }

    return menu;
}

void StandaloneFilterWindow::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    if (topLevelMenuIndex == 0)
    {
        // The recent files take a range of ids, wider than the ten entries the list keeps;
        // subtracting the first id gives the index again.
        if (menuItemID == openFileItem)
            chooseFile();
        else if (menuItemID >= firstRecentFileItem && menuItemID < firstRecentFileItem + 100)
            openSoundFile (recentFiles.getFile (menuItemID - firstRecentFileItem), FileSource::recentEntry);
        else if (menuItemID == clearRecentFilesItem)
            recentFiles.clear();
        else if (menuItemID == clearCurrentFileItem)
            clearCurrentFile();
        else if (menuItemID == fileInfosItem)
            showFileInfos();
        else if (menuItemID == quitItem)
            requestQuit();
    }
    else if (topLevelMenuIndex == 1)
    {
        if (menuItemID == audioSettingsItem)
        {
            showOptionsDialog();
        }
        else if (menuItemID == resetStateItem && effect != nullptr)
        {
            // Playback stops before the effect's values are reset. The streamer is created right
            // after the effect, so testing the effect covers both.
            streamer->pause();
            effect->resetToDefaults();
        }
    }
}

void StandaloneFilterWindow::chooseFile()
{
    if (streamer == nullptr)
        return;

    auto* settings = getSettings();
    const auto start = fileFromPath (settings != nullptr ? settings->getValue ("initialFile") : juce::String());
    // Held in a member because JUCE needs the chooser to live until its callback has run; a local
    // one would be destroyed as soon as this method returns.
    chooser = std::make_unique<juce::FileChooser> ("Select a sound file", start, formatManager.getWildcardForAllFormats());

    juce::Component::SafePointer<StandaloneFilterWindow> safeThis (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safeThis] (const juce::FileChooser& fileChooser)
                          {
                              // A cancelled dialog gives an empty File, and the current file
                              // stays.
                              const auto chosen = fileChooser.getResult();

                              if (safeThis != nullptr && chosen != juce::File())
                                  safeThis->openSoundFile (chosen, FileSource::chooser);
                          });
}

void StandaloneFilterWindow::clearCurrentFile()
{
    if (streamer == nullptr)
        return;

    content->getPlayer().closeFile();
    streamer->closeFile();
    // An empty File means that none is open: the title shrinks to the product's name, the file
    // items of the menu are disabled, and writeSettings stores an empty path.
    currentFile = juce::File();
    updateTitle();
}

void StandaloneFilterWindow::showFileInfos()
{
    if (streamer == nullptr || currentFile == juce::File())
        return;

    auto text = "location : " + currentFile.getParentDirectory().getFullPathName() + "\n";

    if (auto* reader = streamer->getReader())
        text += reader->getInfoText();

    StandaloneAlert::show (juce::MessageBoxIconType::NoIcon, currentFile.getFileName(), text);
}

//==============================================================================
void StandaloneFilterWindow::openSoundFile (const juce::File& file, FileSource source)
{
    if (streamer == nullptr)
        return;

    const auto name = file.getFileName();
    // 0 means playable, a negative value no valid sound file, and a positive value is the channel
    // count that was refused. These refusals come before openFile, so the current file is left
    // alone.
    const auto check = streamer->checkSoundFile (file);

    if (check < 0)
    {
        showFileError (name, name + " is not a valid sound file");
        return;
    }

    if (check > 0)
    {
        const auto head = name + " is a " + juce::String (check) + " channels audio file\n Trevant Tools ";

        if (source == FileSource::openMessage)
            showFileError (name, head + "can read only mono or stereo audio files");
        else
            showFileError (name, head + "cannot read more than " + juce::String (effect->getMaxInputChannels()) + " channels");

        return;
    }

    // Only the names are compared, without their folders, so a file of the same name elsewhere is
    // refused as well.
    const auto recordName = streamer->getRecordFileName();

    if (recordName.isNotEmpty() && name == recordName)
    {
        showFileError (name, name + " is already open as a record file");
        return;
    }

    // Both states are read before the pause and the opening below and applied again afterwards, so
    // that playing and looping carry over to the new file.
    const auto looping = streamer->isLooping();
    const auto wasPlaying = streamer->isPlaying();

    if (source == FileSource::recentEntry && wasPlaying)
        streamer->pause();

    // The file passed the check, but may have become unreadable since.
    if (! streamer->openFile (file))
    {
        showFileError (name, name + " is not a valid sound file");
        return;
    }

    // Set only once the file is open, so the error exits above leave the title and the stored path
    // alone.
    currentFile = file;

    // The effect gets its new channel count before playback resumes, so that the first blocks of
    // the new file already fit its buses.
    if (followsInputChannels)
        reconfigureEffect (streamer->getReader()->getNumChannels(), mainBusChannels (*effect, false), true);

    streamer->ready = true;
    streamer->setLooping (looping);

    // The window's sample-rate choice holds for every file, not just the one opened at start-up.
    streamer->setSampleRateMode (srMode, false);

    if (wasPlaying)
        streamer->play();

    content->setFile (file);

    // addFile moves a file to the top of the list, so a file picked from the list keeps its place
    // there.
    if (source != FileSource::recentEntry)
        recentFiles.addFile (file);

    updateTitle();

    // Only a file picked in the chooser moves the folder in which the next chooser starts.
    if (source == FileSource::chooser)
        if (auto* settings = getSettings())
            settings->setValue ("initialFile", file.getParentDirectory().getFullPathName());
}

//==============================================================================
void StandaloneFilterWindow::actionListenerCallback (const juce::String& message)
{
    if (streamer == nullptr)
        return;

    auto& s = *streamer;

    // Fixed commands are compared whole, those with a value by their beginning. Unknown messages
    // fall through without effect.
    if (message == "Begin")
        s.rewind();
    else if (message == "Start")
        s.play();
    else if (message == "Start&Record")
    {
        s.play();
        s.setRecording (true);
    }
    else if (message == "Pause")
        s.pause();
    else if (message == "Pause&Record")
    {
        s.pause();
        s.setRecording (false);
    }
    else if (message == "LoopOn" || message == "LoopOff")
        s.setLooping (message == "LoopOn");
    else if (message == "RecordOn" || message == "RecordOff")
        s.setRecording (message == "RecordOn");
    else if (message == "ByPassOn" || message == "ByPassOff")
        s.bypass = message == "ByPassOn";
    else if (message.startsWith ("Loop "))
    {
        auto numbers = juce::StringArray::fromTokens (message.substring (5), " ", {});
        // Repeated spaces would give empty entries and shift the numbers. "Loop 1.5 4" sets the
        // range from 1.5 to 4; with fewer than two numbers the message is ignored.
        numbers.removeEmptyStrings();

        if (numbers.size() >= 2)
            s.setLoopRange (numbers[0].getDoubleValue(), numbers[1].getDoubleValue());
    }
    else if (message.startsWith ("Open "))
    {
        // Skips the 5 characters of the command and its space, so spaces inside the path survive.
        const auto path = message.substring (5);

        if (path.isNotEmpty())
            openSoundFile (fileFromPath (path), FileSource::openMessage);
    }
    else if (message.startsWith ("Position"))
        s.setPosition (message.substring (8).getDoubleValue());
    else if (message.startsWith ("Gain"))
    {
        s.setGain (message.substring (4).getFloatValue());
        effect->setPlayerGain (s.getGain());
    }
}

void StandaloneFilterWindow::setPlayMode (int mode)
{
    // The modes here are 0 and 1, but the streamer's variable-speed mode is 2, so 1 is translated
    // below. Other values change nothing.
    if (streamer == nullptr || (mode != 0 && mode != 1))
        return;

    content->setPlayerHeight (mode == 0 ? 60 : 80);
    streamer->setPlayMode (mode == 0 ? 0 : 2);
    // Follows setPlayerHeight, because the content's minimum height may differ with the new player
    // height.
    updateSizeLimits();
}

double StandaloneFilterWindow::speedForSliderValue (float x, bool roundToSemitones)
{
    // Maps 0 to 1 onto -2 to 2: 0.5 gives 0, 0.75 gives normal speed, and values below 0.5 are
    // negative.
    auto speed = ((double) x - 0.5) * 4.0;

    // Near 0 the logarithm runs off towards minus infinity, so such speeds are not rounded.
    if (roundToSemitones && std::abs (speed) > 0.001)
    {
        const auto sign = speed < 0.0 ? -1.0 : 1.0;
        // Rounds to the nearest twelfth of an octave and keeps the sign: 1.45 is about 6.43
        // semitones above normal speed, becomes 6, and gives about 1.414.
        speed = sign * std::pow (2.0, std::round (12.0 * std::log (std::abs (speed)) / std::log (2.0)) / 12.0);
    }

    return speed;
}

void StandaloneFilterWindow::setVariableSpeed (float x)
{
    // Normal mode plays at speed 1: a slider value left over from an earlier
    // file (or from none) must not slow down or stop the one just opened.
    if (streamer != nullptr && streamer->getPlayMode() == 2)
        streamer->setSpeed (speedForSliderValue (x, KeyState::current().isShiftDown()));
}

void StandaloneFilterWindow::timerCallback()
{
    // The content is created after the streamer and the device manager, so this one test covers
    // all three.
    if (content == nullptr)
        return;

    auto& player = content->getPlayer();
    auto& s = *streamer;
    auto* reader = s.getReader();

    player.setPlayPosition (s.position.load());
    player.setPlaying (s.isPlaying());
    player.setGainDisplay (s.getGain());
    player.setSpeedDisplay ((float) s.getSpeed());
    player.setPlayMode (reader != nullptr ? reader->getPlayMode() : 0);
    player.setRecording (s.isRecording());
    player.setFileNameText (s.getRecordFileName() + " " + s.getRecordTimeText());

    // Asked anew on each tick, because the options dialog can change the number of outputs while
    // the window is open.
    const auto meters = mainBusChannels (*effect, false);
    player.setNumMeters (meters);

    for (int ch = 0; ch < meters; ++ch)
        player.setMeterLevel (ch, s.getPeakMeter (ch));

    player.cpuLoad = (float) deviceManager->getCpuUsage();
}

//==============================================================================
void StandaloneFilterWindow::showOptionsDialog()
{
    // optionsComponent also marks the dialog as open: a second request does nothing until
    // optionsDialogClosed has reset it.
    if (deviceManager == nullptr || optionsComponent != nullptr)
        return;

    // Stays muted while devices may be switched; optionsDialogClosed lifts this after the new
    // setup has been applied.
    streamer->muted = true;
    // The dialog gets only a pointer to this panel, so the panel is created before it and released
    // after it.
    devicePanel = std::make_unique<MyAudioDeviceSelectorComponent> (*deviceManager, product.maxDeviceInputs, product.maxDeviceOutputs);
    optionsComponent = std::make_unique<OptionsComponent> (devicePanel.get());
    optionsComponent->setFileOption (fileOption);
    optionsComponent->setBitsOption (bitsOption);
    optionsComponent->setSplitFiles (splitFiles);
    optionsComponent->setSrQuality (srQuality == 1);
    optionsComponent->setSrMode (srMode == 1);

    juce::Component::SafePointer<StandaloneFilterWindow> safeThis (this);
    optionsComponent->showDialog ([safeThis]
                                  {
                                      if (safeThis != nullptr)
                                          safeThis->optionsDialogClosed(); });
}

void StandaloneFilterWindow::optionsDialogClosed()
{
    const auto setup = deviceManager->getAudioDeviceSetup();
    const auto ins = setup.inputChannels.countNumberOfSetBits();
    const auto outs = setup.outputChannels.countNumberOfSetBits();
    // With a file open, the effect's present input count must not shrink to the device's: 2 device
    // inputs and 6 effect inputs keep 6. Without a file the device alone decides.
    const auto fileInputs = streamer->getReader() != nullptr ? mainBusChannels (*effect, true) : 0;
    reconfigureEffect (juce::jmax (ins, fileInputs), outs, false);

    // The choices are copied out before the dialog is released at the end. No cancel is told
    // apart: however the dialog closed, its values are taken over.
    fileOption = optionsComponent->getFileOption();
    bitsOption = optionsComponent->getBitsOption();
    splitFiles = optionsComponent->getSplitFiles();
    srQuality = optionsComponent->getSrQuality();
    srMode = optionsComponent->getSrMode();

    streamer->setNumOutputs (outs);
    streamer->setFileOption (fileOption);
    streamer->setBitsOption (bitsOption);
    streamer->setSplitFiles (splitFiles);
    streamer->setSampleRateQuality (srQuality);
    streamer->setSampleRateMode (srMode, false);
    streamer->muted = false;
    updateTitle();
    // JUCE drops an equal registration before it adds this one, so MIDI messages do not arrive
    // twice.
    deviceManager->addMidiInputDeviceCallback ({}, streamer.get());

    optionsComponent.reset();
    devicePanel.reset();
}

//==============================================================================
void StandaloneFilterWindow::writeSettings()
{
    auto* settings = getSettings();

    // The destructor also calls this when no effect could be created; returning here keeps the
    // settings of an earlier run.
    if (settings == nullptr || effect == nullptr)
        return;

    auto& s = *settings;
    s.setValue ("windowX", getX());
    s.setValue ("windowY", getY());
    s.setValue ("LiveInput", false);
    s.setValue ("Gain", (double) streamer->getGain());
    s.setValue ("RecentFiles", recentFiles.toString());

    // Without a file only the path is emptied. Old loop values may stay stored, but start-up
    // applies them only after it has opened a file.
    if (currentFile.existsAsFile())
    {
        double begin = 0.0, end = 0.0;
        content->getPlayer().waveform.getLoop (begin, end);
        s.setValue ("CurrentFiles", currentFile.getFullPathName());
        s.setValue ("BeginLoop", begin);
        s.setValue ("EndLoop", end);
    }
    else
    {
        s.setValue ("CurrentFiles", juce::String());
    }

    // JUCE returns null as long as no setup was chosen explicitly; the empty string then replaces
    // an older stored setup.
    if (auto xml = deviceManager->createStateXml())
        s.setValue ("audioSetup", xml.get());
    else
        s.setValue ("audioSetup", juce::String());

    s.setValue ("fileOption", fileOption);
    s.setValue ("bitsOption", bitsOption);
    s.setValue ("splitFiles", splitFiles);
    s.setValue ("srMode", srMode);
    s.setValue ("srQuality", srQuality);
    s.setValue ("playMode", streamer->getPlayMode());
    s.setValue ("variableSpeed", streamer->getSpeed());

    const auto& waveform = content->getPlayer().waveform;
    s.setValue ("TimeOnCursor", waveform.showTimeAtCursor);
    s.setValue ("TimeOnMouse", waveform.showTimeAtMouse);

    juce::MemoryBlock state;
    // The effect's state is binary, while the properties file holds text, hence the Base64 form.
    effect->getStateInformation (state);
    s.setValue ("filterState", state.toBase64Encoding());
}
