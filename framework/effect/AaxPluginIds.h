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

/** The identifiers of an effect whose AAX identity follows its main input
    alone: one for real-time use and one for AudioSuite, for a mono and for
    a stereo input. */
struct AaxInputIdentifiers
{
    juce::int32 monoRealTime, monoAudioSuite, stereoRealTime, stereoAudioSuite;
};

/** The identifier of the input's channel count (1 or 2); "unkw" for any other. */
juce::int32 aaxPluginIdForInput (const juce::AudioChannelSet& input, bool audioSuite, const AaxInputIdentifiers& identifiers);

/** The identifier of a spatialiser by main-bus combination: the product
    letter, 'H' for real-time use or 'h' for AudioSuite, the input ('M' mono,
    'p' stereo, '4' quadraphonic, '5' 5.0, '6' 5.1, '8' 7.1 SDDS) and the
    output ('S' stereo, '4' quadraphonic, '5' 5.0, '6' 5.1, '7' 7.0, '8' 7.1
    SDDS, '9' 7.1; a 7.1 SDDS input gives '2' for stereo and '5' for 5.1).
    0 for a combination without one, which takes the framework's identifier. */
juce::int32 spatialAaxPluginId (const juce::AudioChannelSet& input,
                                const juce::AudioChannelSet& output,
                                bool audioSuite,
                                char productLetter);
