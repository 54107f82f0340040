#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MyEffect;

/** One parameter of an effect's table, as the host sees it. Everything it is
    asked goes to the effect by index; the index is the parameter's identity,
    and its identifier is the index in decimal. */
class TrevantParameter : public juce::RangedAudioParameter
{
public:
    TrevantParameter (MyEffect& owner, int index);

    float getValue() const override;

    /** Host values are made finite and clamped to 0..1 before the effect sees them. */
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override { return false; }
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    juce::String getCurrentValueAsText() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    int getIndex() const noexcept { return index; }

    /** The agitation generator (0..3) that moves this parameter, -1 for none. */
    std::atomic<int> agitationGenerator { -1 };

    /** A value from outside (host, OSC, typed text, MIDI) as the setter takes it. */
    static float sanitise (float value) noexcept;

private:
    MyEffect& owner;
    const int index;
    const juce::NormalisableRange<float> range { 0.0f, 1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrevantParameter)
};
