/*
 * Plays generated files through an AudioFilterStreamer and compares the recorded output with
 * values computed from the source. Ramps show which source frame is heard, constant levels show
 * gain, and a sine shows the resampling error. A typical test writes a file into a TempFolder,
 * opens it on an Engine and makes its transport request inside record, so that the recording holds
 * the moment the request takes effect. That moment is not fixed, so playStart finds it in the
 * output and comparisons count from there, usually skipping the first block or more because the
 * request itself fades in. The later tests cover device rates, stalled devices, reader swaps and
 * refused files.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "MessagePump.h"

namespace
{
// This is both the rate written into most of the files and the rate the streamer is expected to
// assume when a device reports none.
constexpr double rate = 44100.0;
constexpr int fade = 1024; // the reader's loop and end fades

// What the reader plays at output frame m of a loop from begin to end: the
// first pass from begin without a fade-in, every pass fading out over its
// last frames and the next one fading in.
float loopedRamp (int channel, int m, int begin, int end, int length)
{
    // The period must be at least two fades long, or the fade-out branch would win where both
    // apply. With begin 11025 and end 22050, m = 11537 gives pass 1 and j = 512: source frame
    // 11537 at gain 512/1024 = 0.5.
    const int period = end - begin;
    const int pass = m / period;
    const int j = m % period;
    float gain = 1.0f;

    // The fade-out starts at gain 1 on frame period − fade and reaches 1/1024 on the last frame,
    // not 0. The zero comes on frame 0 of the next pass, from the fade-in.
    if (j >= period - fade)
        gain = 1.0f - (float) (j - (period - fade)) / fade;
    else if (pass > 0 && j < fade)
        gain = (float) j / fade;

    // The source frame depends on j alone, so every pass reads the same stretch of the file.
    return ramp (channel, begin + j, length) * gain;
}

// The first frame of the block that faded in after a play request.
int playStart (const juce::AudioBuffer<float>& out) { return firstSoundingFrame (out, 0) - 1; }

// A one-second ramp on the engine, its loop range set to its second quarter while stopped.
class LoopRange : public ::testing::Test
{
protected:
    // In this one-second file 0.25 and 0.5 are frames 11025 and 22050, the begin and end below. A
    // failed open is fatal here, and GoogleTest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE (engine.open (writeRamp (temp, length)));
        streamer.setLoopRange (0.25, 0.5);
    }

    // Every output frame after the block that faded in follows the loop.
    void expectLoopFrom (const juce::AudioBuffer<float>& out, int k0, int frames)
    {
        // Starting at k0 + block leaves out the frames scaled by the play request's own fade,
        // which loopedRamp does not model. The same block is added to j so that both sides still
        // count from the start of play. The recording must reach k0 + block + frames.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_LT (maxError (out, ch, k0 + block, frames, [&] (int j)
                                 { return loopedRamp (ch, j + block, begin, end, length); }),
                       1e-6f);
    }

    static constexpr int length = 44100, begin = 11025, end = 22050, period = end - begin;
    // The order of these members matters. The reference and the block size are read from the
    // engine, so it has to be constructed before them, and reverse destruction takes the engine
    // down while the temporary folder still exists.
    TempFolder temp;
    Engine engine;
    AudioFilterStreamer& streamer = *engine.streamer;
    const int block = engine.layout.blockSize;
};
} // namespace

//==============================================================================
TEST_F (LoopRange, PlaysToTheLoopEndThenStopsAndRestartsFromTheLoopStart)
{
    EXPECT_FALSE (streamer.getPosition()->getIsPlaying());

    // Three periods leave room for the one pass that plays and for the full period of silence
    // checked after it, with a period to spare for the delay before the start.
    auto out = engine.record (3 * period, [&]
                              { streamer.play(); });
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return ! streamer.isPlaying(); }));

    const auto info = streamer.getPosition();
    // The fallback of 0 makes a missing tempo fail the comparison instead of passing unnoticed.
    EXPECT_EQ (info->getBpm().orFallback (0.0), 60.0);
    EXPECT_EQ (info->getTimeSignature()->numerator, 4);
    EXPECT_EQ (info->getTimeSignature()->denominator, 4);
    EXPECT_FALSE (info->getIsPlaying());

    // The play request fades in one device block, the reader fades out the
    // last frames before the loop end, then silence.
    const int k0 = playStart (out);
    // The fade begins at gain 0, so the first nonzero frame is its second one, and playStart steps
    // back by one. A negative result means there is no usable start, and the indexes below would
    // be wrong.
    ASSERT_GE (k0, 0);
    // The product is evaluated from left to right in float, so half way through the block the gain
    // is 1/2. With j / block in brackets the integer division would give 0 throughout.
    EXPECT_LT (maxError (out, 0, k0, block, [&] (int j)
                         { return ramp (0, begin + j, length) * j / block; }),
               1e-6f);
    // Together with the block checked above this covers the whole pass, up to and including the
    // reader's fade-out.
    expectLoopFrom (out, k0, period - block);
    // The tolerance is 0 because the silence must be exact: no remainder of a fade and no frame
    // from beyond the loop end.
    EXPECT_EQ (maxError (out, 0, k0 + period, period, [] (int)
                         { return 0.0f; }),
               0.0f);
    // The position rests at the loop end, 22050 / 44100 = 0.5, and does not jump back by itself.
    EXPECT_FLOAT_EQ (streamer.position.load(), 0.5f);

    // The next play starts from the loop start: after the end, after a
    // position request of 0, and after a play from the loop end, which ends at once.
    const std::function<void()> restarts[] = {
        [] {},
        [&]
        {
            streamer.pause();
            streamer.setPosition (0.0);
        },
        [&]
        {
            streamer.getReader()->stop();
            streamer.setPosition (0.5);
            streamer.play();
            EXPECT_TRUE (pumpMessagesUntil ([&]
                                            { return ! streamer.isPlaying(); }));
        }
    };

    // The cases build on one another, so their order matters. The first finds the stream stopped
    // at its end, the second pauses the play started by the first, and the third stops the reader
    // left running by the second.
    for (const auto& restart : restarts)
    {
        restart();
        out = engine.record (4 * block, [&]
                             { streamer.play(); });
        const int k = playStart (out);
        ASSERT_GE (k, 0);
        EXPECT_LT (maxError (out, 0, k + block, 2 * block, [&] (int j)
                             { return ramp (0, begin + block + j, length); }),
                   1e-6f);
    }
}

TEST_F (LoopRange, LoopingFadesOutBeforeTheLoopEndAndInAfterTheLoopStart)
{
    // Four periods of output take the comparison through several wraps. The first one falls at k0
    // + 11025, where the output is 0 and the source is back at frame 11025.
    streamer.setLooping (true);
    const auto out = engine.record (4 * period, [&]
                                    { streamer.play(); });
    EXPECT_TRUE (streamer.isPlaying());
    EXPECT_TRUE (streamer.getPosition()->getIsPlaying()) << "the effect sees a playing transport while the file plays";

    const int k0 = playStart (out);
    ASSERT_GE (k0, 0);
    expectLoopFrom (out, k0, out.getNumSamples() - k0 - block);
}

TEST (AudioFilterStreamer, VariableSpeedPlaysForwardsAndBackwardsAtTheSpeed)
{
    TempFolder temp;
    const int length = 44100;
    const auto file = writeRamp (temp, length);
    // The ramp changes by this much from one source frame to the next, so an error in the output
    // divided by the slope is an error in source frames.
    const float slope = 0.5f / length;

    for (const double speed : { 1.0, 2.0, -1.0, -2.0 })
    {
        SCOPED_TRACE (speed);
        Engine engine;
        ASSERT_TRUE (engine.open (file));
        auto& streamer = *engine.streamer;
        streamer.setPlayMode (MyAudioReader::variableSpeedMode);
        streamer.setSpeed (speed);

        // Set while stopped with a negative speed, the range puts the reader at its end.
        streamer.setLoopRange (0.0, length / rate);
        // The comparison needs k0 + 4096 + 8192 to lie inside the recording, which leaves k0 a
        // margin of just under 4096 frames.
        const auto out = engine.record (16384, [&]
                                        { streamer.play(); });

        const int k0 = playStart (out);
        ASSERT_GE (k0, 0);
        // At speed 2 the window ends 2 · (4096 + 8192) = 24576 source frames from the start of
        // play, well inside the 44100 of the file, so no fade at the far end enters the
        // comparison.
        const int from = k0 + 4096, frames = 8192;
        // Backwards play starts from the value at length, one past the last frame, and descends
        // from there.
        const float start = speed > 0 ? ramp (0, 0, length) : ramp (0, length, length);

        // A kernel off its centre by a source frame would be a slope off.
        EXPECT_LT (maxError (out, 0, from, frames, [&] (int j)
                             { return start + (float) speed * slope * (from - k0 + j); }),
                   0.5f * slope);
        // The mean change per output frame carries the sign of the speed: at −2 the output falls
        // by two slopes a frame.
        EXPECT_NEAR ((out.getSample (0, from + frames) - out.getSample (0, from)) / frames, speed * slope, 1e-3 * slope);
    }
}

TEST (AudioFilterStreamer, ReversingPassesThroughZeroSpeed)
{
    TempFolder temp;
    const int length = 88200;
    const float slope = 0.5f / length;
    Engine engine;
    ASSERT_TRUE (engine.open (writeRamp (temp, length)));
    auto& streamer = *engine.streamer;
    streamer.setPlayMode (MyAudioReader::variableSpeedMode);
    // The file lasts two seconds, so starting at 1.0 leaves about a second on either side and
    // neither end is reached before or after the turn.
    streamer.setPosition (1.0);
    streamer.play();
    // Without this wait the fade-in of the play request could fall into the recording, and its
    // steep change of level would count as a turn.
    ASSERT_TRUE (engine.capture->waitForBlocks (16, 5000));

    const auto out = engine.record (16384, [&]
                                    { streamer.setSpeed (-1.0); });

    // The step glides to zero over a block and on to −1 over the next: the
    // slope of the output, measured over short windows, turns round without a jump.
    const int w = 64;
    auto slopeAt = [&] (int i)
    { return (out.getSample (0, i + w) - out.getSample (0, i)) / w; };
    float largestTurn = 0.0f, smallestSlope = 1.0f;

    // The second window reaches to i + 2w, which is why the loop stops that far before the end.
    for (int i = 0; i + 2 * w < out.getNumSamples(); i += w)
    {
        largestTurn = std::max (largestTurn, std::abs (slopeAt (i + w) - slopeAt (i)));
        smallestSlope = std::min (smallestSlope, std::abs (slopeAt (i)));
    }

    // Going from one slope to its negative is a change of two slopes. With less than a tenth
    // between neighbouring windows it has to be spread over more than 20 windows of 64 frames; an
    // abrupt reversal would show nearly all of it at once.
    EXPECT_LT (largestTurn, 0.1f * slope);
    // A crossing in steps of under 0.1 slope puts some window within 0.05 of zero.
    EXPECT_LT (smallestSlope, 0.05f * slope);
    EXPECT_NEAR (slopeAt (out.getNumSamples() - 2 * w), -slope, 0.01f * slope);
}

TEST (AudioFilterStreamer, ResamplesA44100FileToA48000DeviceAgainstAReferenceSine)
{
    TempFolder temp;
    const double frequency = 1000.0;
    const float amplitude = 0.5f;
    const auto file = writeWav (temp.file ("sine.wav"), rate, 2, 44100, [&] (int, int i)
                                { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate); });

    EngineLayout layout;
    layout.rate = 48000.0;
    Engine engine (layout);
    ASSERT_TRUE (engine.open (file));
    auto& streamer = *engine.streamer;
    // The ratio is source frames per output frame, here 0.91875, so the recorded half second uses
    // 22050 frames of the file.
    EXPECT_DOUBLE_EQ (streamer.getReader()->getRatio(), rate / 48000.0);
    EXPECT_EQ (streamer.getSampleRateLabel(), "48 kHz");

    const auto out = engine.record (24000, [&]
                                    { streamer.play(); });
    // The 9600 frames hold exactly 200 cycles of 48 frames each. The fit below relies on whole
    // cycles: only then do the products of sine and cosine cancel.
    const int from = playStart (out) + 4096, frames = 9600;

    // Fit the phase of a 1 kHz sine at 48 kHz, then compare frame by frame.
    double s = 0.0, c = 0.0;

    for (int i = 0; i < frames; ++i)
    {
        const double w = juce::MathConstants<double>::twoPi * frequency * i / 48000.0;
        s += out.getSample (0, from + i) * std::sin (w);
        c += out.getSample (0, from + i) * std::cos (w);
    }

    // For a signal A·sin(w + p) the sums are s = A·cos(p)·frames/2 and c = A·sin(p)·frames/2, so
    // atan2 (c, s) gives p. For A = 0.5 their hypot is 2400, and 2400 · 2 / 9600 is 0.5 again. The
    // fitted phase absorbs any constant delay, so this test measures the shape of the sine and not
    // its timing.
    const double phase = std::atan2 (c, s);
    EXPECT_NEAR (std::hypot (s, c) * 2.0 / frames, amplitude, 1e-4);

    // A 127-crossing windowed sinc leaves errors far below 1/Z² of full scale.
    const int zeroCrossings = streamer.getReader()->getZeroCrossings();
    ASSERT_EQ (zeroCrossings, 127);
    // For 127 crossings this is 1/16129, about 6.2e-5.
    const float bound = 1.0f / (zeroCrossings * zeroCrossings);
    EXPECT_LT (maxError (out, 0, from, frames, [&] (int i)
                         { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / 48000.0 + phase); }),
               bound);
}

TEST (AudioFilterStreamer, GainAppliesBeforeTheEffectAndTheMetersReadPeaks)
{
    TempFolder temp;
    const auto file = writeWav (temp.file ("dc.wav"), rate, 2, 88200, constant (0.5f));

    struct Case
    {
        float gain, factor, meter;
    };

    // The rows follow a gain law of 0 dB at 0.8 and 12 dB for each 0.1, and a meter that spans the
    // 36 dB below full scale. At 0.7 the factor is −12 dB; the constant 0.5 is −6.0206 dB, so the
    // peak is −18.0206 dB and the meter reads 1 − 18.0206/36, just under 0.5. At 0.9 the peak lies
    // above full scale and is held at 1; at 0.5 it is below −36 dB and is held at 0.
    for (const auto& c : { Case { 0.8f, 1.0f, 1.0f - 6.0206f / 36.0f },
                           Case { 0.7f, 0.251189f, 0.5f - 0.0206f / 36.0f },
                           Case { 0.9f, 3.98107f, 1.0f },
                           Case { 0.5f, 0.0158489f, 0.0f } })
    {
        SCOPED_TRACE (c.gain);
        Engine engine;
        ASSERT_TRUE (engine.open (file));
        auto& streamer = *engine.streamer;
        streamer.setGain (c.gain);
        EXPECT_EQ (streamer.getGain(), c.gain);
        // Looping keeps the sound going after the recording, while the meters are still being
        // read.
        streamer.setLooping (true);

        const auto out = engine.record (8192, [&]
                                        { streamer.play(); });
        const int from = playStart (out) + 2048;
        EXPECT_NEAR (out.getSample (0, from), 0.5f * c.factor, 1e-4f * c.factor);
        EXPECT_NEAR (out.getSample (1, from), 0.5f * c.factor, 1e-4f * c.factor);

        // This reading is thrown away: it clears the peak held so far, so that the next one covers
        // just the blocks that follow.
        streamer.getPeakMeter (0);
        ASSERT_TRUE (engine.capture->waitForBlocks (2, 5000));
        EXPECT_NEAR (streamer.getPeakMeter (0), c.meter, 1e-3f);
        EXPECT_NEAR (streamer.getPeakMeter (1), c.meter, 1e-3f);

        // Reading resets the peak: silence reads 0.
        streamer.pause();
        // The first wait lets the pause take effect, the reading after it clears the peak left by
        // the sound, and the second wait collects silence alone.
        ASSERT_TRUE (engine.capture->waitForBlocks (2, 5000));
        streamer.getPeakMeter (0);
        ASSERT_TRUE (engine.capture->waitForBlocks (2, 5000));
        EXPECT_EQ (streamer.getPeakMeter (0), 0.0f);
    }

    Engine engine;
    // Channel numbers beyond either end of the range must give 0.
    EXPECT_EQ (engine.streamer->getPeakMeter (64), 0.0f);
    EXPECT_EQ (engine.streamer->getPeakMeter (-1), 0.0f);
}

TEST (AudioFilterStreamer, MapsFileEffectAndDeviceChannels)
{
    TempFolder temp;
    const int length = 44100;

    struct Case
    {
        const char* name;
        int fileChannels, deviceOutputs, effectInputs, effectOutputs;
        bool follows;
    };

    // The test effect passes its first two channels; the rest of its buffer
    // keeps what the file put there, which the device must not hear.
    for (const auto& c : { Case { "stereo", 2, 2, 2, 2, false },
                           Case { "mono file on both channels", 1, 2, 2, 2, false },
                           Case { "device narrower than the effect", 2, 1, 2, 2, false },
                           Case { "outputs beyond the effect stay silent", 4, 4, 4, 2, true },
                           Case { "file wider than the outputs", 4, 2, 4, 2, true } })
    {
        SCOPED_TRACE (c.name);
        EngineLayout layout;
        layout.deviceOutputs = c.deviceOutputs;
        layout.effectInputs = c.effectInputs;
        layout.effectOutputs = c.effectOutputs;
        layout.followsInputChannels = c.follows;
        Engine engine (layout);
        ASSERT_TRUE (engine.open (writeRamp (temp, length, c.fileChannels)));
        const auto out = engine.record (8192, [&]
                                        { engine.streamer->play(); });
        const int block = engine.layout.blockSize;
        const int k0 = playStart (out) + block;

        for (int ch = 0; ch < c.deviceOutputs; ++ch)
        {
            SCOPED_TRACE (ch);
            // A mono file has one ramp to offer, so channel 1 is expected to carry channel 0 of
            // the file. Otherwise channels map one to one.
            const int source = c.fileChannels == 1 ? 0 : ch;
            // In the row with four channels throughout and two effect outputs, device channels 2
            // and 3 must be silent although the file has ramps for them.
            const bool heard = ch < c.effectOutputs;
            EXPECT_LT (maxError (out, ch, k0, 4096, [&] (int j)
                                 { return heard ? ramp (source, j + block, length) : 0.0f; }),
                       1e-6f);
        }
    }
}

TEST (AudioFilterStreamer, KeepsPlayingAfterTheDeviceRestartsWithLargerBlocks)
{
    TempFolder temp;
    const int length = 88200;
    EngineLayout layout;
    layout.blockSize = 256;
    layout.effectInputs = 4;
    layout.followsInputChannels = true;
    Engine engine (layout);
    // The file has to be opened at the small block size, before the device changes, or the buffers
    // would already suit the large blocks.
    ASSERT_TRUE (engine.open (writeRamp (temp, length, 4)));

    // Blocks far above the buffers sized at file open: 8192 frames, through readBuffer.
    auto setup = engine.manager.getAudioDeviceSetup();
    setup.bufferSize = 8192;
    ASSERT_TRUE (engine.manager.setAudioDeviceSetup (setup, true).isEmpty());
    // If the device kept a smaller block the rest of the test would pass without exercising the
    // large one.
    ASSERT_EQ (engine.manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 8192);

    // One block fades in and three are compared, so the fifth allows k0 to lie up to a block into
    // the recording.
    const auto out = engine.record (5 * 8192, [&]
                                    { engine.streamer->play(); });
    const int k0 = playStart (out);
    ASSERT_GE (k0, 0);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_LT (maxError (out, ch, k0 + 8192, 3 * 8192, [&] (int j)
                             { return ramp (ch, j + 8192, length); }),
                   1e-6f);
}

TEST (AudioFilterStreamer, SwitchesTheDeviceToTheFileRateOrResamples)
{
    TempFolder temp;

    struct Case
    {
        double fileRate;
        bool throughManager;
        const char* label;
        double ratio;
    };

    // 96 kHz is offered but refused: the device stays at 44.1 kHz and the file is resampled.
    for (const auto& c : { Case { 48000.0, true, "48 kHz", 1.0 },
                           Case { 48000.0, false, "48 kHz", 1.0 },
                           Case { 96000.0, true, "44.1 kHz!", 96000.0 / 44100.0 },
                           Case { 22050.0, true, "", 1.0 } })
    {
        SCOPED_TRACE (juce::String (c.fileRate) + (c.throughManager ? " manager" : " device"));
        const auto file = writeWav (temp.file (juce::String (c.fileRate) + ".wav"), c.fileRate, 2, 4096, constant (0.25f));

        VirtualAudioSettings settings;
        // Refusing 96 kHz forces the resampling row: the ratio stays at 96000 / 44100, about 2.18
        // source frames for each output frame, and the label gains an exclamation mark.
        settings.refusedRates = { 96000.0 };
        settings.speed = 16.0;
        juce::AudioDeviceManager manager;
        auto effect = makeEffect();
        std::unique_ptr<VirtualAudioDevice> device;
        std::unique_ptr<AudioFilterStreamer> streamer;

        if (c.throughManager)
        {
            VirtualAudioDeviceType::addTo (manager, settings);
            ASSERT_TRUE (manager.initialise (0, 2, nullptr, false).isEmpty());
            streamer = std::make_unique<AudioFilterStreamer> (*effect, &manager);
            manager.addAudioCallback (streamer.get());
        }
        else
        {
            // Without a manager the streamer has just the device that calls it, so the rate change
            // has to go through that device.
            streamer = std::make_unique<AudioFilterStreamer> (*effect);
            device = std::make_unique<VirtualAudioDevice> (settings);
            device->open (0, 3, 44100.0, 512);
            device->start (streamer.get());
        }

        EXPECT_EQ (streamer->getSampleRateLabel(), "44.1 kHz");
        ASSERT_TRUE (streamer->openFile (file));
        // Mode 0 asks for the file's own rate. Where the device accepts it the ratio becomes 1 and
        // nothing is resampled.
        streamer->setSampleRateMode (0, true);
        EXPECT_EQ (streamer->getSampleRateLabel(), c.label);
        EXPECT_DOUBLE_EQ (streamer->getReader()->getRatio(), c.ratio);

        // Mode 1 keeps the device's rate and resamples.
        streamer->setSampleRateMode (1, false);
        EXPECT_DOUBLE_EQ (streamer->getReader()->getRatio(), c.fileRate / streamer->getSampleRate());

        // The streamer was declared last and is destroyed first, so both routes that could still
        // call it are closed before the scope ends.
        if (device != nullptr)
            device->close();

        manager.removeAudioCallback (streamer.get());
        manager.closeAudioDevice();
    }
}

TEST (AudioFilterStreamer, ARateOfZeroNeverReachesADivision)
{
    TempFolder temp;
    auto effect = makeEffect();
    AudioFilterStreamer streamer (*effect);
    EXPECT_EQ (effect->getSampleRate(), 0.0) << "the streamer configures the effect with no rate";

    // A block before any device has started: the effect runs at rate 0, on silence.
    std::vector<float> left (64, 1.0f), right (64, 1.0f);
    float* outputs[] = { left.data(), right.data() };
    streamer.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, 64, {});
    EXPECT_EQ (*std::max_element (left.begin(), left.end()), 0.0f);

    // A device that reports no rate is taken to run at 44.1 kHz.
    VirtualAudioSettings settings;
    // Both settings are needed to bring the device up at rate 0: the default is 0, and the 44100
    // requested in open is refused. The assertion after open confirms it.
    settings.defaultSampleRate = 0.0;
    settings.refusedRates = { 44100.0 };
    settings.speed = 16.0;
    settings.capture = std::make_shared<VirtualAudioCapture> (2, 1 << 16);
    // The file is opened before the device starts: its reader stays for the device thread.
    settings.beforeBlock = [&] (int n)
    { paceDevice ([&]
                  { return hasBlockQueued (streamer.getReader(), n); }); };
    VirtualAudioDevice device (settings);
    device.open (0, 3, 44100.0, 512);
    ASSERT_EQ (device.getCurrentSampleRate(), 0.0);

    ASSERT_TRUE (streamer.openFile (writeWav (temp.file ("dc.wav"), rate, 2, 44100, constant (0.5f))));
    streamer.ready = true;
    device.start (&streamer);
    // The assumed rate has to reach the streamer, the effect and the reader alike. With a 44100 Hz
    // file the reader's ratio is then 1, where a rate of 0 would have made it a division by zero.
    EXPECT_EQ (streamer.getSampleRate(), rate);
    EXPECT_EQ (effect->getSampleRate(), rate);
    EXPECT_EQ (streamer.getReader()->getRatio(), 1.0);
    EXPECT_EQ (streamer.getSampleRateLabel(), "");

    // The file plays: a frame well after the block that faded in is the file's.
    ASSERT_TRUE (settings.capture->start());
    streamer.play();
    // The count is read after the play request, so the frame examined lies about 4096 frames past
    // it, beyond the fade-in and well before the end of the file.
    const int frames = settings.capture->getNumFrames() + 4096;
    ASSERT_TRUE (settings.capture->waitForFrames (frames, 5000));
    EXPECT_NEAR (settings.capture->getBuffer().getSample (0, frames - 1), 0.5f, 1e-4f);
    device.close();
}

TEST (AudioFilterStreamer, TransportRequestsNeverHang)
{
    TempFolder temp;
    const auto file = writeWav (temp.file ("dc.wav"), rate, 2, 44100, constant (0.5f));

    struct Case
    {
        const char* name;
        std::function<void (Engine&)> prepare;
    };

    // Each row takes away something a request might wait for: the device's callbacks, the effect's
    // processing or the stream's output. The change is made after the file is open, so opening
    // still runs under normal conditions.
    for (const auto& c : { Case { "no device", [] (Engine& e)
                                  { e.manager.closeAudioDevice(); } },
                           Case { "suspended effect", [] (Engine& e)
                                  { e.effect->suspendProcessing (true); } },
                           Case { "muted stream", [] (Engine& e)
                                  { e.streamer->muted = true; } } })
    {
        SCOPED_TRACE (c.name);
        Engine engine;
        ASSERT_TRUE (engine.open (file));
        c.prepare (engine);
        auto& streamer = *engine.streamer;
        const auto start = juce::Time::getMillisecondCounter();

        streamer.play();
        // The playing state follows the requests themselves and needs no audio block to confirm
        // it. Seeking and rewinding keep it, while pausing and closing the file end it.
        EXPECT_TRUE (streamer.isPlaying());
        streamer.setPosition (0.5);
        EXPECT_TRUE (streamer.isPlaying());
        streamer.pause();
        EXPECT_FALSE (streamer.isPlaying());
        streamer.play();
        streamer.rewind();
        EXPECT_TRUE (streamer.isPlaying());
        streamer.closeFile();
        EXPECT_FALSE (streamer.isPlaying());
        // The limit covers the whole sequence, so several short timeouts may add up within it. The
        // unsigned subtraction stays right even if the millisecond counter wraps in between.
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    }
}

TEST (AudioFilterStreamer, OpeningAndSeekingWhilePlayingIsSafe)
{
    TempFolder temp;
    // The files differ in channel count and rate, so each swap also changes the channel mapping
    // and the resampling ratio.
    const juce::File files[] = { writeRamp (temp, 44100), writeRamp (temp, 44100, 1, 48000.0) };
    Engine engine;
    auto& streamer = *engine.streamer;
    ASSERT_TRUE (engine.capture->start());

    // Files alternate every round and variable speed comes every third, so six rounds go through
    // all four pairings of file and mode, and twelve do so twice.
    for (int round = 0; round < 12; ++round)
    {
        // The streamer swaps readers under a running device; the old one goes once no block uses it.
        ASSERT_TRUE (streamer.openFile (files[round % 2]));
        streamer.ready = true;
        streamer.setLooping (true);
        streamer.setPlayMode (round % 3 == 0 ? MyAudioReader::variableSpeedMode : MyAudioReader::normalMode);
        streamer.play();

        // The seeks follow each other without a wait, so a new one can arrive before the device
        // has dealt with the last.
        for (int seek = 0; seek < 4; ++seek)
            streamer.setPosition (0.1 * seek);

        // Four more blocks show that the device is still running after the swap and the seeks.
        EXPECT_TRUE (engine.capture->waitForBlocks (4, 5000));
    }

    const auto& out = engine.capture->getBuffer();

    // The sources stay within full scale, so a larger sample would point to stale memory or a
    // broken fade. This bounds the output but does not check its content.
    for (int i = 0; i < engine.capture->getNumFrames(); ++i)
        ASSERT_LE (std::abs (out.getSample (0, i)), 1.0f) << i;
}

TEST (AudioFilterStreamer, RefusesMissingAndUnreadableFilesAndCountsChannels)
{
    TempFolder temp;
    const auto stereo = writeWav (temp.file ("stereo.wav"), rate, 2, 512, constant (0.0f));
    const auto quad = writeWav (temp.file ("quad.wav"), rate, 4, 512, constant (0.0f));
    const auto text = temp.file ("notes.wav");
    // The name ends in .wav but the content is plain text, so the refusal has to come from reading
    // the file and not from its extension.
    text.replaceWithText ("not a sound file");

    auto effect = makeEffect();
    AudioFilterStreamer streamer (*effect);
    EXPECT_EQ (streamer.checkSoundFile (temp.file ("missing.wav")), -1);
    EXPECT_EQ (streamer.checkSoundFile (text), -1);
    // The result is −1 for a file that cannot be read, 0 for the stereo file and the channel count
    // for the four-channel one, so 0 is not a failure here.
    EXPECT_EQ (streamer.checkSoundFile (stereo), 0);
    EXPECT_EQ (streamer.checkSoundFile (quad), 4);

    ASSERT_TRUE (streamer.openFile (stereo));
    // The pointer is kept to show that a failed open leaves the same reader object in place, not a
    // new one on the same file.
    auto* reader = streamer.getReader();
    EXPECT_FALSE (streamer.openFile (text));
    EXPECT_FALSE (streamer.openFile (temp.file ("missing.wav")));
    EXPECT_EQ (streamer.getReader(), reader) << "a refused file leaves the current one";

    // Without a recorder the record operations do nothing.
    streamer.setRecording (true);
    EXPECT_FALSE (streamer.isRecording());
    EXPECT_TRUE (streamer.getRecordFileName().isEmpty());
    EXPECT_TRUE (streamer.getRecordTimeText().isEmpty());
}
