// The frequency remapper's editor: the shared editor suite with the strips
// showing a sound, and the value labels' steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "LabelSteps.h"
#include "Tindral.h"
#include "TindralEditor.h"

namespace
{
using T = Tindral;

// Two seconds of a sine gliding from one frequency to another on both channels.
void playGlide (MyEffect& effect, double fromHz, double toHz)
{
    constexpr int block = 512;
    constexpr double rate = 44100.0;
    effect.setPlayConfigDetails (2, 2, rate, block);
    effect.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // The phase is summed sample by sample, so the changing frequency never makes the wave jump.
    double phase = 0.0;

    // The last block runs past two seconds: 173 blocks of 512 make 88576 samples.
    for (int at = 0; at < 2 * 44100; at += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto t = (double) (at + i) / (2.0 * rate);
            // The glide spends equal time on each octave, so 200 to 8000 Hz passes about 1265 Hz
            // halfway. Equal ends give a steady tone, and fromHz must not be 0.
            phase += 2.0 * M_PI * fromHz * std::pow (toHz / fromHz, t) / rate;
            const auto v = 0.5f * (float) std::sin (phase);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }

        effect.processBlock (buffer, midi);
    }
}

// A sweep from 200 Hz to 8 kHz.
void playSweep (MyEffect& effect)
{
    playGlide (effect, 200.0, 8000.0);
}

// The middle of the loudest cells of a strip, counted from its low end.
float loudestCell (const TindralView& strip)
{
    const auto& levels = strip.getLevels();
    // The strip must have at least one cell, since the result of max_element is dereferenced.
    const auto top = *std::max_element (levels.begin(), levels.end());
    auto sum = 0.0f, count = 0.0f;

    for (size_t i = 0; i < levels.size(); ++i)
    {
        // Comparing floats exactly works because top is a copy of one of these cells; count
        // therefore ends at 1 or more. Tied cells 40, 41 and 42 give 41.
        if (levels[i] == top)
        {
            sum += (float) i;
            count += 1.0f;
        }
    }

    return sum / count;
}

EditorFacts tindralEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<Tindral>> ("Tindral", { 540, 380 });
    f.hasNewVersionLink = true;
    // The sweep is played before the snapshot, so the strips have a spectrum to draw.
    f.prepareSnapshot = [] (MyEffect& effect, MyEditor&)
    { playSweep (effect); };
    f.snapshotSizes = { { 540, 380 }, { 800, 600 } };
    f.snapshotName = "tindral-editor";
    f.snapshotPixels = { SnapshotPixel::placed (2, 100, 0xffededed, "the curve's frame") };
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Tindral, EditorSuite, testing::Values (tindralEditorFacts()), EditorFacts::nameOf);

TEST (TindralEditor, TheStripsShowTheSoundThatPlays)
{
    QuietEffect<Tindral> effect;
    playSweep (effect);
    auto editor = openEditor<TindralEditor> (effect);
    auto& c = editor->getMainComponent();
    // The update is called by hand, so the strips take in the sound without waiting for a running
    // timer.
    editor->timerUpdate();

    for (const auto* strip : { c.inputStrip, c.outputStrip })
    {
        const auto& levels = strip->getLevels();
        EXPECT_GT (*std::max_element (levels.begin(), levels.end()), 100.0f) << strip->getName();
    }
}

TEST (TindralEditor, TheStripsShowTheSpectraAlongTheCurvesAxes)
{
    // A 1 kHz sine through the identity curve lies on the 1000 Hz grid line
    // of each axis in both strips.
    const std::pair<const char*, float> axes[] = { { "linear", 0.0f }, { "log A", 0.5f }, { "log B", 1.0f } };

    for (const auto& [name, scale] : axes)
    {
        QuietEffect<Tindral> effect;
        // The scale is set before the sound plays, so the whole tone is analysed with that axis
        // chosen.
        effect.setParameterValue (T::scaleIndex, scale);
        playGlide (effect, 1000.0, 1000.0);
        auto editor = openEditor<TindralEditor> (effect);
        auto& c = editor->getMainComponent();
        editor->timerUpdate();

        // Grid positions are fractions of the axis; multiplying one by the number of cells gives
        // the cell to expect, with three cells of leeway.
        const auto gridLine = c.curveEditor->gridPositions[1];

        for (const auto* strip : { c.inputStrip, c.outputStrip })
            EXPECT_NEAR (loudestCell (*strip), gridLine * (float) strip->getLevels().size(), 3.0f) << name << ", " << strip->getName();
    }
}

TEST (TindralEditor, ValueLabelsStepThroughTheirTextsWithinTheirRanges)
{
    RecordingEffect<QuietEffect<Tindral>> effect;
    // The rate has to be known before frequencies are shown: 22050, the top of the output row, is
    // half of 44100.
    effect.prepareToPlay (44100.0, 512);
    auto editor = openEditor<TindralEditor> (effect);
    ASSERT_NE (editor, nullptr);
    // Each step gives the starting text, then whether it goes up, then whether it is the large
    // step. Steps at a limit stay there: 100 % up remains 100 %.
    const std::vector<LabelStep> steps {
        { "Gain by a decibel", T::gainIndex, "-96", true, false, " -95 dB" },
        { "Gain by six", T::gainIndex, "-96", true, true, " -90 dB" },
        { "Mix at its top", T::mixIndex, "100", true, false, "100 %" },
        { "Smooth at its floor", T::smoothIndex, "0", false, true, "  0 %" },
        { "InterSpeed by a tenth", T::interSpeedIndex, "2", true, false, "2.1 s" },
        { "an output frequency at its top", T::outputFrequencyIndex, "22050", true, false, "22050" },
        { "an input frequency by a hundred", T::inputFrequencyIndex, "1000", true, true, " 1100" },
    };

    expectLabelSteps (*editor, effect, steps);

    expectSyncSteps (*editor, effect, T::interSpeedIndex);
}
