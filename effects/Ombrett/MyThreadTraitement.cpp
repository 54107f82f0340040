#include "MyThreadTraitement.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include "OmbrettEngine.h"

void MyThreadTraitement::run()
{
    // The frames' arithmetic runs here: denormals flush to zero on this
    // thread as on the audio thread.
    juce::ScopedNoDenormals noDenormals;

    while (! threadShouldExit())
        if (owner.waitForFrames (waitMilliseconds))
            owner.runFramesOnWorker();
}
