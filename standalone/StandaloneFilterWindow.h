#pragma once

#include <functional>
#include <memory>

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include "StandaloneProduct.h"

class AudioFilterStreamer;
class ComponentFilter;
class MyAudioDeviceSelectorComponent;
class MyBoundsConstrainer;
class MyEffect;
class OptionsComponent;

/** The main window of a standalone application.

    It creates the effect through the deliverable's factory, the audio device
    manager and the streamer; restores the device set-up, the effect's state,
    the window position, the options and the last sound file from the
    settings; shows the player above the effect's editor; owns the menus and
    the recent files; turns the player's messages into streamer calls; feeds
    the player's displays every 50 ms; and writes every setting back when it
    closes.
*/
class StandaloneFilterWindow : public juce::DocumentWindow,
                               public juce::MenuBarModel,
                               public juce::ActionListener,
                               public juce::Timer
{
public:
    StandaloneFilterWindow (const juce::String& title, const StandaloneProduct& product);
    ~StandaloneFilterWindow() override;

    /** Opens the options dialog (device, record and sample-rate choices);
        the choices are applied when the user closes it. */
    virtual void showOptionsDialog();

    /** The application's settings file; null when the store is not open. */
    virtual juce::PropertiesFile* getSettings();

    //==============================================================================
    void closeButtonPressed() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    void actionListenerCallback (const juce::String& message) override;
    void timerCallback() override;

    /** From the player's mode selector: 0 normal, 1 variable speed. */
    void setPlayMode (int mode);

    /** From the player's speed controls: x in 0 … 1 gives the speed 4 (x − 0.5),
        rounded to semitones while Shift is held; only in variable-speed mode. */
    void setVariableSpeed (float x);

    /** The speed of a speed-slider value, as setVariableSpeed works it out. */
    static double speedForSliderValue (float x, bool roundToSemitones);

    /** Where a sound file to open comes from; the checks and messages differ. */
    enum class FileSource
    {
        chooser,
        recentEntry,
        openMessage
    };

    /** Checks and opens a sound file, reporting what it cannot play. */
    void openSoundFile (const juce::File& file, FileSource source);

    //==============================================================================
    enum FilesMenuItem
    {
        openFileItem = 1,
        clearCurrentFileItem = 2,
        quitItem = 4,
        fileInfosItem = 6,
        firstRecentFileItem = 100,
        clearRecentFilesItem = 201
    };

    enum OptionsMenuItem
    {
        audioSettingsItem = 1,
        resetStateItem = 4
    };

    static constexpr int menuBarHeight = 24;

    /** How the window asks to quit; the application's quit when empty. */
    std::function<void()> onQuitRequested;

    MyEffect* getEffect() const noexcept { return effect.get(); }
    AudioFilterStreamer* getStreamer() const noexcept { return streamer.get(); }
    juce::AudioDeviceManager* getDeviceManager() const noexcept { return deviceManager.get(); }
    ComponentFilter* getFilterComponent() const noexcept { return content; }
    OptionsComponent* getOptionsComponent() const noexcept { return optionsComponent.get(); }
    const juce::File& getCurrentFile() const noexcept { return currentFile; }
    juce::RecentlyOpenedFilesList& getRecentFiles() noexcept { return recentFiles; }
    const StandaloneProduct& getProduct() const noexcept { return product; }

    int fileOption = 2;
    int bitsOption = 0;
    bool splitFiles = false;
    int srMode = 1;
    int srQuality = 1;

private:
    void requestQuit();
    void restoreEffectState (const juce::MemoryBlock& state);
    void reconfigureEffect (int inputs, int outputs, bool tellEffect);
    void applyStoredPlayback();
    void updateTitle();
    void updateSizeLimits();
    void chooseFile();
    void clearCurrentFile();
    void showFileInfos();
    void optionsDialogClosed();
    void writeSettings();

    StandaloneProduct product;
    std::unique_ptr<MyEffect> effect;
    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    std::unique_ptr<AudioFilterStreamer> streamer;
    bool followsInputChannels = false;
    ComponentFilter* content = nullptr;
    juce::RecentlyOpenedFilesList recentFiles;
    juce::File currentFile;
    std::unique_ptr<MyBoundsConstrainer> constrainer;

    // Read at start-up and applied once the stored file is open.
    int storedPlayMode = 0;
    double storedSpeed = 1.0;

    juce::AudioFormatManager formatManager;
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<MyAudioDeviceSelectorComponent> devicePanel;
    std::unique_ptr<OptionsComponent> optionsComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneFilterWindow)
};
