#pragma once

#include <array>

#include <juce_events/juce_events.h>

#include "FFTDisplay.h"

/** The spectrum window of the filter bank's editor: the input's two power
    spectra on a logarithmic axis of 9 octaves, under the four bands as
    coloured ranges that the mouse moves, resizes and re-edges and the
    wheel moves or widens. The view changes no parameter: it reports each
    change as an action message to its owner, which sets the band's Center
    and Width and gives the band back through setBand.

    Band edges are proportions of the width; a proportion p stands for the
    normalised frequency 2^(9p) / 2^9 of the Nyquist frequency.

    Messages: "SelectedSelection <band>", "HalvorFilterSelection Begin
    <band>", "HalvorFilterSelection <band> <low> <high>" (edges as
    proportions, six decimals) and "HalvorFilterSelection End <band>".

    The view repaints itself every 50 ms once it is placed; the display's
    repaint hold-off is never released, so the spectra alone never repaint.

    Message thread only.
*/
class HalvorFilterView : public FFTDisplay,
                         public juce::ActionBroadcaster
{
public:
    static constexpr int numBands = 4;
    static constexpr float octaves = 9.0f;
    static constexpr juce::uint32 wheelGestureMs = 500;

    enum DragMode
    {
        none = 0,
        lowEdge = 1,
        highEdge = 2,
        resizeAroundMouse = 5,
        moveBand = 6
    };

    HalvorFilterView();
    ~HalvorFilterView() override;

    /** The band's Center and Width values and its audible switch. */
    void setBand (int band, float centre, float width, bool on);

    /** The band the wheel and the edge handles act on; a wheel gesture open
        on another band is closed first. Any value outside 0 … 3 is no band. */
    void setCurrentBand (int band);

    void setDisplayBounds (int x, int y, int width, int height) override;

    void sendSelectionBegin (int band);
    void sendSelectionEnd (int band);

    /** Closes a wheel gesture whose last step is more than 500 ms before now. */
    void closeIdleWheelGesture (juce::uint32 nowMs);

    /** The hertz a pixel edge stands for: int (f · nyquistHz + 0.5). */
    int edgeToHz (int pixel) const;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    //==============================================================================
    int downX = 0, downY = 0;
    int dragMode = none;
    std::array<int, numBands> bandLowPx {}, bandHighPx {};
    int currentBand = 0;
    int hoveredBand = -1;
    std::array<float, numBands> bandLow { 0.0f, 0.3333f, 0.6666f, 0.9999f };
    std::array<float, numBands> bandHigh { 0.3333f, 0.6666f, 0.9999f, 1.3332f };
    std::array<bool, numBands> bandOn { true, true, true, true };
    juce::Font labelFont;
    float nyquistHz = 22050.0f;
    bool wheelEditPending = false;
    juce::uint32 wheelTimeMs = 0;
    bool changeBegun = false;

    static juce::Colour bandColour (int band, bool on);

private:
    bool hasCurrentBand() const noexcept { return juce::isPositiveAndBelow (currentBand, numBands); }
    void edgesFromProportions (int band);
    void clampBand (int band);
    void sendSelection (int band);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorFilterView)
};
