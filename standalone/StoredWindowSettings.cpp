#include "StoredWindowSettings.h"

#include <cmath>

#include "StandaloneFilterWindow.h"
#include "StandaloneSettings.h"
#include "values/ValueHelpers.h"
#include "xml/PlainXml.h"

namespace
{
int intIn (const juce::PropertySet& store, const char* key, int lowest, int highest, int fallback)
{
    const auto value = store.getIntValue (key, fallback);
    return value >= lowest && value <= highest ? value : fallback;
}

double finiteOr (const juce::PropertySet& store, const char* key, double fallback)
{
    const auto value = store.getDoubleValue (key, fallback);
    return std::isfinite (value) ? value : fallback;
}

/** The effect's state in the form the window writes it
    (MemoryBlock::toBase64Encoding: the byte count, a dot, then one
    character of ".A-Za-z0-9+" for every six bits); any other text is
    refused. JUCE's decoder sizes its block from the count alone, so the
    count must agree with the characters before anything is decoded. */
bool decodeState (const juce::String& text, juce::MemoryBlock& state)
{
    static constexpr const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const auto* utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    size_t dot = 0;
    int64_t count = 0;

    for (; dot < size && utf8[dot] >= '0' && utf8[dot] <= '9'; ++dot)
        if ((count = count * 10 + (utf8[dot] - '0')) > (int64_t) size)
            return false;

    if (dot == 0 || dot == size || utf8[dot] != '.' || (count * 8 + 5) / 6 != (int64_t) (size - dot - 1))
        return false;

    bool inAlphabet[256] = {};

    for (const auto* c = alphabet; *c != 0; ++c)
        inAlphabet[(uint8_t) *c] = true;

    for (auto i = dot + 1; i < size; ++i)
        if (! inAlphabet[(uint8_t) utf8[i]])
            return false;

    return state.fromBase64Encoding (text);
}
} // namespace

StoredWindowSettings StoredWindowSettings::readFrom (const juce::PropertySet& store, bool readAudioSetup)
{
    StoredWindowSettings s;

    s.windowX = intIn (store, "windowX", -maxWindowOffset, maxWindowOffset, s.windowX);
    s.windowY = intIn (store, "windowY", -maxWindowOffset, maxWindowOffset, s.windowY);

    s.fileOption = intIn (store, "fileOption", 0, 2, s.fileOption);
    s.bitsOption = intIn (store, "bitsOption", 0, 2, s.bitsOption);
    s.splitFiles = store.getBoolValue ("splitFiles", s.splitFiles);
    s.srMode = store.getBoolValue ("srMode", true) ? 1 : 0;
    s.srQuality = intIn (store, "srQuality", 0, 1, s.srQuality);

    // What a hand-edited file holds is brought to what the controls offer.
    s.playMode = store.getIntValue ("playMode", 0) == 2 ? 2 : 0;
    s.variableSpeed = juce::jlimit (StandaloneFilterWindow::speedForSliderValue (0.0f, false),
                                    StandaloneFilterWindow::speedForSliderValue (1.0f, false),
                                    finiteOr (store, "variableSpeed", s.variableSpeed));

    s.recentFiles = store.getValue ("RecentFiles");
    s.currentFile = store.getValue ("CurrentFiles");
    s.beginLoop = finiteOr (store, "BeginLoop", s.beginLoop);
    s.endLoop = finiteOr (store, "EndLoop", s.endLoop);

    // A gain beyond the slider's ends would reach a factor that the
    // framework's input bound turns into silence.
    s.gain = (float) juce::jlimit (0.0, 1.0, finiteOr (store, "Gain", (double) textToLevel ("0")));

    s.timeOnCursor = store.getBoolValue ("TimeOnCursor", s.timeOnCursor);
    s.timeOnMouse = store.getBoolValue ("TimeOnMouse", s.timeOnMouse);

    // Through the guarded reading, as the file itself was: a set-up is text
    // in the file, which JUCE's parser must not be given in any other form.
    if (readAudioSetup)
        s.audioSetup = PlainXml::parse (store.getValue ("audioSetup"), StandaloneSettings::maxFileBytes, StandaloneSettings::maxDepth);

    if (! decodeState (store.getValue ("filterState"), s.filterState))
        s.filterState.reset();

    return s;
}
