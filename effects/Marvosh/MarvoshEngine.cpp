#include "MarvoshEngine.h"

#include <algorithm>
#include <cmath>

#include "dsp/BufferAllocation.h"
#include "dsp/PanLaws.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
// Mix, gain and feedback follow their targets with a time constant of 2000 samples.

// The farthest a fragment may start behind the input: one sample short of
// the whole buffer, which would wrap to just behind the write position.
constexpr float farthestStart = (float) MarvoshEngine::bufferMask;

// The rate's limits, inline: the players clamp it every sample.
float limitedRate (float rate) noexcept
{
    return rate < 0.5f ? 0.5f : (rate > 2.0f ? 2.0f : rate);
}
} // namespace

MarvoshEngine::MarvoshEngine (Random15& randomToUse)
    : random (randomToUse)
{
    // An engine is whole or has no buffers at all, and is then silent.
    bool allocated = true;

    for (auto& buffer : buffers)
        allocated = allocated && allocateOrEmpty (buffer, (size_t) bufferLength);

    if (! allocated)
        for (auto& buffer : buffers)
            std::vector<float>().swap (buffer);

    mainLeft = allocated ? buffers[0].data() : nullptr;
    mainRight = allocated ? buffers[1].data() : nullptr;
    sideLeft = allocated ? buffers[2].data() : nullptr;
    sideRight = allocated ? buffers[3].data() : nullptr;
}

//==============================================================================
void MarvoshEngine::requestRestart (float delayAB, float delayCD) noexcept
{
    // A bank without delays restarts nothing, not even what an earlier
    // program change left for the next block.
    if (delayAB == -1.0f)
    {
        restartPending = false;
        return;
    }

    pendingRestart[0] = delayAB;
    pendingRestart[1] = delayCD;
    restartPending.store (true, std::memory_order_release);
}

void MarvoshEngine::takeRestart() noexcept
{
    if (! restartPending.exchange (false, std::memory_order_acquire))
        return;

    // Each pair hands over from its active player, as a countdown would.
    for (int pair = 0; pair < 2; ++pair)
    {
        auto& first = players[(size_t) (2 * pair)];
        auto& second = players[(size_t) (2 * pair + 1)];
        const auto delay = pendingRestart[pair].load();

        if (first.active)
            startFragment (first, second, delay);
        else
            startFragment (second, first, delay);
    }
}

//==============================================================================
void MarvoshEngine::setChannels (int inputs, int outputs) noexcept
{
    numInputs = inputs;
    numOutputs = outputs;
}

void MarvoshEngine::clearBuffers() noexcept
{
    for (auto& buffer : buffers)
        std::fill (buffer.begin(), buffer.end(), 0.0f);

    limiter.offset = 0.0f;
}

void MarvoshEngine::startPlayers() noexcept
{
    takeTargets();

    for (auto& p : players)
    {
        p = FragmentPlayer();
        p.position = (float) writeIndex;
    }

    for (auto* p : { &players[playerA], &players[playerC] })
    {
        p->active = true;
        p->countdown = taken.countdownLength;
        p->fadeStep = taken.fadeIncrement;
        p->rate = taken.initialRatio;
        p->glideStep = taken.glideIncrement;
    }

    pairStarted[0] = pairStarted[1] = false;
    publish();
}

void MarvoshEngine::drawStartPans() noexcept
{
    // Each gain set drawn on its own, without the scaling of a pair.
    for (auto* p : { &players[playerA], &players[playerC] })
    {
        randomPan (random, taken.stereo, numOutputs, p->gains);
        randomPan (random, taken.stereo, numOutputs, p->gainsRight);
    }
}

MarvoshEngine::Targets MarvoshEngine::getTargets() const noexcept
{
    Targets t;
    t.countdownLength = (float) countdownLength.load();
    t.fadeIncrement = fadeIncrement;
    t.initialRatio = initialRatio;
    t.glideIncrement = glideIncrement;
    t.minimumDelay = minimumDelay;
    t.delayRange = delayRange;
    t.randomPitchAmount = randomPitchAmount;
    t.mainProbability = mainProbability;
    t.stereo = stereo;
    t.gain = gainTarget;
    t.feedback = feedbackTarget;
    t.mix = mixTarget;
    t.paused = pause;
    return t;
}

void MarvoshEngine::takeTargets() noexcept
{
    taken = getTargets();
}

//==============================================================================
void MarvoshEngine::drawPan (FragmentPlayer& player) noexcept
{
    randomPan (random, taken.stereo, numOutputs, player.gains);

    if (numInputs == 2)
    {
        randomPan (random, taken.stereo, numOutputs, player.gainsRight);
        scaleByInverseSqrt2 (player.gains, player.gainsRight);
    }
}

void MarvoshEngine::startFragment (FragmentPlayer& player, FragmentPlayer& partner, float startDelay) noexcept
{
    // The ending player fades out from where it is. Its countdown is over:
    // a restart at a stored delay would otherwise let it hand over again
    // while it fades, cutting the restored fragment short.
    player.fadeStep = -taken.fadeIncrement;
    player.fade -= taken.fadeIncrement;
    player.countdown = std::min (player.countdown, 0.0f);

    partner.active = true;
    partner.fade = 0.0f;
    partner.countdown = taken.countdownLength;
    partner.fadeStep = taken.fadeIncrement;
    partner.rate = taken.initialRatio;
    partner.glideStep = taken.glideIncrement;

    // The draws keep their order: pitch, delay, pan, source.
    if (taken.randomPitchAmount != 0.0f)
    {
        const auto r = randomUnit (random);
        partner.rate = limitedRate (((1.5f * r - 0.5f) * taken.randomPitchAmount + 1.0f) * partner.rate);
    }

    const auto r2 = randomUnit (random);
    const auto w = writeIndex;

    if (startDelay == -1.0f)
    {
        const auto distance = std::min (farthestStart, taken.minimumDelay + r2 * taken.delayRange);
        const auto p = (int) ((float) w - distance) & bufferMask;
        partner.position = (float) p;
        partner.delay = w - p;
    }
    else
    {
        partner.position = (float) ((int) ((float) w - startDelay) & bufferMask);
        partner.fade = 1.0f;
        partner.delay = (int32_t) startDelay;
        drawPan (partner);
    }

    if (taken.mainProbability == 1.0f)
        partner.fromMain = true;
    else
        partner.fromMain = taken.mainProbability > randomUnit (random);

    pairStarted[&player < &players[playerC] ? 0 : 1] = true;
}

void MarvoshEngine::renderPlayer (FragmentPlayer& player, FragmentPlayer& partner, float& sum, const float* mainBuffer, const float* sideBuffer) noexcept
{
    if (player.fade < 1.0f)
        player.fade += player.fadeStep;
    else
        player.fade = 1.0f;

    if (player.fade <= 0.0f)
    {
        player.active = false;
        player.fade = 0.0f;
    }

    if (! taken.paused)
    {
        player.countdown -= 1.0f;

        if (player.countdown == 0.0f)
            startFragment (player, partner, -1.0f);
    }

    const auto* b = player.fromMain ? mainBuffer : sideBuffer;
    const auto i = (int) player.position;
    const auto v = b[i] + (b[(i + 1) & bufferMask] - b[i]) * (player.position - (float) i);
    sum += v * player.fade;

    player.rate = limitedRate (player.rate + player.glideStep);
    player.position += player.rate;

    if (player.position >= (float) bufferLength)
        player.position -= (float) bufferLength;
}

//==============================================================================
void MarvoshEngine::process (const float* inLeft, const float* inRight, const float* scLeft, const float* scRight, float* outLeft, float* outRight, int numSamples, bool bypassed) noexcept
{
    if (! hasBuffers())
    {
        for (auto* out : { outLeft, outRight })
            if (out != nullptr)
                std::fill_n (out, numSamples, 0.0f);

        return;
    }

    takeTargets();
    takeRestart();

    const auto mix = bypassed ? 0.0f : taken.mix;
    const auto gain = taken.gain;
    const auto feedback = taken.feedback;
    const auto k = (taken.stereo + 1.0f) * 0.5f;
    const auto stereoInput = inRight != nullptr;

    // With a mono input pair C/D reads the left buffer, which alone is written.
    const auto* rightBuffer = stereoInput ? mainRight : mainLeft;
    auto& a = players[playerA];
    auto& b = players[playerB];
    auto& c = players[playerC];
    auto& d = players[playerD];

    for (int n = 0; n < numSamples; ++n)
    {
        // Both inputs are read before the outputs overwrite them in place.
        const auto dL = inLeft[n];
        const auto dR = stereoInput ? inRight[n] : dL;

        const auto smoothedMix = (float) mixSmoother.next (mix);
        const auto smoothedGain = (float) gainSmoother.next (gain);
        const auto smoothedFeedback = (float) feedbackSmoother.next (feedback);

        writeIndex = (writeIndex + 1) & bufferMask;
        const auto f = smoothedFeedback * limiter.signal;
        mainLeft[writeIndex] = f + dL;

        if (stereoInput)
            mainRight[writeIndex] = f + dR;

        if (scLeft != nullptr)
        {
            const auto sl = scLeft[n];
            sideLeft[writeIndex] = f + sl;
            sideRight[writeIndex] = f + (scRight != nullptr ? scRight[n] : sl);
        }
        else
        {
            sideLeft[writeIndex] = 0.0f;
            sideRight[writeIndex] = 0.0f;
        }

        // A hands over to B in the same sample; B back to A sounds in the next.
        float s0 = 0.0f, s1 = 0.0f;

        if (a.active)
            renderPlayer (a, b, s0, mainLeft, sideLeft);

        if (b.active)
            renderPlayer (b, a, s0, mainLeft, sideLeft);

        if (c.active)
            renderPlayer (c, d, s1, rightBuffer, sideRight);

        if (d.active)
            renderPlayer (d, c, s1, rightBuffer, sideRight);

        const auto left = (k * s0 + (1.0f - k) * s1) * smoothedGain;
        const auto right = (k * s1 + (1.0f - k) * s0) * smoothedGain;

        // The difference of the sides is fed back: a mono signal feeds nothing.
        limiter.process (left - right);

        outLeft[n] = (1.0f - smoothedMix) * dL + smoothedMix * left;
        outRight[n] = (1.0f - smoothedMix) * dR + smoothedMix * right;
    }

    publish();
}

//==============================================================================
void MarvoshEngine::publish() noexcept
{
    for (int pair = 0; pair < 2; ++pair)
    {
        const auto& first = players[(size_t) (2 * pair)];
        const auto& second = players[(size_t) (2 * pair + 1)];
        const auto& sounding = first.active && first.countdown > 0.0f ? first : second;
        publishedDelay[pair] = sounding.delay;
        publishedFromMain[pair] = sounding.fromMain;

        // A pair resumes with the fragment it sounds, not with one fading out.
        publishedRestart[pair] = pairStarted[pair] ? (float) (sounding.delay & bufferMask) : -1.0f;
    }
}

void MarvoshEngine::getSoundingFragment (int pair, int32_t& delay, bool& fromMain) const noexcept
{
    const auto p = pair == 0 ? 0 : 1;
    delay = publishedDelay[p];
    fromMain = publishedFromMain[p];
}

float MarvoshEngine::getRestartDelay (int pair) const noexcept
{
    const auto p = pair == 0 ? 0 : 1;
    return restartPending.load (std::memory_order_acquire) ? pendingRestart[p].load() : publishedRestart[p].load();
}
