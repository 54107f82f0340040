/*
 * Builds one component that holds the widgets in assorted states, renders it without a window and
 * saves the result as a PNG. The constructor creates, places and sets up the children, paint
 * supplies the ground and the title, and the test takes the snapshot, writes it and loads it back.
 * The checks cover the writing of the file and its size in pixels, not the look of a widget, so a
 * change in drawing shows only to someone who opens the picture.
 */
#include <gtest/gtest.h>

#include "TestEffect.h"
#include "gui/MyElasticOverlay.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyJuceTextButton.h"
#include "gui/MyJuceVuMeter.h"
#include "gui/MySelectAgitButton.h"
#include "gui/SharedFont.h"

namespace
{
/** Every framework widget in a few states, on a dark ground, for a person to look at. */
class WidgetGallery : public juce::Component
{
public:
    // Children are drawn in the order they are added, so the overlay has to come last to lie over
    // the rest. The test checks for 560 by 420, so a new size here must be changed there too.
    WidgetGallery()
    {
        setSize (560, 420);

        // The values come out as 0.2, 0.5 and 0.8, in rows 30 pixels apart. The first slider stays
        // plain; the lines after the loop give the other two their special states.
        for (int i = 0; i < 3; ++i)
        {
            auto& slider = *sliders.add (new MyJuceSlider ("slider " + juce::String (i)));
            slider.setBounds (20, 40 + 30 * i, 200, 16);
            slider.setSliderValue (0.2 + 0.3 * i, false, true);
            addAndMakeVisible (slider);
        }

        sliders[1]->setHighlight (true, 1);
        sliders[2]->setRangeMarker (0.3f, 0.7f);
        sliders[2]->setEnabled (false);

        vertical.setSliderStyle (juce::Slider::LinearVertical);
        vertical.setBounds (240, 30, 16, 110);
        vertical.setSliderValue (0.65, false, true);
        vertical.setHighlight (true, 2);
        addAndMakeVisible (vertical);

        pad.setBoundsAndLayout (280, 30, 116, 116);
        pad.setXValue (0.7f);
        pad.setYValue (0.3f);
        addAndMakeVisible (pad);

        for (int i = 0; i < 3; ++i)
        {
            auto& label = *labels.add (new MyJuceLabel ("label", juce::String::formatted ("%5.3f", 0.25 * (i + 1))));
            label.setBounds (20 + 70 * i, 140, 60, 18);
            addAndMakeVisible (label);
        }

        // Being on is not enough: a label that is on but not toggleable keeps its ordinary text
        // colour, and the on colour would be missing from the picture.
        labels[1]->toggleable = true;
        labels[1]->setToggleState (true);
        labels[2]->setHighlight (true, 0);

        popup.setItems ({ "Linear", "Exp", "Sine" });
        // With true the number is taken as an index, so 1 picks "Exp", the second entry. As a
        // fraction, with false, the same 1.0 would pick the last one.
        popup.setValue (1.0f, true);
        popup.setTextColour (juce::Colour (0xffffd79d));
        popup.setBackgroundColour (juce::Colour (0xff000000));
        popup.setBounds (20, 170, 90, 18);
        addAndMakeVisible (popup);

        momentary.setup ("Reset", {}, false, false);
        momentary.setBounds (20, 200, 70, 20);
        addAndMakeVisible (momentary);

        toggle.setup ("Off", "On", true, false);
        toggle.setToggleState (true, juce::dontSendNotification);
        toggle.onTextColour = juce::Colours::white;
        toggle.setBounds (100, 200, 70, 20);
        toggle.setHighlight (true, 3);
        addAndMakeVisible (toggle);

        juce::Image normal (juce::Image::ARGB, 60, 20, true), down (juce::Image::ARGB, 60, 20, true);
        juce::Graphics (normal).fillAll (juce::Colour (0xff3a3a3a));
        juce::Graphics (down).fillAll (juce::Colour (0xff6a6a6a));
        transport.setImages (false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
        transport.setup ("Play", "Stop", true, false);
        transport.offTextColour = juce::Colours::white;
        transport.setBounds (180, 200, 60, 20);
        addAndMakeVisible (transport);

        for (int i = 0; i < 4; ++i)
        {
            auto& selector = *selectors.add (new MySelectAgitButton ("agit"));
            selector.setup ({}, {}, true, true);
            selector.setValue (agitationValue (i % 2 == 0, i));
            selector.setBounds (260 + 24 * i, 200, 18, 18);
            addAndMakeVisible (selector);
        }

        // One pixel of width is enough because the colour changes only from top to bottom, red to
        // green. The image need not be cleared, since the fill covers it, and the inner block ends
        // the drawing context before the meters get the image.
        juce::Image gradient (juce::Image::ARGB, 1, 100, false);
        {
            juce::Graphics g (gradient);
            g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0, 0, juce::Colour (0xff00c000), 0, 100, false));
            g.fillAll();
        }

        for (int i = 0; i < 2; ++i)
        {
            auto& meter = *meters.add (new MyJuceVuMeter ("meter"));
            meter.setImage (gradient);
            meter.setBoundsAndLayout (420 + 20 * i, 30, 12, 116);
            meter.setLevels (0.4f + 0.3f * i, 0.5f + 0.35f * i);
            addAndMakeVisible (meter);
        }

        // The same ramp lying on its side for the horizontal meter: green at the left, red at the
        // right.
        juce::Image across (juce::Image::ARGB, 100, 1, false);
        {
            juce::Graphics g (across);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff00c000), 0, 0, juce::Colours::red, 100, 0, false));
            g.fillAll();
        }

        horizontalMeter.setImage (across);
        horizontalMeter.setBoundsAndLayout (420, 160, 116, 10);
        horizontalMeter.setLevels (0.6f, 0.8f);
        addAndMakeVisible (horizontalMeter);

        presets.setBoundsAndLayout (20, 240, 160, 162);
        const int states[16] = { 1, 1, 0, 2, 3, 0, 0, 1, 0, 0, 1, 0, 0, 0, 3, 0 };
        presets.setPresetStates (states);
        // Of sixteen evenly spaced positions from 0 to 1, 4/15 is the fifth, which is index 4
        // counted from zero.
        presets.showLoadedPreset (4.0f / 15.0f, true);
        presets.setInterpolationProgress (0.4f);
        addAndMakeVisible (presets);

        slots.setBoundsAndLayout (200, 250, 220, 20);
        slots.setSlotPreset (2, -1);
        slots.setSlotPreset (5, 12);
        addAndMakeVisible (slots);

        // Bounds come before corners, because the overlay converts the corners to its own
        // coordinates when setCorners is called. The gallery has no window and sits at 0, 0, so
        // the line starts at (120, 48), the middle of the first slider.
        overlay.setBounds (getLocalBounds());
        addAndMakeVisible (overlay);
        overlay.setCorners (120.0f, 48.0f, 200.0f, 120.0f);
        overlay.setShown (true);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff2b2b2b));
        g.setColour (juce::Colours::white);
        g.setFont (SharedFont::makeFont (13.0f, true));
        g.drawText ("Trevant widgets", 20, 8, 300, 18, juce::Justification::left);
    }

private:
    // Packs a generator number and an on state into one value in sevenths: off counts up from 0,
    // on counts down from 7. The four selectors get 7/7, 1/7, 5/7 and 3/7, so generators 0 to 3
    // never share a value between on and off.
    static float agitationValue (bool on, int generator) { return (on ? 7.0f - (float) generator : (float) generator) / 7.0f; }

    juce::OwnedArray<MyJuceSlider> sliders;
    MyJuceSlider vertical { "vertical" };
    MyJuceSlider2D pad { "pad" };
    juce::OwnedArray<MyJuceLabel> labels;
    MyJucePopup popup { "popup", "Exp" };
    MyJuceSimpleTextButton momentary { "momentary" }, toggle { "toggle" };
    MyJuceTextButton transport { "transport" };
    juce::OwnedArray<MySelectAgitButton> selectors;
    juce::OwnedArray<MyJuceVuMeter> meters;
    MyJuceVuMeter horizontalMeter { "meter" };
    MyJucePresets presets { "presets" };
    MyJuceSuperPreset slots { "slots" };
    MyElasticOverlay overlay;
};
} // namespace

TEST (WidgetGallery, WritesAPictureOfEveryWidget)
{
    TestEffect effect; // holds the shared typeface, as an editor's effect does
    WidgetGallery gallery;
    const auto image = gallery.createComponentSnapshot (gallery.getLocalBounds(), true, 1.0f);

    const juce::File folder (TREVANT_SNAPSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("widget-gallery.png");
    // A FileOutputStream on an existing file writes at its end, so a picture left from an earlier
    // run would stay in front of the new one and be the one read back.
    file.deleteFile();

    {
        // The stream lives in its own block so that it is flushed and closed before the file is
        // read again.
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    // A file that cannot be decoded gives a null image of width and height 0, so the size checks
    // catch that as well.
    const auto readBack = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (readBack.getWidth(), 560);
    EXPECT_EQ (readBack.getHeight(), 420);
}
