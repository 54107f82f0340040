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

TEST_F (OmbrettApp, ItPlaysItsFileTakesATranspositionByMouseQuitsAndRestoresItsSettings)
{
    ASSERT_TRUE (x.isOpen());

    // Music Scale on, ten steps up of the transposition label in one drag,
    // then Lock Scale on; in the 560 × 420 editor the buttons lie at
    // (443, 250) and (420, 250), 27 × 14, the label at (389, 267), 73 × 14.
    editByMouse = [&] (juce::Point<int> editor)
    {
        x.click (editor + juce::Point<int> (456, 257));
        const auto label = editor + juce::Point<int> (425, 274);
        x.press (label);
        x.dragAndRelease (XDisplayDriver::verticalPath (label, 10, -6));
        x.click (editor + juce::Point<int> (433, 257));
    };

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
    EXPECT_EQ (restored.getParameterValue (OmbrettStereo::musicScaleIndex), 1.0f);
    EXPECT_EQ (restored.getParameterValue (OmbrettStereo::lockScaleIndex), 1.0f);

    // Whole semitones, one for each step the program took.
    const auto semitones = restored.getParameterValueText (OmbrettStereo::freqScaleIndex).trim();
    EXPECT_TRUE (semitones.containsOnly ("0123456789")) << semitones;
    EXPECT_GE (semitones.getIntValue(), 1);
    EXPECT_LE (semitones.getIntValue(), 10);
}
