// The spectrum trail as a picture (no OpenGL needed) and the display's own
// behaviour: colours, the pad thumb's fade and its timer.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "MyJuceOmbrettDisplay.h"
#include "OmbrettTrail.h"

namespace
{
// Two bins for each of the 512 columns, which keeps the bin numbers in the tests easy to work out.
constexpr int bins = 1024;

/** Every bin at the level that lies dbBelow the top of the picture. */
std::vector<float> flatSpectrum (int binCount, double dbBelow)
{
    // Dividing by the normalisation cancels the factor the trail applies, so the level depends on
    // dbBelow alone: 30 gives a normalised power of 0.001. A negative dbBelow gives a level above
    // the top of the picture.
    const auto power = (float) (std::pow (10.0, -dbBelow / 10.0) / OmbrettTrail::normalisation (binCount));
    return std::vector<float> ((size_t) binCount, power);
}

juce::MouseEvent anyMouseEventOn (juce::Component& c)
{
    const auto now = juce::Time::getCurrentTime();
    // Position, buttons and click count stay empty, as the tests use the event just to tell the
    // display that the pointer came or went.
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {}, now, 0, false };
}
} // namespace

TEST (OmbrettTrail, ColumnsStretchTheLowBinsAndShareTheirBoundaryBins)
{
    EXPECT_EQ (OmbrettTrail::columnX (0), 0);
    EXPECT_EQ (OmbrettTrail::columnX (1), 42);
    EXPECT_EQ (OmbrettTrail::columnX (2), 55);
    EXPECT_EQ (OmbrettTrail::columnX (256), 388);

    // The tolerance is relative because the values shrink fast, from about 1.5e-3 at 128 bins to
    // about 1.5e-8 at 65536. A fixed 1e-6 would accept almost anything at the large end.
    for (const int n : { 128, 8192, 65536 })
        EXPECT_NEAR (OmbrettTrail::normalisation (n), 12.0 / std::pow ((double) n, 1.85), 1e-6 * 12.0 / std::pow ((double) n, 1.85)) << n;

    // 128 bins: a column reads one bin, or two where a bin boundary falls;
    // every bin is read by about four columns.
    std::vector<int> columnsPerBin (128, 0);

    for (int i = 0; i < 511; ++i)
    {
        const auto r = OmbrettTrail::columnBins (i, 128);
        EXPECT_LE (r.getEnd() - r.getStart(), 1) << "column " << i;

        // The range's end is itself a bin that is read, unlike the usual juce::Range, whose end
        // lies one past the last value. Hence the <= here and the + 1 in the count further down.
        for (int k = r.getStart(); k <= r.getEnd(); ++k)
            ++columnsPerBin[(size_t) k];
    }

    // Four columns start within a bin, and the column before them may reach into it, which makes 4
    // or 5. Bin 127 is left out because column 511, which also reads it, is not part of the loop
    // above.
    for (int k = 0; k < 127; ++k)
        EXPECT_TRUE (columnsPerBin[(size_t) k] == 4 || columnsPerBin[(size_t) k] == 5) << "bin " << k << ": " << columnsPerBin[(size_t) k];

    // 65536 bins: 128 of a column's own and the next column's first.
    for (const int i : { 0, 1, 300, 510 })
    {
        const auto r = OmbrettTrail::columnBins (i, 65536);
        EXPECT_EQ (r.getStart(), 128 * i);
        EXPECT_EQ (r.getEnd() - r.getStart() + 1, 129) << "column " << i;
    }

    // The last column stops at the last bin: the array holds no more.
    EXPECT_EQ (OmbrettTrail::columnBins (511, 65536).getEnd(), 65535);
    EXPECT_EQ (OmbrettTrail::columnBins (511, 128).getEnd(), 127);
}

TEST (OmbrettTrail, HeightsSpanSixtyDecibelsFromTheTopAndEndOnTheBottom)
{
    // One trail serves all cases, so a setSpectrum that left part of the previous curve standing
    // would show up in the next case.
    OmbrettTrail trail;

    struct Case
    {
        const char* name;
        std::vector<float> power;
        // Counted downwards from the top: 0 is the loudest and 512 the bottom. With 60 dB over 512
        // rows, 30 dB down gives 256.
        float expected; // every column but the last
    };

    const std::vector<Case> cases {
        { "silence", std::vector<float> (bins, 0.0f), 512.0f },
        { "30 dB down", flatSpectrum (bins, 30.0), 256.0f },
        { "60 dB down", flatSpectrum (bins, 60.0), 512.0f },
        { "far below", flatSpectrum (bins, 90.0), 512.0f },
        { "louder than the normalisation", flatSpectrum (bins, -6.0), 0.0f },
        { "negative power counts as none", std::vector<float> (bins, -1.0f), 512.0f },
        { "not a number counts as none", std::vector<float> (bins, std::nanf ("")), 512.0f },
    };

    for (const auto& cs : cases)
    {
        trail.setSpectrum (cs.power.data(), bins, 3);

        for (const int i : { 0, 1, 200, 510 })
            EXPECT_NEAR (trail.getCurveHeight (i), cs.expected, 0.01f) << cs.name << ", column " << i;

        // Compared exactly: the last column is fixed to the bottom whatever the spectrum, even
        // when the others reach 0.
        EXPECT_EQ (trail.getCurveHeight (511), 512.0f) << cs.name;
    }

    // One loud bin lifts its columns alone (both columns that share it).
    auto power = flatSpectrum (bins, 60.0);
    // With two bins to a column, column 256 starts at bin 512 and column 255 ends on it. Columns
    // 254 and 257 cover bins 508 to 510 and 514 to 516, so they stay down.
    power[512] = flatSpectrum (bins, 0.0)[0];
    trail.setSpectrum (power.data(), bins, 3);
    EXPECT_NEAR (trail.getCurveHeight (255), 0.0f, 0.01f);
    EXPECT_NEAR (trail.getCurveHeight (256), 0.0f, 0.01f);
    EXPECT_NEAR (trail.getCurveHeight (254), 512.0f, 0.01f);
    EXPECT_NEAR (trail.getCurveHeight (257), 512.0f, 0.01f);

    // No spectrum at all: the empty curve.
    trail.setSpectrum (nullptr, 0, 3);
    EXPECT_EQ (trail.getCurveHeight (0), 512.0f);
}

TEST (OmbrettTrail, EachFrameMovesTheTrailByOneAndFourAndFadesIt)
{
    OmbrettTrail trail;
    EXPECT_EQ (trail.getHistory().getPixelAt (100, 100), juce::Colour (0xff000000)) << "black at first";

    // A loud curve drawn once, then only silence.
    const auto loud = flatSpectrum (bins, 0.0);
    trail.setSpectrum (loud.data(), bins, 3);
    // advance puts the current curve into the history, so the spectrum has to be set first.
    trail.advance();
    const auto drawn = trail.getHistory().getPixelAt (100, 300);
    EXPECT_GT (drawn.getBlue(), 20) << "the fill shows";

    const std::vector<float> silence (bins, 0.0f);
    trail.setSpectrum (silence.data(), bins, 3);
    trail.advance();

    // The pixel from (100, 300), one to the right and four down. Silence lies along the bottom and
    // adds nothing here, so the 0.96 fade is seen alone; the tolerance covers rounding to whole
    // colour values.
    const auto moved = trail.getHistory().getPixelAt (101, 304);
    EXPECT_NEAR (moved.getBlue(), drawn.getBlue() * 0.96f, 1.5f);
    EXPECT_NEAR (moved.getGreen(), drawn.getGreen() * 0.96f, 1.5f);
    EXPECT_EQ (moved.getAlpha(), 255);

    // Frame after frame it fades towards black.
    for (int frame = 0; frame < 200; ++frame)
        trail.advance();

    // 0.96 to the power of 200 is about 0.0003, so even a full 255 would have faded to less than
    // 1.
    EXPECT_LT (trail.getHistory().getPixelAt (300, 500).getBlue(), 3);
}

TEST (MyJuceOmbrettDisplay, TheOutlineTakesTheDriftColoursInTurnOnlyWhileTheDriftRuns)
{
    MyJuceOmbrettDisplay display;
    display.setBoundsAndLayout (371, 215);
    const auto spectrum = flatSpectrum (bins, 30.0);
    // Sets the spectrum again on each call, because the curve takes its colour when it is drawn. A
    // spectrum 30 dB down puts the outline at row 256, where the pixel is read.
    const auto outlinePixel = [&]
    {
        display.setSpectrum (spectrum.data(), bins);
        return display.getTrail().getCurve().getPixelAt (200, 256);
    };

    EXPECT_FALSE (display.isDriftShown());
    const auto driftOff = outlinePixel();

    display.nextColour();
    display.nextColour();
    EXPECT_EQ (display.getColourIndex(), 2);
    EXPECT_EQ (outlinePixel(), driftOff) << "colour 3 while the drift is off, whatever the index";

    display.setDriftShown (true);
    display.nextColour();
    EXPECT_EQ (display.getColourIndex(), 0) << "three steps come round";
    const auto colour0 = outlinePixel();
    EXPECT_NE (colour0, driftOff);

    // One step leads to index 1, and the two further ones below go through 2 back to 0, so the
    // first colour must return.
    display.nextColour();
    EXPECT_NE (outlinePixel(), colour0);
    display.nextColour();
    display.nextColour();
    EXPECT_EQ (outlinePixel(), colour0);
}

TEST (MyJuceOmbrettDisplay, ItsTimerFollowsTheEffectsTargetsAndDriftSwitch)
{
    MyJuceOmbrettDisplay display;
    // Starts above zero so that a display counting from 0 instead of from the present value would
    // begin on a wrong colour.
    std::atomic<uint32_t> targets { 7 };
    std::atomic<bool> drift { true };
    display.followEffect ([&]
                          { return targets.load(); },
                          [&]
                          { return drift.load(); });

    EXPECT_TRUE (display.isDriftShown());
    EXPECT_EQ (display.getColourIndex(), 0) << "the targets taken before it opened do not count";

    display.setBoundsAndLayout (371, 215);
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (6, 28, 371, 215));
    EXPECT_EQ (display.getTimerInterval(), 40);

    // A stereo instance counts two per target.
    targets += 2;
    drift = false;
    // Called directly, so the test does not depend on real time passing. The count has grown by 2,
    // and the index follows it from 0 to 2 even though the drift has just been switched off.
    display.timerCallback();
    EXPECT_EQ (display.getColourIndex(), 2);
    EXPECT_FALSE (display.isDriftShown());
    EXPECT_EQ (display.getTimerInterval(), 80);

    // Four more steps from index 2 make 6, which is 0 after division by the three colours.
    targets += 4;
    display.timerCallback();
    EXPECT_EQ (display.getColourIndex(), 0);
    EXPECT_EQ (display.getTimerInterval(), 80);
}

TEST (MyJuceOmbrettDisplay, ThePadThumbFadesInOverTenPaintsAndOutOverTwentyFive)
{
    MyJuceOmbrettDisplay display;
    display.setBoundsAndLayout (371, 215);
    juce::Image canvas (juce::Image::ARGB, 371, 215, true);
    juce::Graphics g (canvas);

    // Without an OpenGL context a paint draws nothing: neither the trail
    // nor the thumb moves on.
    const auto loud = flatSpectrum (bins, 0.0);
    display.setSpectrum (loud.data(), bins);
    display.paint (g);
    EXPECT_EQ (display.getTrail().getHistory().getPixelAt (100, 300), juce::Colour (0xff000000));
    EXPECT_EQ (canvas.getPixelAt (100, 100).getAlpha(), 0);

    display.mouseEnter (anyMouseEventOn (display));

    for (int paint = 1; paint <= 10; ++paint)
    {
        // paintFrame is called directly because paint stops early without an OpenGL context, as
        // shown above.
        display.paintFrame (g);
        // Comparing the two conditions checks both sides: full at the tenth paint and not before
        // it.
        EXPECT_EQ (display.getPadAlpha() >= 1.0f, paint == 10) << paint << " paints";
    }

    EXPECT_GT (display.getTrail().getHistory().getPixelAt (100, 300).getBlue(), 20) << "each paint advances the trail";

    display.mouseExit (anyMouseEventOn (display));

    for (int paint = 1; paint <= 25; ++paint)
    {
        display.paintFrame (g);
        // The small limit instead of 0 leaves room for the rounding that 25 float steps can
        // gather.
        EXPECT_EQ (display.getPadAlpha() < 1.0e-4f, paint == 25) << paint << " paints after leaving";
    }
}
