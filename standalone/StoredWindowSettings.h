#pragma once

#include <memory>

#include <juce_data_structures/juce_data_structures.h>

/** What the main window takes from the settings at start-up (the keys of
    the settings file), read in one place. Each value is brought to what
    its control or its receiver takes: one that is not a number, or lies
    outside what it may be, takes its default, or is clamped where the
    control is a range (gain, variable speed); the other values are kept as
    they were stored. The loop marks are held within the file once it is
    open. Message thread.
*/
struct StoredWindowSettings
{
    /** The values of the store; the audio set-up is read only when the
        store's file exists. */
    static StoredWindowSettings readFrom (const juce::PropertySet& store, bool readAudioSetup);

    /** −100 for either centres the window. */
    int windowX = -100, windowY = -100;

    /** Farther from the desktop's origin than this, a position is no window's. */
    static constexpr int maxWindowOffset = 1 << 15;

    int fileOption = 2, bitsOption = 0;
    bool splitFiles = false;
    int srMode = 1, srQuality = 1;

    /** The reader's play mode (0 normal, 2 variable speed) and speed. */
    int playMode = 0;
    double variableSpeed = 1.0;

    juce::String recentFiles, currentFile;
    double beginLoop = 0.0, endLoop = 1.0;

    /** The player's gain slider value, 0..1: 0.8 is 0 dB. */
    float gain = 0.8f;

    bool timeOnCursor = false, timeOnMouse = true;

    std::unique_ptr<juce::XmlElement> audioSetup;

    /** The effect's state; empty when none is stored or it does not decode. */
    juce::MemoryBlock filterState;
};
