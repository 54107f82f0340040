#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "Halvor3D.h"

namespace
{
using H = Halvor3D;

juce::MemoryBlock stateOf (Halvor3D& effect)
{
    juce::MemoryBlock state;
    effect.getStateInformation (state);
    return state;
}

/** The first byte at which two states differ, -1 when they are identical. */
long firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto* x = static_cast<const uint8_t*> (a.getData());
    const auto* y = static_cast<const uint8_t*> (b.getData());
    const auto common = std::min (a.getSize(), b.getSize());

    for (size_t i = 0; i < common; ++i)
        if (x[i] != y[i])
            return (long) i;

    return a.getSize() == b.getSize() ? -1 : (long) common;
}
} // namespace

// Hosts compare a state read back with the one they stored: a fresh
// instance and one with a stored, synchronised preset both write again
// exactly what they wrote.
TEST (Halvor3DState, AStateReadIntoAFreshInstanceIsWrittenAgainByteForByte)
{
    const std::function<void (Halvor3D&)> edits[] = {
        [] (Halvor3D&) {},
        [] (Halvor3D& e)
        {
            e.setParameterValue (H::speedIndex, 0.8f);
            e.setParameterSyncOn (H::speedIndex, true);
            e.savePreset (3, 1);
        },
    };

    for (size_t k = 0; k < std::size (edits); ++k)
    {
        QuietEffect<Halvor3D> written (2, 8);
        edits[k](written);
        const auto state = stateOf (written);

        QuietEffect<Halvor3D> read (2, 8);
        read.setStateInformation (state.getData(), (int) state.getSize());
        const auto again = stateOf (read);

        EXPECT_EQ (firstDifference (state, again), -1) << "case " << k << " of " << state.getSize() << " bytes";
    }
}
