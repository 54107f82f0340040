#pragma once

#include "effect/MyEffect.h"
#include "gui/MyEditor.h"
#include "gui/MyJuceLabel.h"

/*  What the main components of both forms of the band-pass filter do alike
    with a widget. Message thread.
*/
namespace LorimetWidgets
{
/** A change message of the glide time's value label: the tempo sync of
    the glide time first takes the label's on state, then only a drag step
    acts, through the editor's text step; press and release bracket no
    gesture. */
inline void interSpeedLabelChanged (MyEffect& effect, MyEditor& editor, const MyJuceLabel& label)
{
    effect.setParameterSyncOn (MyEffect::interSpeedParameter, label.getToggleState());
    const auto code = juce::roundToInt (label.gestureCode);

    if (code == 1)
        editor.stepParameterUp (MyEffect::interSpeedParameter);
    else if (code == -1)
        editor.stepParameterDown (MyEffect::interSpeedParameter);
}
} // namespace LorimetWidgets
