#pragma once

#include <vector>

#include "FFTRoutines.h"

/** One frame of samples to a spectrum and one spectrum back to a frame, on
    the shared FFT routines: a symmetric Hann window (0 at both ends) before
    the forward transform and after the inverse, and half the bins' values
    into the inverse, so that an unedited frame comes back as 0.5·w²·x and
    frames overlap-added every N/4 samples give about 0.75·x.

    Bins 0 … N/2 − 1 are held as real and imaginary parts; by the packing of
    a real spectrum, the imaginary part of bin 0 carries the real Nyquist
    value. Every array is made by the constructor; nothing allocates
    afterwards. One thread at a time. */
class FFTProcessor
{
public:
    /** Arrays of capacity floats (a power of two, at least 2), size 1024. */
    explicit FFTProcessor (int capacity);

    /** N = 2^log2Size, at most the capacity; prepares the FFT tables (not
        real-time safe). False, and the size kept, when it cannot be had. */
    bool setSize (int log2Size);

    int getSize() const noexcept { return size; }
    int getLog2Size() const noexcept { return log2Size; }

    /** Windows the frame of N samples in place, transforms it and keeps its
        bins and magnitudes; the frame holds the packed spectrum after. */
    void analyse (float* frame) noexcept;

    /** The frame of the current bins into out (N samples). */
    void resynthesise (float* out) noexcept;

    /** The bins from a packed spectrum of N floats. */
    void takePackedSpectrum (const float* packed) noexcept;

    /** The current bins, halved, as the packed spectrum the inverse
        transform takes. */
    void writeResynthesisSpectrum (float* packed) const noexcept;

    /** N/2 values into the destination when it is not null; the own array. */
    const float* getMagnitudes (float* destination) const noexcept;
    const float* getReal (float* destination) const noexcept;
    const float* getImag (float* destination) const noexcept;
    void setReal (const float* source) noexcept;
    void setImag (const float* source) noexcept;

    const float* getWindow() const noexcept { return window.data(); }

    /** Sample n of the symmetric Hann window of size samples:
        0.5 − 0.5·cos (2πn / (size − 1)). */
    static double hannWindow (int n, int size) noexcept;

private:
    FFTRoutines::TableUser tableUser;
    const int capacity;
    std::vector<float> real, imag, magnitude, window;
    int size = 0, log2Size = 0;
};
