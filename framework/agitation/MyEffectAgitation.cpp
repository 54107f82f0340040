// Agitation of MyEffect: the generators, their step, restarts and the clock.
//
// The generator lists are walked by the step on the "Agitator Thread" and,
// when rendering offline, on the audio thread; selector changes edit them
// from the message thread or the host's. agitationListLock guards the lists
// and is only ever held for a few arithmetic operations: the step collects
// its writes under it and hands them to the setter after releasing it, so no
// hook or setter ever runs with the lists locked. agitationStepLock keeps two
// steps apart; it is only ever tried, never waited for. An audio callback
// (a host automating a parameter, a MIDI binding) never waits for the lists
// or the clock: it only tries, and hands a restart or a selector change it
// could not make over to the next agitation tick (AudioThreadRequests).

#include "../dsp/SignalHelpers.h"
#include "../effect/MyEffect.h"
#include "../parameters/TrevantParameter.h"
#include "../values/ValueHelpers.h"

namespace
{
// The instance whose agitation step is writing on this thread: its own
// writes must not restart the agitation they come from.
thread_local const MyEffect* agitationWriter = nullptr;

float clampUnit (float v) noexcept { return juce::jlimit (0.0f, 1.0f, v); }

int32_t tickNumber (double ticks) noexcept { return (int32_t) (int64_t) ticks; }

int32_t ticksBetween (int32_t earlier, int32_t later) noexcept
{
    return (int32_t) ((uint32_t) later - (uint32_t) earlier);
}

// Without a block for this long the audio clock is taken to have stopped.
constexpr double audioClockTimeoutMs = 250.0;
} // namespace

//==============================================================================
void MyEffect::agitationTick()
{
    applyAudioThreadRequests (true);
    onAgitationTick();

    const auto anyAmount = agitationAmounts[0] > 0.0f || agitationAmounts[1] > 0.0f
                           || agitationAmounts[2] > 0.0f || agitationAmounts[3] > 0.0f;

    if (agitationOn.load() && anyAmount && interpolationProgress.load() >= 1.0f)
        advanceAgitation();
}

float MyEffect::agitationSpread (int generator) const
{
    return valueToAgitationAmount (agitationAmounts[juce::jlimit (0, 3, generator)]);
}

bool MyEffect::isWritingAgitationOnThisThread() const noexcept
{
    return agitationWriter == this;
}

void MyEffect::advanceAgitation()
{
    if (agitationSuspended.isHeld())
        return;

    const juce::SpinLock::ScopedTryLockType stepping (agitationStepLock);

    if (! stepping.isLocked())
        return;

    const auto now = tickNumber (getClockTicks());
    agitationWrites.clear();

    {
        const AudioCallbackLock::ScopedTryLock lists (agitationListLock, true);

        if (! lists.isLocked())
            return;

        const auto elapsed = ticksBetween (lastAgitationTick.load(), now);

        if (elapsed <= 2)
            return;

        for (int k = 0; k < 4; ++k)
        {
            for (auto& e : agitationLists[(size_t) k])
            {
                if (agitationWrites.size() == agitationWrites.capacity())
                    break;

                AgitationWrite write;
                write.parameter = e.parameter;
                write.generator = k;

                if (e.phase < 1.0f)
                {
                    e.phase = juce::jmin (1.0f, e.phase + (float) elapsed * agitationRates[k]);
                    write.phase = e.phase;
                    write.value = (1.0f - e.phase) * e.start + e.phase * e.target;
                }
                else
                {
                    write.newSegment = true;
                    write.value = e.centre;
                }

                agitationWrites.push_back (write);
            }
        }

        lastAgitationTick = now;
    }

    for (const auto& write : agitationWrites)
    {
        if (! write.newSegment)
        {
            if (! moveAgitatedParameter (write.parameter, write.phase))
                setParameterFromAgitation (write.parameter, write.value);

            continue;
        }

        // A finished segment: the next one starts where the parameter is now.
        startSegment (write.generator, write.parameter, write.value, false);
    }
}

void MyEffect::setParameterFromAgitation (int index, float value)
{
    const auto* previous = agitationWriter;
    agitationWriter = this;
    writingAgitation = true;
    setParameterValue (index, value);
    writingAgitation = false;
    agitationWriter = previous;
}

//==============================================================================
void MyEffect::removeAgitationEntry (int generator, int index)
{
    auto& list = agitationLists[(size_t) generator];
    list.erase (std::remove_if (list.begin(), list.end(), [index] (const AgitationEntry& e)
                                { return e.parameter == index; }),
                list.end());
}

float MyEffect::setAgitationSelector (int agitated, int selector, float value)
{
    const auto v = clampUnit (TrevantParameter::sanitise (value));

    if (isValidIndex (agitated) && ! updateAgitationEntry (agitated, selector, v))
        audioRequests.requestSelector (agitated, selector);

    return v;
}

float MyEffect::storedSelectorValue (int selector)
{
    const auto w = isValidIndex (selector) ? getParameterValue (selector) : 0.0f;
    return w >= 0.0f && w <= 1.0f ? w : 0.0f;
}

bool MyEffect::updateAgitationEntry (int agitated, int selector, float v)
{
    const auto w = storedSelectorValue (selector);
    auto k0 = agitationSelectorGenerator (w);
    auto on0 = isSwitchOn (w);
    const auto k1 = agitationSelectorGenerator (v);
    const auto on1 = isSwitchOn (v);

    // The lists as they are, not the selector's stored value: a change
    // handed over by an audio callback is made again from the lists' state.
    AgitationEntry existing;
    bool busy = false;

    if (lookUpAgitationEntry (agitated, existing, busy) >= 0)
    {
        k0 = agitationSelectorGenerator (existing.selector);
        on0 = isSwitchOn (existing.selector);

        if (on0 == on1 && k0 == k1)
            return true;
    }

    if (busy)
        return false;

    if (k0 != k1)
    {
        {
            const AudioCallbackLock::ScopedTryLock lists (agitationListLock);

            if (! lists.isLocked())
                return false;

            removeAgitationEntry (k0, agitated);
        }

        if (on1)
        {
            selectedAgitation = k1;
            selectedAgitationChanged = true;
            requestChangeNotification();
        }
    }

    auto* parameter = getTrevantParameter (agitated);

    if (on1)
    {
        const auto spread = agitationSpread (k1);
        const auto x = getParameterValue (agitated);
        AgitationEntry entry;
        entry.parameter = agitated;
        entry.selector = v;
        entry.start = x;
        entry.target = clampUnit (x + spread * randomCentred (getRandom()));
        entry.centre = x;
        entry.phase = 1.0f; // the next step draws a fresh target

        {
            const AudioCallbackLock::ScopedTryLock lists (agitationListLock);

            if (! lists.isLocked())
                return false;

            auto& list = agitationLists[(size_t) k1];

            // From every list: a selector change on another thread at the
            // same time must not leave the parameter with two generators.
            for (int k = 0; k < 4; ++k)
                removeAgitationEntry (k, agitated);

            // Reserved to the parameter count: never reallocates under a step.
            if (list.size() < list.capacity())
                list.push_back (entry);
        }

        agitationRestarted (agitated);
        chooseAgitationTarget (agitated, spread);

        if (parameter != nullptr)
            parameter->agitationGenerator = k1;
    }
    else
    {
        {
            const AudioCallbackLock::ScopedTryLock lists (agitationListLock);

            if (! lists.isLocked())
                return false;

            removeAgitationEntry (k1, agitated);
        }

        if (parameter != nullptr)
            parameter->agitationGenerator = -1;
    }

    return true;
}

void MyEffect::checkAgitationEntry (int agitated, int selector)
{
    if (! isValidIndex (agitated))
        return;

    const auto w = storedSelectorValue (selector);
    AgitationEntry entry;
    bool busy = false;
    const auto generator = lookUpAgitationEntry (agitated, entry, busy);

    if (busy || generator != (isSwitchOn (w) ? agitationSelectorGenerator (w) : -1))
        audioRequests.requestSelector (agitated, selector);
}

int MyEffect::findAgitationEntry (int index, AgitationEntry& entry)
{
    bool busy = false;
    return lookUpAgitationEntry (index, entry, busy);
}

int MyEffect::lookUpAgitationEntry (int index, AgitationEntry& entry, bool& busy)
{
    const AudioCallbackLock::ScopedTryLock lists (agitationListLock);
    busy = ! lists.isLocked();

    if (busy)
        return -1;

    for (int k = 0; k < 4; ++k)
    {
        for (const auto& e : agitationLists[(size_t) k])
        {
            if (e.parameter == index)
            {
                entry = e;
                return k;
            }
        }
    }

    return -1;
}

bool MyEffect::setAgitationSegment (int index, float start, float target)
{
    const AudioCallbackLock::ScopedTryLock lists (agitationListLock);

    if (! lists.isLocked())
        return false;

    for (auto& list : agitationLists)
    {
        for (auto& e : list)
        {
            if (e.parameter == index)
            {
                e.start = clampUnit (start);
                e.target = clampUnit (target);
                return true;
            }
        }
    }

    return false;
}

//==============================================================================
bool MyEffect::startSegment (int generator, int index, float centre, bool recentre)
{
    const auto spread = agitationSpread (generator);
    const auto chosen = chooseAgitationTarget (index, spread);
    const auto x = getParameterValue (index);

    if (recentre)
        centre = x;

    const auto target = clampUnit (centre + spread * randomCentred (getRandom()));

    const AudioCallbackLock::ScopedTryLock lists (agitationListLock);

    if (! lists.isLocked())
        return false;

    for (auto& e : agitationLists[(size_t) generator])
    {
        if (e.parameter == index)
        {
            if (! chosen)
            {
                if (recentre)
                    e.centre = x;

                e.start = x;
                e.target = target;
            }

            e.phase = 0.0f;
            break;
        }
    }

    return true;
}

bool MyEffect::restartEntry (int generator, int index)
{
    agitationRestarted (index);
    return startSegment (generator, index, 0.0f, true);
}

void MyEffect::restartAgitation()
{
    if (! agitationOn.load() || isWritingAgitationOnThisThread())
        return;

    for (int k = 0; k < 4; ++k)
    {
        for (size_t n = 0;; ++n)
        {
            int index;

            {
                const AudioCallbackLock::ScopedTryLock lists (agitationListLock);

                if (! lists.isLocked())
                {
                    audioRequests.requestRestartAll();
                    return;
                }

                if (n >= agitationLists[(size_t) k].size())
                    break;

                index = agitationLists[(size_t) k][n].parameter;
            }

            if (! restartEntry (k, index))
            {
                audioRequests.requestRestartAll();
                return;
            }
        }
    }

    lastAgitationTick = tickNumber (getClockTicks());
}

void MyEffect::restartAgitationOf (int index)
{
    if (! agitationOn.load() || isWritingAgitationOnThisThread())
        return;

    AgitationEntry entry;
    bool busy = false;
    const auto generator = lookUpAgitationEntry (index, entry, busy);

    if (busy || (generator >= 0 && ! restartEntry (generator, index)))
        audioRequests.requestRestart (index);
}

float MyEffect::getAgitationCentre (int index)
{
    auto* parameter = getTrevantParameter (index);

    if (parameter == nullptr || parameter->agitationGenerator.load() < 0)
        return getParameterValue (index);

    AgitationEntry entry;
    bool busy = false;

    if (lookUpAgitationEntry (index, entry, busy) >= 0)
        return entry.centre;

    return busy ? getParameterValue (index) : 0.0f;
}

bool MyEffect::takeSelectedAgitationChanged() { return selectedAgitationChanged.exchange (false); }
void MyEffect::setSelectedAgitationChanged (bool changed) { selectedAgitationChanged = changed; }

//==============================================================================
void MyEffect::setAgitationAmount (int generator, float value)
{
    if (generator >= 0 && generator < 4)
        agitationAmounts[generator] = clampUnit (value);
}

float MyEffect::setAgitationSpeed (int generator, int index, float value)
{
    const auto x = quantiseToSync (index, value);

    if (generator >= 0 && generator < 4)
    {
        float rate = 1.0f;
        valueToAgitationRate (x, rate);
        agitationSpeeds[generator] = x;
        agitationRates[generator] = rate;
    }

    return x;
}

void MyEffect::setAgitationSwitch (float value)
{
    agitationSwitch = value;
    agitationOn = value > 0.5f;
}

//==============================================================================
void MyEffect::applyAudioThreadRequests (bool agitationWork)
{
    int preset = 0;
    bool mark = false;

    if (audioRequests.takeRecall (preset, mark))
        savePreset (preset, mark ? 3 : 0);

    if (agitationWork)
        audioRequests.takeAgitationWork ([this] (int agitated, int selector)
                                         {
                                             setAgitationSelector (agitated, selector, getParameterValue (selector));
                                             checkAgitationEntry (agitated, selector);
                                         },
                                         [this]
                                         { restartAgitation(); },
                                         [this] (int index)
                                         { restartAgitationOf (index); });
}

//==============================================================================
double MyEffect::getClockTicks()
{
    const AudioCallbackLock::ScopedTryLock sl (clockLock);
    const auto ticks = clockTicks.load();
    const auto wallMs = juce::Time::getMillisecondCounterHiRes();
    const auto wallTicks = wallMs * 60.0 / 1000.0;

    // An audio callback that finds another thread reading the clock takes
    // the time base as it stands; the other read switches it if need be.
    if (! sl.isLocked())
        return audioClockRunning.load() ? ticks : wallTicks;

    auto switchTo = [this] (bool audio, double base)
    {
        // Re-basing keeps the next step's elapsed time small instead of the
        // distance between the two time bases.
        audioClockRunning = audio;
        lastInterpolationTick = tickNumber (base);
        lastAgitationTick = tickNumber (base);
    };

    // A block came if the ticks moved since the last read, or if it was an
    // empty one, which leaves the clock where it was.
    const auto moved = ticks != lastClockTicks;
    const auto stalled = emptyBlock.exchange (false) && ! moved;

    if (moved || stalled)
    {
        lastBlockSeenMs = wallMs;

        if (audioClockRunning && stalled)
            switchTo (false, wallTicks);
        else if (! audioClockRunning && moved)
            switchTo (true, ticks);
    }
    else if (audioClockRunning && ! agitationFollowsAudio.load() && wallMs - lastBlockSeenMs > audioClockTimeoutMs)
    {
        // The host stopped sending blocks: glides and agitation go on in
        // real time instead of waiting for audio that does not come. A host
        // rendering offline drives the clock with its blocks only.
        switchTo (false, wallTicks);
    }

    lastClockTicks = ticks;
    return audioClockRunning ? ticks : wallTicks;
}

double MyEffect::getClockMs()
{
    return getClockTicks() * 1000.0 / 60.0;
}
