// Agitation of MyEffect: the generators, their step, restarts and the clock.

#include "../effect/MyEffect.h"

void MyEffect::agitationTick()
{
    onAgitationTick();
}

void MyEffect::advanceAgitation() {}

void MyEffect::setParameterFromAgitation (int index, float value)
{
    writingAgitation = true;
    setParameterValue (index, value);
    writingAgitation = false;
}

float MyEffect::setAgitationSelector (int, int, float value)
{
    return juce::jlimit (0.0f, 1.0f, value);
}

void MyEffect::restartAgitation() {}
void MyEffect::restartAgitationOf (int) {}
float MyEffect::getAgitationCentre (int index) { return getParameterValue (index); }
bool MyEffect::takeSelectedAgitationChanged() { return selectedAgitationChanged.exchange (false); }
void MyEffect::setSelectedAgitationChanged (bool changed) { selectedAgitationChanged = changed; }

double MyEffect::getClockTicks()
{
    return juce::Time::getMillisecondCounter() * 60.0 / 1000.0;
}

double MyEffect::getClockMs()
{
    return getClockTicks() * 1000.0 / 60.0;
}
