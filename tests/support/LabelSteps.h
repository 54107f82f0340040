#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "effect/MyEffect.h"
#include "gui/MyEditor.h"

/** One step of a value label: the parameter set from a typed text, one
    step up or down (coarse with Ctrl held) and the text it then shows. */
struct LabelStep
{
    const char* name;
    int index;
    const char* from;
    bool up, ctrl;
    const char* text;
};

/** Runs the steps through the editor, each from its typed text. */
inline void expectLabelSteps (MyEditor& editor, MyEffect& effect, const std::vector<LabelStep>& steps)
{
    HeldKeys keys;

    for (const auto& s : steps)
    {
        editor.setParameterFromText (s.index, s.from);
        keys.hold (s.ctrl, false, false);

        if (s.up)
            editor.stepParameterUp (s.index);
        else
            editor.stepParameterDown (s.index);

        keys.releaseAll();
        EXPECT_EQ (effect.getParameterValueText (s.index), s.text) << s.name;
    }
}

/** With tempo sync on for a parameter, a step up and a step down lengthen
    and shorten its sync length and set nothing else (a RecordingEffect). */
template <typename Recording>
void expectSyncSteps (MyEditor& editor, Recording& effect, int index)
{
    effect.calls.clear();
    effect.setParameterSyncOn (index, true);
    editor.stepParameterUp (index);
    editor.stepParameterDown (index);
    auto calls = effect.callsFor ({ index });
    calls.erase (std::remove (calls.begin(), calls.end(), "set " + std::to_string (index)), calls.end());
    EXPECT_EQ (calls, (std::vector<std::string> { "lengthen " + std::to_string (index), "shorten " + std::to_string (index) }));
}
