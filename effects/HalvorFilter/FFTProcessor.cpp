/*
 * Turns frames of samples into held frequency bins and back, working in the caller's own buffer.
 * analyse() windows and transforms a frame, then splits the packed result into real, imaginary and
 * magnitude arrays; resynthesise() packs the real and imaginary parts again, inverts and windows.
 * Between the two, setReal() and setImag() can replace bins, while the magnitudes keep the values
 * of the last takePackedSpectrum().
 */
#include "FFTProcessor.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

FFTProcessor::FFTProcessor (int capacityToMake)
    : capacity (juce::jmax (2, capacityToMake)),
      real ((size_t) capacity, 0.0f),
      imag ((size_t) capacity, 0.0f),
      magnitude ((size_t) capacity, 0.0f),
      window ((size_t) capacity, 0.0f)
{
    // A capacity below 1024 refuses this, and size stays 0 until a smaller setSize() succeeds.
    setSize (10);
}

bool FFTProcessor::setSize (int newLog2Size)
{
    // The range test comes first so that the shift cannot overflow an int. Size and window change
    // only once the tables are ready, so a refusal keeps the old ones.
    if (newLog2Size < 1 || newLog2Size > 30 || (1 << newLog2Size) > capacity)
        return false;

    if (FFTRoutines::prepareTables (newLog2Size, FFTRoutines::realTransforms) != FFTRoutines::tablesReady)
        return false;

    log2Size = newLog2Size;
    size = 1 << newLog2Size;

    for (int i = 0; i < size; ++i)
        window[(size_t) i] = (float) hannWindow (i, size);

    return true;
}

double FFTProcessor::hannWindow (int n, int windowSize) noexcept
{
    // The divisor needs a windowSize of at least 2, the smallest setSize() accepts. For 5 samples
    // the values are 0, 0.5, 1, 0.5, 0.
    return 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) n / (double) (windowSize - 1));
}

void FFTProcessor::takePackedSpectrum (const float* packed) noexcept
{
    const auto half = size / 2;

    for (int k = 0; k < half; ++k)
    {
        const auto re = packed[2 * k], im = packed[2 * k + 1];
        real[(size_t) k] = re;
        imag[(size_t) k] = im;
        // In bin 0 this joins DC and Nyquist: 3 and 4 packed there give 5.
        magnitude[(size_t) k] = std::sqrt (re * re + im * im);
    }
}

void FFTProcessor::writeResynthesisSpectrum (float* packed) const noexcept
{
    const auto half = size / 2;

    for (int k = 0; k < half; ++k)
    {
        packed[2 * k] = 0.5f * real[(size_t) k];
        packed[2 * k + 1] = 0.5f * imag[(size_t) k];
    }
}

void FFTProcessor::analyse (float* frame) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    juce::FloatVectorOperations::multiply (frame, window.data(), size);
    FFTRoutines::realForward (frame, log2Size, 1);
    takePackedSpectrum (frame);
}

void FFTProcessor::resynthesise (float* out) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    writeResynthesisSpectrum (out);
    FFTRoutines::realInverse (out, log2Size, 1);
    juce::FloatVectorOperations::multiply (out, window.data(), size);
}

namespace
{
const float* copyOut (const std::vector<float>& from, float* destination, int count) noexcept
{
    if (destination != nullptr)
        std::copy (from.begin(), from.begin() + count, destination);

    // The arrays are never resized, so the pointer stays valid for the object's life, though the
    // next analysis changes what it shows.
    return from.data();
}
} // namespace

const float* FFTProcessor::getMagnitudes (float* destination) const noexcept { return copyOut (magnitude, destination, size / 2); }
const float* FFTProcessor::getReal (float* destination) const noexcept { return copyOut (real, destination, size / 2); }
const float* FFTProcessor::getImag (float* destination) const noexcept { return copyOut (imag, destination, size / 2); }

void FFTProcessor::setReal (const float* source) noexcept
{
    if (source != nullptr)
        std::copy (source, source + size / 2, real.begin());
}

void FFTProcessor::setImag (const float* source) noexcept
{
    if (source != nullptr)
        std::copy (source, source + size / 2, imag.begin());
}
