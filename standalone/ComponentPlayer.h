#pragma once

#include <memory>

#include <juce_audio_utils/juce_audio_utils.h>

#include "ComponentPlayerListener.h"
#include "SoundEditorComponent.h"
#include "ZoomControl.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceTextButton.h"
#include "gui/MyJuceVuMeter.h"

/** The player strip above the effect's editor: the waveform of the current
    file with its zoom bar, the transport buttons, bypass, output gain, CPU
    and level meters, and a row for variable-speed playback. It plays nothing
    itself: every user action goes out as an action message (or through the
    player listener), and the window feeds the streamer's state back through
    the setters every 50 ms. A sound file dropped on it is offered as "Open ".
*/
class ComponentPlayer : public juce::Component,
                        public juce::Button::Listener,
                        public juce::Slider::Listener,
                        public juce::ChangeListener,
                        public juce::ActionListener,
                        public juce::ActionBroadcaster,
                        public juce::Label::Listener,
                        public juce::FileDragAndDropTarget,
                        public myComponentPlayerBroadcaster
{
public:
    ComponentPlayer();
    ~ComponentPlayer() override;

    void setFile (const juce::File& file);
    void closeFile();
    const juce::File& getFile() const noexcept { return currentFile; }

    void setPlayPosition (float seconds);
    void setPlaying (bool playing);
    void setGainDisplay (float gain);
    void setSpeedDisplay (float speed);
    void setPlayMode (int streamerMode);
    void setRecording (bool recording);
    void setFileNameText (const juce::String& text);
    void setNumMeters (int count);
    void setMeterLevel (int index, float level);
    int getNumMeters() const noexcept { return numMeters; }
    int getMeterAreaWidth() const noexcept { return meterAreaWidth; }

    /** 0 … 1, shown by the CPU meter. */
    double cpuLoad = 0.0;

    //==============================================================================
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void labelTextChanged (juce::Label* label) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    static constexpr int maxMeters = 64;

    // The children, for the window and for tests.
    juce::AudioFormatManager formatManager;
    SoundEditorComponent waveform;
    ZoomControl zoomBar;
    MyJuceTextButton beginButton { "Begin" }, startButton { "Start" }, loopButton { "Loop" }, recordButton { "Record" };
    MyJuceSimpleTextButton bypassButton { "bypass" };
    juce::Slider gainSlider { "gain slider" };
    juce::Label gainLabel { "gain label", "0 dB" };
    juce::Label fileNameLabel { "file name label", "file name" };
    juce::ProgressBar cpuMeter { cpuLoad };
    juce::OwnedArray<MyJuceVuMeter> meters;
    MyJucePopup modeSelector { "mode", "mode" };
    MyJuceSlider speedSlider { "speed slider" };
    MyJuceLabel speedLabel { "speed label", "123" };

private:
    void setUpImageButton (MyJuceTextButton& button, const juce::Image& off, const juce::Image& on, bool toggle, float offOpacity);
    void setTransportVisible (bool visible);

    juce::File currentFile;
    juce::AudioThumbnailCache thumbnailCache { 5 };
    std::unique_ptr<juce::AudioThumbnail> thumbnail;
    int numMeters = 5;
    int meterAreaWidth = 31;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentPlayer)
};
