/*
 * Tests the engine without the plug-in around it. The first part builds scenarios, runs each
 * through the engine and through ReferenceOmbrett with the same input, seed and events, and
 * compares output, drift positions, target counts and display. The later tests check timing,
 * freezing, latency, frame size changes, the worker thread, allocations and the random timer.
 * Where a block is one hop long and frames run inline, block b runs frame b, and a callback before
 * block b sees the state that frame b - 1 left; the frame numbers in those tests rest on this.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "../framework/AllocationCounter.h"
#include "OmbrettEngine.h"
#include "OmbrettParams.h"
#include "OmbrettTestSupport.h"
#include "ReferenceOmbrett.h"

using namespace OmbrettTest;

namespace
{
constexpr double rate = 48000.0;
// Given to the engine and the reference alike, so both make the same random draws and can be
// compared number by number.
constexpr uint32_t seed = 1234;

// Solves seconds = 60 * (e^(4 * speed) - 1) / (e^4 - 1) for speed. 0 s gives 0, 60 s gives 1 and 3
// s gives about 0.3257, the Speed used in the periodic test.
float speedForSeconds (double seconds)
{
    return (float) (std::log (seconds / (60.0 / std::expm1 (4.0)) + 1.0) / 4.0);
}

struct Event
{
    // The event is applied just before this frame runs, so the frame already feels it.
    int frame;

    enum Kind
    {
        sample,
        silence,
        freeze,
        release
    } kind;
};

/** Settings of the engine and the reference alike, events before frames. */
struct Scenario
{
    const char* what = "";
    // The frame size is 2 to the power of order, 1024 by default, and a hop is a quarter of it.
    int order = 10, channels = 2;
    bool driftOn = true;
    int mode = 0;
    // The time of one drift. At 48 kHz and a hop of 256, 0.05 s is 9.375 hops.
    double seconds = 0.05;
    float purity = 0.0f, grain = 0.0f, semitones = 0.0f, offsetHz = 0.0f;
    std::vector<Event> events;
    // Also sets the length of the input, which is this many hops.
    int frames = 40;
    std::vector<double> leftTones { 20.3, 45.7, 90.15 }, rightTones { 30.6, 61.2 };
    int toneEntersAt = -1; // a last tone enters at this frame
};

// Builds the input that both sides are given. It depends on the scenario alone, so repeated calls
// with the same scenario yield the same samples.
std::vector<Signal> inputOf (const Scenario& s)
{
    const auto size = 1 << s.order, hop = size / 4;
    const auto length = (size_t) (s.frames * hop);
    std::vector<Signal> input { tones (length, size, s.leftTones), tones (length, size, s.rightTones) };
    // Both channels are made first and mono then drops the second, so a mono scenario hears the
    // left tones.
    input.resize ((size_t) s.channels);

    // A floor of noise 40 dB down: no bin of a frame is near silence, where
    // its phase, and the frequency measured from it, would be the transform's
    // rounding.
    for (size_t c = 0; c < input.size(); ++c)
    {
        // Each channel has its own seed, 77 or 78, so the two noise floors differ.
        const auto floor = noise (length, 77 + (uint32_t) c, 0.005f);

        for (size_t i = 0; i < length; ++i)
            input[c][i] += floor[i];
    }

    if (s.toneEntersAt >= 0)
    {
        const auto entering = tones (length, size, { 150.4 }, 0.4f);

        // The tone is generated for the full length and added from toneEntersAt * hop onwards:
        // frame 30 at order 10 starts it at sample 7680.
        for (auto& channel : input)
            for (auto i = (size_t) (s.toneEntersAt * hop); i < length; ++i)
                channel[i] += entering[i];
    }

    return input;
}

/** What the engine and the reference give: the output, and the first
    channel's drift position and the targets taken after each frame. */
struct Outcome
{
    std::vector<Signal> out;
    std::vector<double> morphs, targets;
    int latency = 0;
    std::vector<float> display;
};

// This overload and the one for the reference must treat each kind alike. A kind handled in one of
// them alone would make the two runs drift apart.
void apply (const Event& e, OmbrettEngine& engine)
{
    switch (e.kind)
    {
        case Event::sample:
            engine.takeTarget();
            break;
        case Event::silence:
            engine.takeSilenceTarget();
            break;
        case Event::freeze:
            engine.setFrozen (true);
            break;
        case Event::release:
            engine.setFrozen (false);
            break;
    }
}

void apply (const Event& e, ReferenceOmbrett& reference)
{
    switch (e.kind)
    {
        case Event::sample:
            reference.takeTarget();
            break;
        case Event::silence:
            reference.takeSilenceTarget();
            break;
        // The reference has a plain flag where the engine has a setter.
        case Event::freeze:
            reference.frozen = true;
            break;
        case Event::release:
            reference.frozen = false;
            break;
    }
}

// Applies the scenario before prepare, so the engine starts at the requested frame size, and uses
// blocks of one hop with inline frames, so that block and frame numbers agree.
Outcome runEngine (const Scenario& s, const std::vector<Signal>& input, OmbrettEngine& engine)
{
    engine.setRandomSeed (seed);
    engine.requestFrameOrder (s.order);
    engine.setMode (s.mode);
    engine.setSpeed (speedForSeconds (s.seconds));
    engine.setPurity (s.purity);
    engine.setGrain (s.grain);
    engine.setScaleRatio ((float) std::exp2 (s.semitones / 12.0));
    engine.setOffsetHz (s.offsetHz);
    engine.setThreshold (0.3333333f);
    engine.setDriftOn (s.driftOn);
    const auto hop = (1 << s.order) / 4;
    engine.prepare (rate, s.channels, hop);

    Outcome o;
    o.latency = engine.getLatency();
    o.out = render (engine, input, hop, Frames::inlined, [&] (int block)
                    {
                        // Called before each block, so nothing is recorded at block 0, and entry f
                        // of either list is the state after frame f.
                        if (block > 0)
                        {
                            o.morphs.push_back (engine.getMorph());
                            o.targets.push_back (engine.getTargetCount());
                        }

                        // Events come after the recording; otherwise a sample taken now would
                        // already alter the entry of the previous frame.
                        for (const auto& e : s.events)
                            if (e.frame == block)
                                apply (e, engine); });

    // One value for each of the N/2 bins. The returned count must equal the request, or part of
    // the display would be left at zero and compared as if it had been read.
    o.display.resize ((size_t) engine.getFrameSize() / 2);
    EXPECT_EQ (engine.readSpectrum (o.display.data(), (int) o.display.size()), (int) o.display.size());
    return o;
}

// The counterpart of runEngine: the same settings, the same Speed conversion and the same indexing
// of morphs and targets, so the two outcomes can be compared entry by entry.
Outcome runReference (const Scenario& s, const std::vector<Signal>& input, ReferenceOmbrett& reference)
{
    reference.mode = s.mode;
    reference.setSpeed (speedForSeconds (s.seconds));
    reference.purity = s.purity;
    reference.grain = s.grain;
    reference.scaleRatio = (float) std::exp2 (s.semitones / 12.0);
    reference.offsetHz = s.offsetHz;
    reference.threshold = 0.3333333f;
    reference.setDriftOn (s.driftOn);

    // The engine was asked for its frame size before it was prepared: a
    // new size, whose first frame the drift starts from.
    reference.startFromFirstFrame();

    Outcome o;
    const auto out = reference.render (input, [&] (int frame, ReferenceOmbrett& r)
                                       {
                                           // Recording before events, as in runEngine. The order
                                           // has to stay the same in both.
                                           if (frame > 0)
                                           {
                                               o.morphs.push_back (r.morphOf (0));
                                               o.targets.push_back (r.targets);
                                           }

                                           for (const auto& e : s.events)
                                               if (e.frame == frame)
                                                   apply (e, r); });

    for (const auto& channel : out)
        o.out.emplace_back (channel.begin(), channel.end());

    // Read after the render has ended, at the same point as the engine's display.
    o.display.assign (reference.power.begin(), reference.power.end());
    return o;
}

double largestDifference (const std::vector<double>& a, const std::vector<double>& b)
{
    // Lists of different length start at 1.0e9, which exceeds the limits used here, so a missing
    // entry fails the comparison instead of being skipped.
    double worst = a.size() == b.size() ? 0.0 : 1.0e9;

    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));

    return worst;
}
} // namespace

//==============================================================================
TEST (OmbrettEngine, FollowsTheReferenceThroughEveryModeAndSetting)
{
    std::vector<Scenario> scenarios;
    // Returns a reference into the vector, and the next call may reallocate the storage. Each
    // scenario must therefore be finished before another is added.
    const auto add = [&] (const char* what, int mode, double seconds) -> Scenario&
    {
        auto& s = scenarios.emplace_back();
        s.what = what;
        s.mode = mode;
        s.seconds = seconds;
        return s;
    };

    add ("drift off: the resynthesis", 0, 0.05).driftOn = false;

    auto& full = add ("periodic, Purity and Grain 50 %, +7 semitones, +100 Hz", 0, 0.05);
    full.purity = full.grain = 0.5f;
    full.semitones = 7.0f;
    full.offsetHz = 100.0f;

    // A drift time of 0 gives Speed 0, which takes a new target at every frame.
    auto& everyFrame = add ("periodic at a drift time of a frame, an octave up", 0, 0.0);
    everyFrame.order = 11;
    everyFrame.semitones = 12.0f;

    // 0.04 s is 7.5 hops, so the drift begun at frame 12 is still under way when the freeze comes
    // at 15, and the sample at 18 falls inside the freeze.
    add ("one shot: a sample, then a freeze with a sample in it", 1, 0.04).events = { { 12, Event::sample }, { 15, Event::freeze }, { 18, Event::sample }, { 22, Event::release } };

    auto& silence = add ("one shot: a silence target", 1, 0.02);
    silence.offsetHz = -30.0f;
    silence.events = { { 10, Event::silence } };

    // The extra tone enters at frame 30 of 50, which leaves time before it for the onset
    // measurement to settle and after it for the drift to the new target.
    auto& onsets = add ("auto: targets at onsets", 3, 0.03);
    onsets.purity = 0.3f;
    onsets.semitones = -5.0f;
    onsets.frames = 50;
    onsets.leftTones = { 20.3, 45.7 };
    onsets.rightTones = { 30.6 };
    onsets.toneEntersAt = 30;

    auto& mono = add ("mono: the first channel's arrays and draws", 0, 0.05);
    mono.channels = 1;
    mono.purity = 0.3f;
    mono.grain = 0.7f;
    mono.semitones = 3.0f;

    for (const auto& s : scenarios)
    {
        SCOPED_TRACE (s.what);
        const auto input = inputOf (s);
        OmbrettEngine engine;
        const auto heard = runEngine (s, input, engine);
        // Made afresh for each scenario, like the engine, so no drift state or random draw carries
        // over.
        ReferenceOmbrett reference (s.order, rate, s.channels, seed);
        const auto expected = runReference (s, input, reference);

        EXPECT_EQ (heard.latency, 1 << s.order) << "a block of a hop: N − B + B";

        for (int c = 0; c < s.channels; ++c)
        {
            const std::vector<double> wanted (expected.out[(size_t) c].begin(), expected.out[(size_t) c].end());
            // The engine's output comes late by its latency, which is passed along so that the two
            // signals can be lined up.
            EXPECT_LT (differenceFromReference (heard.out[(size_t) c], wanted, heard.latency), 1.0e-3) << "channel " << c;
        }

        EXPECT_LT (largestDifference (heard.morphs, expected.morphs), 1.0e-5);
        // The counts must match exactly: one onset found a frame early or late would already show
        // as a different entry.
        EXPECT_EQ (heard.targets, expected.targets);

        // The display: the power of each output bin, the mean of the channels.
        const std::vector<double> display (heard.display.begin(), heard.display.end()), wantedDisplay (expected.display.begin(), expected.display.end());
        // The allowance is a thousandth of the highest expected bin, so it scales with the
        // signal's power.
        EXPECT_LE (largestDifference (display, wantedDisplay), 1.0e-3 * *std::max_element (wantedDisplay.begin(), wantedDisplay.end()));
    }
}

TEST (OmbrettEngine, WithTheDriftOffTheSpectralSettingsChangeNothing)
{
    Scenario plain;
    plain.driftOn = false;
    const auto input = inputOf (plain);
    OmbrettEngine a, b;
    const auto heard = runEngine (plain, input, a);

    auto busy = plain;
    busy.purity = 0.8f;
    busy.grain = 0.9f;
    busy.semitones = 12.0f;
    busy.offsetHz = 500.0f;
    const auto alsoHeard = runEngine (busy, input, b);

    // Equality of each sample, without a tolerance: with the drift off, the four settings must not
    // touch the arithmetic at all.
    EXPECT_EQ (heard.out, alsoHeard.out);
}

TEST (OmbrettEngine, PeriodicTargetsComeEveryHopCountOfTheInstancesRate)
{
    // 2 × 3 s × 48000 / 8192 = 35.16 hops: a target at frames 0, 36, 72.
    // At 44.1 kHz, 32.3: every 33. Speed 0: every frame.
    struct Case
    {
        double sampleRate;
        int order;
        float speed;
        // Hops from one target to the next: the drift time in hops rounded up, and at least 1.
        int period;
    };

    const Case cases[] = {
        { 48000.0, 14, 0.3257219f, 36 },
        { 44100.0, 14, 0.3257219f, 33 },
        { 48000.0, 10, 0.0f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, N " << (1 << c.order) << ", Speed " << c.speed);
        OmbrettEngine engine;
        engine.requestFrameOrder (c.order);
        engine.setSpeed (c.speed);
        engine.setDriftOn (true);
        const auto hop = (1 << c.order) / 4;
        engine.prepare (c.sampleRate, 1, hop);

        // Two frames beyond the last period. For a period of 36 that makes blocks 0 to 73, and the
        // target of frame 72 is noticed before block 73, the last one.
        const auto frames = 2 * c.period + 2;
        std::vector<int> targetFrames;
        uint32_t counted = 0;
        const Signal input = tones ((size_t) (frames * hop), 1 << c.order, { 40.3 });
        render (engine, { input }, hop, Frames::inlined, [&] (int block)
                {
                    // The count is read before the block runs, so a change belongs to the previous
                    // frame, block - 1.
                    if (block > 0 && engine.getTargetCount() != counted)
                    {
                        counted = engine.getTargetCount();
                        targetFrames.push_back (block - 1);
                    } });

        EXPECT_EQ (targetFrames, (std::vector<int> { 0, c.period, 2 * c.period }));
    }
}

TEST (OmbrettEngine, AutoModeTakesATargetAtTheFirstFrameAndAtOnsets)
{
    // After a restart the flux mean is 0, so the first frame's flux is an
    // onset: a second target at the next frame. One shot takes the first.
    for (const auto mode : { OmbrettEngine::Mode::oneShot, OmbrettEngine::Mode::onsets })
    {
        SCOPED_TRACE ((int) mode);
        OmbrettEngine engine;
        engine.requestFrameOrder (10);
        engine.setMode ((int) mode);
        engine.setSpeed (speedForSeconds (0.03));
        engine.setDriftOn (true);
        engine.prepare (rate, 1, 256);

        // Tones below the bins the flux is measured on, and one within them
        // entering at frame 30.
        auto input = tones (50 * 256, 1024, { 20.3, 45.7 });
        const auto entering = tones (input.size(), 1024, { 150.4 }, 0.4f);

        for (size_t i = 30 * 256; i < input.size(); ++i)
            input[i] += entering[i];

        std::vector<uint32_t> targets;
        std::vector<float> levels, fluxes;
        render (engine, { input }, 256, Frames::inlined, [&] (int block)
                {
                    if (block > 0)
                    {
                        targets.push_back (engine.getTargetCount());
                        levels.push_back (engine.getOnsetLevel());
                        fluxes.push_back (engine.getSpectralFlux());
                    } });

        EXPECT_EQ (targets[0], 1u);

        if (mode == OmbrettEngine::Mode::onsets)
        {
            // A positive flux over an onset level of 0 is what triggers the second target, seen
            // after frame 1.
            EXPECT_GT (fluxes[0], 0.0f);
            EXPECT_EQ (levels[0], 0.0f);
            EXPECT_EQ (targets[1], 2u);
            // A frame spans four hops, so frame 33 is the first that the new tone fills
            // completely. The target may come at any frame from 30 to 33.
            EXPECT_GT (targets[33], targets[29]) << "the tone entering at frame 30";
        }
        else
        {
            // One shot hears the same tone enter and keeps to its first target.
            EXPECT_EQ (targets.back(), 1u);
        }
    }
}

TEST (OmbrettEngine, FreezeHoldsTheDriftAndATargetTakenMeanwhileStartsOnRelease)
{
    Scenario s;
    s.mode = 1;
    s.seconds = 0.04;
    s.events = { { 12, Event::sample }, { 14, Event::freeze }, { 18, Event::sample }, { 22, Event::release } };
    OmbrettEngine engine;
    const auto o = runEngine (s, inputOf (s), engine);

    // morphs[f] is the drift position after frame f; 7.5 hops a drift.
    const auto step = 1.0 / 7.5;
    // 0.04 s * 48000 / 256 = 7.5 hops. The sample at 12 is applied before frame 12, which
    // therefore makes the first step already, and frame 13 the second.
    EXPECT_NEAR (o.morphs[12], step, 1.0e-6);
    EXPECT_NEAR (o.morphs[13], 2 * step, 1.0e-6);

    // The freeze is applied before frame 14, so the position stays at two steps.
    for (int f = 14; f < 18; ++f)
        EXPECT_NEAR (o.morphs[(size_t) f], 2 * step, 1.0e-6) << "frozen at frame " << f;

    for (int f = 18; f < 22; ++f)
        EXPECT_EQ (o.morphs[(size_t) f], 0.0) << "a new target, held at its start, at frame " << f;

    // Released before frame 22, which makes the first step towards the target taken at 18.
    EXPECT_NEAR (o.morphs[22], step, 1.0e-6);
    EXPECT_EQ (o.morphs.back(), 1.0) << "at the target";
    // Counts cover both channels: 2 for the first frame and 2 for the sample at 12 make 4, and the
    // one at 18 makes 6.
    EXPECT_EQ (o.targets[17], 2 * 2) << "the sample at 12";
    EXPECT_EQ (o.targets[18], 3 * 2) << "and the one at 18, while frozen";
}

TEST (OmbrettEngine, ASilenceTargetDriftsEveryBinToSilence)
{
    // 3.75 hops a drift: to the input's spectrum from frame 4 (the first
    // whose frequencies are measured between two frames of the input), to
    // silence from frame 12, silent from frame 15 on while the input goes on.
    Scenario s;
    s.mode = 1;
    s.seconds = 0.02;
    s.events = { { 4, Event::sample }, { 12, Event::silence } };
    OmbrettEngine engine;
    const auto o = runEngine (s, inputOf (s), engine);
    const auto hop = 256;
    // Where the output of a frame begins. The hop starting at latency + f * hop is the overlap of
    // frames f to f + 3, because each frame spans four hops.
    const auto frameStart = [&] (int frame)
    { return (size_t) (o.latency + frame * hop); };

    for (size_t c = 0; c < 2; ++c)
    {
        float before = 0.0f, after = 0.0f;

        // Output of frames 7 to 10 alone, then of frames from 15 on alone.
        for (auto i = frameStart (7); i < frameStart (8); ++i)
            before = std::max (before, std::abs (o.out[c][i]));

        // From frame 15 on the drift has made 4 steps of 1/3.75 since frame 12 and so has arrived.
        // An earlier start would still contain frames on their way to silence.
        for (auto i = frameStart (15); i < o.out[c].size(); ++i)
            after = std::max (after, std::abs (o.out[c][i]));

        EXPECT_GT (before, 0.1f);
        EXPECT_LT (after, 1.0e-6f);
    }
}

//==============================================================================
TEST (OmbrettEngine, TheHeardDelayIsTheReportedLatencyOnTheWorkerAndInline)
{
    // The frame pipeline's latency with a block extra: 512-frame blocks give
    // N at N 16384 (a hop holds a block: N − B + B) and N + B at N 1024.
    struct Case
    {
        int frame, block, latency;
    };

    // In the last row the block does not divide the hop of 4096. Their greatest common divisor is
    // 32, which takes the place of the B subtracted when blocks fit the hop.
    const Case table[] = {
        { 16384, 512, 16384 },
        { 1024, 512, 1536 },
        { 131072, 2048, 131072 },
        { 256, 512, 1024 },
        { 16384, 480, 16384 - 32 + 480 },
    };

    for (const auto& c : table)
        EXPECT_EQ (OmbrettEngine::latencyFor (c.frame, c.block), c.latency) << c.frame << " with blocks of " << c.block;

    // Bypassed, or at Mix 0 with the drift running: the input exactly, its
    // DC and Nyquist included.
    struct Run
    {
        int order;
        Frames frames;
        bool bypassed;
    };

    // Each frame size runs both inline and on the worker, and bypass and Mix 0 each appear once
    // with either size and either way of running.
    const Run runs[] = {
        { 14, Frames::inlined, true },
        { 14, Frames::worker, false },
        { 10, Frames::inlined, false },
        { 10, Frames::worker, true },
    };

    for (const auto& r : runs)
    {
        SCOPED_TRACE (testing::Message() << "N " << (1 << r.order) << (r.frames == Frames::worker ? " on the worker" : " inline") << (r.bypassed ? ", bypassed" : ", Mix 0"));
        OmbrettEngine engine;
        engine.requestFrameOrder (r.order);
        engine.setDriftOn (true);
        engine.setGrain (0.5f);
        // Mix is at 1 when bypassed, so a bypass that let the processed signal through would be
        // heard.
        engine.setMix (r.bypassed ? 1.0f : 0.0f);
        engine.prepare (rate, 2, 512);
        const auto latency = engine.getLatency();
        EXPECT_EQ (latency, OmbrettEngine::latencyFor (1 << r.order, 512));

        auto input = noise ((size_t) (latency + 40 * 512), 5, 0.4f);

        for (size_t i = 0; i < input.size(); ++i)
            input[i] += 0.25f + (i % 2 == 0 ? 0.125f : -0.125f);

        const auto out = render (engine, { input, input }, 512, r.frames, {}, r.bypassed);
        EXPECT_LT (delayedDifference (input, out[0], latency), 2.0e-5f);
        EXPECT_LT (delayedDifference (input, out[1], latency), 2.0e-5f);
        // Running must not change the figure the host was given after prepare.
        EXPECT_EQ (engine.getLatency(), latency);
    }
}

TEST (OmbrettEngine, ABandsChangeOnTheWorkerRestartsFromSilenceAtTheNewLatency)
{
    OmbrettEngine engine;
    engine.requestFrameOrder (10);
    engine.prepare (rate, 2, 512);
    const auto input = noise (60 * 512, 9);
    // Block 20 is left out of both signals. It is the one sent by hand during the change and must
    // not turn up in the output afterwards.
    const Signal first (input.begin(), input.begin() + 20 * 512), second (input.begin() + 21 * 512, input.end());

    auto out = render (engine, { first, first }, 512, Frames::worker, {}, true);
    EXPECT_LT (delayedDifference (first, out[0], 1536), 2.0e-5f);

    // Takes any change still flagged from prepare, so that the one seen after the wait comes from
    // the new request.
    engine.takeLatencyChange();

    // The request returns at once; the next block is silent and leaves the
    // FIFOs to the worker, which restarts the streams at 4096.
    engine.requestFrameOrder (12);
    // Filled with ones, so the check for zero passes only if the engine wrote the silence itself.
    // Both output channels point to this one buffer.
    Signal parked (512, 1.0f);
    const float* in[] = { input.data() + 20 * 512, input.data() + 20 * 512 };
    float* o[] = { parked.data(), parked.data() };
    engine.process (in, o, 2, 512, true, false);
    EXPECT_EQ (*std::max_element (parked.begin(), parked.end()), 0.0f);

    // Waits for up to about ten seconds, since the worker makes the change in its own time; the
    // assertion after it stops the test if the change has not come.
    for (int wait = 0; wait < 10000 && engine.getFrameSize() != 4096; ++wait)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    ASSERT_EQ (engine.getFrameSize(), 4096);
    EXPECT_TRUE (engine.takeLatencyChange());
    EXPECT_EQ (engine.getLatency(), 4096);

    // The restarted stream must begin with the first sample of second, delayed by 4096, with
    // nothing of the old stream in front.
    out = render (engine, { second, second }, 512, Frames::worker, {}, true);
    EXPECT_LT (delayedDifference (second, out[0], 4096), 2.0e-5f);
}

TEST (OmbrettEngine, ABandsRequestOfTheSizeInUseRestartsTheDriftAndTheOutputGoesOn)
{
    OmbrettEngine engine;
    engine.requestFrameOrder (10);
    engine.setMode ((int) OmbrettEngine::Mode::oneShot);
    engine.setSpeed (speedForSeconds (0.04));
    engine.setDriftOn (true);
    engine.prepare (rate, 1, 256);

    // A target once the analysis has settled, then the restart at frame 30:
    // the frame size stays, and with it the analysis, so the drift starts
    // from that frame's spectrum and the output goes on at its level.
    const auto input = tones (60 * 256, 1024, { 20.3 });
    uint32_t targetsBefore = 0;
    float morphBefore = 0.0f;
    const auto out = render (engine, { input }, 256, Frames::inlined, [&] (int block)
                             {
                                 if (block == 5)
                                     engine.takeTarget();
                                 else if (block == 30)
                                 {
                                     // Read before the request, so these are the values left by
                                     // frame 29.
                                     targetsBefore = engine.getTargetCount();
                                     morphBefore = engine.getMorph();
                                     engine.requestFrameOrder (10);
                                 }
                                 else if (block == 31)
                                 {
                                     // After frame 30: one more target on the single channel, and
                                     // the new drift one step of 7.5 hops along.
                                     EXPECT_EQ (engine.getTargetCount(), targetsBefore + 1);
                                     EXPECT_NEAR (engine.getMorph(), 1.0 / 7.5, 1.0e-6);
                                 } });

    EXPECT_EQ (targetsBefore, 2u);
    EXPECT_EQ (morphBefore, 1.0f);
    EXPECT_EQ (engine.getFrameSize(), 1024);

    // Starts at block 16: the target of frame 5 is reached by frame 12, and the latency of 1024
    // adds four blocks. From there each block must keep its level, those across the restart
    // included.
    for (int b = 16; b < 60; ++b)
        EXPECT_GT (*std::max_element (out[0].begin() + b * 256, out[0].begin() + (b + 1) * 256), 0.2f) << "block " << b;
}

TEST (OmbrettEngine, PrepareHoldsABusyWorkerAndDestructionWaitsForIt)
{
    // The worker is left behind with a backlog of frames when the engine is
    // prepared again, and when it is destroyed: afterwards the streams are
    // whole, and nothing runs on a destroyed engine (the sanitised twin
    // would see it).
    const auto input = noise (200 * 512, 3);

    for (int round = 0; round < 8; ++round)
    {
        auto engine = std::make_unique<OmbrettEngine>();
        // Goes through frames of 1024, 2048 and 4096 in turn, so the second prepare meets backlogs
        // of different frame sizes.
        engine->requestFrameOrder (10 + round % 3);
        engine->setDriftOn (true);
        engine->prepare (rate, 2, 512);
        render (*engine, { input, input }, 512, Frames::inlined); // warm
        {
            const Signal burst (input.begin(), input.begin() + 100 * 512);
            std::vector<Signal> out (2, Signal (512));

            // Sends 100 blocks without waiting for the worker, unlike a paced host. The output is
            // overwritten each time, as it is not looked at.
            for (int b = 0; b < 100; ++b)
            {
                const float* in[] = { burst.data() + b * 512, burst.data() + b * 512 };
                float* o[] = { out[0].data(), out[1].data() };
                engine->process (in, o, 2, 512, false, false);
            }
        }

        // Changes the rate and the block size as well, right behind the burst, so the streams have
        // to be set up anew while frames may still be running.
        engine->prepare (44100.0, 2, 256);
        const auto latency = engine->getLatency();
        const Signal tail (input.begin(), input.begin() + 80 * 256);
        // Bypassed, so the expected output is simply the delayed tail, and any sample left over
        // from the burst would stand out.
        const auto out = render (*engine, { tail, tail }, 256, Frames::worker, {}, true);
        EXPECT_LT (delayedDifference (tail, out[1], latency), 2.0e-5f) << "round " << round;

        for (int b = 0; b < 50; ++b)
        {
            const float* in[] = { input.data() + b * 256, input.data() + b * 256 };
            std::vector<Signal> o (2, Signal (256));
            float* op[] = { o[0].data(), o[1].data() };
            engine->process (in, op, 2, 256, false, false);
        }

        // Destroys the engine directly after another unpaced burst. The input and output arrays of
        // the loop are gone by then, so the worker must not depend on them.
        engine.reset();
    }
}

TEST (OmbrettEngine, TheLoadIsFullBeforeTheFirstFrameAndWhileTheWorkerFallsBehind)
{
    OmbrettEngine engine;
    engine.requestFrameOrder (17);
    engine.setDriftOn (true);
    engine.prepare (rate, 2, 512);
    EXPECT_EQ (engine.getProcessingLoad(), 1.0f) << "no frame has run";

    // Frames inline take a small share of their hop's time.
    const auto input = noise (512, 5);
    const float* in[] = { input.data(), input.data() };
    std::vector<Signal> out (2, Signal (512));
    float* o[] = { out[0].data(), out[1].data() };

    // A hop is 32768 samples, or 64 blocks, so four frames need about 256 blocks. The loop goes on
    // until the meter has come down from full and gives up after 2000.
    for (int b = 0; b < 2000 && (engine.getFrameCount() < 4 || engine.getProcessingLoad() >= 0.5f); ++b)
        engine.process (in, o, 2, 512, false, true);

    ASSERT_GE (engine.getFrameCount(), 4u);
    EXPECT_LT (engine.getProcessingLoad(), 0.5f);

    // Blocks far faster than real time leave the worker behind on frames of
    // 131072 samples: their input is owed and their output short, and the
    // meter reads full, however little each batch of the worker takes.
    for (int b = 0; b < 3000; ++b)
        engine.process (in, o, 2, 512, false, false);

    // The 3000 blocks stand for 32 seconds of sound at 48 kHz, sent as fast as the loop can run.
    EXPECT_GT (engine.getProcessingLoad(), 0.9f);
}

TEST (OmbrettEngine, BlocksAllocateNothingInlineOrOnTheWorkerThroughABandsChange)
{
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    for (const auto frames : { Frames::inlined, Frames::worker })
    {
        OmbrettEngine engine;
        engine.requestFrameOrder (11);
        engine.setDriftOn (true);
        engine.setPurity (0.5f);
        engine.setGrain (0.5f);
        engine.setMode ((int) OmbrettEngine::Mode::onsets);
        engine.prepare (rate, 2, 512);

        const auto input = noise (512, 2);
        std::vector<Signal> out (2, Signal (512));
        const float* in[] = { input.data(), input.data() };
        float* o[] = { out[0].data(), out[1].data() };
        // Sized for the N/2 bins of the first frame size, 2048, and kept on the stack. After the
        // change to 8192 the engine is still asked for 1024 values.
        float display[1024];

        // Constructed after the engine is prepared and the buffers exist, so that the setup does
        // not count. Nothing that allocates may be added to the loop below.
        ScopedAllocationCounter allocations;

        for (int b = 0; b < 200; ++b)
        {
            // The change comes halfway, so blocks before, during and after the restart are all
            // counted.
            if (b == 100)
                engine.requestFrameOrder (13);

            if (b % 10 == 0)
                engine.takeSilenceTarget();

            engine.process (in, o, 2, 512, false, frames == Frames::inlined);
            engine.readSpectrum (display, 1024);
        }

        EXPECT_EQ (allocations.getCount(), 0) << (frames == Frames::worker ? "worker" : "inline");
    }
}

TEST (OmbrettEngine, TheRandomTimerFiresWithinTheThresholdsIntervalAndWhenItShrinks)
{
    OmbrettEngine engine;
    engine.setThreshold (0.5f); // intervals up to speedToSeconds (0.5) = 7.72 s
    EXPECT_FALSE (engine.takeRandomTrigger (1000.0, 0.5f)) << "periodic mode";

    engine.setMode ((int) OmbrettEngine::Mode::random);
    EXPECT_TRUE (engine.takeRandomTrigger (1000.0, 0.5f)) << "switching to random";
    // The second argument scales the interval: 0.5 gives half of the longest one at this
    // Threshold. Times are in milliseconds, hence the factor of 1000.
    const auto interval = OmbrettParams::speedToSeconds (0.5f) * 0.5 * 1000.0;
    EXPECT_FALSE (engine.takeRandomTrigger (1000.0 + interval - 50.0, 0.5f));
    // This trigger also sets the next interval, now at 0.9 of the longest, so the calls 59 ms
    // later fall well within it.
    EXPECT_TRUE (engine.takeRandomTrigger (1000.0 + interval + 1.0, 0.9f));

    // Lowered, but not below 3/4 of the value in use: the interval stays.
    const auto now = 1000.0 + interval + 60.0;
    // The limit is 0.5 * 3/4 = 0.375: 0.4 stays above it and waits, 0.3 goes below it and fires at
    // the same moment in time.
    engine.setThreshold (0.4f);
    EXPECT_FALSE (engine.takeRandomTrigger (now, 0.5f));
    engine.setThreshold (0.3f);
    EXPECT_TRUE (engine.takeRandomTrigger (now, 0.5f));

    engine.setMode ((int) OmbrettEngine::Mode::onsets);
    // The interval has long run out by then, so the mode alone keeps the timer from firing.
    EXPECT_FALSE (engine.takeRandomTrigger (now + 1.0e9, 0.5f));
}
