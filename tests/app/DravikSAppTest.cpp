// DravikS, the moving-source effect's application, started as a binary on
// the virtual audio device: it plays and loops a sound file through the
// effect, quits, and comes back with its settings.

#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "Dravik.h"

namespace
{
struct DravikSApp : AppBinaryTest
{
    DravikSApp() : AppBinaryTest ("Trevant Dravik", TREVANT_DRAVIK_APP, "DravikS.log") {}
};
} // namespace

TEST_F (DravikSApp, ItPlaysAndLoopsAWavQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    Dravik edited;
    edited.setParameterFromEditor (Dravik::circleAmplitudeIndex, 0.6f);
    edited.setParameterFromEditor (Dravik::separationIndex, 0.9f);
    juce::MemoryBlock state;
    edited.getStateInformation (state);

    const auto saved = expectItPlaysItsLoopQuitsAndRestores (state, "DravikS.png");
    ASSERT_FALSE (saved.isEmpty());

    Dravik restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (Dravik::circleAmplitudeIndex), 0.6f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (Dravik::separationIndex), 0.9f);
}
