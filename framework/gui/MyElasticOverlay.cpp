/*
 * Paints a slider's elastic drag line on a see-through layer: setCorners places the line, and a
 * following setShown (true) makes the move visible.
 */
#include "MyElasticOverlay.h"

#include "SliderSupport.h"

MyElasticOverlay::MyElasticOverlay()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
}

void MyElasticOverlay::setShown (bool shouldBeShown)
{
    if (! shown && ! shouldBeShown)
        return;

    shown = shouldBeShown;
    repaint();
}

void MyElasticOverlay::setCorners (float startX, float startY, float endX, float endY)
{
    // With the overlay at 100, 50 on the screen, a start point of 130, 90 is kept as 30, 40.
    const auto origin = getScreenPosition().toFloat();
    x1 = startX - origin.x;
    y1 = startY - origin.y;
    x2 = endX - origin.x;
    y2 = endY - origin.y;
}

void MyElasticOverlay::paint (juce::Graphics& g)
{
    if (shown)
        drawElasticLine (g, { x1, y1 }, { x2, y2 });
}
