#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "gui/WidgetMenu.h"

/** The waveform of the current sound file with its loop region and play
    cursor. Drag the markers to move the loop's ends, drag inside to move the
    loop (up widens it, down narrows it), Shift-drag to draw a new loop,
    click to place the cursor, double-click for the whole file; the right
    button switches the time labels. Loop changes go out as change messages,
    cursor clicks as the action message "Position " followed by the time.
*/
class SoundEditorComponent : public juce::Component,
                             public juce::ChangeBroadcaster,
                             public juce::ActionBroadcaster,
                             public juce::ChangeListener
{
public:
    SoundEditorComponent();
    ~SoundEditorComponent() override;

    /** Not owned. A new thumbnail shows the whole file and loops all of it. */
    void setThumbnail (juce::AudioThumbnail* newThumbnail);
    juce::AudioThumbnail* getThumbnail() const noexcept { return thumbnail; }

    /** The shown range, as fractions of the file's length. */
    void setViewRange (double start, double end);

    /** Seconds, each held within the file; ignored while the mouse drags or
        rests on a marker, and when an end is not a number. */
    void setLoop (double begin, double end);
    void getLoop (double& begin, double& end) const noexcept
    {
        begin = loopBegin;
        end = loopEnd;
    }

    int timeToX (double t);
    double xToTime (double x);
    int clampX (int x) const noexcept;

    /** "%3d:%02d:%02d" (minutes, seconds, hundredths), or "%02d:%02d" under a minute. */
    static juce::String formatTime (double seconds);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    enum DragMode
    {
        none = 0,
        pressed = 1,
        beginMarker = 3,
        endMarker = 4,
        movingLoop = 5,
        newLoop = 7
    };

    juce::AudioThumbnail* thumbnail = nullptr;
    double totalLength = 1.0;
    double viewStart = 0.0, viewEnd = 1.0;
    double loopBegin = 0.0, loopEnd = 1.0;
    double loopBeginX = 0.0, loopEndX = 0.0;
    double pixelsPerSecond = 0.0;
    double cursorTime = 0.0;
    int dragMode = none;
    int lastMouseX = 0, lastMouseY = 0;
    int loopCentreOffset = 0;
    juce::Point<int> mousePosition;
    bool showTimeAtCursor = false;
    bool showTimeAtMouse = true;
    bool mouseInside = false;

private:
    void updateScale();
    void updateMarkers (bool clamped);
    void setBeginX (double x);
    void setEndX (double x);
    void constrainLoop();
    void loopChanged();
    void paintTimeLabel (juce::Graphics& g, double time, int x, int baseline, bool atMouse);
    void showMenu();

    WidgetMenuLookAndFeel menuLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundEditorComponent)
};
