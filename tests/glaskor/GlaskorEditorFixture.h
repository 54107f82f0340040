#pragma once

#include <utility>

#include "EditorFixture.h"
#include "Glaskor.h"
#include "GlaskorEditor.h"

/** A Glaskor that records its calls, and the values of the phase buttons'
    rows as they arrive. */
struct RecordingGlaskor : RecordingEffect<Glaskor>
{
    void setParameterValue (int index, float value) override
    {
        if (index == resetPhasesIndex || index == randomPhasesIndex)
            phaseValues.emplace_back (index, value);

        RecordingEffect<Glaskor>::setParameterValue (index, value);
    }

    std::vector<std::pair<int, float>> phaseValues;
};

/** The sound-holding effect's editor in a window, over an effect that records its calls. */
struct GlaskorEditorFixture : EditorFixture<RecordingGlaskor, GlaskorEditor>
{
    GlaskorComponent& main() { return editor->getMainComponent(); }
};
