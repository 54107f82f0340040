#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

#include "SefrinControl.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class SefrinMono;
class SefrinMonoEditor;

/** The main component of the one-channel equaliser's editor: one panel
    with the curve editor, the value of its selected band, that band's gain
    and the level; the presets, glide time and agitation in the right-hand
    column; the super-preset row and the small buttons at the bottom.

    As the two-channel component does, it leaves the shared controls and
    the bound widgets to MyMainComponent and itself turns the curve
    editor's codes into band writes, brings its gains to the bands that
    changed and feeds it the band levels (updateBandLevels). Curve edits
    write the bands in band order and send no gestures. It handles no key:
    only an AAX host shows it.

    Message thread only.
*/
class SefrinMonoComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 550, naturalHeight = 380;

    explicit SefrinMonoComponent (SefrinMonoEditor* editor);
    ~SefrinMonoComponent() override;

    /** Hands the curve editor the newest band levels. */
    void updateBandLevels();

    /** The parameter the host is told a widget stands for (the curve
        editor: the band under the pointer). */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** Marks or unmarks the widgets of a parameter (a band: its thumb). */
    void highlightParameter (int index, bool on, int colourIndex);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    // The equaliser's own widgets, owned by the component.
    juce::Component* cadreLeft = nullptr;
    MyJuceLabel* bandLabel = nullptr;
    MyJuceLabel* gainLabel = nullptr;
    MyJuceLabel* levelLabel = nullptr;
    MyJuceSlider* levelSlider = nullptr;
    SefrinControl* control = nullptr;
    juce::Label* bandCaption = nullptr;
    juce::Label* gainCaption = nullptr;
    juce::Label* levelCaption = nullptr;
    MySelectAgitButton* gainsAgitButton = nullptr;
    MySelectAgitButton* levelAgitButton = nullptr;

private:
    /** The bands of the curve editor. */
    void refreshOwnControls() override;

    SefrinMono& sefrinMono;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;
    std::array<float, SefrinControl::numBands> levels {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SefrinMonoComponent)
};
