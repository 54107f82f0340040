#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "PanelDialog.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "routing/RoutingMatrix.h"

/*  The "I/O Configuration" panel: two grids of 16-pixel cells, one per side,
    in which row h marks the internal channel that host channel h feeds (the
    inputs) or carries (the outputs). A press on a cell routes its row to its
    column and gives the row that held the column the row's old channel, so
    each map stays a permutation. A surround format chosen for a side names
    its first channels and writes its best order into the side's first 32
    entries; Reset puts the default orders back.

    The panel edits the bound maps in place (a routing matrix, or two maps of
    64 entries). OK keeps the edits; Cancel and Escape put both whole maps
    back as they were when the panel opened (bound or shown).

    Message thread only; the audio thread may read the maps meanwhile (see
    RoutingMatrix).
*/
class IOConfigComponent : public juce::Component,
                          public juce::ChangeListener,
                          public juce::Button::Listener
{
public:
    static constexpr int numFormats = 13;
    static constexpr int cellSize = 16;

    /** A surround format: its name, its channel labels separated by single
        blanks, and its first entries of the best order (the rest identity). */
    struct SurroundFormat
    {
        const char* name;
        const char* labels;
        std::array<int, 6> order;
        int orderLength;
    };

    static const SurroundFormat& getSurroundFormat (int index);

    /** The 32 first entries a format writes into a side's map. */
    static std::array<int32_t, 32> bestOrder (int format);

    /** How many formats a side of that many channels offers, from the first. */
    static int enabledFormatsFor (int channels) noexcept;

    enum Side
    {
        inputSide = 0,
        outputSide = 1
    };

    IOConfigComponent();
    ~IOConfigComponent() override;

    /** Binds the matrix and takes its host channel counts; the panel takes
        the size of its grids. */
    void setRoutingMatrix (RoutingMatrix& matrix);

    /** Binds two maps of 64 entries without a matrix; the counts stay. */
    void setMaps (int32_t* inputMap, int32_t* outputMap);

    /** Shows the panel in the modal "I/O Configuration" window, centred on the
        parent, and returns at once; onClosed gets true for OK, false for
        Cancel and Escape, while the panel lives. */
    void showDialog (juce::Component* parent, std::function<void (bool ok)> onClosed = {});

    juce::DialogWindow* getDialogWindow() const noexcept { return dialogWindow.get(); }

    int getChannelCount (Side side) const noexcept { return counts[side]; }
    int getEnabledFormats (Side side) const noexcept { return enabledFormats[side]; }
    int getFormat (Side side) const noexcept { return formats[side]; }
    juce::String getChannelLabel (Side side, int channel) const { return labels[side][channel]; }

    /** Makes the format the side's choice, as its menu does. */
    void chooseFormat (Side side, int format);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    juce::Label inputCaption { "new label", "Input" };
    juce::Label outputCaption { "new label", "Output" };
    juce::Component inputGrid { "new component" };
    juce::Component outputGrid { "new component" };
    MyJuceLabel inputFormatSelector { "new label", "Surround" };
    MyJuceLabel outputFormatSelector { "new label", "Surround" };
    MyJuceSimpleTextButton cancelButton { "new button" };
    MyJuceSimpleTextButton okButton { "new button" };
    MyJuceSimpleTextButton resetButton { "new button" };

private:
    struct Hover
    {
        int side = -1, column = 0, row = 0;
    };

    void setCount (Side side, int count);
    void saveMaps();
    void restoreMaps();
    void resetLabels();
    void resetMaps();
    void cancel();
    void updateHover (const juce::MouseEvent& e);
    void showFormatMenu (Side side);
    void paintGrid (juce::Graphics& g, Side side);
    juce::Component& gridOf (Side side) { return side == inputSide ? inputGrid : outputGrid; }

    RoutingMatrix* matrix = nullptr;
    std::array<int32_t*, 2> maps { nullptr, nullptr };
    std::array<int, 2> counts { 8, 16 };
    std::array<int, 2> enabledFormats { numFormats, numFormats };
    std::array<std::array<int32_t, RoutingMatrix::maxChannels>, 2> savedMaps {};
    Hover hover;
    std::array<int, 2> formats { 0, 0 };
    std::array<juce::StringArray, 2> labels;
    juce::LookAndFeel_V3 menuLookAndFeel;
    std::unique_ptr<juce::Viewport> viewport;
    std::unique_ptr<PanelDialog> dialogWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOConfigComponent)
};
