#pragma once

#include "RoomView.h"
#include "SwitchPair.h"
#include "layouts/SpeakerLayout.h"

class LayoutStore;

/*  The room view of the layout editor: the speakers of the current layout of
    the editor's working store as spheres with their numbers, and the
    selected one with its name and coordinates. Hovering over a speaker
    selects it, dragging moves the selected speaker inside the room, and the
    panel is told with action messages:

        "Selected %d"     a hover pick, and every drag step of a selected speaker
        "Speakers update" a mouse release while a speaker is selected

    Drags write into the store's current layout on the message thread; the
    frames draw a copy of it handed over by refresh and the mouse handlers
    (RoomView). Message thread, except for the frames.
*/
class EditLayout3DControl : public RoomView
{
public:
    explicit EditLayout3DControl (const juce::String& componentName = "theEditLayout3DControl");
    ~EditLayout3DControl() override;

    /** The working store whose current layout the view shows and moves; not owned. */
    void setLayoutStore (LayoutStore* store);

    /** Takes the speaker count of the store's current layout again and draws a frame. */
    void refresh();

    int getSpeakerCount() const noexcept { return speakerCount; }

    /** 1 or 2 for the switch that is on, else 0. */
    int getCoordinateMode() const noexcept;

    /** Toggles switch 1 or 2 and turns the other off. */
    void toggleCoordinateMode (int kind);
    void setCoordinateModeTwo (bool on);

    /** The label of a speaker of the store's current layout as the next frame draws it. */
    juce::String getLabelText (int index) const;

    /** A speaker's number, and with full its name and coordinates, one per line. */
    static juce::String labelText (const Speaker& speaker, int index, bool full);

    /** The speaker shown selected and moved by drags, −1 for none; the panel
        sets it and calls refresh. */
    int selectedSpeaker = -1;

    /** Every speaker's label with name and coordinates ("Display All Infos"). */
    bool displayAllInfos = false;

    /** The selected speaker's lines and marks on the walls ("Projection on planes"). */
    bool projectionOnPlanes = true;

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void publishScene() override;
    void takeScene() override;
    void drawScene (float scale, std::vector<juce::Vector3D<float>>& itemsToProject) override;
    void drawLabels (juce::Graphics& g, float scale, const std::vector<juce::Point<double>>& positions) override;
    void dragItem (double dx, double dy, bool verticalMovesZ) override;
    void showPopupMenu() override;

private:
    struct Scene
    {
        SpeakerLayout layout;
        int selected = -1;
        bool allInfos = false;
        bool projection = true;
    };

    void takeSpeakerCount();
    Speaker* findSelected();

    LayoutStore* layoutStore = nullptr;
    int speakerCount = 0;
    SwitchPair coordinateModes;

    Scene pendingScene {}; // under the frame lock
    Scene drawnScene {}; // render thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditLayout3DControl)
};
