// Ombrett, the spectral drift effect's application, started as a binary on
// the virtual audio device: it plays and loops a sound file through the
// effect, with the spectrum trail drawn through OpenGL, quits, and comes
// back with its settings.

#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "OmbrettStereo.h"

namespace
{
struct OmbrettApp : AppBinaryTest
{
    OmbrettApp() : AppBinaryTest ("Trevant Ombrett", TREVANT_OMBRETT_APP, "Ombrett.log") {}
};
} // namespace

TEST_F (OmbrettApp, ItPlaysItsFileQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    OmbrettStereo edited;
    edited.setParameterFromEditor (OmbrettStereo::ombrettIndex, 1.0f);
    edited.setParameterFromEditor (OmbrettStereo::purityIndex, 0.3f);
    juce::MemoryBlock state;
    edited.getStateInformation (state);

    const auto saved = expectItPlaysItsLoopQuitsAndRestores (state, "Ombrett.png");
    ASSERT_FALSE (saved.isEmpty());

    OmbrettStereo restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.getParameterValue (OmbrettStereo::ombrettIndex), 1.0f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (OmbrettStereo::purityIndex), 0.3f);
}
