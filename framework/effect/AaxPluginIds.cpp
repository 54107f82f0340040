#include "AaxPluginIds.h"

#include <algorithm>
#include <iterator>

#include "../state/FourCharCode.h"

juce::int32 aaxPluginIdForMainBuses (const juce::AudioChannelSet& input,
                                     const juce::AudioChannelSet& output,
                                     bool audioSuite,
                                     char productLetter,
                                     juce::int32 unrecognised)
{
    const juce::AudioChannelSet outputs[] = { juce::AudioChannelSet::mono(),
                                              juce::AudioChannelSet::stereo(),
                                              juce::AudioChannelSet::quadraphonic(),
                                              juce::AudioChannelSet::create5point0(),
                                              juce::AudioChannelSet::create5point1(),
                                              juce::AudioChannelSet::create7point1(),
                                              juce::AudioChannelSet::create7point1SDDS() };
    const char outputCodes[] = { '1', '2', '4', '5', '6', '8', 'S' };

    const char inputCode = input == juce::AudioChannelSet::mono() ? '1' : (input == juce::AudioChannelSet::stereo() ? '2' : 0);
    const auto found = std::find (std::begin (outputs), std::end (outputs), output);

    if (inputCode == 0 || found == std::end (outputs) || (inputCode == '2' && found == std::begin (outputs)))
        return unrecognised;

    const char code[5] = { audioSuite ? 'A' : 'T', productLetter, inputCode, outputCodes[found - std::begin (outputs)], 0 };
    return fourCharCode (code);
}

juce::int32 aaxPluginIdForInput (const juce::AudioChannelSet& input, bool audioSuite, const AaxInputIdentifiers& ids)
{
    switch (input.size())
    {
        case 1:
            return audioSuite ? ids.monoAudioSuite : ids.monoRealTime;
        case 2:
            return audioSuite ? ids.stereoAudioSuite : ids.stereoRealTime;
        default:
            return fourCharCode ("unkw");
    }
}
