/*
 * Turns mouse and wheel input on four band ranges into Begin, selection and End messages, and
 * draws the ranges over the spectrum. Each band is held twice, as proportions of the width and as
 * pixel edges: setBand and the wheel change the proportions and derive the pixels, while a drag
 * changes only the pixels. mouseMove picks the hovered band and the drag mode, and mouseDown
 * relies on both. The timer repaints and also ends a wheel gesture once it has been idle, since
 * the wheel has no release event.
 */
#include "HalvorFilterView.h"

#include <cmath>
#include <cstdio>

#include "gui/SharedFont.h"

namespace
{
constexpr int repaintIntervalMs = 50;
} // namespace

HalvorFilterView::HalvorFilterView()
{
    setName ("halvorFilterView");
    // edgeToHz assumes this logarithmic axis and uses the same octaves constant, so the axis
    // settings and the hertz labels must change together.
    setLogAxis (true);
    setOctaves (octaves);
    setAxisSwitchEnabled (false);
    labelFont = SharedFont::makeFont (12.0f, false);
}

HalvorFilterView::~HalvorFilterView() = default;

juce::Colour HalvorFilterView::bandColour (int band, bool on)
{
    static const juce::Colour colours[numBands] = { juce::Colour (255, 0, 0), juce::Colour (100, 149, 237), juce::Colour (0, 128, 0), juce::Colour (255, 165, 0) };
    // Muted bands and numbers outside the table share the grey; the range test also guards the
    // array index.
    return on && juce::isPositiveAndBelow (band, numBands) ? colours[band] : juce::Colour (85, 85, 85);
}

//==============================================================================
void HalvorFilterView::edgesFromProportions (int band)
{
    const auto w = getWidth();
    const auto b = (size_t) band;
    const auto rawLow = (int) ((float) w * bandLow[b] + 0.5f);
    auto low = juce::jmax (0, rawLow);
    auto high = juce::jmin (w, (int) ((float) w * bandHigh[b] + 0.5f));

    // Keeps at least one pixel, so that the band can still be seen and grabbed. At width 400, two
    // edges at 0.5 both round to 200 and low becomes 199; a band starting at 0 gets high = 1
    // instead.
    if (low >= high)
    {
        if (rawLow > 0)
            low = high - 1;
        else
            high = 1;
    }

    bandLowPx[b] = low;
    bandHighPx[b] = high;
}

// Applies the same one-pixel minimum to edges the mouse or wheel has set, without touching the
// proportions. Each edge is limited separately, so moving 10..60 left by 30 leaves 0..30: the band
// narrows at the border.
void HalvorFilterView::clampBand (int band)
{
    const auto w = getWidth();
    auto& low = bandLowPx[(size_t) band];
    auto& high = bandHighPx[(size_t) band];
    low = juce::jmax (0, low);
    high = juce::jmin (w, high);

    if (low >= high)
    {
        if (low != 0)
            low = high - 1;
        else
            high = 1;
    }
}

void HalvorFilterView::setBand (int band, float centre, float width, bool on)
{
    if (! juce::isPositiveAndBelow (band, numBands))
        return;

    // Each edge is cut at the border by itself: centre 0.1 with width 0.4 gives 0 to 0.3, not a
    // shifted band.
    bandLow[(size_t) band] = juce::jmax (0.0f, centre - width * 0.5f);
    bandHigh[(size_t) band] = juce::jmin (1.0f, centre + width * 0.5f);
    bandOn[(size_t) band] = on;
    edgesFromProportions (band);
}

void HalvorFilterView::setCurrentBand (int band)
{
    if (wheelEditPending && band != currentBand)
    {
        // End has to name the band the gesture began on, so it goes out before currentBand
        // changes.
        sendSelectionEnd (currentBand);
        wheelEditPending = false;
    }

    currentBand = band;
}

void HalvorFilterView::setDisplayBounds (int x, int y, int width, int height)
{
    FFTDisplay::setDisplayBounds (x, y, width, height);

    // The pixel edges depend on the width, so they are derived again from the proportions after
    // the base class has taken the new bounds.
    for (int b = 0; b < numBands; ++b)
        edgesFromProportions (b);
}

//==============================================================================
void HalvorFilterView::sendSelectionBegin (int band)
{
    // One flag serves all four bands, so a Begin while a change is open is dropped, as is an End
    // without one. Close the open change before beginning one on another band.
    if (changeBegun)
        return;

    sendActionMessage ("HalvorFilterSelection Begin " + juce::String (band));
    changeBegun = true;
}

void HalvorFilterView::sendSelectionEnd (int band)
{
    if (! changeBegun)
        return;

    sendActionMessage ("HalvorFilterSelection End " + juce::String (band));
    changeBegun = false;
}

void HalvorFilterView::sendSelection (int band)
{
    // The message carries pixel edges, not the stored proportions: 200 to 400 in a width of 800 is
    // sent as 0.250000 and 0.500000. The minimum of 1 avoids dividing by zero before the view has
    // a size.
    const auto w = (float) juce::jmax (1, getWidth());
    char text[64];
    std::snprintf (text, sizeof (text), "HalvorFilterSelection %2d %8.6f %8.6f", band, (double) ((float) bandLowPx[(size_t) band] / w), (double) ((float) bandHighPx[(size_t) band] / w));
    sendActionMessage (text);
}

void HalvorFilterView::closeIdleWheelGesture (juce::uint32 nowMs)
{
    // The unsigned difference stays correct when the millisecond counter wraps round.
    if (wheelEditPending && nowMs - wheelTimeMs > wheelGestureMs)
    {
        sendSelectionEnd (currentBand);
        wheelEditPending = false;
    }
}

int HalvorFilterView::edgeToHz (int pixel) const
{
    const auto p = (float) pixel / (float) juce::jmax (1, getWidth());
    // Without the cut-off the left border would read 22050 / 512, about 43 Hz, instead of 0.
    // Halfway across, 2^-4.5 of 22050 gives 974 Hz.
    const auto f = p < 0.001f ? 0.0f : std::pow (2.0f, octaves * p) / std::pow (2.0f, octaves);
    return (int) (f * nyquistHz + 0.5f);
}

//==============================================================================
void HalvorFilterView::mouseMove (const juce::MouseEvent& e)
{
    const auto x = e.x;
    hoveredBand = -1;

    // Audible bands are searched first, so a muted band lying over one never takes the pointer;
    // within a pass the lowest number wins. The high edge is exclusive, so touching bands do not
    // share a pixel.
    for (auto audible : { true, false })
    {
        for (int b = 0; b < numBands && hoveredBand < 0; ++b)
            if (bandOn[(size_t) b] == audible && bandLowPx[(size_t) b] <= x && x < bandHighPx[(size_t) b])
                hoveredBand = b;

        if (hoveredBand >= 0)
            break;
    }

    dragMode = none;

    if (hasCurrentBand())
    {
        const auto c = (size_t) currentBand;

        // Only the current band has edge handles, reaching two pixels either side. The low edge
        // wins when both are in reach.
        if (std::abs (bandLowPx[c] - x) <= 2)
            dragMode = lowEdge;
        else if (std::abs (bandHighPx[c] - x) <= 2)
            dragMode = highEdge;
    }

    if (dragMode != none)
    {
        // The pointer may be just outside the band or over a neighbour; without this, mouseDown
        // would select the wrong band or none.
        hoveredBand = currentBand;
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    }
    else
    {
        setMouseCursor (hoveredBand == currentBand ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
    }
}

void HalvorFilterView::mouseDown (const juce::MouseEvent& e)
{
    const auto w = getWidth();
    const auto xc = juce::jlimit (0, w, e.x);
    downX = e.x;
    downY = e.y;

    if (e.mods.isAltDown())
    {
        // A wheel gesture still open ends before the bands report their new places.
        if (wheelEditPending)
        {
            sendSelectionEnd (currentBand);
            wheelEditPending = false;
        }

        // Resets the bands to equal quarters, band 2 to 0.5..0.75, each as a complete change of
        // its own. A change still open here would swallow the first Begin.
        for (int b = 0; b < numBands; ++b)
        {
            bandLow[(size_t) b] = (float) b * 0.25f;
            bandHigh[(size_t) b] = bandLow[(size_t) b] + 0.25f;
            bandLowPx[(size_t) b] = (int) ((float) w * bandLow[(size_t) b] + 0.5f);
            bandHighPx[(size_t) b] = (int) ((float) w * bandHigh[(size_t) b] + 0.5f);
            sendActionMessage ("SelectedSelection " + juce::String (b));
            sendSelectionBegin (b);
            sendSelection (b);
            sendSelectionEnd (b);
        }

        // With no band current, the owner keeps the last band reset.
        if (hasCurrentBand())
            sendActionMessage ("SelectedSelection " + juce::String (currentBand));

        // Makes the drag and release that follow this press do nothing.
        dragMode = none;
        repaint();
        return;
    }

    if (wheelEditPending && hoveredBand != currentBand)
    {
        sendSelectionEnd (currentBand);
        wheelEditPending = false;
    }

    // A press outside every band leaves none current, and no message is sent.
    currentBand = hoveredBand;

    if (! hasCurrentBand())
        return;

    const auto c = (size_t) currentBand;
    sendActionMessage ("SelectedSelection " + juce::String (currentBand));

    if (dragMode == lowEdge)
    {
        bandLowPx[c] = xc;
    }
    else if (dragMode == highEdge)
    {
        bandHighPx[c] = xc;
    }
    else if (e.mods.isCtrlDown())
    {
        dragMode = resizeAroundMouse;
        bandLowPx[c] = xc - (bandHighPx[c] - bandLowPx[c]) / 2;
    }
    else
    {
        dragMode = moveBand;
    }

    // Limits the edges before they are reported, so the owner gets them in order and within the
    // view.
    clampBand (currentBand);
    sendSelectionBegin (currentBand);
    sendSelection (currentBand);
    repaint();
}

void HalvorFilterView::mouseDrag (const juce::MouseEvent& e)
{
    if (! hasCurrentBand() || dragMode == none)
        return;

    const auto c = (size_t) currentBand;
    const auto x = e.x, y = e.y;
    const auto xc = juce::jlimit (0, getWidth(), x);
    auto& low = bandLowPx[c];
    auto& high = bandHighPx[c];

    switch (dragMode)
    {
        case lowEdge:
            // The low edge stops one pixel short of the high one. The high edge is not held here:
            // dragged past the low edge, it pushes that along through clampBand.
            low = xc < high ? xc : high - 1;
            break;
        case highEdge:
            high = xc;
            break;
        case resizeAroundMouse:
        {
            // Up widens by two pixels a pixel, down narrows; Shift keeps the width.
            auto span = high - low;
            const auto dy = downY - y;

            // A span of two pixels or less can only grow. Five pixels up turns 100 into 110; a
            // fast move down can make the span negative, which clampBand turns back into one
            // pixel.
            if ((span > 2 || dy > 0) && ! e.mods.isShiftDown())
                span += 2 * dy;

            // The high side takes the odd pixel, so the span is kept: 7 becomes 3 to the left and
            // 4 to the right.
            low = x - span / 2;
            high = x + span - span / 2;
            break;
        }
        case moveBand:
            low += x - downX;
            high += x - downX;
            break;
        default:
            break;
    }

    clampBand (currentBand);
    // Movement is measured from the previous event, not from the press, so these must follow each
    // step.
    downX = x;
    downY = y;
    sendSelection (currentBand);
}

void HalvorFilterView::mouseUp (const juce::MouseEvent&)
{
    if (! hasCurrentBand() || dragMode == none)
        return;

    dragMode = none;
    sendSelection (currentBand);
    sendSelectionEnd (currentBand);
    hoveredBand = -1;
}

void HalvorFilterView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // With no band current there is nothing to move.
    if (! hasCurrentBand())
        return;

    const auto c = (size_t) currentBand;

    // Steps in quick succession form one change: only the first sends Begin, and End comes from
    // the timer, a change of band or an Alt press.
    if (! wheelEditPending)
        sendSelectionBegin (currentBand);

    const auto step = e.mods.isCtrlDown() ? 0.005f : 0.05f;

    if (wheel.deltaX != 0.0f)
    {
        const auto d = -wheel.deltaX * step;
        bandLow[c] = juce::jmax (0.0f, bandLow[c] + d);
        bandHigh[c] = juce::jmin (1.0f, bandHigh[c] + d);
    }

    const auto t = (wheel.isReversed ? -wheel.deltaY : wheel.deltaY) * step;

    // Both edges move by t, so t = 0.025 widens the band by 0.05. Narrowing stops at one pixel.
    if (t > 0.0f || (t < 0.0f && bandHighPx[c] - bandLowPx[c] > 1))
    {
        bandLow[c] = juce::jlimit (0.0f, 1.0f, bandLow[c] - t);
        bandHigh[c] = juce::jlimit (0.0f, 1.0f, bandHigh[c] + t);
    }

    edgesFromProportions (currentBand);
    clampBand (currentBand);
    const auto w = (float) juce::jmax (1, getWidth());
    // Stores the proportions just as they are reported, so the next step starts from what the
    // owner was told.
    bandLow[c] = (float) bandLowPx[c] / w;
    bandHigh[c] = (float) bandHighPx[c] / w;

    sendSelection (currentBand);
    wheelEditPending = true;
    // Renewed at each step, so the idle time counts from the last one.
    wheelTimeMs = juce::Time::getMillisecondCounter();
    startTimer (repaintIntervalMs);
}

void HalvorFilterView::timerCallback()
{
    // The idle check runs only on these ticks, so End follows at the first tick more than 500 ms
    // after the last step.
    closeIdleWheelGesture (juce::Time::getMillisecondCounter());
    stopTimer();
    repaint();
    startTimer (repaintIntervalMs);
}

//==============================================================================
void HalvorFilterView::paint (juce::Graphics& g)
{
    g.setFont (labelFont);
    // The base display is painted first, so the translucent bands lie over the spectra.
    FFTDisplay::paint (g);

    const auto h = (float) getHeight();

    for (int b = 0; b < numBands; ++b)
    {
        const auto i = (size_t) b;
        const auto colour = bandColour (b, bandOn[i]);
        const auto low = (float) bandLowPx[i], high = (float) bandHighPx[i];
        const juce::Rectangle<float> range (low, 0.0f, high - low, h);

        g.setColour (colour.withAlpha (b == hoveredBand ? 0.3f : 0.2f));
        g.fillRect (range);

        if (b == currentBand)
        {
            g.setColour (colour);
            g.setFont (labelFont);
            // The low label sits at the bottom and the high one at the top, so they stay apart
            // when the band is narrower than its texts.
            g.drawSingleLineText (juce::String (edgeToHz (bandLowPx[i])) + " Hz", bandLowPx[i] + 3, getHeight() - 3, juce::Justification::left);
            g.drawSingleLineText (juce::String (edgeToHz (bandHighPx[i])) + " Hz", bandHighPx[i] - 3, 12, juce::Justification::right);
            g.drawRect (range, 2.0f);
        }
        else
        {
            g.setColour (colour.withAlpha (0.5f));
            g.drawRect (range, 1.0f);
        }
    }
}
