// Halvor3D, the 3-D spatialiser's application, started as a binary on the
// virtual audio device with eight outputs: it plays and loops a sound file
// over "Octophonic", quits, and comes back with its settings, its layouts and
// trajectories included.

#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "Halvor3D.h"

namespace
{
struct Halvor3DApp : AppBinaryTest
{
    Halvor3DApp() : AppBinaryTest ("Trevant Halvors3D", TREVANT_HALVOR3D_APP, "Halvor3D.log") {}
};

int slotNamed (Halvor3D& effect, const juce::String& name)
{
    for (int slot = 0; slot < LayoutStore::numSlots; ++slot)
        if (effect.getLayouts().getLayoutName (slot) == name)
            return slot;

    return -1;
}
} // namespace

TEST_F (Halvor3DApp, ItPlaysItsFileOverEightSpeakersQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    Halvor3D edited (2, 8);
    const auto octophonic = slotNamed (edited, "Octophonic");
    ASSERT_GE (octophonic, 0);
    edited.setParameterFromEditor (Halvor3D::speakersSetIndex, (float) octophonic / 31.0f);
    edited.setParameterFromEditor (Halvor3D::spreadIndex, 0.4f);
    edited.getLayouts().setLayoutName (20, "Studio Ring");
    edited.getTrajectories().setTrajectoryName (9, "Figure Eight");
    juce::MemoryBlock state;
    edited.getStateInformation (state);

    const auto saved = expectItPlaysItsLoopQuitsAndRestores (state, "Halvor3D.png", "rate=44100,block=512,outputs=8");
    ASSERT_FALSE (saved.isEmpty());

    Halvor3D restored (2, 8);
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (Halvor3D::speakersSetIndex), (float) octophonic / 31.0f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (Halvor3D::spreadIndex), 0.4f);
    EXPECT_EQ (restored.getLayouts().getLayoutName (20), "Studio Ring");
    EXPECT_EQ (restored.getTrajectories().getTrajectoryName (9), "Figure Eight");
    EXPECT_EQ (restored.getLayouts().currentLayout.getCount(), 8);
}
