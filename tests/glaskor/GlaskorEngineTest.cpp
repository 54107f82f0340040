#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GlaskorEngine.h"
#include "ReferenceGlaskor.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
constexpr int captureLength = 4096;

/** The engine and the reference side by side, with the same capture length,
    voices and inputs. */
struct EngineAndReference
{
    EngineAndReference (int outputsToUse, bool stereoInput)
        : outputs (outputsToUse), stereo (stereoInput)
    {
        engine.setCaptureLength (captureLength);
        engine.setPanDraws (0.0f, outputs, stereo);
        engine.setRestartDraws (0.0f, 1.0f, 0.0f);

        for (auto& row : engineSlots)
            row.assign (GlaskorEngine::maxBlockSize, 0.0f);

        for (auto& row : referenceSlots)
            row.assign (GlaskorEngine::maxBlockSize, 0.0f);
    }

    void setVoice (int v, float loopStart, float loopEnd, float speed, const float* left, const float* right)
    {
        engine.setVoiceLoopStart (v, loopStart);
        engine.setVoiceLoopEnd (v, loopEnd);
        engine.setVoiceSpeed (v, speed);
        engine.setVoicePans (v, left, right);

        auto& voice = reference.voices[(size_t) v];
        voice.loopStart = loopStart;
        voice.loopEnd = loopEnd;
        voice.speed = speed;
        std::copy (left, left + 8, voice.panTargetLeft);
        std::copy (right, right + 8, voice.panTargetRight);
    }

    void setCount (int n)
    {
        engine.setVoiceCount (n);
        reference.count = n;
    }

    void setFreeze (bool on)
    {
        engine.setFreeze (on);
        reference.freeze = on;
    }

    void requestReset()
    {
        engine.requestPhases (GlaskorEngine::PhaseRequest::reset);
        reference.phaseRequest = 1;
    }

    /** One block of noise (a sine on the right channel) through both;
        returns the largest difference on the slots the layout writes. */
    float block (int n, float mix = 1.0f)
    {
        std::vector<float> in0 ((size_t) n), in1 ((size_t) n);

        for (int i = 0; i < n; ++i)
        {
            in0[(size_t) i] = randomCentred (noise);
            in1[(size_t) i] = 0.5f * (float) std::sin (0.05 * (double) time++);
        }

        float* slots[8];

        for (int s = 0; s < 8; ++s)
            slots[s] = engineSlots[(size_t) s].data();

        engine.process (in0.data(), stereo ? in1.data() : nullptr, slots, outputs, n, mix);
        reference.process (in0.data(), stereo ? in1.data() : nullptr, referenceSlots, outputs, n, mix);

        const auto used = GlaskorEngine::usedSlots (outputs, stereo);
        float largest = 0.0f;

        for (int s = 0; s < 8; ++s)
        {
            if (((used >> s) & 1) == 0)
                continue;

            for (int i = 0; i < n; ++i)
            {
                largest = std::max (largest, std::abs (engineSlots[(size_t) s][(size_t) i] - referenceSlots[(size_t) s][(size_t) i]));
                heard = heard || std::abs (referenceSlots[(size_t) s][(size_t) i]) > 1.0e-3f;
            }
        }

        return largest;
    }

    int outputs;
    bool stereo;
    Random15 random { 5 }, noise { 9 };
    GlaskorEngine engine { random };
    ReferenceGlaskor reference { captureLength };
    std::vector<std::vector<float>> engineSlots { 8 }, referenceSlots { 8 };
    long time = 0;
    bool heard = false;
};

// Pans of a voice: some weight on every pan index, different for each voice.
void pansOf (int v, float* left, float* right)
{
    for (int k = 0; k < 8; ++k)
    {
        left[k] = 0.1f + 0.1f * (float) ((v + k) % 8);
        right[k] = 0.8f - 0.1f * (float) ((v * 3 + k) % 8);
    }
}
} // namespace

// The engine against the sample-by-sample reference: recording, the hold's
// fades, voices at speeds 0 to 4 (one looping a single position), loop turns
// and restarts, a reset of the phases and the release, in blocks of several
// lengths, for the output layouts of both engines.
TEST (GlaskorEngine, FollowsTheReferenceThroughHoldAndRelease)
{
    const struct
    {
        int outputs;
        bool stereo;
    } layouts[] = { { 8, true }, { 6, true }, { 4, true }, { 2, true }, { 1, true }, { 8, false }, { 5, false }, { 2, false }, { 1, false } };

    const float speeds[] = { 1.0f, 0.5f, 1.5f, 2.37f, 0.0f, 1.0000001f, 0.0625f, 4.0f };
    const float segments[][2] = { { 100, 900 }, { 0, 4095 }, { 2000, 2600 }, { 3000, 3900 }, { 500, 700 }, { 1234.5f, 1234.5f }, { 10, 400 }, { 800, 4000 } };

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (testing::Message() << layout.outputs << " outputs, " << (layout.stereo ? "stereo" : "mono") << " input");
        EngineAndReference rig (layout.outputs, layout.stereo);

        for (int v = 0; v < 8; ++v)
        {
            float left[8], right[8];
            pansOf (v, left, right);
            rig.setVoice (v, segments[v][0], segments[v][1], speeds[v], left, right);
        }

        rig.setCount (8);
        auto largest = 0.0f;
        const int lengths[] = { 512, 37, 2048, 64, 511 };
        int b = 0;
        auto next = [&]
        { return lengths[b++ % 5]; };

        for (int i = 0; i < 4; ++i)
            largest = std::max (largest, rig.block (next()));

        rig.setFreeze (true);

        for (int i = 0; i < 12; ++i)
            largest = std::max (largest, rig.block (next()));

        rig.requestReset();

        for (int i = 0; i < 3; ++i)
            largest = std::max (largest, rig.block (next()));

        // Fewer voices: the others fade out.
        rig.setCount (4);

        for (int i = 0; i < 3; ++i)
            largest = std::max (largest, rig.block (next()));

        rig.setFreeze (false);

        for (int i = 0; i < 4; ++i)
            largest = std::max (largest, rig.block (next()));

        EXPECT_LT (largest, 2.0e-4f);
        EXPECT_TRUE (rig.heard);
        EXPECT_FALSE (rig.engine.isHolding());
    }
}

// Each pan index feeds its own output slot: 0→0, 2→1, 1→2, 3→3, 4→4, 6→5,
// 7→6, 5→7; a layout writes only its own slots.
TEST (GlaskorEngine, PanIndicesFeedTheirSlots)
{
    const int slotOfPan[8] = { 0, 2, 1, 3, 4, 7, 5, 6 };

    for (int k = 0; k < 8; ++k)
    {
        EngineAndReference rig (8, true);
        float left[8] {}, right[8] {};
        left[k] = right[k] = 1.0f;

        // Slow enough never to reach the loop end, whose restart would draw new pans.
        rig.setVoice (0, 0.0f, 4000.0f, 0.001f, left, right);
        rig.setVoice (1, 0.0f, 4000.0f, 0.002f, left, right);
        rig.setCount (2);

        for (int i = 0; i < 10; ++i)
            rig.block (512);

        rig.setFreeze (true);

        for (int i = 0; i < 100; ++i)
            rig.block (512);

        for (int s = 0; s < 8; ++s)
        {
            float energy = 0.0f;

            for (int i = 0; i < 512; ++i)
                energy += std::abs (rig.engineSlots[(size_t) s][(size_t) i]);

            // The other slots hear only the pans gliding away from index 1.
            EXPECT_EQ (energy > 1.0f, s == slotOfPan[k]) << "pan index " << k << ", slot " << s;
        }
    }

    const struct
    {
        int outputs;
        bool stereo;
        int slots;
    } written[] = {
        { 1, true, 0x01 },
        { 2, true, 0x03 },
        { 3, true, 0x01 },
        { 4, true, 0x1b },
        { 5, true, 0x1f },
        { 6, true, 0x9f },
        { 7, true, 0x9f },
        { 8, true, 0xff },
        { 1, false, 0x01 },
        { 5, false, 0x1f },
    };

    for (const auto& w : written)
        EXPECT_EQ (GlaskorEngine::usedSlots (w.outputs, w.stereo), w.slots) << w.outputs;
}

// Mix 0 is the dry input in every state of the hold; one input with five or
// more outputs is dry on slot 2 alone.
TEST (GlaskorEngine, MixZeroIsTheDryInputInEveryState)
{
    for (const auto& [outputs, stereo] : { std::pair { 8, true }, std::pair { 2, false }, std::pair { 5, false }, std::pair { 8, false } })
    {
        EngineAndReference rig (outputs, stereo);
        float left[8], right[8];
        pansOf (0, left, right);
        rig.setVoice (0, 0.0f, 4000.0f, 1.0f, left, right);
        rig.setVoice (1, 100.0f, 3000.0f, 2.0f, left, right);
        rig.setCount (2);

        const auto dryOnCentre = ! stereo && outputs >= 5;

        for (int b = 0; b < 40; ++b)
        {
            rig.setFreeze (b >= 4 && b < 20);
            const auto difference = rig.block (512, 0.0f);
            EXPECT_LT (difference, 1.0e-4f);

            // The mix glides from 0 at the start: past its first blocks, the
            // dry signal is all there is.
            for (int s = 0; s < 8 && b > 10; ++s)
            {
                if (((GlaskorEngine::usedSlots (outputs, stereo) >> s) & 1) == 0)
                    continue;

                const auto expectsDry = dryOnCentre ? s == 2 : (s == 0 || (s == 1 && outputs >= 2));
                float level = 0.0f;

                for (int i = 0; i < 512; ++i)
                    level = std::max (level, std::abs (rig.engineSlots[(size_t) s][(size_t) i]));

                EXPECT_EQ (level > 0.1f, expectsDry) << outputs << " outputs, slot " << s << ", block " << b;
            }
        }
    }
}

// Reset phases: silent within the block, then every voice from its loop
// start, fading in over the next block; the request reads as pending until
// a block has served it.
TEST (GlaskorEngine, ResetPhasesSilencesOneBlockAndRestartsAtTheLoopStarts)
{
    EngineAndReference rig (2, true);
    float left[8] {}, right[8] {};
    left[0] = right[2] = 1.0f;
    rig.setVoice (0, 1000.0f, 3000.0f, 1.0f, left, right);
    rig.setVoice (1, 2000.0f, 3500.0f, 0.5f, left, right);
    rig.setCount (2);

    for (int i = 0; i < 8; ++i)
        rig.block (512);

    rig.setFreeze (true);

    for (int i = 0; i < 20; ++i)
        rig.block (512);

    rig.requestReset();
    EXPECT_TRUE (rig.engine.isPhaseRequestPending (GlaskorEngine::PhaseRequest::reset));
    rig.block (256);
    EXPECT_FALSE (rig.engine.isPhaseRequestPending (GlaskorEngine::PhaseRequest::reset));

    for (int v = 0; v < 2; ++v)
    {
        EXPECT_EQ (rig.engine.getVoiceLevel (v), 0.0f);
        EXPECT_EQ (rig.engine.getVoicePosition (v), v == 0 ? 1000.0 : 2000.0);
    }

    EXPECT_LT (std::abs (rig.engineSlots[0][255]), 1.0e-4f); // what is left of the dry signal
    rig.block (256);
    EXPECT_EQ (rig.engine.getVoiceLevel (0), 1.0f);
    EXPECT_NEAR (rig.engine.getVoicePosition (0), 1256.0, 1.0e-9);
}

TEST (GlaskorEngine, OverviewAndPositionsAfterConstruction)
{
    Random15 random;
    GlaskorEngine engine (random);
    engine.setCaptureLength (524288);

    std::vector<float> peaks (1024, 1.0f);
    engine.readOverview (peaks.data());
    EXPECT_EQ (std::count (peaks.begin(), peaks.end(), 0.0f), 1024);

    std::vector<float> positions (128, 1.0f);
    engine.getVoicePositions (positions.data());
    EXPECT_EQ (std::count (positions.begin(), positions.end(), 0.0f), 128);
}

// The overview follows the recording: 1024 peaks over one capture length,
// the newest last, nothing from the fades.
TEST (GlaskorEngine, OverviewHoldsTheLatestPeaks)
{
    Random15 random;
    GlaskorEngine engine (random);
    engine.setCaptureLength (captureLength);
    std::vector<float> in ((size_t) 512), out ((size_t) 512);
    float* slots[8];

    for (auto& s : slots)
        s = out.data();

    // 4 samples per peak: a ramp of peaks 0.001 … 0.512.
    for (int i = 0; i < 512; ++i)
        in[(size_t) i] = (float) (i / 4 + 1) * 0.004f;

    engine.process (in.data(), in.data(), slots, 2, 512, 1.0f);

    std::vector<float> peaks (1024);
    engine.readOverview (peaks.data());
    EXPECT_EQ (peaks[1023], 0.512f);
    EXPECT_EQ (peaks[1023 - 127], 0.004f);
    EXPECT_EQ (peaks[1023 - 128], 0.0f);
}

// The kernels of every instruction set read the same samples.
TEST (GlaskorEngine, WideAndBaselineKernelsAgree)
{
    std::vector<float> frames (2 * (captureLength + 1));
    Random15 random (11);

    for (auto& f : frames)
        f = randomCentred (random);

    std::vector<float> levels (300);

    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = (float) i / 300.0f;

    for (auto speed : { 1.0f, 1.0000001f, 0.999f, 0.37f, 2.5f, 0.0f, 7.9f })
    {
        for (auto start : { 0.0, 17.25, 4090.5, 8191.75 })
        {
            std::vector<float> wide (300, 0.0f), narrow (300, 0.0f);
            const GlaskorVoiceKernels::Row wideRows[] = { { wide.data(), 0.5f, 0.25f } };
            const GlaskorVoiceKernels::Row narrowRows[] = { { narrow.data(), 0.5f, 0.25f } };

            GlaskorVoiceKernels::get().render (frames.data(), captureLength - 1, start, speed, levels.data(), 299, wideRows, 1, true, 1);
            GlaskorVoiceKernels::baseline().render (frames.data(), captureLength - 1, start, speed, levels.data(), 299, narrowRows, 1, true, 1);

            for (int i = 0; i < 300; ++i)
            {
                // The plain restatement of one sample.
                auto expected = 0.0f;

                if (i >= 1)
                {
                    const auto p = start + (double) (i - 1) * speed;
                    const auto whole = (long long) p;
                    const auto f = (float) (p - (double) whole);
                    const auto* x = frames.data() + 2 * (whole & (captureLength - 1));
                    expected = ((x[0] + f * (x[2] - x[0])) * 0.5f + (x[1] + f * (x[3] - x[1])) * 0.25f) * levels[(size_t) i - 1];
                }

                ASSERT_NEAR (wide[(size_t) i], expected, 2.0e-5f) << "speed " << speed << ", start " << start << ", sample " << i;
                ASSERT_NEAR (narrow[(size_t) i], expected, 2.0e-5f) << "speed " << speed << ", start " << start << ", sample " << i;
            }
        }
    }
}
