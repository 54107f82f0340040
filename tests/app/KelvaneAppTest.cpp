// KelvaneSA, the resonant filter bank's application, started as a binary on
// the virtual audio device: it plays and loops a sound file through the
// effect, quits, and comes back with its settings.

#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "Kelvane.h"

namespace
{
struct KelvaneApp : AppBinaryTest
{
    KelvaneApp() : AppBinaryTest ("Trevant Kelvane", TREVANT_KELVANE_APP, "KelvaneSA.log") {}
};
} // namespace

TEST_F (KelvaneApp, ItPlaysItsFileQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    Kelvane edited;
    edited.setParameterFromEditor (Kelvane::filtersIndex, 1.0f);
    edited.setParameterFromEditor (Kelvane::resonanceIndex, 0.9f);
    juce::MemoryBlock state;
    edited.getStateInformation (state);

    const auto saved = expectItPlaysItsLoopQuitsAndRestores (state, "KelvaneSA.png");
    ASSERT_FALSE (saved.isEmpty());

    Kelvane restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (Kelvane::filtersIndex), 1.0f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (Kelvane::resonanceIndex), 0.9f);
}
