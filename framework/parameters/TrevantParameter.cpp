/*
 * Presents one row of the effect's table to the host: calls go to the owner with the stored index,
 * and values from the host or from text pass through sanitise first.
 */
#include "TrevantParameter.h"

#include <cmath>

#include "../effect/MyEffect.h"

// The index is the parameter's ID, so moving a row changes the ID a host knows it by. The base
// name stays empty because getName asks the owner.
TrevantParameter::TrevantParameter (MyEffect& effect, int parameterIndex)
    : juce::RangedAudioParameter (juce::ParameterID { juce::String (parameterIndex), 1 }, juce::String()),
      owner (effect),
      index (parameterIndex)
{
}

float TrevantParameter::sanitise (float value) noexcept
{
    // Tested before the clamp, which NaN would pass since its comparisons are false; infinity also
    // becomes 0, not 1.
    if (! std::isfinite (value))
        return 0.0f;

    return juce::jlimit (0.0f, 1.0f, value);
}

float TrevantParameter::getValue() const { return owner.getParameterValue (index); }
void TrevantParameter::setValue (float newValue) { owner.setParameterValue (index, sanitise (newValue)); }
float TrevantParameter::getDefaultValue() const { return owner.getParameterDefault (index); }
juce::String TrevantParameter::getName (int) const { return owner.getParameterDisplayName (index); }
int TrevantParameter::getNumSteps() const { return owner.getNumStepsOfParameter (index); }
bool TrevantParameter::isDiscrete() const { return owner.isDiscreteParameter (index); }

// The effect always gets room for 64 characters, whatever the host allows.
juce::String TrevantParameter::getText (float value, int) const { return owner.getTextForParameterValue (index, value, 64); }

float TrevantParameter::getValueForText (const juce::String& text) const
{
    // Readers need not clamp: a result such as 19 ÷ 15, about 1.27, ends here as 1.
    return sanitise (owner.getParameterValueFromText (index, text));
}

bool TrevantParameter::isAutomatable() const { return owner.canHostAutomateParameter (index); }
bool TrevantParameter::isMetaParameter() const { return owner.isParameterMeta (index); }
juce::String TrevantParameter::getCurrentValueAsText() const { return owner.getParameterValueText (index); }
