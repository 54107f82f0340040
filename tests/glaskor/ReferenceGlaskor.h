/*
 * Takes the Freeze state, the voice count and any phase request once per block, then runs each
 * frame through two steps. One either records the input into a circular buffer or sums the voices
 * that read it back, and the other mixes that result with the dry input into up to eight slots.
 * Recording and holding hand over through a shared fade: one side fades out, the holding flag
 * flips at zero, and the other side fades in. A caller sets the public fields between blocks and
 * calls process; the write index, fade, voice levels and pans carry over from one block to the
 * next.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "GlaskorParams.h"
#include "dsp/Smoother.h"
#include "platform/Random15.h"

/*  An independent, sample-by-sample restatement of the sound-holding signal
    path, which the engine is tested against: the capture, the hold machine
    and every voice stepped one sample at a time as the effect's description
    states it, with double-precision positions and a fraction taken from
    them. Voice layouts, Freeze and phase requests are taken at block starts.
    Restarts draw their pans with spread 0 and no new segments (tests run it
    with Stereo 0 and Random Dur 0), so nothing depends on the order of draws.
*/
struct ReferenceGlaskor
{
    static constexpr int numVoices = 128;
    static constexpr float silentGain = 1.0e-7f;

    struct Voice
    {
        // Counted in samples from writeIndex, not from the start of the buffer. The newest sample
        // is at 0 and, in a filled buffer, the oldest is at 1.
        double position = 0.0;
        float speed = 1.0f, level = 0.0f, step = 0.002f, loopStart = 0.0f, loopEnd = 0.0f;
        bool active = false;
        float panTargetLeft[8] {}, panTargetRight[8] {}, panLeft[8] {}, panRight[8] {};
    };

    explicit ReferenceGlaskor (int captureLength)
        : length (captureLength), left ((size_t) captureLength, 0.0f), right ((size_t) captureLength, 0.0f)
    {
        // Pan index 1 feeds slot 2, so until other targets are set a voice sounds in that slot
        // alone at full gain.
        for (auto& v : voices)
            v.panLeft[1] = v.panRight[1] = v.panTargetLeft[1] = v.panTargetRight[1] = 1.0f;
    }

    // The slot each pan index feeds.
    static int slotOf (int k)
    {
        static constexpr int slots[8] = { 0, 2, 1, 3, 4, 7, 5, 6 };
        return slots[k];
    }

    /** One block; slots holds eight rows of at least n samples. Rows that
        the layout does not write keep their contents. */
    void process (const float* in0, const float* in1, std::vector<std::vector<float>>& slots, int outputs, int n, float mixTarget)
    {
        const auto stereo = in1 != nullptr;
        // Latched here so that the rest() calls inside sample() see the same request for the whole
        // block.
        wanted = freeze;
        rest();

        // Ends one past the last voice that is active or still fading. With count 2 and voice 5 at
        // level 0.3, six voices are visited, so voice 5 can finish its fade.
        visited = 1;

        for (int v = 0; v < numVoices; ++v)
        {
            voices[(size_t) v].active = v < count;

            if (voices[(size_t) v].active || voices[(size_t) v].level != 0.0f)
                visited = v + 1;
        }

        // A phase request spends this block fading the voices out: with n = 4 a full level goes
        // 0.75, 0.5, 0.25, 0.
        if (phaseRequest != 0)
            for (int v = 0; v < visited; ++v)
                voices[(size_t) v].step = -1.0f / (float) n;

        // Pans move once per block, 8 % of the remaining way, so the gains are constant within a
        // block. From 0 towards 1 they go 0.08, 0.1536 and so on.
        for (auto& v : voices)
            for (int k = 0; k < 8; ++k)
            {
                v.panLeft[k] = (float) (v.panLeft[k] + 0.08 * ((double) v.panTargetLeft[k] - v.panLeft[k]));
                v.panRight[k] = (float) (v.panRight[k] + 0.08 * ((double) v.panTargetRight[k] - v.panRight[k]));
            }

        for (int i = 0; i < n; ++i)
        {
            // These advance while recording too, although norm and gain are applied only to held
            // sound.
            norm = smoothingStep (norm, normTarget, 0.005);
            gain = smoothingStep (gain, gainTarget, 0.0005);
            mix = smoothingStep (mix, mixTarget, 0.0005);

            // Zeroed because the recording branch of sample() fills only some of the slots.
            float w[8] {};
            sample (in0[i], stereo ? in1[i] : in0[i], stereo, outputs, w);
            writeOutputs (in0[i], stereo ? in1[i] : in0[i], stereo, outputs, (float) mix, w, slots, i);
        }

        if (phaseRequest != 0)
        {
            // The voices are silent now, so the jump to the loop start is not heard. The step of 1
            // / n then brings active ones back up over a following block of the same length.
            for (int v = 0; v < visited; ++v)
            {
                voices[(size_t) v].step = 1.0f / (float) n;
                voices[(size_t) v].position = voices[(size_t) v].loopStart;
            }

            phaseRequest = 0;
        }
    }

    void sample (float inL, float inR, bool stereo, int outputs, float* w)
    {
        if (! holding)
        {
            // Advanced before the write, so writeIndex stays on the newest sample when recording
            // stops.
            writeIndex = (writeIndex + 1) % length;
            auto factor = 1.0f;

            if (holdPending)
            {
                // The factor is read before the step, so the first faded sample still has full
                // gain. Steps of 0.001 make the fade about 1000 samples long.
                factor = holdFade;
                holdFade -= 0.001f;

                if (holdFade <= 0.0f)
                {
                    // holdPending stays set, which makes the holding branch carry on with the
                    // second half, fading the voices in.
                    holding = true;
                    holdFade = 0.0f;
                }
            }
            else if (releasePending)
            {
                factor = holdFade;
                holdFade += 0.001f;

                if (holdFade >= 1.0f)
                {
                    releasePending = false;
                    holdFade = 1.0f;
                    // Picks up a Freeze that was switched back on during the release, without
                    // waiting for the next block.
                    rest();
                }
            }

            // The capture stores the faded input, so its newest end tapers to zero where it meets
            // the oldest sample.
            left[(size_t) writeIndex] = factor * inL;
            right[(size_t) writeIndex] = factor * (stereo ? inR : inL);

            if (stereo)
            {
                w[0] = factor * inL;
                w[1] = factor * inR;
            }
            else if (outputs == 5 || outputs == 6)
            {
                w[2] = factor * inL;
            }
            else
            {
                // Both slots get the same value, so the average that writeOutputs takes for a
                // single output gives the input back at its own level.
                w[0] = w[1] = factor * inL;
            }

            return;
        }

        double s[8] {};

        for (int v = 0; v < visited; ++v)
        {
            auto& voice = voices[(size_t) v];

            if (voice.level == 0.0f && ! voice.active)
                continue;

            // Moves before reading, and also during fades, so a voice that passes its loop end
            // plays on beyond it until it is silent.
            voice.position += voice.speed;

            if (phaseRequest != 0)
            {
                voice.level = std::clamp (voice.level + voice.step, 0.0f, 1.0f);
            }
            else if (voice.level != 1.0f)
            {
                voice.level += voice.step;

                if (voice.level > 1.0f)
                {
                    // Set to exactly 1 because the tests for full level compare for equality, and
                    // summed steps may not land on it.
                    voice.level = 1.0f;
                }
                else if (voice.level < 0.0f)
                {
                    // An idle voice that becomes active also comes through here: its level is 0
                    // and its step still negative, so the first step goes below zero and restarts
                    // it at the loop start.
                    voice.level = 0.0f;

                    if (voice.active)
                    {
                        voice.position = voice.loopStart;
                        voice.step = envelopeStep;
                        GlaskorParams::drawVoicePans (random, 0.0f, outputs, stereo, voice.panTargetLeft, voice.panTargetRight);
                    }
                }
            }
            else if (voice.position >= voice.loopEnd || voice.position < voice.loopStart || ! voice.active)
            {
                // Leaving the loop at either end, or being switched off, starts the fade-out. This
                // is checked only at full level, so a fade-in completes first.
                voice.step = -envelopeStep;
                voice.level += voice.step;
            }

            // Linear interpolation: p = 10.25 reads sample 10 plus a quarter of the difference to
            // sample 11. After the last sample the neighbour wraps to index 0.
            const auto p = voice.position + writeIndex;
            const auto whole = std::floor (p);
            const auto f = (float) (p - whole);
            const auto i = (int) ((long long) whole % length);
            const auto j = (i + 1) % length;
            const auto a = (left[(size_t) i] + f * (left[(size_t) j] - left[(size_t) i])) * voice.level;
            const auto b = (right[(size_t) i] + f * (right[(size_t) j] - right[(size_t) i])) * voice.level;

            for (int k = 0; k < 8; ++k)
            {
                const auto gl = std::abs (voice.panLeft[k]) >= silentGain ? voice.panLeft[k] : 0.0f;
                // With a mono input both buffers hold the same signal, so adding the right one
                // would double it.
                const auto gr = stereo && std::abs (voice.panRight[k]) >= silentGain ? voice.panRight[k] : 0.0f;
                s[k] += (double) a * gl + (double) b * gr;
            }
        }

        auto factor = 1.0f;

        if (holdPending)
        {
            factor = holdFade;
            holdFade += 0.001f;

            if (holdFade >= 1.0f)
            {
                holdPending = false;
                holdFade = 1.0f;
                rest();
            }
        }
        else if (releasePending)
        {
            factor = holdFade;
            holdFade -= 0.001f;

            if (holdFade <= 0.0f)
            {
                // releasePending stays set, so the recording branch fades the input back in from
                // zero.
                holding = false;
                holdFade = 0.0f;
            }
        }

        for (int k = 0; k < 8; ++k)
            w[slotOf (k)] = (float) (s[k] * factor * norm * gain);
    }

    static void writeOutputs (float inL, float inR, bool stereo, int outputs, float m, const float* w, std::vector<std::vector<float>>& slots, int i)
    {
        auto wet = [&] (int s)
        { slots[(size_t) s][(size_t) i] = m * w[s]; };
        // With m = 0.25 the slot gets 0.75 of the dry input and 0.25 of the wet signal.
        auto dry = [&] (int s, float d)
        { slots[(size_t) s][(size_t) i] = (1.0f - m) * d + m * w[s]; };

        if (stereo)
        {
            dry (0, inL);

            if (outputs == 2 || outputs >= 4)
                dry (1, inR);

            if (outputs == 4)
            {
                wet (3);
                wet (4);
            }
            else if (outputs >= 5)
            {
                for (int s = 2; s <= 4; ++s)
                    wet (s);

                if (outputs >= 8)
                    for (int s = 5; s <= 7; ++s)
                        wet (s);
                else if (outputs >= 6)
                    slots[7][(size_t) i] = 0.0f;
            }

            return;
        }

        if (outputs == 2 || outputs == 4)
        {
            dry (0, inL);
            dry (1, inL);

            if (outputs == 4)
            {
                wet (3);
                wet (4);
            }
        }
        else if (outputs >= 5)
        {
            wet (0);
            wet (1);
            // With five or more outputs a mono input appears dry in slot 2 alone; the others carry
            // only wet sound.
            dry (2, inL);
            wet (3);
            wet (4);

            if (outputs >= 8)
                for (int s = 5; s <= 7; ++s)
                    wet (s);
            else if (outputs >= 6)
                slots[7][(size_t) i] = 0.0f;
        }
        else
        {
            slots[0][(size_t) i] = m * (w[0] + w[1]) * 0.5f + (1.0f - m) * inL;
        }
    }

    // A resting machine starts the transition that Freeze asks for.
    void rest()
    {
        // A running transition finishes before an opposite one starts, so holdFade is back at 1
        // whenever a new fade begins.
        if (holdPending || releasePending)
            return;

        if (wanted && ! holding)
            holdPending = true;
        else if (! wanted && holding)
            releasePending = true;
    }

    int length;
    std::vector<float> left, right;
    int writeIndex = 0;
    bool holding = false, holdPending = false, releasePending = false, wanted = false, freeze = false;
    // Serves both halves of both transitions, and is 1 at rest.
    float holdFade = 1.0f;
    double norm = 1.0, gain = 0.0, mix = 0.0;
    // 0.002 per sample takes a voice from silence to full level in about 500 samples.
    float normTarget = 1.0f, gainTarget = 1.0f, envelopeStep = 0.002f;
    int count = 2, visited = 1, phaseRequest = 0;
    std::array<Voice, numVoices> voices;
    Random15 random { 1 };
};
