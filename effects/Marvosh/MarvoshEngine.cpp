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

// The envelope moves by its step up to full level, where it stays; a player
// faded out goes idle. A step a rounding short of 1 (a one-sample fade at
// 44.1 kHz) would otherwise carry the level to twice full for a sample.
void advanceFade (FragmentPlayer& player) noexcept
{
    if (player.fade < 1.0f)
        player.fade = std::min (player.fade + player.fadeStep, 1.0f);
    else
        player.fade = 1.0f;

    if (player.fade <= 0.0f)
    {
        player.active = false;
        player.fade = 0.0f;
    }
}

float readAt (const float* b, float position) noexcept
{
    const auto i = (int) position;
    return b[i] + (b[(i + 1) & MarvoshEngine::bufferMask] - b[i]) * (position - (float) i);
}

void advancePosition (FragmentPlayer& player) noexcept
{
    player.rate = limitedRate (player.rate + player.glideStep);
    player.position += player.rate;

    if (player.position >= (float) MarvoshEngine::bufferLength)
        player.position -= (float) MarvoshEngine::bufferLength;
}

// The output tables of three outputs or more.
enum class Layout
{
    three,
    four,
    five,
    sixOrSeven,
    eight
};

Layout layoutFor (int numOutputs) noexcept
{
    return numOutputs >= 8 ? Layout::eight : numOutputs >= 6 ? Layout::sixOrSeven
                                         : numOutputs == 5   ? Layout::five
                                         : numOutputs == 4   ? Layout::four
                                                             : Layout::three;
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
    // The ending player fades out from where it is, never below silence.
    // Its countdown is over: a restart at a stored delay would otherwise let
    // it hand over again while it fades, cutting the restored fragment short.
    player.fadeStep = -taken.fadeIncrement;
    player.fade = std::max (player.fade - taken.fadeIncrement, 0.0f);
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
    advanceFade (player);

    if (! taken.paused)
    {
        player.countdown -= 1.0f;

        if (player.countdown == 0.0f)
            startFragment (player, partner, -1.0f);
    }

    sum += readAt (player.fromMain ? mainBuffer : sideBuffer, player.position) * player.fade;
    advancePosition (player);
}

void MarvoshEngine::renderPlayerMultichannel (FragmentPlayer& player, FragmentPlayer& partner, float* sums, const float* mainLeftBuffer, const float* mainRightBuffer, const float* sideLeftBuffer, const float* sideRightBuffer, bool stereoInput) noexcept
{
    advanceFade (player);

    if (! taken.paused)
    {
        player.countdown -= 1.0f;

        if (player.countdown == 0.0f)
        {
            startFragment (player, partner, -1.0f);
            drawPan (partner);
        }
    }

    // The pan laws' slots in the order of the sums: the stereo law's 0 and
    // 2 come first, so that each law fills consecutive sums.
    const auto add = [sums] (float v, const float* gains)
    {
        sums[0] += v * gains[0];
        sums[1] += v * gains[2];
        sums[2] += v * gains[1];

        for (int k = 3; k < numSlots; ++k)
            sums[k] += v * gains[k];
    };

    add (readAt (player.fromMain ? mainLeftBuffer : sideLeftBuffer, player.position) * player.fade, player.gains);

    if (stereoInput)
        add (readAt (player.fromMain ? mainRightBuffer : sideRightBuffer, player.position) * player.fade, player.gainsRight);

    advancePosition (player);
}

//==============================================================================
int MarvoshEngine::usedSlots (int numOutputs) noexcept
{
    // By the output count: 0 to 8 or more.
    static constexpr int slots[] = { 0x01, 0x01, 0x03, 0x01, 0x1b, 0x1f, 0x9f, 0x9f, 0xff };
    return slots[std::clamp (numOutputs, 0, 8)];
}

void MarvoshEngine::process (const float* inLeft, const float* inRight, const float* scLeft, const float* scRight, float* const* slots, int numSamples, bool bypassed) noexcept
{
    if (! hasBuffers())
    {
        const auto used = usedSlots (numOutputs);

        for (int k = 0; k < numSlots; ++k)
            if (((used >> k) & 1) != 0)
                std::fill_n (slots[k], numSamples, 0.0f);

        return;
    }

    takeTargets();
    takeRestart();

    const auto mix = bypassed ? 0.0f : taken.mix;

    if (numOutputs <= 2)
        processTwoOutputs (inLeft, inRight, scLeft, scRight, slots, numSamples, mix);
    else
        processMultichannel (inLeft, inRight, scLeft, scRight, slots, numSamples, mix);

    publish();
}

MarvoshEngine::Smoothed MarvoshEngine::writeSample (float dL, float dR, bool stereoInput, const float* scLeft, const float* scRight, int n, float mix, float gain, float feedback) noexcept
{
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

    return { smoothedMix, smoothedGain };
}

void MarvoshEngine::processTwoOutputs (const float* inLeft, const float* inRight, const float* scLeft, const float* scRight, float* const* slots, int numSamples, float mix) noexcept
{
    const auto gain = taken.gain;
    const auto feedback = taken.feedback;
    const auto k = (taken.stereo + 1.0f) * 0.5f;
    const auto stereoInput = inRight != nullptr;
    const auto oneOutput = numOutputs < 2;

    // With a mono input pair C/D reads the left buffer, which alone is written.
    const auto* rightBuffer = stereoInput ? mainRight : mainLeft;
    auto* outLeft = slots[0];
    auto* outRight = slots[1];
    auto& a = players[playerA];
    auto& b = players[playerB];
    auto& c = players[playerC];
    auto& d = players[playerD];

    for (int n = 0; n < numSamples; ++n)
    {
        // Both inputs are read before the outputs overwrite them in place.
        const auto dL = inLeft[n];
        const auto dR = stereoInput ? inRight[n] : dL;
        const auto [smoothedMix, smoothedGain] = writeSample (dL, dR, stereoInput, scLeft, scRight, n, mix, gain, feedback);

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

        if (oneOutput)
        {
            // Both sides averaged, the dry input too.
            outLeft[n] = (1.0f - smoothedMix) * 0.5f * (dL + dR) + 0.5f * smoothedMix * (left + right);
            continue;
        }

        outLeft[n] = (1.0f - smoothedMix) * dL + smoothedMix * left;
        outRight[n] = (1.0f - smoothedMix) * dR + smoothedMix * right;
    }
}

void MarvoshEngine::processMultichannel (const float* inLeft, const float* inRight, const float* scLeft, const float* scRight, float* const* slots, int numSamples, float mix) noexcept
{
    const auto gain = taken.gain;
    const auto feedback = taken.feedback;
    const auto stereoInput = inRight != nullptr;
    const auto layout = layoutFor (numOutputs);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto dL = inLeft[n];
        const auto dR = stereoInput ? inRight[n] : dL;
        const auto [m, smoothedGain] = writeSample (dL, dR, stereoInput, scLeft, scRight, n, mix, gain, feedback);

        float s[numSlots] = {};

        for (int p = 0; p < numPlayers; ++p)
            if (auto& player = players[(size_t) p]; player.active)
                renderPlayerMultichannel (player, players[(size_t) (p ^ 1)], s, mainLeft, mainRight, sideLeft, sideRight, stereoInput);

        for (auto& sum : s)
            sum *= smoothedGain;

        limiter.process ((s[0] + s[2] + s[3]) - (s[1] + s[4]));

        const auto dry = 1.0f - m;

        if (layout == Layout::three)
        {
            slots[0][n] = dry * 0.5f * (dL + dR) + 0.5f * m * (s[0] + s[1]);
            continue;
        }

        // A mono input's dry signal goes to the centre of five and six
        // outputs, else to the first two.
        const auto dryInCentre = ! stereoInput && (layout == Layout::five || layout == Layout::sixOrSeven);
        slots[0][n] = (dryInCentre ? 0.0f : dry * dL) + m * s[0];
        slots[1][n] = (dryInCentre ? 0.0f : dry * dR) + m * s[1];
        slots[3][n] = m * s[3];
        slots[4][n] = m * s[4];

        if (layout == Layout::four)
            continue;

        slots[2][n] = (dryInCentre ? dry * dL : 0.0f) + m * s[2];

        if (layout == Layout::sixOrSeven)
        {
            slots[7][n] = 0.0f;
        }
        else if (layout == Layout::eight)
        {
            slots[5][n] = m * s[6];
            slots[6][n] = m * s[7];
            slots[7][n] = m * s[5];
        }
    }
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
