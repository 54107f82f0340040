#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "SefrinParams.h"
#include "dsp/SignalHelpers.h"
#include "parameters/ParameterRows.h"
#include "platform/Random15.h"

/*  The rows that both equalisers (two channels or one) have alike, and
    what both do alike with their band values: a band's gain, a side's
    gain of the selected band, level and band selector, the frame size's
    row, the selectors' texts and the random bands of presets 14 and 15.
*/
namespace SefrinRows
{
using R = ParameterRow;
using P = SefrinParams;

/** A band's gain, −96 to +12 dB, 0 dB by default. */
inline R bandRow (const juce::String& name)
{
    return R::continuous (name, P::bandGainToText, P::textToBandGain).defaultsTo (P::unityBandValue);
}

/** The 31 band rows of a side, named with the prefix and the band number
    ("Left Band  1" … "Left Band 31"). */
inline int addBandRun (ParameterRows& rows, const juce::String& prefix, bool inStatistics)
{
    return rows.addRun (P::numBands, [&] (int k)
                        { return bandRow (prefix + juce::String::formatted ("%2d", k + 1)).inStatistics (inStatistics); });
}

/** The gain of the band a side has selected. */
inline R gainRow (const juce::String& name)
{
    return bandRow (name).meta().steppedBy (P::stepBandGainUp, P::stepBandGainDown);
}

/** A side's output level, −96 to +12 dB, 0 dB by default. */
inline R levelRow (const juce::String& name)
{
    return R::continuous (name, P::levelToText, P::textToLevel).defaultsTo (P::unityLevelValue).steppedBy (P::stepLevelUp, P::stepLevelDown);
}

/** The band a side shows and edits; its current text names the band and
    its centre. */
inline R bandSelectorRow (const juce::String& name)
{
    return R::continuous (name, P::bandSelectorToText, P::textToBandSelector).currentTextBy (P::selectedBandToText).meta().steppedBy (P::stepBandSelectorUp, P::stepBandSelectorDown, P::stepToBandSelector);
}

/** The frame size's row ("reserved", "FFT Size"): a set restarts the
    frames at 4096 points, whatever its value. */
inline R frameSizeRow (const juce::String& name)
{
    return R::continuous (name, P::frameSizeValueToText, P::textToFrameSizeValue).currentTextBy (P::frameSizeToText).defaultsTo (0.6f);
}

/** An agitation selector: the row it agitates, and how many rows from it on
    (every band of a side) one generator drives. */
struct Selector
{
    const char* name;
    int agitated;
    int count = 1;
};

/** The selectors, side by side from selectorsAt in the bank, each shown and
    read as "on" or "off". Returns the first index. */
inline int addSelectorRows (ParameterRows& rows, std::initializer_list<Selector> selectors, size_t selectorsAt)
{
    std::vector<std::pair<juce::String, int>> agitated;

    for (const auto& s : selectors)
        agitated.push_back ({ s.name, s.agitated });

    const auto first = rows.addSelectors (agitated, selectorsAt);
    auto index = first;

    for (const auto& s : selectors)
    {
        rows.at (index).shownAsSwitch ("off", "on", SwitchTextRule::onAboveHalf);

        if (s.count > 1)
            rows.at (index).agitatesRun (s.count);

        ++index;
    }

    return first;
}

/** "Preset", "SuperSlider", "InterSpeed", "LoadSpeed" and the frame size's
    row under its name: the first five rows of both tables, the framework's
    stored in the Bank record. */
template <typename Bank>
void addFirstRows (ParameterRows& rows, const juce::String& frameSizeName)
{
    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().meta().readBy (ParameterRows::numberFromText).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (R::interSpeed (1.0f / 15.0f).syncTextForEveryValue().storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    rows.add (frameSizeRow (frameSizeName));
}

/** The agitation block that ends both tables: the first generator, the
    "Agitation" switch (off only at 0 in its text), the selectors and the
    later generators, stored in the Bank record. */
template <typename Bank>
void addAgitationRows (ParameterRows& rows, std::initializer_list<Selector> selectors)
{
    rows.addFirstGenerator (offsetof (Bank, amplitude1), offsetof (Bank, speed1));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (offsetof (Bank, agitationSwitch)));
    addSelectorRows (rows, selectors, offsetof (Bank, selectors));
    rows.addLaterGenerators (offsetof (Bank, amplitudes), offsetof (Bank, speeds));
}

/** The band values of a random preset's target: preset 14 walks each by up
    to 0.05 from where it is, preset 15 draws each anew; other presets
    leave them. One draw a band, in order. */
inline void drawRandomBands (float* bands, int count, int preset, Random15& random) noexcept
{
    for (int j = 0; j < count; ++j)
    {
        if (preset == 14)
            bands[j] = std::clamp (bands[j] + 0.1f * randomCentred (random), 0.0f, 1.0f);
        else if (preset == 15)
            bands[j] = std::clamp (randomUnit (random), 0.0f, 1.0f);
    }
}
} // namespace SefrinRows
