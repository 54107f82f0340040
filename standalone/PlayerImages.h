#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the player panel, drawn once per call. */
namespace PlayerImages
{
/** 17 × 17: a bar and a triangle pointing to it. */
juce::Image skipToStart (juce::Colour colour);

/** 17 × 17: a triangle pointing right. */
juce::Image play (juce::Colour colour);

/** 23 × 17: two arrows chasing each other round a rectangle. */
juce::Image loop (juce::Colour colour);

/** 17 × 17: a filled circle. */
juce::Image record (juce::Colour colour);

/** 16 × 100: red at the top through yellow to green at the bottom. */
juce::Image meter();
} // namespace PlayerImages
