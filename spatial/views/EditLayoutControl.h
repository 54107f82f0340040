#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "SwitchPair.h"
#include "layouts/SpeakerLayout.h"
#include "panning/AlgoDBAP.h"

class LayoutStore;

/*  The square speaker view of the two-dimensional layout editor: the
    speakers of the current layout of the editor's working store as numbered
    boxes, the selected one with its name, coordinates and weight, over the
    panning gain of a speaker (the selected one) across the square, and
    optionally a rectangular or polar grid that drags snap to.

    Hovering over a speaker selects it, a press puts the selected speaker
    under the mouse and a drag moves it inside the square; the panel is told
    with action messages:

        "Selected %d"     a hover pick, and drag steps at most every 50 ms
        "Speakers update" the release of a drag

    Drags write into the store's current layout. Positions in the view are
    proportions of its size with y downward; a speaker's y points upward.

    Message thread only.
*/
class EditLayoutControl : public juce::Component,
                          public juce::ActionBroadcaster
{
public:
    explicit EditLayoutControl (const juce::String& componentName = "theEditLayoutControl");
    ~EditLayoutControl() override;

    /** The working store whose current layout the view shows and moves; not owned. */
    void setLayoutStore (LayoutStore* store);

    /** 1 toggles the rectangular grid, 2 the polar one, each turning the
        other off; any other kind changes nothing. */
    void setGridMode (int kind);

    /** 1 rectangular, 2 polar, 0 none. */
    int getGridMode() const noexcept;

    /** Takes the speaker count again, renders the gain map and repaints. */
    void refresh();

    int getSpeakerCount() const noexcept { return speakerCount; }
    int getGainMapSpeaker() const noexcept { return gainMapSpeaker; }
    const juce::Image& getGainMap() const noexcept { return gainMap; }

    /** The rectangular grid's snap of one coordinate: within 0.005 below or
        0.01 above a multiple of 0.05 it moves onto it. */
    static float snapToRectangularGrid (float c);

    /** The polar grid's snap of a point (view proportions): a distance from
        the centre within 0.01 below or 0.015 above a multiple of 0.05 moves
        onto it, the direction kept. */
    static juce::Point<float> snapToPolarGrid (juce::Point<float> p);

    /** A weight in dB: 20·log10 of it, −120 for 0 (and for anything not above it). */
    static float weightToDecibels (float weight);

    /** The selected speaker's label: name, x, y (both −1..1) and weight in dB. */
    static juce::String labelText (const Speaker& speaker);

    /** Where the label of a speaker at that pixel starts: its left edge and
        first baseline. Near the right edge it goes to the speaker's left. */
    juce::Point<float> labelPosition (juce::Point<float> speakerPixel) const;

    /** The speaker's pixel in the view. */
    juce::Point<float> speakerPixel (const Speaker& speaker) const;

    /** The speaker shown selected, moved by the mouse and whose gain is
        drawn; −1 for none. The panel sets it and calls refresh. */
    int selectedSpeaker = -1;

    /** The spread of the gain map. */
    float spread = 0.1f;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void takeSpeakers();
    Speaker* findSelected();
    void moveSelectedTo (const juce::MouseEvent& e, Speaker& speaker);
    void renderGainMap();
    void rescaleGainMap();
    void paintGrid (juce::Graphics& g);

    LayoutStore* layouts = nullptr;
    Speaker* speakers = nullptr;
    int speakerCount = 2;
    int gainMapSpeaker = 0;
    SwitchPair grids; // one: rectangular, two: polar
    juce::Image gainMap { juce::Image::ARGB, 100, 100, true };
    juce::Image gainMapScaled;
    AlgoDBAP dbap;
    juce::uint32 lastDragMs = 0; // the time of the press or of the last drag notification

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditLayoutControl)
};
