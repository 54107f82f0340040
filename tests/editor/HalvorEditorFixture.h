#pragma once

#include "EditorFixture.h"
#include "Halvor.h"
#include "HalvorEditor.h"
#include "SpatialiserBlocks.h"
#include "values/ValueHelpers.h"

/** 2 in, 6 out on the built-in "5 Channels" layout, prepared. */
template <typename Effect>
void prepareFiveChannels (Effect& effect)
{
    prepareWithBuses (effect, 2, 6, 44100.0);
    const auto slot = effect.getLayouts().findBestLayout (5);
    effect.setParameterValue (Halvor::speakersLayoutIndex, stepIndexToValue (slot, 32));
}

/** Blocks of a quiet signal on both inputs, so that the sources and the
    levels are those of playing audio. */
inline void playBlocks (Halvor& effect, int blocks)
{
    juce::AudioBuffer<float> buffer (6, 512);
    juce::MidiBuffer midi;

    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();

        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, 512);

        effect.processBlock (buffer, midi);
    }
}

/** The 2-D spatialiser's editor in a window, over a 2 in, 6 out effect
    on "5 Channels" that records its calls. */
struct HalvorEditorFixture
{
    struct Prepared : RecordingEffect<Halvor>
    {
        Prepared() { prepareFiveChannels (*this); }
    };

    struct Inner : EditorFixture<Prepared, HalvorEditor>
    {
        Inner() : EditorFixture<Prepared, HalvorEditor> (1020, 720) {}
    };

    Inner f;
    HalvorComponent& main() { return f.editor->getMainComponent(); }
    Prepared& effect() { return f.effect; }

    /** One tick of the editor, as the effect's timer gives it. */
    void tick()
    {
        f.editor->timerUpdate();
        pumpMessages (5);
    }
};
