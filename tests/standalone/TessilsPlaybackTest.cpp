/*
 * Plays half a second of a sine from a WAV file through the Tessils effect in an Engine and
 * records what comes out. The streamer is started from within the recording call, then messages
 * are pumped until it stops, and then its position and the recorded samples are checked.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "MessagePump.h"
#include "Tessils.h"

// The multi-tap delay at its defaults on the virtual device: the file plays
// through to its end, and what comes out is finite and bounded.
TEST (TessilsPlayback, AWavFilePlaysThroughTheDelayToItsEnd)
{
    TempFolder temp;
    const int length = 22050;
    // A step of 0.0627 radians per frame at 44100 Hz is a tone of about 440 Hz.
    const auto file = writeWav (temp.file ("sine.wav"), 44100.0, 2, length, [] (int, int i)
                                { return 0.5f * (float) std::sin (0.0627 * i); });

    Engine engine ({}, []
                   { return std::make_unique<Tessils>(); });
    ASSERT_TRUE (engine.open (file));
    auto& streamer = *engine.streamer;
    // The extra 16384 frames keep the recording going after the 22050 frames of the file have run
    // out.
    const auto out = engine.record (length + 16384, [&]
                                    { streamer.play(); });

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return ! streamer.isPlaying(); }));
    // The position is in seconds: 22050 / 44100 = 0.5.
    EXPECT_FLOAT_EQ (streamer.position.load(), (float) length / 44100.0f);

    double energy = 0.0;

    for (int ch = 0; ch < out.getNumChannels(); ++ch)
    {
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const float y = out.getSample (ch, i);
            ASSERT_TRUE (std::isfinite (y)) << ch << " " << i;
            ASSERT_LE (std::abs (y), 4.0f) << ch << " " << i;
            energy += (double) y * y;
        }
    }

    // Silence would pass the finite and bounded checks, so the summed squares must also show that
    // sound came through.
    EXPECT_GT (energy, 1.0);
}
