#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The 4-character plug-in identifier that an AAX host asks an effect for, by
    main-bus combination: 'T' for real-time use or 'A' for AudioSuite, the
    effect's product letter, the input ('1' mono, '2' stereo) and the output
    ('1' mono, for a mono input only, '2' stereo, '4' quadraphonic, '5' 5.0,
    '6' 5.1, '8' 7.1, 'S' 7.1 SDDS). Any other combination gets the effect's
    identifier for an unrecognised configuration.
*/
juce::int32 aaxPluginIdForMainBuses (const juce::AudioChannelSet& input,
                                     const juce::AudioChannelSet& output,
                                     bool audioSuite,
                                     char productLetter,
                                     juce::int32 unrecognised);

/** The identifiers of an effect that has one per input channel count: mono
    and stereo, each for real-time use and for AudioSuite. */
struct AaxChannelIds
{
    juce::int32 monoRealTime, stereoRealTime;
    juce::int32 monoAudioSuite, stereoAudioSuite;
};

/** The identifier of the input's channel count (1 or 2) for real-time use
    or AudioSuite; "unkw" for any other count. Any thread. */
juce::int32 aaxPluginIdForInputChannels (const juce::AudioChannelSet& input, bool audioSuite, const AaxChannelIds& ids);

/** The main-bus rule of effects that run mono or stereo with as many
    outputs as inputs: both buses enabled, the output mono or stereo and the
    input the same set. Any thread. */
bool isMatchingMonoOrStereoLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);
