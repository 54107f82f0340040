/*
 * Checks the Ombrett editor from three sides. The shared EditorSuite runs on a set of facts about
 * the panel. A table of widget bounds is compared at the design size and again after a resize, on
 * the same editor. A synthetic sound then goes through the real effect while messages are pumped,
 * so that the trail can be read from a picture of the window. In that last test the effect has to
 * be prepared before blocks are processed, and the sound's phase and sweep carry over from one
 * window size to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EditorSuite.h"
#include "OmbrettEditorFixture.h"
#include "Snapshots.h"
#include "WindowPictures.h"
#include "gui/MyJucePresets.h"
#include "gui/MySelectAgitButton.h"

namespace
{
using Bounds = juce::Rectangle<int>;
using S = OmbrettStereo;

EditorFacts ombrettEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<OmbrettStereo>> ("Ombrett", { 560, 420 });
    f.hasNewVersionLink = true;

    // The panel without OpenGL: the display is its black frame here; the
    // trail shows in the window's snapshots below.
    f.snapshotSizes = { { 560, 420 }, { 800, 600 } };
    f.snapshotName = "ombrett-panel";
    f.snapshotPixels = sharedPanelPixels();
    // The shared pixels come first and these are added to them. The display starts at (6, 28) at
    // both snapshot sizes, so (3, 3) falls outside it and (10, 40) inside it.
    f.snapshotPixels.push_back (SnapshotPixel::placed (3, 3, 0xffededed, "the frame around the display"));
    f.snapshotPixels.push_back (SnapshotPixel::placed (10, 40, 0xff000000, "the display's ground"));
    return f;
}

/** A few partials gliding up, at a level the trail shows well. */
void playPartials (juce::AudioBuffer<float>& buffer, double& phase, double& sweep)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The sweep counts seconds: f0 doubles each second, from 220 Hz towards 880 Hz, and drops
        // back to 220 Hz after two.
        sweep += 1.0 / 44100.0;
        const auto f0 = 220.0 * std::pow (2.0, std::fmod (sweep, 2.0));
        // The phase is accumulated rather than computed from the time, so the sines stay
        // continuous while f0 changes. Its caller keeps it between blocks, which avoids a click at
        // each block's edge.
        phase += juce::MathConstants<double>::twoPi * f0 / 44100.0;
        const auto s = (float) (0.2 * std::sin (phase) + 0.1 * std::sin (3.0 * phase) + 0.05 * std::sin (7.0 * phase));

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, i, s);
    }
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Ombrett, EditorSuite, testing::Values (ombrettEditorFacts()), EditorFacts::nameOf);

TEST (OmbrettEditor, LaysOutAtTheDesignSizeAndWhenResized)
{
    OmbrettStereo effect;
    auto editor = openEditor<OmbrettEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds atDesignSize, at800x600;
    };

    // Growing by 240 x 180 either stretches or moves a widget. The display takes both (371 + 240 =
    // 611, 215 + 180 = 395), the preset grid only moves right by 240, and the Ombrett and Freeze
    // buttons move by half of that, 120, to stay centred over the display.
    const std::vector<Case> cases {
        { "display", c.display, { 6, 28, 371, 215 }, { 6, 28, 611, 395 } },
        { "Speed slider", c.speedSlider, { 44, 248, 260, 12 }, { 44, 428, 500, 12 } },
        { "Purity slider", c.puritySlider, { 44, 267, 260, 12 }, { 44, 447, 500, 12 } },
        { "Grain slider", c.grainSlider, { 44, 286, 260, 12 }, { 44, 466, 500, 12 } },
        { "Mix slider", c.mixSlider, { 44, 305, 260, 12 }, { 44, 485, 500, 12 } },
        { "Threshold slider", c.thresholdSlider, { 410, 30, 12, 192 }, { 650, 30, 12, 372 } },
        { "Gain slider", c.gainSlider, { 444, 30, 12, 192 }, { 684, 30, 12, 372 } },
        { "preset grid", c.presetGrid, { 479, 6, 50, 144 }, { 719, 6, 50, 144 } },
        { "super slider", c.superSlider, { 9, 347, 541, 16 }, { 9, 527, 781, 16 } },
        { "bands menu", c.bandsPopup, { 40, 12, 38, 14 }, { 40, 12, 38, 14 } },
        { "mode menu", c.modePopup, { 384, 12, 43, 14 }, { 624, 12, 43, 14 } },
        { "Ombrett button", c.driftButton, { 86, 11, 129, 14 }, { 206, 11, 129, 14 } },
        { "Freeze button", c.freezeButton, { 217, 11, 50, 14 }, { 337, 11, 50, 14 } },
        { "level meter", c.levelMeter, { 388, 29, 13, 194 }, { 628, 29, 13, 374 } },
        { "load meter", c.cpuMeter, { 479, 305, 75, 11 }, { 719, 485, 75, 11 } },
        { "Freq Scale label", c.transpositionLabel, { 389, 267, 73, 14 }, { 629, 447, 73, 14 } },
        { "Freq Shift label", c.spectralShiftLabel, { 389, 304, 74, 14 }, { 629, 484, 74, 14 } },
        { "Threshold Agit selector", c.getSelector (S::thresholdAgitIndex), { 419, 229, 8, 14 }, { 659, 409, 8, 14 } },
        { "depth knob", c.depthKnob, { 478, 197, 34, 34 }, { 718, 197, 34, 34 } },
        { "undo button", c.undoButton, { 480, 273, 36, 14 }, { 720, 453, 36, 14 } },
        { "documentation button", c.documentationButton, { 0, 374, 158, 46 }, { 0, 554, 158, 46 } },
    };

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.atDesignSize) << cs.name << " at 560 x 420";

    editor->setSize (800, 600);

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.at800x600) << cs.name << " at 800 x 600";

    EXPECT_EQ (effect.editorWidth, 800);
    EXPECT_EQ (effect.editorHeight, 600);
}

TEST (OmbrettEditor, SnapshotsShowTheTrailWhileASoundPlays)
{
    EditorFixture<OmbrettStereo, OmbrettEditor> f (820, 620);
    auto& effect = f.effect;
    auto& display = *f.editor->getMainComponent().display;
    effect.setParameterFromEditor (S::ombrettIndex, 1.0f);
    effect.setParameterFromEditor (S::bandsIndex, 3.0f / 9.0f); // 1024 bands: frames come quickly
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    double phase = 0.0, sweep = 0.0;

    // The second size continues the same sound: the first 128 blocks last about 1.49 s, so it
    // begins partway through a glide.
    for (const auto size : { juce::Point<int> (560, 420), juce::Point<int> (800, 600) })
    {
        SCOPED_TRACE (testing::Message() << size.x << " x " << size.y);
        f.editor->setSize (size.x, size.y);

        // About real time: a block every 12 ms for a second and a half.
        for (int block = 0; block < 128; ++block)
        {
            playPartials (buffer, phase, sweep);
            effect.processBlock (buffer, midi);
            // A block of 512 samples lasts 11.6 ms at 44100 Hz, so this wait keeps pace with the
            // sound and lets the editor handle its messages in between.
            pumpMessages (12);
        }

        ASSERT_NE (juce::OpenGLContext::getContextAttachedTo (display), nullptr);
        ASSERT_TRUE (display.getOpenGLContext().isAttached());

        const auto window = pictureOfWindow (f.window);
        ASSERT_TRUE (window.isValid()) << "no picture of the window";
        const auto picture = window.getClippedImage (f.editor->getBounds());
        writeSnapshot (picture, "ombrett-editor-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png");

        // The trail lights a good part of the display's lower half.
        auto lit = 0, pixels = 0;
        const auto area = display.getBounds().withTrimmedTop (display.getHeight() / 2);

        // Every third pixel in both directions is sampled, and the loop's own increment counts it
        // whether lit or not. At 560 x 420 the lower half is 371 x 108, which gives 124 x 36 =
        // 4464 samples, so more than 446 have to be lit.
        for (int y = area.getY(); y < area.getBottom(); y += 3)
            for (int x = area.getX(); x < area.getRight(); x += 3, ++pixels)
                if (picture.getPixelAt (x, y).getBrightness() > 0.08f)
                    ++lit;

        EXPECT_GT (lit, pixels / 10) << lit << " of " << pixels << " pixels lit";
        // Measured from the bottom edge because this part of the panel moves with it: y is 369 or
        // 549, between the super slider and the documentation button at both sizes.
        EXPECT_EQ (picture.getPixelAt (30, size.y - 51), juce::Colour (0xff8996a0)) << "the panel around it";
    }

    effect.releaseResources();
}
