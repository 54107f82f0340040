/*
 * Draws the speakers of a store's current layout on a square, over a map of one speaker's panning
 * gain, and lets the mouse move them. The speakers pointer leads into the store itself, so a press
 * or drag edits the layout directly. refresh ties the parts together: it takes pointer and count
 * again, renders the gain map, scales it to the view and repaints. paint then reuses the scaled
 * image, which keeps repainting cheap. Call refresh after the layout or the public settings
 * change, since nothing here watches them.
 */
#include "EditLayoutControl.h"
#include "PlaneDrawing.h"

#include <cmath>

#include "gui/SharedFont.h"
#include "layouts/LayoutStore.h"
#include "platform/KeyState.h"
#include "sources/SourcePoint.h"

namespace
{
/** How near the mouse must come to a speaker on both axes, in pixels (strictly). */
constexpr float pickDistance = 5.0f;

/** The least time between two drag notifications. */
constexpr juce::uint32 dragNotifyMs = 50;

const juce::Colour gridColour (200, 200, 200);
} // namespace

EditLayoutControl::EditLayoutControl (const juce::String& componentName)
    : juce::Component (componentName)
{
}

EditLayoutControl::~EditLayoutControl() = default;

void EditLayoutControl::setLayoutStore (LayoutStore* store)
{
    // Only the pointer and count are taken here; the gain map and the picture stay as they are
    // until refresh.
    layouts = store;
    takeSpeakers();
}

void EditLayoutControl::takeSpeakers()
{
    // Points at the store's own speakers, not at a copy. Pointer and count are set together,
    // because findSelected checks an index against one and applies it to the other.
    speakers = layouts != nullptr ? layouts->currentLayout.speakers : nullptr;
    speakerCount = layouts != nullptr ? layouts->currentLayout.getCount() : 0;
}

void EditLayoutControl::setGridMode (int kind)
{
    grids.toggle (kind);
}

int EditLayoutControl::getGridMode() const noexcept
{
    return grids.get();
}

void EditLayoutControl::refresh()
{
    takeSpeakers();
    renderGainMap();
    repaint();
}

//==============================================================================
void EditLayoutControl::renderGainMap()
{
    dbap.setNumSpeakers (speakerCount);

    // Without a selection the map stays on the speaker drawn last, or on the
    // last speaker when that one is gone.
    const auto s = selectedSpeaker >= 0 ? selectedSpeaker : juce::jmax (0, juce::jmin (speakerCount - 1, gainMapSpeaker));

    if (speakers != nullptr)
        PlaneDrawing::renderGainMap (gainMap, dbap, s, speakers, spread);
    else
        gainMap.clear (gainMap.getBounds(), juce::Colour (0xff000000));

    // Remembered for renders without a selection. If this is 5 and the layout shrinks to 3
    // speakers, the next such render takes min (2, 5) = 2; with no speakers the result is held at
    // 0.
    gainMapSpeaker = s;
    rescaleGainMap();
}

void EditLayoutControl::rescaleGainMap()
{
    // An image cannot be scaled to an empty size. The null image set instead is what paint tests
    // with isValid.
    if (getWidth() > 0 && getHeight() > 0)
        gainMapScaled = gainMap.rescaled (getWidth(), getHeight(), juce::Graphics::lowResamplingQuality);
    else
        gainMapScaled = {};
}

void EditLayoutControl::resized()
{
    // The gains do not depend on the view's size, so the existing map is scaled again without
    // being rendered again.
    rescaleGainMap();
}

//==============================================================================
float EditLayoutControl::snapToRectangularGrid (float c)
{
    // k counts steps of 0.005, and ten of them make one grid step of 0.05. 0.248 gives k = 49, m =
    // 9 and moves up to 50 / 200 = 0.25; 0.257 gives k = 51, m = 1 and moves down to 0.25; 0.262
    // gives m = 2 and stays. c must not be negative, as the clamp in moveSelectedTo ensures: m
    // would then be 0 or below and always take the downward branch.
    const auto k = (int) (200.0f * c);
    const auto m = k % 10;

    if (m == 9)
        return (float) (k - m + 10) / 200.0f;

    if (m < 2)
        return (float) (k - m) / 200.0f;

    return c;
}

juce::Point<float> EditLayoutControl::snapToPolarGrid (juce::Point<float> p)
{
    const auto a = p.x - 0.5f, b = p.y - 0.5f;
    // The arguments are x first, so the angle is measured from the y axis. The return line matches
    // this with sin for x and cos for y; changing one side alone would turn the point to another
    // direction.
    const auto theta = std::atan2 (a, b);
    auto r = std::sqrt (a * a + b * b);
    const auto k = (int) (200.0f * r);
    const auto m = k % 10;

    // Snaps the radius alone. The point (0.5, 0.742) has r = 0.242, k = 48 and m = 8, so r becomes
    // 0.25 and the result is (0.5, 0.75). Close to the centre r becomes 0 and the point lands on
    // (0.5, 0.5).
    if (m > 7)
        r = (float) (k - m + 10) / 200.0f;
    else if (m < 3)
        r = (float) (k - m) / 200.0f;

    return { std::sin (theta) * r + 0.5f, std::cos (theta) * r + 0.5f };
}

float EditLayoutControl::weightToDecibels (float weight)
{
    return PlaneDrawing::weightToDecibels (weight);
}

juce::String EditLayoutControl::labelText (const Speaker& speaker)
{
    // Stored coordinates run from 0 to 1 and are shown from -1 to 1, so 0.75 reads 0.50.
    return speaker.getName() + " " + "\nx : " + juce::String (2.0f * speaker.x - 1.0f, 2) + "\ny : " + juce::String (2.0f * speaker.y - 1.0f, 2) + "\nw : " + juce::String (weightToDecibels (speaker.weight), 2);
}

juce::Point<float> EditLayoutControl::speakerPixel (const Speaker& speaker) const
{
    // The y axis is flipped: in a view 400 pixels high, y = 0.25 lies at pixel 300.
    return { (float) getWidth() * speaker.x, (float) getHeight() * (1.0f - speaker.y) };
}

juce::Point<float> EditLayoutControl::labelPosition (juce::Point<float> pixel) const
{
    return { pixel.x > (float) getWidth() - 50.0f ? pixel.x - 44.0f : pixel.x + 11.0f, pixel.y - 6.0f };
}

//==============================================================================
Speaker* EditLayoutControl::findSelected()
{
    if (speakers == nullptr || selectedSpeaker < 0 || selectedSpeaker >= speakerCount)
        return nullptr;

    return speakers + selectedSpeaker;
}

void EditLayoutControl::mouseMove (const juce::MouseEvent& e)
{
    if (speakers == nullptr)
        return;

    for (int i = 0; i < speakerCount; ++i)
    {
        const auto p = speakerPixel (speakers[i]);

        if (std::abs (p.x - e.position.x) < pickDistance && std::abs (p.y - e.position.y) < pickDistance)
        {
            selectedSpeaker = i;
            refresh();
            sendActionMessage ("Selected " + juce::String (i));
            return;
        }
    }
}

void EditLayoutControl::mouseDown (const juce::MouseEvent& e)
{
    // Taken again first, so that findSelected checks the selection against the layout as it is
    // now.
    takeSpeakers();
    auto* speaker = findSelected();

    // The size check protects the divisions by width and height below.
    if (speaker == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    // A press ignores the grid and sends no message. The release goes through moveSelectedTo, so a
    // plain click ends up snapped when a grid is on and Ctrl is up.
    speaker->x = juce::jlimit (0.0f, 1.0f, e.position.x / (float) getWidth());
    speaker->y = juce::jlimit (0.0f, 1.0f, 1.0f - e.position.y / (float) getHeight());
    refresh();
    // Starts the waiting time, so the first drag message comes more than 50 ms after the press.
    lastDragMs = (juce::uint32) e.eventTime.toMilliseconds();
}

void EditLayoutControl::moveSelectedTo (const juce::MouseEvent& e, Speaker& speaker)
{
    juce::Point<float> p (juce::jlimit (0.0f, 1.0f, e.position.x / (float) getWidth()),
                          juce::jlimit (0.0f, 1.0f, e.position.y / (float) getHeight()));

    // Holding Ctrl suspends the snapping for free placement.
    if (! KeyState::current().isCtrlDown())
    {
        if (grids.one)
            p = { snapToRectangularGrid (p.x), snapToRectangularGrid (p.y) };
        else if (grids.two)
            p = snapToPolarGrid (p);
    }

    speaker.x = p.x;
    // Snapping works with y downward, as on screen, and the flip comes last: 0.248 from the top
    // snaps to 0.25 and is stored as 0.75.
    speaker.y = 1.0f - p.y;
}

void EditLayoutControl::mouseDrag (const juce::MouseEvent& e)
{
    auto* speaker = findSelected();

    if (speaker == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    // The store gets each drag position at once. Just the costly refresh and the message are held
    // back, so a skipped step loses no movement.
    moveSelectedTo (e, *speaker);
    const auto now = (juce::uint32) e.eventTime.toMilliseconds();

    // Unsigned subtraction stays right when the 32-bit time wraps: from 4294967290 to 60 it gives
    // 66 ms, which is past the limit.
    if (now - lastDragMs > dragNotifyMs)
    {
        refresh();
        sendActionMessage ("Selected " + juce::String (selectedSpeaker));
        lastDragMs = now;
    }
}

void EditLayoutControl::mouseUp (const juce::MouseEvent& e)
{
    auto* speaker = findSelected();

    if (speaker == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    moveSelectedTo (e, *speaker);
    refresh();
    sendActionMessage ("Speakers update");
}

//==============================================================================
void EditLayoutControl::paintGrid (juce::Graphics& g)
{
    const auto kind = grids.one ? PlaneDrawing::Grid::rectangular : (grids.two ? PlaneDrawing::Grid::polar : PlaneDrawing::Grid::none);
    PlaneDrawing::paintGrid (g, (float) getWidth(), (float) getHeight(), kind, gridColour);
}

void EditLayoutControl::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    if (gainMapScaled.isValid())
        g.drawImageAt (gainMapScaled, 0, 0);

    if (layouts == nullptr || speakers == nullptr)
        return;

    paintGrid (g);

    const auto bold = SharedFont::makeFont (11.0f, true), plain = SharedFont::makeFont (11.0f, false);
    g.setColour (juce::Colour (0xffffffff));

    for (int i = 0; i < speakerCount; ++i)
    {
        const auto p = speakerPixel (speakers[i]);
        // Set in each pass, because the selected speaker's label leaves the plain font behind.
        g.setFont (bold);
        g.drawText (juce::String (i + 1), (int) (p.x - 6.5f), (int) (p.y - 6.5f), 14, 14, juce::Justification::centred, false);
        g.drawRoundedRectangle (p.x - 6.5f, p.y - 6.5f, 14.0f, 14.0f, 4.0f, 1.0f);

        if (i == selectedSpeaker)
        {
            const auto at = labelPosition (p);
            g.setFont (plain);
            g.drawMultiLineText (labelText (speakers[i]), (int) at.x, (int) at.y, 200, juce::Justification::left);
        }
    }
}
