#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "EffectDocuments.h"

class MidiBindComponent;
class MyEditor;
class MyEffect;
class MyJuceLabel;
class MyJucePopup;
class MyJucePresets;
class MyJuceSimpleTextButton;
class MyJuceSlider;
class MyJuceSlider2D;
class MyJuceSuperPreset;
class MySelectAgitButton;
class OSCConfigComponent;

/** The base of every effect's main component: the widgets that all main
    components hold (the preset grid and glide time, the super-preset row
    and slider, the agitation controls and selectors, Save, Load, MIDI, OSC,
    undo, redo, About and the manual) and what they do.

    The effect's component creates every widget itself, in its own order
    (later ones lie on top), with the make and add helpers here, which give
    each the suite's look and make the component its listener. Its listener
    callbacks offer each event to the shared handlers first
    (handleSharedSlider, handleSharedChange, handleSharedButton), its refresh
    ends with refreshSharedControls, and its host queries ask
    findSharedParameter and highlightShared before its own rows.

    A component of an effect with rows (MyEffect::createParameterTable
    (ParameterRows)) does less: it takes the shared rows from the effect's
    table (the constructor without SharedRows), binds each widget of its own
    to its parameter (bindSlider, bindLabel, bindSwitch, bindPad, bindPopup),
    and leaves the listener callbacks, the refresh, the host's queries, the
    highlight, the sliders' reset values and the fine-drag lines to this
    class; it writes code only for what its widgets do besides (refreshOwn
    Controls and its own overrides, which call the base for the rest).

    Message thread only.
*/
class MyMainComponent : public juce::Component,
                        public juce::ChangeListener,
                        public juce::ActionListener,
                        public juce::Slider::Listener,
                        public juce::Label::Listener,
                        public juce::Button::Listener,
                        private juce::ComponentListener
{
public:
    /** The effect's rows of the shared controls. */
    struct SharedRows
    {
        int loadSpeed = -1;
        int agitation = -1;
        int firstSelector = -1;
        int numSelectors = 0;
        std::array<int, 4> amplitudes {}; // "Agitation 1 Ampl" … "Agitation 4 Ampl"
        std::array<int, 4> speeds {}; // "Agitation 1 Speed" … "Agitation 4 Speed"
    };

    /** The manual files are looked for in their order (EffectDocuments);
        by default the family's manuals. */
    MyMainComponent (MyEditor& editor, MyEffect& effect, const SharedRows& rows, const juce::String& configurationExtension, const juce::StringArray& manualFiles = EffectDocuments::familyManuals());

    /** The shared rows taken from the effect's table of rows. */
    MyMainComponent (MyEditor& editor, MyEffect& effect, const juce::String& configurationExtension, const juce::StringArray& manualFiles = EffectDocuments::familyManuals());
    ~MyMainComponent() override;

    /** The shared rows of a table of rows. */
    static SharedRows sharedRowsOf (const MyEffect& effect);

    /** The amplitude and speed rows of the agitation generator the knobs show. */
    int getDepthParameter() const;
    int getSpeedParameter() const;

    /** The agitation selector of a parameter, or null. */
    MySelectAgitButton* getSelector (int parameter) const;

    /** Save, Load and the manual, with the effect's file extension. */
    EffectDocuments documents;

    // Selector menus: "ChangeAgitation <index> <value>" sets the value, without gestures.
    void actionListenerCallback (const juce::String& message) override;

    //==============================================================================
    // What a component of bound widgets gets (see bindSlider).

    /** Brings every control whose parameter is marked changed to the
        effect's value, without notifications: the effect's own first
        (refreshOwnControls), then the bound widgets, then the shared ones. */
    void refreshControls();

    /** The parameter the host is told a widget stands for; -1 for any other component. */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3
        (pads and knobs are never marked). */
    void highlightParameter (int index, bool on, int colourIndex);

    /** The reset values of the shared sliders and the bound ones: the parameters' defaults. */
    void setSliderDefaults();

    /** The parameter a slider, knob, pad (its x parameter) or value label
        sets, shared or bound; -1 for none. */
    int getWidgetParameter (const juce::Component* widget) const;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    /** The fine-drag lines of every slider and pad the component holds. */
    void paintOverChildren (juce::Graphics& g) override;

    /** The widgets bound to parameters, each with the parameter it stands
        for towards the host (a pad: its x parameter, or -1 for a pad that
        stands for none), in the order they were bound. */
    std::vector<std::pair<juce::Component*, int>> getBoundWidgets() const;

    //==============================================================================
    // The shared widgets; null until the effect's component makes them.
    MyJucePresets* presetGrid = nullptr;
    MyJuceSlider* interSpeedSlider = nullptr;
    MyJuceLabel* interSpeedLabel = nullptr;
    MyJuceSimpleTextButton* loadSpeedButton = nullptr;
    MyJuceSuperPreset* superPreset = nullptr;
    MyJuceSlider* superSlider = nullptr;
    MyJuceSimpleTextButton* saveButton = nullptr;
    MyJuceSimpleTextButton* loadButton = nullptr;
    juce::Slider* depthKnob = nullptr;
    MyJuceLabel* depthLabel = nullptr;
    juce::Slider* speedKnob = nullptr;
    MyJuceLabel* speedLabel = nullptr;
    MyJuceSimpleTextButton* agitationButton = nullptr;
    MyJucePopup* generatorSelector = nullptr;
    std::vector<MySelectAgitButton*> selectors; // firstSelector onwards
    juce::ImageButton* aboutButton = nullptr;
    juce::HyperlinkButton* newVersionLink = nullptr;
    MidiBindComponent* midiPanel = nullptr;
    MyJuceSimpleTextButton* midiButton = nullptr;
    MyJuceSimpleTextButton* oscButton = nullptr;
    MyJuceSimpleTextButton* undoButton = nullptr;
    MyJuceSimpleTextButton* redoButton = nullptr;
    juce::ImageButton* documentationButton = nullptr;
    OSCConfigComponent* oscPanel = nullptr;

protected:
    //==============================================================================
    // Making widgets: each is owned here, added (visible unless said), given
    // the suite's look and this component as its listener.
    template <typename Widget>
    Widget* add (std::unique_ptr<Widget> widget, bool visible = true)
    {
        auto* raw = widget.get();

        if (visible)
            addAndMakeVisible (raw);
        else
            addChildComponent (raw);

        widgets.push_back (std::move (widget));
        return raw;
    }

    MyJuceLabel* addValueLabel (const juce::String& tooltip, juce::Justification justification, juce::uint32 editorBackground, bool toggleable);
    MyJuceSlider* addSlider (const juce::String& tooltip, bool vertical);
    juce::Label* addCaption (const juce::String& text);
    MyJuceSimpleTextButton* addTextButton (const juce::String& text, const juce::String& textWhenOn, const juce::String& tooltip, bool toggle);
    juce::Slider* addKnob (const juce::String& tooltip);

    /** A selector with the suite's look, for a parameter, outside the
        shared selectors (bindSelector binds it). */
    MySelectAgitButton* addSelector (int parameter);

    // The shared widgets, one call each.
    void makePresetGrid();
    void makeInterSpeedSlider();
    void makeInterSpeedLabel();
    void makeLoadSpeedButton();
    void makeSuperPreset();
    void makeSuperSlider();
    void makeSaveButton();
    void makeLoadButton();
    void makeDepthKnob();
    void makeDepthLabel();
    void makeSpeedKnob();
    void makeSpeedLabel();
    void makeAgitationButton();
    void makeGeneratorSelector();
    void makeSelector (int parameter);
    void makeAboutButton();

    /** The link to a newer version, to the maker's shop: hidden, since the
        version check finds no newer version to show. */
    void makeNewVersionLink();
    void makeMidiPanel();
    void makeMidiButton();
    void makeOscButton();
    void makeUndoButton();
    void makeRedoButton();
    void makeDocumentationButton();
    void makeOscPanel();

    /** The preset grid, the glide time's slider and value label, the
        LoadSpeed switch and the super-preset row, in this order. */
    void makePresetControls();

    /** The depth knob, the agitation switch, the depth label, the speed
        knob and the speed label, in this order. */
    void makeAgitationControls();

    /** Where the OSC panel lies among the bottom row's widgets. */
    enum class OscPanelPlace
    {
        last,
        beforeUndo
    };

    /** The shared widgets of the bottom row, in this order: About, the link
        to a newer version (when the panel has one), the MIDI binding panel,
        the generator chooser, the MIDI and OSC buttons, undo, redo and the
        manual's button, with the OSC panel last or before undo. */
    void makeBottomRow (bool withNewVersionLink, OscPanelPlace oscPanelPlace);

    // The MIDI binding and OSC panels share their place: showing one hides the other.
    void componentVisibilityChanged (juce::Component& component) override;

    /** The about picture on its button (after the first layout). */
    void setAboutImage (const juce::Image& image);

    /** The reset values of the shared sliders: the parameters' defaults. */
    void setSharedSliderDefaults();

    //==============================================================================
    // Shared behaviour. Each handler answers whether the event was its own.
    enum class SliderEvent
    {
        valueChanged,
        dragStarted,
        dragEnded
    };

    /** The super-slider, the glide-time slider and the two agitation knobs:
        values go to the effect, drags are bracketed by gestures. */
    bool handleSharedSlider (juce::Slider* slider, SliderEvent event);

    /** The preset grid (load, save modes, a click on the status line), the
        super-preset slots and the agitation generator chooser. */
    bool handleSharedChange (juce::ChangeBroadcaster* source);

    /** A value label's gestures for its parameter: press and release
        bracket a gesture, each drag step goes through the editor's text
        step; a toggling click on a label that shows tempo sync switches it. */
    void handleLabelGesture (MyJuceLabel& label, int index, bool showsSync);

    /** LoadSpeed, the agitation switch and the selectors (each with a
        gesture), undo, redo, Save, Load, About and the manual. */
    bool handleSharedButton (juce::Button* button);

    /** The keys of every main component, with Ctrl held: Z undoes and Y
        redoes (used only when there was something to undo or redo), and in
        the standalone program plus or minus, on either keyboard, is kept
        (it would zoom elsewhere) and does nothing. False for every other key. */
    bool handleSharedKeys (const juce::KeyPress& key);

    /** A switch set by a click, bracketed by a gesture. */
    void setSwitch (int index, float value);

    /** A press of the MIDI button that shows the binding panel with
        learning on (the panel's own buttons hide it again and switch
        learning off); false for any other button or event. */
    bool openMidiPanelOnPress (juce::Button* button);

    /** Brings the shared controls whose parameters are marked changed to the
        effect's values, without notifications, then shows the preset
        states, the glide, the super-preset slots, the undo state, the MIDI
        panel and an OSC identify request. */
    void refreshSharedControls();

    /** The parameter a shared widget stands for towards the host (the glide
        time's label stands for none); false for every other component. */
    bool findSharedParameter (const juce::Component& widget, int& index) const;

    /** The parameter a shared slider, knob or value label sets; -1 for none. */
    int getSharedWidgetParameter (const juce::Component* widget) const;

    /** Marks the shared widgets of a parameter; false when it has none. */
    bool highlightShared (int index, bool on, int colourIndex);

    /** How paintSharedPanel draws the light frames: filled with slightly
        rounded corners, or as one-pixel outlines. */
    enum class PanelFrames
    {
        filled,
        outlined
    };

    /** The panel every main component paints first: the ground, the maker's
        logo, the title within its area, the About picture, the light frames
        of the right-hand column and of the super-preset row, the stripe
        above the bottom row and the badge. */
    void paintSharedPanel (juce::Graphics& g, const juce::Image& logo, const juce::Image& title, juce::Rectangle<int> titleArea, const juce::Image& about, const juce::Image& badge, PanelFrames frames = PanelFrames::filled);

    /** Shows a label's tempo-sync state (its on state), repainting on a change. */
    static void showSyncState (MyJuceLabel& label, bool on);

    /** Half a width rounded to the nearest integer, halves to even: where
        the new-version link centres, while the panels take the integer half. */
    static int roundedHalf (int width) { return (int) std::nearbyint ((float) width * 0.5f); }

    //==============================================================================
    // Widgets bound to their parameters. A bound slider sets its parameter
    // with a gesture around each drag; a bound value label takes typed text
    // (through the editor), steps by drags and switches tempo sync when its
    // row is synchronisable; a bound switch sets 1 or 0 by its toggle state,
    // a momentary one while it is held down; a pad sets both its
    // parameters (x first, or y first), inside a gesture on each (opened x
    // first, or y first); a popup, which the component then listens to,
    // sets the chosen entry's fraction with a gesture. The refresh brings
    // each to its parameter's value when the parameter is marked changed (a
    // pad when either of its two is), a highlight marks them all but the
    // pads, and the host is told each stands for its parameter (a pad for
    // x, or for none). A widget is bound once.
    /** Which parameter a bound widget stands for: the one it was bound to,
        or the effect's MyEffect::mapParameterIndex of it at each use, for
        one set of widgets that shows the selected one of several like
        groups (bound to the first group's parameters). */
    enum class Follows
    {
        itsParameter,
        selection
    };

    void bindSlider (MyJuceSlider* slider, int parameter, Follows follows = Follows::itsParameter);
    void bindLabel (MyJuceLabel* label, int parameter, Follows follows = Follows::itsParameter);

    /** An agitation selector made apart from the shared ones (addSelector),
        set with a gesture at each click and by its "ChangeAgitation"
        messages, which name the parameter it was bound to. */
    void bindSelector (MySelectAgitButton* selector, int parameter, Follows follows = Follows::itsParameter);
    void bindSwitch (MyJuceSimpleTextButton* button, int parameter);
    /** How a momentary switch's press (1) and release (0) are bracketed:
        each in a gesture of its own, or both in one gesture that the press
        begins and the release ends. */
    enum class PressGesture
    {
        eachEdge,
        pressToRelease
    };

    void bindMomentarySwitch (MyJuceSimpleTextButton* button, int parameter, PressGesture gesture = PressGesture::eachEdge);
    void bindPopup (MyJucePopup* popup, int parameter);

    enum class PadOrder
    {
        xFirst,
        yFirst
    };

    /** What the host is told a pad stands for: its x parameter, or none. */
    enum class PadReport
    {
        asX,
        asNone
    };

    /** A pad sets its values in valueOrder, begins and ends its two
        gestures in gestureOrder, and is reported to the host as report says. */
    void bindPad (MyJuceSlider2D* pad, int xParameter, int yParameter, PadOrder valueOrder = PadOrder::xFirst, PadOrder gestureOrder = PadOrder::xFirst, PadReport report = PadReport::asX);

    /** The effect's own part of refreshControls, before the bound widgets:
        widgets that show several parameters take those parameters' flags
        here. Base: nothing. */
    virtual void refreshOwnControls() {}

    /** How the shared controls of the component behave where effects differ:
        the glide time's value label reported to the host as InterSpeed (base:
        it stands for none) and, at its change messages, taking its tempo
        sync from its on state and stepping by drags without gestures (base:
        a value label like the others); the MIDI button showing the
        binding panel with learning on at a press (base: a press shows or
        hides the panel). */
    bool interSpeedLabelStandsForItsRow = false;
    bool interSpeedLabelStepsWithoutGestures = false;
    bool midiButtonLearns = false;

    /** Whether the glide time's slider is reported to the host as
        InterSpeed, and whether a highlight of InterSpeed marks its slider
        and label (base: both). */
    bool interSpeedSliderStandsForItsRow = true;
    bool interSpeedMarked = true;

    MyEditor& editor;
    MyEffect& effect;
    const SharedRows sharedRows;

private:
    enum class BindingKind
    {
        slider,
        label,
        toggle,
        momentary,
        pad,
        popup,
        selector
    };

    struct Binding
    {
        juce::Component* widget = nullptr;
        BindingKind kind = BindingKind::slider;
        int parameter = -1, yParameter = -1;
        bool yFirst = false, gesturesYFirst = false;
        bool oneGesture = false; // a momentary switch's press and release in one gesture
        bool reported = true; // the host is told it stands for its parameter
        bool followsSelection = false;
    };

    void showIdentifyRequest();
    void unmarkOscButtonAt (double endMs);
    void bind (Binding binding);
    const Binding* bindingOf (const juce::Component* widget) const;
    int targetOf (const Binding& binding) const;
    bool handleBoundSlider (juce::Slider* slider, SliderEvent event);
    bool handleBoundButton (juce::Button* button);
    bool handleBoundPopup (juce::ChangeBroadcaster* source);
    void refreshBoundControls();
    bool highlightBound (int index, bool on, int colourIndex);
    void interSpeedLabelChanged (MyJuceLabel& label);
    bool isSynchronisableRow (int index) const;

    std::vector<std::unique_ptr<juce::Component>> widgets;
    std::vector<Binding> bindings;
    std::vector<int> boundParameters; // each parameter the bindings stand for now, once
    std::vector<uint8_t> changedNow; // the flags a refresh took, by boundParameters

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyMainComponent)
};
