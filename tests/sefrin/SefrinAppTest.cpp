// SefrinSA, the two-channel equaliser's application, started as a binary on
// the virtual audio device: it plays and loops a sound file through the
// equaliser, quits, and comes back with its settings.

#include <gtest/gtest.h>

#include <cmath>

#include <X11/keysym.h>

#include "AppBinaryTest.h"
#include "Sefrin.h"

namespace
{
struct SefrinApp : AppBinaryTest
{
    SefrinApp() : AppBinaryTest ("Trevant Sefrinize", TREVANT_SEFRIN_APP, "SefrinSA.log") {}
};
} // namespace

TEST_F (SefrinApp, ItPlaysItsFileTakesAGroupMoveByMouseQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    // Bands 4 and 5 of the left curve, Shift-clicked into a group, moved
    // together to 0.3 by a drag whose last move and release come at once.
    // The curve editor lies at (23, 26) in the editor, 405 × 151 pixels:
    // columns of 405/31 pixels, thumbs of 9 over 140 pixels of travel.
    const auto bandAt = [] (juce::Point<int> editor, int band, float gain)
    { return editor + juce::Point<int> (23 + (int) ((float) band * 405.0f / 31.0f) + 6, 26 + 4 + (int) std::lround ((1.0f - gain) * 140.0f)); };

    editByMouse = [&] (juce::Point<int> editor)
    {
        x.holdKey (XK_Shift_L, true);
        x.click (bandAt (editor, 3, 0.5f));
        x.click (bandAt (editor, 4, 0.5f));
        x.holdKey (XK_Shift_L, false);
        x.press (bandAt (editor, 4, 0.5f));
        x.dragAndReleaseAtOnce ({ bandAt (editor, 4, 0.45f), bandAt (editor, 4, 0.3f) });
        juce::Thread::sleep (400);
        savePng (x.capture ({ editor.x, editor.y - 84, 560, 560 }), "debug-sefrin.png");
    };

    Sefrin edited;
    edited.setParameterFromEditor (Sefrin::firstLeftBandIndex + 12, 0.2f);
    edited.setParameterFromEditor (Sefrin::rightLevelIndex, 0.5f);
    edited.setParameterFromEditor (Sefrin::linkIndex, 1.0f);
    juce::MemoryBlock state;
    edited.getStateInformation (state);

    const auto saved = expectItPlaysItsLoopQuitsAndRestores (state, "SefrinSA.png");
    ASSERT_FALSE (saved.isEmpty());

    Sefrin restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (Sefrin::firstLeftBandIndex + 12), 0.2f);
    EXPECT_NEAR (restored.getParameterValue (Sefrin::firstLeftBandIndex + 3), 0.3f, 0.01f);
    EXPECT_NEAR (restored.getParameterValue (Sefrin::firstLeftBandIndex + 4), 0.3f, 0.01f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (Sefrin::firstLeftBandIndex + 5), restored.getParameterDefault (Sefrin::firstLeftBandIndex + 5));
    EXPECT_FLOAT_EQ (restored.getParameterValue (Sefrin::rightLevelIndex), 0.5f);
    EXPECT_EQ (restored.getParameterValue (Sefrin::linkIndex), 1.0f);
}
