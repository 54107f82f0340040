#pragma once

#include "EditorFixture.h"
#include "Halvor3D.h"
#include "Halvor3DEditor.h"

/** The 3-D spatialiser of two inputs and eight outputs, recording its calls. */
struct RecordingHalvor3D : RecordingEffect<Halvor3D>
{
    RecordingHalvor3D() : RecordingEffect<Halvor3D> (2, 8) {}
};

/** Its editor in a window. */
struct Halvor3DEditorFixture : EditorFixture<RecordingHalvor3D, Halvor3DEditor>
{
    Halvor3DEditorFixture() : EditorFixture<RecordingHalvor3D, Halvor3DEditor> (1020, 720) {}

    Halvor3DComponent& main() { return editor->getMainComponent(); }
    Halvor3DControl& view() { return *main().view3D; }

    /** Trajectory mode: the "Trajectories" page in front. */
    void showTrajectories()
    {
        effect.setParameterFromEditor (Halvor3D::editModeIndex, 0.0f);
        tick();
        effect.calls.clear();
    }

    /** One tick of the effect's timer. */
    void tick()
    {
        editor->timerUpdate();
        pumpMessages (5);
    }

    /** Makes the named layout the speakers' layout. */
    void chooseLayout (const juce::String& name)
    {
        for (int slot = 0; slot < LayoutStore::numSlots; ++slot)
            if (effect.getLayouts().getLayoutName (slot) == name)
                effect.setParameterFromEditor (Halvor3D::speakersSetIndex, (float) slot / 31.0f);
    }

    /** Plays blocks over "Octophonic" so that the effect publishes its layout, sources and levels. */
    void play (int blocks = 20)
    {
        chooseLayout ("Octophonic");

        effect.setPlayConfigDetails (2, 8, 44100.0, 512);
        effect.prepareToPlay (44100.0, 512);
        effect.computeAmplitudesOnce();
        juce::AudioBuffer<float> buffer (8, 512);
        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.5f * std::sin (0.03f * (float) (i + 512 * b)));

            for (int c = 2; c < 8; ++c)
                buffer.clear (c, 0, 512);

            effect.processBlock (buffer, midi);

            // The gains follow the points the blocks published.
            if (b % 4 == 1)
                effect.computeAmplitudesOnce();
        }
    }
};
