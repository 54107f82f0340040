#pragma once

#include <functional>
#include <memory>

#include "LayoutEditorPanel.h"
#include "views/EditLayout3DControl.h"

/*  The "Layout Editor" of the room: the shared panel (LayoutEditorPanel)
    over a room view, with a Z field in the "Speaker" frame, the keys of
    the whole-layout edits, and X, Y and Z that step with drag gestures.
    Angle and radius show while the view's coordinate switch 2 is on.

    Message thread only.
*/
class EditLayout3DComponent : public LayoutEditorPanel
{
public:
    /** A panel editing slot 1 of the default bank of the data folder. */
    explicit EditLayout3DComponent (const juce::File& dataFolder = LayoutStore::getDefaultDataFolder());
    ~EditLayout3DComponent() override;

    /** The x, y and z fields as room coordinates, each within 0..1. */
    void readSpeakerValues (float& x, float& y, float& z);

    static constexpr int minimumWidth = 600, minimumHeight = 400;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    EditLayout3DControl view { "theEditLayout3DControl" };
    juce::Label zCaption { "z caption", "Z" };
    MyJuceLabel zField { "z", "0.52" };

protected:
    void refreshView() override { view.refresh(); }
    void setViewSelection (int speaker) override { view.selectedSpeaker = speaker; }
    void speakerCountChanging (int n) override;
    bool showsAngleAndRadius() const override { return view.getCoordinateMode() == 2; }
    void showOwnSpeakerValues (const Speaker& speaker) override;
    void readOwnSpeakerValues (Speaker& speaker) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditLayout3DComponent)
};
