/*
 * Turns an effect's main-bus layouts into the 32-bit identifier that an AAX host asks for. Two of
 * the functions look the output up in a table, build a zero-terminated four-character string and
 * pack it with fourCharCode; the third picks a ready identifier by input channel count alone. They
 * keep no state, and each answers an unlisted layout in its own way: the caller's fallback, "unkw"
 * or 0.
 */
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
    // Parallel to outputs: a layout and its code share an index, so both lists must change
    // together.
    const char outputCodes[] = { '1', '2', '4', '5', '6', '8', 'S' };

    const char inputCode = input == juce::AudioChannelSet::mono() ? '1' : (input == juce::AudioChannelSet::stereo() ? '2' : 0);
    const auto found = std::find (std::begin (outputs), std::end (outputs), output);

    // Stereo into mono is refused here although both layouts are listed. The end check also keeps
    // the index below inside outputCodes.
    if (inputCode == 0 || found == std::end (outputs) || (inputCode == '2' && found == std::begin (outputs)))
        return unrecognised;

    // With product letter 'X', real-time mono into 5.1 finds index 4 and gives "TX16".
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

juce::int32 spatialAaxPluginId (const juce::AudioChannelSet& input,
                                const juce::AudioChannelSet& output,
                                bool audioSuite,
                                char productLetter)
{
    using S = juce::AudioChannelSet;
    // The order here is the column order of rows, with 7.1 SDDS before 7.1, unlike the table in
    // aaxPluginIdForMainBuses.
    const S outputs[] = { S::stereo(), S::quadraphonic(), S::create5point0(), S::create5point1(), S::create7point0(), S::create7point1SDDS(), S::create7point1() };

    // One row per input: its code, then the output code of each column ('-' for none).
    const char* const rows[] = { "MS456789", "pS456789", "4-456-89", "5--56-89", "6---6-89", "82--5-89" };

    auto row = -1;

    // Up to five channels the count alone decides; 5.1 and 7.1 SDDS must match exactly, so a plain
    // 7.1 input finds no row.
    if (input.size() == 1)
        row = 0;
    else if (input.size() == 2)
        row = 1;
    else if (input.size() == 4)
        row = 2;
    else if (input.size() == 5)
        row = 3;
    else if (input == S::create5point1())
        row = 4;
    else if (input == S::create7point1SDDS())
        row = 5;

    const auto found = std::find (std::begin (outputs), std::end (outputs), output);

    if (row < 0 || found == std::end (outputs))
        return 0;

    // The 1 skips the row's input code: stereo into 5.1 is row 1, column 3, so character 4 of
    // "pS456789", '6'.
    const auto outputCode = rows[row][1 + (found - std::begin (outputs))];

    if (outputCode == '-')
        return 0;

    const char code[5] = { productLetter, audioSuite ? 'h' : 'H', rows[row][0], outputCode, 0 };
    return fourCharCode (code);
}
