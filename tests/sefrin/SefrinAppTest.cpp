// SefrinSA, the two-channel equaliser's application, started as a binary on
// the virtual audio device: it plays and loops a sound file through the
// equaliser, quits, and comes back with its settings.

#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "Sefrin.h"

namespace
{
struct SefrinApp : AppBinaryTest
{
    SefrinApp() : AppBinaryTest ("Trevant Sefrinize", TREVANT_SEFRIN_APP, "SefrinSA.log") {}
};
} // namespace

TEST_F (SefrinApp, ItPlaysItsFileQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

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
    EXPECT_FLOAT_EQ (restored.getParameterValue (Sefrin::rightLevelIndex), 0.5f);
    EXPECT_EQ (restored.getParameterValue (Sefrin::linkIndex), 1.0f);
}
