/*
 * Keeps a changing set of grain pairs sounding and renders them from a ring of past input. A
 * background pass compares the pairs in play with the wanted number and moves slot states; the
 * audio side picks those states up at the start of a block, renders samples and hands finished
 * slots back. Within a pair, the voice that begins its release makes the other start with freshly
 * drawn values, so the two overlap until a stop is asked for. A block needs beginBlock first, then
 * its render calls, then endBlock.
 */
#include "GrainManager.h"

#include <algorithm>
#include <cmath>

#include "dsp/SignalHelpers.h"

GrainManager::GrainManager (WithoutThread)
    : juce::Thread ("grainManagerThread")
{
    // The output buffers get their full length here, so rendering has no need to allocate.
    for (auto& o : outputs)
        o.assign ((size_t) maxFrames, 0.0f);
}

GrainManager::GrainManager()
    : GrainManager (WithoutThread {})
{
    // The delegated constructor has finished by now, so the thread's first pass finds the slots
    // and settings fully built.
    startThread();
}

GrainManager::~GrainManager()
{
    // Asked to stop and waited for: a thread killed late could hold a slot half written.
    signalThreadShouldExit();
    // Wakes the thread out of its 50 ms wait, so that it sees the exit flag at once.
    notify();
    // -1 sets no time limit: the slots the thread works on are destroyed right after this body.
    waitForThreadToExit (-1);
}

void GrainManager::run()
{
    while (! threadShouldExit())
    {
        managePairs();
        wait (50);
    }
}

//==============================================================================
GrainManager::DrawInputs GrainManager::takeDrawInputs() const noexcept
{
    // Each field is its own atomic load, so a setter at work meanwhile can leave old and new
    // settings side by side in one copy.
    DrawInputs d;
    d.envelopeShape = settings.envelopeShape;
    d.randomPosition = settings.randomPosition;
    d.delaySeconds = settings.delaySeconds;
    d.randomDelay = settings.randomDelay;
    d.randomDuration = settings.randomDuration;
    d.density = settings.density;
    d.pitch = settings.pitch;
    d.randomPitch = settings.randomPitch;
    d.chromaticRandomPitch = settings.chromaticRandomPitch;
    d.randomGain = settings.randomGain;
    d.backward = settings.backward;
    d.motion = settings.motion;
    d.durationSeconds = settings.durationSeconds;
    d.sampleRate = settings.sampleRate;
    d.historyLength = settings.historyLength;
    d.inputChannels = settings.inputChannels;
    d.centreX = settings.centreX;
    d.centreY = settings.centreY;
    return d;
}

// Makes the same fifteen calls to the generator whatever the settings, even for amounts of 0, so a
// changed setting does not shift which draw goes to which property.
GrainStart GrainManager::drawGrain (const DrawInputs& in, Random15& random) noexcept
{
    const auto unit = [&random]
    { return (double) randomUnit (random); };
    const auto centred = [&random]
    { return (double) randomCentred (random); };
    const auto clampUnit = [] (double v)
    { return std::clamp (v, 0.0, 1.0); };
    const auto sr = in.sampleRate;

    GrainStart g;
    auto delay = std::trunc ((double) in.delaySeconds * (1.0 - unit() * in.randomDelay) * sr);

    auto p = centred() * in.randomPitch;

    // A step of 1/24 in p is 1/12 of an octave below, a semitone. An offset of 0.1 is 2.4 steps
    // and is cut to 2.
    if (in.chromaticRandomPitch > 0.5f)
        p = std::trunc (p * 24.0) / 24.0;

    p += in.pitch;
    // The rate is what the read head gains on the write head per sample: p = 0.5 gives 0 (original
    // speed), 1 gives 1 (an octave up), 0 gives -0.5 (an octave down).
    const auto rate = std::pow (2.0, 2.0 * p - 1.0) - 1.0;

    auto seconds = (1.0 - unit() * in.randomDuration) * in.durationSeconds;

    // The read stays inside the history: ahead of the write position when
    // faster, after the oldest sample when slower (signed throughout).
    if (rate > 0.0)
    {
        // At rate 1 and 44100 Hz a grain of 0.1 s gains 4410 samples, so a shorter delay is raised
        // to 4410.
        const auto need = sr * seconds * rate;

        if (need > delay)
            delay = std::trunc (need);
    }
    else if (rate < 0.0 && in.historyLength > 0)
    {
        // Both parts of the quotient are negative: a history of 1764000, a delay of 88200 and rate
        // -0.5 at 44100 Hz allow 76 s. A delay beyond the history gives a negative limit, which
        // becomes 0 below.
        seconds = std::min (seconds, (delay - (double) in.historyLength) / (rate * sr));
    }

    seconds = std::max (0.0, seconds);
    g.delaySamples = std::max (0.0, delay);
    g.durationSamples = std::trunc (sr * seconds);
    // Shape 1 gives half the grain to the attack, 2205 of 4410 samples, which leaves no sustain
    // between attack and release.
    g.attackSamples = std::trunc (g.durationSamples * in.envelopeShape * 0.5);
    g.shape = in.envelopeShape;

    const auto scatter = 2.0 * clampUnit (in.randomPosition);
    auto x = (double) in.centreX, y = (double) in.centreY;
    {
        // Separate initialisers fix the order of the draws; within one product the two calls could
        // be made in either order.
        const auto r1 = centred(), r2 = centred();
        x = clampUnit (x + r1 * r2 * scatter);
        const auto r3 = centred(), r4 = centred();
        y = clampUnit (y + r3 * r4 * scatter);
    }

    const auto glide = sr * seconds;
    auto m = in.motion * 2.5 * centred();
    const auto tx = clampUnit (x + centred() * m);
    m = in.motion * 2.5 * centred();
    const auto ty = clampUnit (y + centred() * m);
    g.x = (float) x;
    g.y = (float) y;
    // The drift per sample that reaches the target point after the grain's duration; a grain of no
    // length stays put instead of dividing by 0.
    g.dx = glide > 0.0 ? (float) ((tx - x) / glide) : 0.0f;
    g.dy = glide > 0.0 ? (float) ((ty - y) / glide) : 0.0f;

    // With randomGain 1, a draw of 0.5 gives 0.1, which is -20 dB.
    g.gain = (float) std::pow (10.0, -2.0 * unit() * in.randomGain);
    g.forward = unit() > in.backward;
    g.rate = (float) rate;
    g.muted = unit() > in.density;

    const auto r = unit();
    // Rounds to the nearest channel: with three inputs, draws below 0.25 give 0 and those from
    // 0.75 give 2, so the outer channels get half the middle one's share. -1 marks a grain without
    // input, which renders silence.
    g.channel = in.inputChannels > 0 ? (int) std::trunc (r * (in.inputChannels - 1) + 0.5) : -1;
    return g;
}

//==============================================================================
void GrainManager::managePairs() noexcept
{
    // Retiring slots are left out although they may still sound, so a raised target is met with
    // new pairs without waiting for them.
    const auto isActive = [] (int s)
    { return s == claimed || s == starting || s == inUse; };
    auto count = 0;

    for (auto& slot : slots)
        count += isActive (slot.state.load()) ? 1 : 0;

    const auto wanted = target.load();

    // n counts attempts, so the loop ends even when no slot is free. The shortfall stays out of
    // count and is tried again in the next pass.
    for (auto n = count; n < wanted; ++n)
    {
        for (auto& slot : slots)
        {
            auto expected = (int) freeSlot;

            if (slot.state.compare_exchange_strong (expected, claimed))
            {
                slot.start = drawGrain (takeDrawInputs(), managerRandom);
                // The release store makes the finished start visible to the audio thread before
                // the state that announces it.
                slot.state.store (starting, std::memory_order_release);
                ++count;
                break;
            }
        }
    }

    for (auto n = wanted; n < count;)
    {
        auto retired = false;

        for (auto& slot : slots)
        {
            for (auto from : { (int) inUse, (int) starting })
            {
                auto expected = from;

                // The exchange fails if the audio thread has just moved the slot on; the search
                // then goes to the next candidate.
                if (slot.state.compare_exchange_strong (expected, retiring))
                {
                    retired = true;
                    break;
                }
            }

            if (retired)
                break;
        }

        // Without this exit the loop would spin, since count falls only when a slot was retired.
        if (! retired)
            break;

        --count;
    }

    current = count;
}

//==============================================================================
void GrainManager::beginBlock (const float* const* channels, int numChannels, int64_t length, Random15& audioRandom) noexcept
{
    // Only the pointers are kept, so the channels and the generator must outlive the block's
    // render calls.
    history = channels;
    historyChannels = channels != nullptr ? numChannels : 0;
    historyLength = length;
    random = &audioRandom;
    blockInputs = takeDrawInputs();
    sampleIndex = 0;
    written.fill (false);

    for (int k = 0; k < numPairs; ++k)
    {
        auto& slot = slots[(size_t) k];
        auto state = slot.state.load (std::memory_order_acquire);

        if (state == starting)
        {
            // On failure the exchange puts the state it found into the local copy, so a slot
            // retired in the meantime is handled by the branch below in this same block.
            if (slot.state.compare_exchange_strong (state, inUse, std::memory_order_acq_rel))
            {
                voices[(size_t) (2 * k)].start (slot.start, clock);
                voices[(size_t) (2 * k + 1)].state = GrainVoice::idle;
                active[(size_t) k] = true;
                stopping[(size_t) k] = false;
                continue;
            }
        }

        if (state == retiring)
        {
            if (! active[(size_t) k])
            {
                // Retired before its voices ever started, so there is no release to wait for.
                slot.state.store (freeSlot, std::memory_order_release);
            }
            else if (! stopping[(size_t) k])
            {
                stopping[(size_t) k] = true;

                for (auto v : { 2 * k, 2 * k + 1 })
                    if (voices[(size_t) v].state != GrainVoice::idle)
                        voices[(size_t) v].stopRequested = true;
            }
        }
    }
}

void GrainManager::startVoice (int voice, uint64_t now) noexcept
{
    // Grains restarted within a block share the settings copied at its start.
    voices[(size_t) voice].start (drawGrain (blockInputs, *random), now);
}

void GrainManager::updateRecord (int voice) noexcept
{
    const auto& v = voices[(size_t) voice];
    auto& r = records[(size_t) voice];
    r.x = v.x;
    r.y = v.y;
    r.reserved = v.envelope * v.gain;
    r.off = v.muted ? 1.0f : 0.0f;
    r.reserved2 = v.shape;
}

void GrainManager::renderSample (int64_t writePosition) noexcept
{
    renderBlock (writePosition, 1);
}

void GrainManager::renderBlock (int64_t firstWritePosition, int numFrames) noexcept
{
    const auto start = sampleIndex;
    // Repeated calls append to the same buffers, and frames beyond their end are dropped.
    const auto n = std::clamp (numFrames, 0, maxFrames - start);

    // Pair by pair over the block: the pairs do not depend on each other,
    // only on the clock, which each sample of the block knows.
    for (int k = 0; k < numPairs; ++k)
    {
        const auto a = 2 * k, b = 2 * k + 1;
        auto* outA = outputs[(size_t) a].data() + start;
        auto* outB = outputs[(size_t) b].data() + start;

        if (! active[(size_t) k])
        {
            std::fill_n (outA, n, 0.0f);
            std::fill_n (outB, n, 0.0f);
            continue;
        }

        auto& va = voices[(size_t) a];
        auto& vb = voices[(size_t) b];
        auto writePosition = firstWritePosition;

        for (int s = 0; s < n; ++s)
        {
            const auto now = clock + (uint64_t) s + 1;

            // Between breakpoints each voice renders its run at once.
            if (const auto run = vb.quietRun (now, va.quietRun (now, n - s)); run > 0)
            {
                // The first voice's quiet run was the limit for the second's, so this length holds
                // for both.
                va.renderRun (outA + s, run, history, historyChannels, historyLength, writePosition);
                vb.renderRun (outB + s, run, history, historyChannels, historyLength, writePosition);
                written[(size_t) a] = written[(size_t) a] || va.isSounding();
                written[(size_t) b] = written[(size_t) b] || vb.isSounding();
                s += run - 1;
                // Same wrap as the single step below: length 100, position 98 and a run of 5 lead
                // to 3.
                writePosition = historyLength > 0 ? (writePosition + run) % historyLength : 0;
                continue;
            }

            if (va.step (now))
            {
                // The new voice still takes its first step in this sample. In the opposite case
                // below, the first voice has already stepped and begins with the next sample.
                startVoice (b, now);
                // The release takes over the partner's step if that is larger: an attack of 1000
                // samples against one of 2205 shortens the release to about 1000, so this voice
                // has faded before its partner can restart it.
                va.keepStepAtLeast (vb.envelopeStep);
            }

            if (vb.step (now))
            {
                startVoice (a, now);
                vb.keepStepAtLeast (va.envelopeStep);
            }

            outA[s] = va.isSounding() ? va.read (history, historyChannels, historyLength, writePosition) * va.envelope * va.gain : 0.0f;
            outB[s] = vb.isSounding() ? vb.read (history, historyChannels, historyLength, writePosition) * vb.envelope * vb.gain : 0.0f;
            written[(size_t) a] = written[(size_t) a] || va.isSounding();
            written[(size_t) b] = written[(size_t) b] || vb.isSounding();

            // Voices turn idle only through step(), so the quiet-run path needs no such check.
            // Once the slot is stored as free the manager may refill it.
            if (va.state == GrainVoice::idle && vb.state == GrainVoice::idle)
            {
                active[(size_t) k] = false;
                slots[(size_t) k].state.store (freeSlot, std::memory_order_release);
                std::fill (outA + s + 1, outA + n, 0.0f);
                std::fill (outB + s + 1, outB + n, 0.0f);
                break;
            }

            if (++writePosition >= historyLength)
                writePosition = 0;
        }

        updateRecord (a);
        updateRecord (b);
    }

    // Moved only after the last pair, because each pair counts its samples from the same clock.
    clock += (uint64_t) n;
    sampleIndex += n;
}

void GrainManager::endBlock() noexcept
{
    // If no slot is offered, this block's records are skipped rather than waited for.
    if (auto* slot = published.beginWrite())
    {
        *slot = records;
        published.publish();
    }
}
