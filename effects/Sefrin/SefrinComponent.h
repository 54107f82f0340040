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

class Sefrin;
class SefrinEditor;

/** The main component of the two-channel equaliser's editor: the left
    channel's panel above the right one's, each with its curve editor, the
    value of its selected band, that band's gain and the channel's level;
    the presets, glide time and agitation in the right-hand column; the
    super-preset row and the small buttons at the bottom.

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect. Of its own it turns the curve
    editors' change codes into band writes, brings their gains to the bands
    that changed, and feeds them the band levels (updateBandLevels). The
    controls every effect has come from MyMainComponent (its presetGrid,
    generatorSelector, depthKnob and speedKnob are this editor's presets,
    agitation chooser and agitation knobs).

    Message thread only.
*/
class SefrinComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 560, naturalHeight = 458;

    explicit SefrinComponent (SefrinEditor* editor);
    ~SefrinComponent() override;

    /** Hands each curve editor the newest band levels of its channel. */
    void updateBandLevels();

    /** The parameter the host is told a widget stands for (a curve editor:
        the band under the pointer). */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** Marks or unmarks the widgets of a parameter (a band: its thumb). */
    void highlightParameter (int index, bool on, int colourIndex);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    // The equaliser's own widgets, owned by the component; side 0 is the
    // left channel (the top panel), side 1 the right.
    juce::Component* cadreRight = nullptr;
    juce::Component* cadre = nullptr;
    juce::Component* cadreLeft = nullptr;
    std::array<MyJuceLabel*, 2> bandLabels {};
    std::array<MyJuceLabel*, 2> gainLabels {};
    std::array<MyJuceLabel*, 2> levelLabels {};
    std::array<MyJuceSlider*, 2> levelSliders {};
    MyJuceSimpleTextButton* leftToRightButton = nullptr;
    MyJuceSimpleTextButton* rightToLeftButton = nullptr;
    MyJuceSimpleTextButton* flipButton = nullptr;
    MyJuceSimpleTextButton* linkButton = nullptr;
    std::array<SefrinControl*, 2> controls {};
    std::array<juce::Label*, 2> bandCaptions {};
    std::array<juce::Label*, 2> gainCaptions {};
    std::array<juce::Label*, 2> sideCaptions {};
    std::array<juce::Label*, 2> levelCaptions {};

private:
    /** The bands of both curve editors. */
    void refreshOwnControls() override;

    Sefrin& sefrin;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;
    std::array<float, 2 * SefrinControl::numBands> levels {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SefrinComponent)
};
