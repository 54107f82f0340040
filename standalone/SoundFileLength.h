#pragma once

#include <cstdint>

#include <juce_audio_formats/juce_audio_formats.h>

/** The frames that an uncompressed WAV or AIFF file really holds: a file cut
    short (a copy or a recording that was interrupted) holds fewer than its
    header claims. They are counted where the reader reads them, its format's
    own parsing finding the samples (in a file of several data chunks, the
    last). At most the reader's length, and never below 0; the reader's
    length for other formats, and for files that cannot be mapped. */
int64_t countFramesHeld (const juce::File& file, const juce::AudioFormatReader& reader);
