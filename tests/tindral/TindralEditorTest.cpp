// The frequency remapper's editor: the shared editor suite with the strips
// showing a sound, and the value labels' steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "LabelSteps.h"
#include "Tindral.h"
#include "TindralEditor.h"

namespace
{
using T = Tindral;

// Two seconds of a sweep from 200 Hz to 8 kHz on both channels.
void playSweep (MyEffect& effect)
{
    constexpr int block = 512;
    constexpr double rate = 44100.0;
    effect.setPlayConfigDetails (2, 2, rate, block);
    effect.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    double phase = 0.0;

    for (int at = 0; at < 2 * 44100; at += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto t = (double) (at + i) / (2.0 * rate);
            phase += 2.0 * M_PI * 200.0 * std::pow (40.0, t) / rate;
            const auto v = 0.5f * (float) std::sin (phase);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }

        effect.processBlock (buffer, midi);
    }
}

EditorFacts tindralEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<Tindral>> ("Tindral", { 540, 380 });
    f.hasNewVersionLink = true;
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
    editor->timerUpdate();

    for (const auto* strip : { c.inputStrip, c.outputStrip })
    {
        const auto& levels = strip->getLevels();
        EXPECT_GT (*std::max_element (levels.begin(), levels.end()), 100.0f) << strip->getName();
    }
}

TEST (TindralEditor, ValueLabelsStepThroughTheirTextsWithinTheirRanges)
{
    RecordingEffect<QuietEffect<Tindral>> effect;
    effect.prepareToPlay (44100.0, 512);
    auto editor = openEditor<TindralEditor> (effect);
    ASSERT_NE (editor, nullptr);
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
