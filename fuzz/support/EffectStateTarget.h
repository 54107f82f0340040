#pragma once

#include "FuzzTarget.h"
#include "FuzzedEffect.h"

/*  The state readers of one effect in one channel layout. The first byte of
    an input chooses the reader, the rest is what it reads:

        0  a whole state (readStateChunk, as setStateInformation)
        1  a current-program chunk (readProgramChunk)
        2  a program file (readProgramFromStream)
        3  a program compared with the current bank (readBankChunk, which
           changes nothing whatever it answers)

    The seeds are the effect's own: the state, program and program file of a
    fresh instance, of one with every value moved, of one on another bank
    and of one prepared at 96 kHz; the moved one's chunks cut after their
    banks or their bindings, and with every 32-bit word reversed, as a writer of the other byte order writes them; program
    files with the size reversed or left 0; and chunks of the old headerless
    format's sizes.

    A new effect, or a new form of one, is one line in fuzz/CMakeLists.txt
    (trevant_add_effect_fuzz_target); EffectStateMain.cpp makes this target
    for it.
*/
class EffectStateTarget : public FuzzTarget
{
public:
    EffectStateTarget (const FuzzedEffect::Factory& make, int inputs, int outputs);

    void writeSeeds (FuzzSeeds& seeds) override;
    void run (const uint8_t* data, size_t size) override;

    enum Reader : uint8_t
    {
        wholeState = 0,
        program = 1,
        programFile = 2,
        bankComparison = 3,
        numReaders = 4
    };

private:
    FuzzedEffect fuzzed;
};
