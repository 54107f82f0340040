/*
 * Ticks the owner repeatedly until asked to exit.
 */
#include "MyThreads.h"

#include "MyEffect.h"

void MyThreadAgitator::run()
{
    while (! threadShouldExit())
    {
        if (owner != nullptr)
            owner->agitationTick();

        // stopThread() wakes this wait early.
        wait (tickMilliseconds);
    }
}
