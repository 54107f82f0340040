/*
 * Computes the button font and the box in which a button's text is fitted.
 */
#include "ButtonSupport.h"

#include "SharedFont.h"

juce::Font buttonFontFor (float height)
{
    // A height of 10 gives 8; from 18.75 upwards the result stays 15.
    return SharedFont::makeFont (juce::jmin (0.8f * height, 15.0f), false);
}

void drawInsetButtonText (juce::Graphics& g, const juce::Button& button, const juce::String& text, const juce::Font& font, int inset, int fixedTextHeight)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto cornerSpace = juce::jmin (width, height) / 2;
    const auto fontIndent = juce::roundToInt (0.6f * font.getHeight());
    const auto top = fixedTextHeight > 0 ? juce::jmin (4, (int) (0.2f * (float) fixedTextHeight))
                                         : juce::jmin (4, juce::roundToInt (0.3f * (float) height));

    // The indent never exceeds 0.6 of the font height. For an 80 × 24 button with font height 15
    // and inset 2, it is min (9, 2 + 6) = 8, or min (9, 2 + 3) = 5 on a side connected to a
    // neighbour.
    const auto left = juce::jmin (fontIndent, inset + (button.isConnectedOnLeft() ? cornerSpace / 4 : cornerSpace / 2));
    const auto right = juce::jmin (fontIndent, inset + (button.isConnectedOnRight() ? cornerSpace / 4 : cornerSpace / 2));
    const auto textWidth = juce::jmax (0, width - left - right);
    const auto textHeight = juce::jmax (0, fixedTextHeight > 0 ? fixedTextHeight : height - 2 * top);

    if (textWidth <= 0 || textHeight <= 0)
        return;

    g.setFont (font);
    g.drawFittedText (text, left, top, textWidth, textHeight, juce::Justification::centred, 2);
}
