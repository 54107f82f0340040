/*
 * Records the input into a ring and, while it is held, plays a set of looping voices from that
 * ring into eight wet slots, which are then mixed with the dry signal. Setters store their values
 * in atomics and raise serials; the audio side picks the changes up at the start of each block, so
 * it needs no lock. A block takes the layout, moves the pans, plans what each sample does, records
 * or plays in runs, writes the outputs and publishes its state for readers. Captures travel
 * through the pointers incoming, active and retired, so that the audio side hands them back
 * instead of deleting them.
 */
#include "GlaskorEngine.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <juce_audio_basics/juce_audio_basics.h>

#include "GlaskorParams.h"
#include "dsp/SignalHelpers.h"
#include "dsp/Smoother.h"
#include "platform/Random15.h"

namespace
{
// Enough for many of the values here, because a serial raised with release order after them, and
// read with acquire order, makes them visible.
constexpr auto relaxed = std::memory_order_relaxed;

// The pan index that feeds each slot: pan index k feeds slot 0, 2, 1, 3,
// 4, 7, 5, 6 for k = 0 … 7.
constexpr int panOfSlot[GlaskorEngine::numSlots] = { 0, 2, 1, 3, 4, 6, 7, 5 };

// Groups of output counts that share one routing. voiceSlots, usedSlots and writeOutputs each
// switch on it and must agree about which slots are in play.
enum class Layout
{
    one, // 1 or 3 outputs (and any count the framework assigns one slot to)
    two,
    four,
    five,
    sixOrSeven,
    eight
};

// Tests from the top down: 12 outputs count as eight and 7 as sixOrSeven, while 3 passes every
// test and ends as one.
Layout layoutFor (int numOutputs) noexcept
{
    if (numOutputs >= 8)
        return Layout::eight;
    if (numOutputs >= 6)
        return Layout::sixOrSeven;
    if (numOutputs == 5)
        return Layout::five;
    if (numOutputs == 4)
        return Layout::four;
    if (numOutputs == 2)
        return Layout::two;

    return Layout::one;
}

// The slots that the voices' sums go to.
int voiceSlots (Layout layout, bool stereo) noexcept
{
    // Bit s stands for slot s. 0x1b is 16 + 8 + 2 + 1, so slots 4, 3, 1 and 0, without the centre
    // slot 2.
    switch (layout)
    {
        case Layout::eight:
            return 0xff;
        case Layout::sixOrSeven:
        case Layout::five:
            return 0x1f;
        case Layout::four:
            return 0x1b;
        case Layout::two:
            return 0x03;
        case Layout::one:
        default:
            // With one input, slots 0 and 1 are both summed because writeOutputs averages them
            // into the single output. With two inputs only slot 0 is written out.
            return stereo ? 0x01 : 0x03;
    }
}

bool isSilent (float gain) noexcept
{
    // A negated comparison, so that a NaN gain, for which >= is false, counts as silent too.
    return ! (std::abs (gain) >= GlaskorEngine::silentGain);
}
} // namespace

//==============================================================================
GlaskorEngine::GlaskorEngine (Random15& randomToUse)
    : random (randomToUse),
      kernels (GlaskorVoiceKernels::get())
{
    // A new voice hears pan index 1 only, until its first pans glide in.
    for (auto& voice : voices)
    {
        // Index 1 feeds slot 2 (see panOfSlot). A layout without that slot, such as two outputs,
        // hears a new voice only once its other pans have moved.
        voice.panLeft[1] = voice.panRight[1] = 1.0f;
        voice.panTargetLeft[1] = voice.panTargetRight[1] = 1.0f;
    }

    // The control side's copy starts with the same pans as the voices, so both agree before the
    // first setVoicePans.
    for (auto& layout : layouts)
    {
        layout.panLeft[1].store (1.0f, relaxed);
        layout.panRight[1].store (1.0f, relaxed);
    }

    for (auto& p : publishedPositions)
        p.store (0.0, relaxed);

    for (auto& l : publishedLevels)
        l.store (0.0f, relaxed);
}

GlaskorEngine::~GlaskorEngine()
{
    // Frees the capture being played as well, so process must no longer be running.
    delete incoming.exchange (nullptr);
    delete retired.exchange (nullptr);
    delete active.exchange (nullptr);
}

//==============================================================================
bool GlaskorEngine::setCaptureLength (int numFrames)
{
    const juce::ScopedLock sl (captureLock);

    // The old captures go before the new one is allocated, so the two need not fit in memory
    // together. This deletes the active capture, so process must not run meanwhile.
    delete incoming.exchange (nullptr);
    delete retired.exchange (nullptr);
    delete active.exchange (nullptr);
    captureLength = 0;

    std::unique_ptr<GlaskorCapture> capture;

    try
    {
        capture = std::make_unique<GlaskorCapture> (numFrames);
    }
    catch (const std::bad_alloc&)
    {
        // When memory runs out the engine is left without a capture: the length is 0, active is
        // null and process returns false until a later call succeeds.
        publish();
        return false;
    }

    active = capture.release();
    captureLength = numFrames;
    overview.setCaptureLength (numFrames);
    overview.clear();

    // Nothing is held over a silent capture.
    freezeRequests.store (0);
    hold.restore (false);
    publish();
    return true;
}

// Puts a capture in place directly, where offerCapture leaves that to the audio thread. It may
// have a different length from the current one. The active capture is deleted here, so process
// must not be running. A null pointer changes nothing.
void GlaskorEngine::installCapture (std::unique_ptr<GlaskorCapture> capture)
{
    if (capture == nullptr)
        return;

    const juce::ScopedLock sl (captureLock);

    delete incoming.exchange (nullptr);
    delete retired.exchange (nullptr);
    delete active.exchange (nullptr);

    captureLength = capture->getLength();
    overview.setCaptureLength (capture->getLength());
    // After setCaptureLength, since adopt loads the capture's peaks into the overview.
    adopt (*capture);
    active = capture.release();
    publish();
}

void GlaskorEngine::setEnvelopeStep (float step) noexcept
{
    // The level change per sample in a fade: 1 fades within one sample, 1.0e-6 takes about a
    // million. The lower limit keeps the step above zero, without which a fade would not end.
    envelopeStep.store (juce::jlimit (1.0e-6f, 1.0f, step));
}

//==============================================================================
void GlaskorEngine::setVoiceCount (int count) noexcept
{
    // The release order pairs with the acquire load in takeLayout: set up the voices to be added
    // first, then raise the count.
    voiceCount.store (juce::jlimit (2, maxVoices, count), std::memory_order_release);
}

// Stores the value, then raises the voice's own serial, then the common one. takeLayout reads them
// the other way round, so whoever sees a new serial also sees the value stored before it. A
// negative or non-finite start becomes 0.
void GlaskorEngine::setVoiceLoopStart (int voice, float loopStart) noexcept
{
    if (voice < 0 || voice >= maxVoices)
        return;

    auto& layout = layouts[(size_t) voice];
    layout.loopStart.store (std::isfinite (loopStart) ? std::max (0.0f, loopStart) : 0.0f, relaxed);
    layout.startSerial.fetch_add (1, std::memory_order_release);
    layoutSerial.fetch_add (1, std::memory_order_release);
}

void GlaskorEngine::setVoiceLoopEnd (int voice, float loopEnd) noexcept
{
    if (voice < 0 || voice >= maxVoices)
        return;

    auto& layout = layouts[(size_t) voice];
    layout.loopEnd.store (std::isfinite (loopEnd) ? std::max (0.0f, loopEnd) : 0.0f, relaxed);
    // Start and end have separate serials because restart may have drawn either of them at random:
    // setting one replaces that one in the voice and leaves the other as drawn.
    layout.endSerial.fetch_add (1, std::memory_order_release);
    layoutSerial.fetch_add (1, std::memory_order_release);
}

void GlaskorEngine::setVoiceSpeed (int voice, float speed) noexcept
{
    if (voice < 0 || voice >= maxVoices)
        return;

    auto& layout = layouts[(size_t) voice];
    // Frames per sample, not negative. renderVoice relies on this when it looks for the loop's end
    // ahead of the position. At 0 the voice rests on one spot.
    layout.speed.store (std::isfinite (speed) ? juce::jlimit (0.0f, 64.0f, speed) : 0.0f, relaxed);
    layout.speedSerial.fetch_add (1, std::memory_order_release);
    layoutSerial.fetch_add (1, std::memory_order_release);
}

void GlaskorEngine::setVoicePans (int voice, const float* left, const float* right) noexcept
{
    if (voice < 0 || voice >= maxVoices)
        return;

    auto& layout = layouts[(size_t) voice];

    // Both arrays must hold numSlots gains, ordered by pan index and not by slot; buildRows does
    // the translation.
    for (int k = 0; k < numSlots; ++k)
    {
        layout.panLeft[(size_t) k].store (left[k], relaxed);
        layout.panRight[(size_t) k].store (right[k], relaxed);
    }

    layout.panSerial.fetch_add (1, std::memory_order_release);
    layoutSerial.fetch_add (1, std::memory_order_release);
}

void GlaskorEngine::restartVoice (int voice) noexcept
{
    if (voice < 0 || voice >= maxVoices)
        return;

    // Only marks the restart; takeLayout carries it out at the next block. Several calls before
    // that block make one restart.
    layouts[(size_t) voice].restartSerial.fetch_add (1, std::memory_order_release);
    layoutSerial.fetch_add (1, std::memory_order_release);
}

// restart reads these afresh each time a voice turns, so they need no serial: a change is heard at
// a voice's next turn and does not disturb the loop it is in. A fraction of 0 keeps the loops as
// they were set.
void GlaskorEngine::setRestartDraws (float begin, float end, float randomFraction) noexcept
{
    drawBegin.store (begin, relaxed);
    drawEnd.store (end, relaxed);
    drawFraction.store (randomFraction, relaxed);
}

void GlaskorEngine::setPanDraws (float spread, int numOutputs, bool stereoInput) noexcept
{
    // Used by drawRestartPans at a voice's next turn, like the loop draws.
    panSpread.store (spread, relaxed);
    panOutputs.store (numOutputs, relaxed);
    panStereo.store (stereoInput, relaxed);
}

void GlaskorEngine::setGainTarget (float g) noexcept
{
    gainTarget.store (std::isfinite (g) ? juce::jlimit (0.0f, 4.0f, g) : 0.0f);
}

void GlaskorEngine::setNormalisationTarget (float n) noexcept
{
    // A non-finite factor becomes 1, which leaves the level unscaled, whereas a non-finite gain
    // becomes 0, silence.
    normTarget.store (std::isfinite (n) ? juce::jlimit (0.0f, 1.0f, n) : 1.0f);
}

void GlaskorEngine::requestPhases (PhaseRequest request) noexcept
{
    // Requests gather as bits, so a reset and a randomise can wait side by side, and the same one
    // asked for twice is served once.
    if (request != PhaseRequest::none)
        phaseRequest.fetch_or ((int) request, std::memory_order_release);
}

bool GlaskorEngine::isPhaseRequestPending (PhaseRequest request) const noexcept
{
    // True until finishPhaseRequest clears the bit, at the end of the block that serves the
    // request.
    return (phaseRequest.load() & (int) request) != 0;
}

//==============================================================================
bool GlaskorEngine::offerCapture (std::unique_ptr<GlaskorCapture> capture)
{
    if (capture == nullptr)
        return false;

    const juce::ScopedLock sl (captureLock);
    // Makes room for the exchange: takeOfferedCapture takes nothing new while a retired capture is
    // waiting.
    delete retired.exchange (nullptr);

    if (capture->getLength() != captureLength.load())
        return false;

    // One offered before and not taken yet is never seen by the audio thread.
    delete incoming.exchange (capture.release(), std::memory_order_acq_rel);
    return true;
}

// Has to be called from time to time outside the audio thread, since an uncollected capture holds
// up the next offer. The first test avoids the lock when there is nothing to free.
void GlaskorEngine::collectRetiredCaptures()
{
    if (retired.load() == nullptr)
        return;

    const juce::ScopedLock sl (captureLock);
    delete retired.exchange (nullptr);
}

void GlaskorEngine::takeOfferedCapture() noexcept
{
    // The capture it would replace has nowhere to go until the last one
    // handed back is freed; it waits for a later block.
    if (incoming.load (relaxed) == nullptr || retired.load (std::memory_order_acquire) != nullptr)
        return;

    // The pointer may have changed since the load above, so the result of the exchange is the one
    // that counts and is tested again.
    auto* offered = incoming.exchange (nullptr, std::memory_order_acq_rel);

    if (offered == nullptr)
        return;

    auto* previous = active.load (relaxed);

    if (previous == nullptr || offered->getLength() != previous->getLength())
    {
        // Handed back unused through retired, because deleting it here would free memory on the
        // audio thread.
        retired.store (offered, std::memory_order_release);
        return;
    }

    adopt (*offered);
    active.store (offered, std::memory_order_release);
    // No pointer is lost: retired was seen empty above, and nothing but this method puts a capture
    // into it.
    retired.store (previous, std::memory_order_release);
}

void GlaskorEngine::adopt (GlaskorCapture& capture) noexcept
{
    // The restored hold state wins over requests made before it came.
    freezeRequests.store (0);
    hold.restore (capture.holding);

    // Restored positions win over restarts that were asked for before.
    if (capture.hasPositions)
    {
        // Marking the restart serials as seen stops takeLayout from sending the voices back to
        // their loop starts.
        for (int v = 0; v < maxVoices; ++v)
        {
            voices[(size_t) v].position = capture.positions[(size_t) v];
            voices[(size_t) v].restartSeen = layouts[(size_t) v].restartSerial.load (std::memory_order_acquire);
        }
    }

    overview.load (capture.peaks);
}

//==============================================================================
void GlaskorEngine::takeLayout() noexcept
{
    // The count first: a setter stores it after the voices it adds.
    const auto count = juce::jlimit (2, maxVoices, voiceCount.load (std::memory_order_acquire));
    const auto serial = layoutSerial.load (std::memory_order_acquire);

    // One comparison spares the walk over the voices in blocks where nothing was set.
    if (serial != layoutSeen)
    {
        layoutSeen = serial;

        for (int v = 0; v < maxVoices; ++v)
        {
            auto& layout = layouts[(size_t) v];
            auto& voice = voices[(size_t) v];

            if (const auto s = layout.startSerial.load (std::memory_order_acquire); s != voice.startSeen)
            {
                // Keeps the serial that was read before the value. A setter that comes in between
                // raises it again, and the next block takes the newer value.
                voice.startSeen = s;
                voice.loopStart = layout.loopStart.load (relaxed);
            }

            if (const auto s = layout.endSerial.load (std::memory_order_acquire); s != voice.endSeen)
            {
                voice.endSeen = s;
                voice.loopEnd = layout.loopEnd.load (relaxed);
            }

            if (const auto s = layout.speedSerial.load (std::memory_order_acquire); s != voice.speedSeen)
            {
                voice.speedSeen = s;
                voice.speed = layout.speed.load (relaxed);
            }

            if (const auto s = layout.panSerial.load (std::memory_order_acquire); s != voice.panSeen)
            {
                voice.panSeen = s;

                for (int k = 0; k < numSlots; ++k)
                {
                    voice.panTargetLeft[k] = layout.panLeft[(size_t) k].load (relaxed);
                    voice.panTargetRight[k] = layout.panRight[(size_t) k].load (relaxed);
                }
            }

            if (const auto s = layout.restartSerial.load (std::memory_order_acquire); s != voice.restartSeen)
            {
                // Tested after the loop start, so the voice jumps to the start just taken. The
                // level drops to 0 at once and rises again by blockStep.
                voice.restartSeen = s;
                voice.level = 0.0f;
                voice.step = blockStep;
                voice.position = voice.loopStart;
            }
        }
    }

    // One past the last voice that needs work, at least 1. A voice dropped from the count stays
    // included while it fades: with a count of 3 and voice 5 still sounding, visited is 6.
    visited = 1;

    for (int v = 0; v < maxVoices; ++v)
    {
        auto& voice = voices[(size_t) v];
        voice.active = v < count;

        if (voice.active || voice.level != 0.0f)
            visited = v + 1;
    }
}

void GlaskorEngine::smoothPans() noexcept
{
    for (auto& voice : voices)
    {
        for (int k = 0; k < numSlots; ++k)
        {
            // Moves 8 % of the remaining way per block: from 1 towards 0 the gain goes 0.92,
            // 0.8464 and so on. The glide therefore counts blocks, not samples, and takes longer
            // in time with longer blocks.
            voice.panLeft[k] = (float) ((double) voice.panLeft[k] + 0.08 * ((double) voice.panTargetLeft[k] - (double) voice.panLeft[k]));
            voice.panRight[k] = (float) ((double) voice.panRight[k] + 0.08 * ((double) voice.panTargetRight[k] - (double) voice.panRight[k]));
        }
    }
}

// Called when an active voice has faded out at its loop's turn. It may draw a new loop and new
// pans, then starts the voice from the loop start.
void GlaskorEngine::restart (Voice& voice) noexcept
{
    const auto fraction = drawFraction.load (relaxed);

    if (fraction != 0.0f)
    {
        const auto length = (float) captureLength.load (relaxed);
        // Drawn values go into the voice only. The layout keeps the set ones, and a later setter
        // call replaces what was drawn.
        voice.loopStart = GlaskorParams::drawLoopStart (drawBegin.load (relaxed), fraction, length, random);
        voice.loopEnd = GlaskorParams::drawLoopEnd (drawEnd.load (relaxed), fraction, length, random);
    }

    voice.position = voice.loopStart;
    // The step was negative from the fade-out. Left so, the level would fall below 0 at the next
    // sample and the voice would restart over and over without sounding.
    voice.step = blockStep;
    drawRestartPans (voice);
}

void GlaskorEngine::drawRestartPans (Voice& voice) noexcept
{
    float left[numSlots], right[numSlots];
    // The draw works on copies that start from the present targets, so an entry it does not write
    // keeps its value. Only the targets change; smoothPans then glides towards them.
    std::copy (std::begin (voice.panTargetLeft), std::end (voice.panTargetLeft), left);
    std::copy (std::begin (voice.panTargetRight), std::end (voice.panTargetRight), right);
    GlaskorParams::drawVoicePans (random, panSpread.load (relaxed), panOutputs.load (relaxed), panStereo.load (relaxed), left, right);
    std::copy (left, left + numSlots, voice.panTargetLeft);
    std::copy (right, right + numSlots, voice.panTargetRight);
}

//==============================================================================
int GlaskorEngine::usedSlots (int numOutputs, bool stereoInput) noexcept
{
    switch (layoutFor (numOutputs))
    {
        case Layout::eight:
            return 0xff;
        case Layout::sixOrSeven:
            // 0x9f is 0x1f plus slot 7. That slot belongs to the output but is filled with
            // silence, so voiceSlots leaves it out.
            return 0x9f;
        case Layout::five:
            return 0x1f;
        case Layout::four:
            return 0x1b;
        case Layout::two:
            return 0x03;
        case Layout::one:
        default:
            return 0x01;
    }
}

// Turns each voice's pans into a short list of destination slots with their left and right gains,
// leaving out the pairs that are silent on both sides, so the kernel only works on slots that are
// heard.
void GlaskorEngine::buildRows (int numOutputs, bool stereo) noexcept
{
    usedSlotMask = voiceSlots (layoutFor (numOutputs), stereo);

    for (int v = 0; v < visited; ++v)
    {
        const auto& voice = voices[(size_t) v];
        auto& rows = voiceRows[(size_t) v];
        int n = 0;

        for (int s = 0; s < numSlots; ++s)
        {
            if (((usedSlotMask >> s) & 1) == 0)
                continue;

            // Pans are kept by pan index and rows by slot: slot 1 takes pan 2, slot 7 takes pan 5.
            const auto k = panOfSlot[s];
            const auto left = isSilent (voice.panLeft[k]) ? 0.0f : voice.panLeft[k];
            const auto right = ! stereo || isSilent (voice.panRight[k]) ? 0.0f : voice.panRight[k];

            if (left != 0.0f || right != 0.0f)
                rows[(size_t) n++] = { wet[(size_t) s].data(), left, right };
        }

        // Can be 0 for a voice that no slot hears; its position and level still move on in
        // renderVoice.
        voiceRowCounts[(size_t) v] = n;
    }
}

//==============================================================================
bool GlaskorEngine::process (const float* input0, const float* input1, float* const* slots, int numOutputs, int numSamples, float mixTarget) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    // Once per call and before the first block, so the capture stays the same for the whole
    // buffer.
    takeOfferedCapture();

    // Without a capture the outputs are left untouched, and the result tells the caller so.
    if (active.load (relaxed) == nullptr)
        return false;

    // Longer buffers are cut up, so the per-sample arrays need to hold no more than maxBlockSize
    // entries.
    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        const auto n = std::min (maxBlockSize, numSamples - start);
        // Each of the numSlots pointers is shifted, whatever the number of outputs, so slots must
        // have that many entries.
        float* shifted[numSlots];

        for (int s = 0; s < numSlots; ++s)
            shifted[s] = slots[s] + start;

        processBlock (input0 + start, input1 != nullptr ? input1 + start : nullptr, shifted, numOutputs, n, mixTarget);
    }

    return true;
}

void GlaskorEngine::processBlock (const float* input0, const float* input1, float* const* slots, int numOutputs, int numSamples, float mixTarget) noexcept
{
    const auto stereo = input1 != nullptr;
    // Read once, before takeLayout, which gives it to restarted voices; all fades begun in this
    // block then share one step.
    blockStep = envelopeStep.load (relaxed);
    takeLayout();

    // Fixed for the block. finishPhaseRequest clears only the bits taken here, so a request of the
    // other kind arriving meanwhile is kept for the next block.
    blockPhaseRequest = phaseRequest.load (std::memory_order_acquire) & 3;

    // The voices fall silent within a block that serves a phase request.
    if (blockPhaseRequest != 0)
        for (int v = 0; v < visited; ++v)
            voices[(size_t) v].step = -1.0f / (float) numSamples;

    // Needs the targets from takeLayout, and buildRows needs the result, so these steps keep their
    // order.
    smoothPans();
    buildRows (numOutputs, stereo);
    // Reads and clears in one operation, so a request made at the same moment is either taken now
    // or left for the next block.
    const auto requests = freezeRequests.exchange (0, std::memory_order_acq_rel);
    hold.beginBlock ((requests & holdRequestBit) != 0, (requests & releaseRequestBit) != 0);

    // The per-sample plan: smoothed scalars and what each sample does.
    const auto nt = (double) normTarget.load (relaxed);
    const auto gt = (double) gainTarget.load (relaxed);
    const auto mt = (double) (std::isfinite (mixTarget) ? juce::jlimit (0.0f, 1.0f, mixTarget) : 0.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        norm = smoothingStep (norm, nt, 0.005);
        gain = smoothingStep (gain, gt, 0.0005);
        mix = smoothingStep (mix, mt, 0.0005);
        mixes[(size_t) i] = (float) mix;

        float factor;
        const auto kind = hold.step (factor);
        sampleKinds[(size_t) i] = kind;
        fadeFactors[(size_t) i] = factor;
        // Joins the hold's fade, the normalisation and the output gain in one factor, applied once
        // to the voices' sum. Recorded samples do not use it.
        playScales[(size_t) i] = kind == GlaskorHold::Sample::play ? (float) ((double) factor * norm * gain) : 0.0f;
    }

    // The voices add to these rows, and recordSamples writes just one or two of them, so what the
    // last block left must go.
    for (auto& row : wet)
        std::fill_n (row.begin(), numSamples, 0.0f);

    // Runs of recorded and of played samples.
    for (int i = 0; i < numSamples;)
    {
        // Every kind other than play counts as recording here, the fades included. Record, record,
        // play, play, play gives the runs 0 to 2 and 2 to 5.
        const auto playing = sampleKinds[(size_t) i] == GlaskorHold::Sample::play;
        auto end = i + 1;

        while (end < numSamples && (sampleKinds[(size_t) end] == GlaskorHold::Sample::play) == playing)
            ++end;

        if (playing)
            playSamples (i, end, stereo);
        else
            recordSamples (input0, input1, i, end, numOutputs);

        i = end;
    }

    writeOutputs (input0, input1, slots, numOutputs, numSamples);
    // Moves the voices only after the block has been rendered, and before publish, so readers get
    // the new positions.
    finishPhaseRequest (numSamples);
    publish();
}

//==============================================================================
void GlaskorEngine::recordSamples (const float* input0, const float* input1, int start, int end, int numOutputs) noexcept
{
    auto& capture = *active.load (relaxed);
    const auto mask = capture.getMask();
    const auto stereo = input1 != nullptr;
    const auto monoOnCentre = ! stereo && (numOutputs == 5 || numOutputs == 6);
    auto w = capture.writeIndex;

    for (int i = start; i < end; ++i)
    {
        // Advances before writing, so writeIndex names the newest frame. The mask brings it back
        // to the ring's start.
        w = (w + 1) & mask;
        const auto factor = fadeFactors[(size_t) i];
        const auto left = factor * input0[i];
        // One input is stored in both channels, so the capture always holds two.
        const auto right = stereo ? factor * input1[i] : left;
        capture.setSample (w, 0, left);
        capture.setSample (w, 1, right);

        // The overview follows the recording, not its fades.
        if (sampleKinds[(size_t) i] == GlaskorHold::Sample::record)
            overview.push (stereo ? (input0[i] + input1[i]) * 0.5f : input0[i]);

        // While recording, the wet signal is the faded input itself. Mono goes to the centre slot
        // 2 for 5 or 6 outputs, otherwise to slots 0 and 1 alike.
        if (stereo)
        {
            wet[0][(size_t) i] = left;
            wet[1][(size_t) i] = right;
        }
        else if (monoOnCentre)
        {
            wet[2][(size_t) i] = left;
        }
        else
        {
            wet[0][(size_t) i] = left;
            wet[1][(size_t) i] = left;
        }
    }

    capture.writeIndex = w;
}

void GlaskorEngine::playSamples (int start, int end, bool stereo) noexcept
{
    for (int v = 0; v < visited; ++v)
    {
        const auto& voice = voices[(size_t) v];

        // Skips voices that are silent and outside the count. Such voices can lie below visited
        // when a later one is still fading.
        if (voice.level != 0.0f || voice.active)
            renderVoice (v, start, end, stereo);
    }

    for (int s = 0; s < numSlots; ++s)
    {
        if (((usedSlotMask >> s) & 1) == 0)
            continue;

        auto* row = wet[(size_t) s].data();

        // The gain is applied after the voices are summed, one pass per slot instead of one per
        // voice.
        for (int i = start; i < end; ++i)
            row[i] *= playScales[(size_t) i];
    }
}

// Renders one voice in pieces: stretches at full level inside the loop, fades, and the restart
// between two turns. Each piece goes through read, which moves position and n together, so the
// loop goes on exactly where the last piece stopped, even across a restart in the middle of a run.
void GlaskorEngine::renderVoice (int index, int start, int end, bool stereo) noexcept
{
    auto& voice = voices[(size_t) index];
    const auto& capture = *active.load (relaxed);
    const auto* frames = capture.getFrames();
    const auto mask = capture.getMask();
    const auto writeIndex = (double) capture.writeIndex;
    const auto* rows = voiceRows[(size_t) index].data();
    const auto numRows = voiceRowCounts[(size_t) index];
    auto n = start;

    auto read = [&] (const float* levelsOrNull, int count)
    {
        // Positions count from the write index, and the first sample lies one step ahead. At
        // position 0 and speed 1 that is writeIndex + 1, the oldest frame of the ring. Null levels
        // stand for level 1 throughout.
        kernels.render (frames, mask, voice.position + (double) voice.speed + writeIndex, voice.speed, levelsOrNull, count, rows, numRows, stereo, n);
        voice.position += (double) count * (double) voice.speed;
        n += count;
    };

    while (n < end)
    {
        // Silent from here on.
        if (voice.level == 0.0f && ! voice.active)
            break;

        const auto remaining = end - n;

        if (blockPhaseRequest != 0)
        {
            // Only the fade moves; no loop turn, no restart.
            auto level = voice.level;

            for (int j = 0; j < remaining; ++j)
                levels[(size_t) j] = level = juce::jlimit (0.0f, 1.0f, level + voice.step);

            read (levels.data(), remaining);
            voice.level = level;
            break;
        }

        if (voice.level == 1.0f)
        {
            // Looks at the frame that would be read next. At position 99, speed 1 and loop end 100
            // it is 100, so the turn begins and 99 was the last frame at full level. The fade-out
            // itself reads on past the loop end.
            const auto next = voice.position + (double) voice.speed;

            if (next >= (double) voice.loopEnd || next < (double) voice.loopStart || ! voice.active)
            {
                // The loop end (or a segment moved past the voice): fade out.
                voice.step = -blockStep;
            }
            else
            {
                // Level 1 for every sample still inside the loop.
                auto count = remaining;
                const auto speed = (double) voice.speed;

                // Mostly the whole run lies inside the loop.
                if (speed > 0.0 && voice.position + (double) remaining * speed >= (double) voice.loopEnd)
                {
                    const auto room = ((double) voice.loopEnd - voice.position) / speed;
                    // The number of steps that stay below the end: from 90 at speed 3 to 100, room
                    // is 3.33, so 4 - 1 = 3 samples at 93, 96 and 99. At speed 2 room is exactly 5
                    // and gives 4, ending at 98. At least 1, since the next frame was found inside
                    // the loop.
                    count = (int) std::clamp (std::ceil (room) - 1.0, 1.0, (double) remaining);

                    // The division can round either way. These two loops shift the count until its
                    // last sample is inside the loop and the following one is not.
                    while (count > 1 && voice.position + (double) count * speed >= (double) voice.loopEnd)
                        --count;

                    while (count < remaining && voice.position + (double) (count + 1) * speed < (double) voice.loopEnd)
                        ++count;
                }

                read (nullptr, count);
                continue;
            }
        }

        // A fade: the level moves by its step each sample until it reaches
        // 1 (the loop body follows) or 0 (the voice restarts, or goes).
        auto level = voice.level;
        auto count = 0;
        auto ended = false;

        while (count < remaining)
        {
            level += voice.step;

            if (level >= 1.0f)
            {
                // Set to exactly 1, because the loop body is entered by comparing the level with
                // 1.0f.
                level = 1.0f;
                levels[(size_t) count++] = level;
                break;
            }

            // Below 0, not at 0: with a step of -0.25 the level goes 0.75, 0.5, 0.25, 0, and the
            // next sample, held at 0, ends the fade.
            if (level < 0.0f)
            {
                level = 0.0f;
                levels[(size_t) count++] = level;
                ended = true;
                break;
            }

            levels[(size_t) count++] = level;
        }

        read (levels.data(), count);
        voice.level = level;

        // An active voice starts its next turn within the same run. One outside the count stays at
        // 0 and leaves at the top of the loop.
        if (ended && voice.active)
            restart (voice);
    }
}

void GlaskorEngine::writeOutputs (const float* input0, const float* input1, float* const* slots, int numOutputs, int numSamples) noexcept
{
    const auto layout = layoutFor (numOutputs);
    const auto* m = mixes.data();
    // Wet-only slots are still scaled by the mix, so at mix 0 they are silent and just the slots
    // with a dry signal sound.
    auto wetOnly = [&] (int s)
    {
        const auto* w = wet[(size_t) s].data();
        auto* out = slots[s];

        for (int i = 0; i < numSamples; ++i)
            out[i] = m[i] * w[i];
    };

    auto withDry = [&] (int s, const float* dry)
    {
        const auto* w = wet[(size_t) s].data();
        auto* out = slots[s];

        for (int i = 0; i < numSamples; ++i)
            out[i] = (1.0f - m[i]) * dry[i] + m[i] * w[i];
    };

    auto silence = [&] (int s)
    { std::fill_n (slots[s], numSamples, 0.0f); };

    if (input1 != nullptr)
    {
        // Two inputs keep their dry signals on slots 0 and 1. With a single output, only the first
        // input's dry signal is heard.
        withDry (0, input0);

        if (layout == Layout::one)
            return;

        withDry (1, input1);

        // Four outputs use slots 0, 1, 3 and 4; slot 2 is not written.
        if (layout == Layout::four)
        {
            wetOnly (3);
            wetOnly (4);
        }
        else if (layout != Layout::two)
        {
            for (int s = 2; s <= 4; ++s)
                wetOnly (s);

            if (layout == Layout::sixOrSeven)
                silence (7);
            else if (layout == Layout::eight)
                for (int s = 5; s <= 7; ++s)
                    wetOnly (s);
        }

        return;
    }

    // One input: the dry signal goes to the centre slot where there is one.
    switch (layout)
    {
        case Layout::one:
        {
            const auto* w0 = wet[0].data();
            const auto* w1 = wet[1].data();
            auto* out = slots[0];

            // Averages the two wet slots. While recording both hold the same signal, so 0.4 and
            // 0.4 give 0.4 and the level is kept.
            for (int i = 0; i < numSamples; ++i)
                out[i] = m[i] * (w0[i] + w1[i]) * 0.5f + (1.0f - m[i]) * input0[i];

            return;
        }

        case Layout::two:
        case Layout::four:
            withDry (0, input0);
            withDry (1, input0);

            if (layout == Layout::four)
            {
                wetOnly (3);
                wetOnly (4);
            }

            return;

        case Layout::five:
        case Layout::sixOrSeven:
        case Layout::eight:
        default:
            wetOnly (0);
            wetOnly (1);
            withDry (2, input0);
            wetOnly (3);
            wetOnly (4);

            if (layout == Layout::sixOrSeven)
                silence (7);
            else if (layout == Layout::eight)
                for (int s = 5; s <= 7; ++s)
                    wetOnly (s);

            return;
    }
}

void GlaskorEngine::finishPhaseRequest (int numSamples) noexcept
{
    if (blockPhaseRequest == 0)
        return;

    // Silent now, the voices fade in again over a block of this length from
    // their new positions.
    for (int v = 0; v < visited; ++v)
    {
        auto& voice = voices[(size_t) v];
        voice.step = 1.0f / (float) numSamples;

        // With both requests in one block the random position is set second and wins.
        if ((blockPhaseRequest & (int) PhaseRequest::reset) != 0)
            voice.position = voice.loopStart;

        if ((blockPhaseRequest & (int) PhaseRequest::randomise) != 0)
        {
            const auto x = (double) randomUnit (random);
            // A point between the loop's ends: for a loop from 100 to 300, x = 0.25 gives 0.75 *
            // 300 + 0.25 * 100 = 250.
            voice.position = (1.0 - x) * (double) voice.loopEnd + x * (double) voice.loopStart;
        }
    }

    phaseRequest.fetch_and (~blockPhaseRequest, std::memory_order_acq_rel);
    blockPhaseRequest = 0;
}

// Copies the audio side's plain state into atomics, which the getters read from other threads
// without touching the voices or the hold.
void GlaskorEngine::publish() noexcept
{
    for (int v = 0; v < maxVoices; ++v)
    {
        publishedPositions[(size_t) v].store (voices[(size_t) v].position, relaxed);
        publishedLevels[(size_t) v].store (voices[(size_t) v].level, relaxed);
    }

    if (const auto* capture = active.load (relaxed))
        publishedWriteIndex.store (capture->writeIndex, relaxed);

    publishedVisited.store (visited, relaxed);
    // The three hold flags share one byte, so a reader gets them all from the same block.
    publishedHold.store ((uint8_t) ((hold.isHolding() ? holdingBit : 0) | (hold.isHoldPending() ? holdPendingBit : 0)
                                    | (hold.isReleasePending() ? releasePendingBit : 0)),
                         std::memory_order_release);
}

//==============================================================================
void GlaskorEngine::getVoicePositions (float* destination) const noexcept
{
    // At least 1, so that an engine without a capture does not divide by zero.
    const auto length = (double) std::max (1, captureLength.load (relaxed));
    const auto n = publishedVisited.load (relaxed);

    // Writes maxVoices entries whatever the voice count, so destination must have room for them.
    // Positions are fractions of the capture: frame 12000 of 48000 gives 0.25.
    for (int v = 0; v < maxVoices; ++v)
        destination[v] = v < n ? (float) (publishedPositions[(size_t) v].load (relaxed) / length) : 0.0f;
}

double GlaskorEngine::getVoicePosition (int voice) const noexcept
{
    // An index out of range is moved to the nearest voice, not refused: -1 reads voice 0.
    return publishedPositions[(size_t) juce::jlimit (0, maxVoices - 1, voice)].load (relaxed);
}

float GlaskorEngine::getVoiceLevel (int voice) const noexcept
{
    return publishedLevels[(size_t) juce::jlimit (0, maxVoices - 1, voice)].load (relaxed);
}

bool GlaskorEngine::isHeadingForHold() const noexcept
{
    const auto flags = publishedHold.load();
    const auto requests = freezeRequests.load();
    const auto holding = (flags & holdingBit) != 0;
    auto holdPending = (flags & holdPendingBit) != 0;
    auto releasePending = (flags & releasePendingBit) != 0;
    // Applies the requests that no block has taken yet to local copies of the published flags. The
    // answer thus includes a freeze or release asked for a moment ago, and changes nothing in the
    // engine.
    GlaskorHold::take (holding, holdPending, releasePending, (requests & holdRequestBit) != 0, (requests & releaseRequestBit) != 0);
    return GlaskorHold::isFrozen (holding, holdPending, releasePending);
}
