#pragma once

#include <cstdint>

#include <juce_audio_formats/juce_audio_formats.h>

/** The frames that an uncompressed WAV or AIFF file really holds: a file cut
    short (a copy or a recording that was interrupted) holds fewer than its
    header claims. At most the reader's length; the reader's length for other
    formats, and for files whose layout it cannot follow. */
int64_t countFramesHeld (const juce::File& file, const juce::AudioFormatReader& reader);
