/*
 * Renders a whole signal through a spectral drift effect in plain double-precision arithmetic, as
 * a yardstick for the engine's output. render() cuts the padded input into overlapping windowed
 * frames, transforms each channel, passes the packed spectrum through processSpectrum() and adds
 * the inverse back into the stream. The channels of a frame run in order and share one random
 * generator, the working output spectra, inverseCount and the phaseInit flag, so their order is
 * part of the result. Requests such as takeTarget() only change counters and flags, which the next
 * processed frame reads. The onset detector runs after the channels and so acts on the following
 * frame.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

#include "../spectral/FFTReference.h"
#include "OmbrettParams.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

/** The drift effect's signal path written the plain way, in double
    precision with libm: frames of N samples every N/4 through the Hann
    window and a direct transform, every bin of every frame through the
    steps as they read (analysis with the held phase of silent bins, the
    target countdown, the drift, the peak mask, transposition and scatter
    with one draw per source bin, the synthesis with the dry share at the
    level that gives the input back), the onset detector, and the
    overlap-add. The engine computes the same with four-lane
    approximations and single precision; the two must agree.

    The signal is rendered whole. Settings are public; the hook runs before
    each frame (as the engine takes its requests at a frame start). The
    output is in the stream's time: out[i] is what the engine plays for
    input sample i, its latency later. */
class ReferenceOmbrett
{
public:
    using Signal = std::vector<float>;
    using Cd = std::complex<double>;

    // The initialisers run in the order the fields are declared, so size must stay declared before
    // hop. An order of 11 gives size 2048, n 1024 and a hop of 512. state has to be sized before
    // reset() fills it.
    ReferenceOmbrett (int order, double rate, int numChannels, uint32_t seed)
        : n ((1 << order) / 2), size (1 << order), hop (size / 4), channels (numChannels), sampleRate (rate), random (seed)
    {
        // The half-sample offset makes the window symmetric. Its squares at a spacing of N/4 add
        // up to 4 · 3/8 = 1.5.
        for (int i = 0; i < size; ++i)
            window.push_back ((1.0 - std::cos (((double) i + 0.5) * 2.0 * M_PI / (double) size)) / 2.0);

        state.resize ((size_t) channels);
        reset();
    }

    // Settings, as the setter leaves them.
    bool driftOn = false, frozen = false, bypassed = false;
    int mode = 0; // periodic, one shot, random, auto
    float speed = 0.0f, purity = 0.0f, grain = 0.0f, gain = 1.0f, mix = 1.0f;
    float scaleRatio = 1.0f, offsetHz = 0.0f, threshold = 0.0f;

    // A zero countdown makes processSpectrum() take a new target in the next frame that drifts, in
    // any mode. While frozen the target is taken too, but the morph then stays at 0, so the
    // current spectrum is held.
    void takeTarget()
    {
        for (auto& s : state)
            s.countdown = 0.0;
    }

    // The flag lasts for one target, whose magnitudes and frequencies are then zero: the spectrum
    // fades while its frequencies glide towards 0 Hz.
    void takeSilenceTarget()
    {
        for (auto& s : state)
        {
            s.countdown = 0.0;
            s.silenceTarget = true;
        }
    }

    // Shortens a running countdown but never lengthens one. speed is stored first because
    // hopCount() reads it. The morph keeps its place and only its step changes: at 0.5 with h = 4
    // it goes to 0.75, then 1, and waits there until the countdown has run out.
    void setSpeed (float v)
    {
        speed = v;
        const auto h = hopCount();

        if (state[0].countdown > h)
        {
            for (auto& s : state)
                s.countdown = h;

            inverseCount = 1.0 / h;
        }

        if (v < 0.02f)
            phaseInit = true;
    }

    /** The first channel's drifting spectrum is the next frame's, as after
        a new frame size. */
    void startFromFirstFrame() { captureReference = true; }

    // Either switch reloads the synthesis phases in the next frame. When the drift comes on, its
    // first target glides from the last undrifted spectrum, which processSpectrum() keeps in the
    // current arrays.
    void setDriftOn (bool on)
    {
        driftOn = on;
        phaseInit = true;
        takeTarget();
    }

    /** The output of every channel for the input of every channel. */
    std::vector<std::vector<double>> render (const std::vector<Signal>& input, const std::function<void (int frame, ReferenceOmbrett&)>& beforeFrame = {})
    {
        const auto length = input[0].size();
        // Three hops of silence ahead of the input put its first sample under four windows: with
        // size 2048 it sits at 1536, inside frames 0 to 3.
        const auto lead = (size_t) (size - hop);
        std::vector<std::vector<double>> stream ((size_t) channels, std::vector<double> (lead + length + (size_t) size, 0.0));
        auto out = stream;

        for (int c = 0; c < channels; ++c)
            std::copy (input[(size_t) c].begin(), input[(size_t) c].end(), stream[(size_t) c].begin() + (std::ptrdiff_t) lead);

        std::vector<std::vector<double>> spectra ((size_t) channels), outputs ((size_t) channels);

        // A frame runs only if it ends within the input, so the last output samples are covered by
        // fewer than four windows and lack their full level.
        for (int frame = 0; (size_t) (frame * hop + size) <= lead + length; ++frame)
        {
            if (beforeFrame)
                beforeFrame (frame, *this);

            for (int c = 0; c < channels; ++c)
            {
                std::vector<Cd> x ((size_t) size);

                for (int i = 0; i < size; ++i)
                    x[(size_t) i] = window[(size_t) i] * stream[(size_t) c][(size_t) (frame * hop + i)];

                spectra[(size_t) c] = packed (FFTReference::dft (x, -1));
            }

            for (int c = 0; c < channels; ++c)
                outputs[(size_t) c] = processSpectrum (spectra[(size_t) c], c);

            if (mode == 3)
                detectOnset();

            // Cleared only after the last channel, since the synthesis of each one reads it.
            if (phaseInit)
                phaseInit = false;

            for (int c = 0; c < channels; ++c)
            {
                const auto y = unpacked (outputs[(size_t) c]);

                for (int i = 0; i < size; ++i)
                    out[(size_t) c][(size_t) (frame * hop + i)] += window[(size_t) i] * y[(size_t) i];
            }

            frames = frame + 1;
        }

        // Without the lead, index 0 is the first input sample. Each output stays size samples
        // longer than its input.
        for (auto& o : out)
            o.erase (o.begin(), o.begin() + (std::ptrdiff_t) lead);

        return out;
    }

    // What the frames left.
    int frames = 0, targets = 0;
    double fluxMean = 0.0, spectralFlux = 0.0;
    std::vector<double> power; // of the last frame, as the display shows it

    double morphOf (int c) const { return state[(size_t) c].morph; }

private:
    // One channel's memory between frames. A drift runs from the start arrays to the target
    // arrays; the current arrays hold the point that morph has reached, and the next target starts
    // from there. The drift's loops begin at bin 1, as bin 0 has no part in the wet signal.
    struct Channel
    {
        std::vector<double> analysedPhase, startMagnitude, startFrequency, targetMagnitude, targetFrequency, targetPhase;
        std::vector<double> currentMagnitude, currentFrequency, mask, synthesisPhase, snapshot;
        double countdown = 0.0, morph = 0.0;
        bool silenceTarget = false;
    };

    double binWidth() const { return sampleRate / size; }
    double hopCount() const { return OmbrettParams::speedToHopCount (speed, n, sampleRate); }

    // Frequencies start at the bins' centres, so that a first glide out of silence does not sweep
    // up from 0 Hz. The settings and the random generator are left as they are.
    void reset()
    {
        const auto un = (size_t) n;
        std::vector<double> centres (un);

        for (int k = 0; k < n; ++k)
            centres[(size_t) k] = k * binWidth();

        for (auto& s : state)
        {
            s.analysedPhase = s.startMagnitude = s.targetMagnitude = s.targetPhase = s.currentMagnitude = s.mask = s.synthesisPhase = s.snapshot = std::vector<double> (un, 0.0);
            s.startFrequency = s.targetFrequency = s.currentFrequency = centres;
            s.countdown = s.morph = 0.0;
        }

        outputMagnitude = outputPhase = previousFlux = std::vector<double> (un, 0.0);
        outputFrequency = centres;
        phaseInit = true;
        fluxMean = spectralFlux = 0.0;
    }

    // Bins 0 and n of a real signal's transform are real, so they share the first pair: DC at
    // p[0], Nyquist at p[1]. Bin k has its parts at 2k and 2k + 1.
    std::vector<double> packed (const std::vector<Cd>& X) const
    {
        std::vector<double> p ((size_t) size);
        p[0] = X[0].real();
        p[1] = X[(size_t) n].real();

        for (int k = 1; k < n; ++k)
        {
            p[(size_t) (2 * k)] = X[(size_t) k].real();
            p[(size_t) (2 * k + 1)] = X[(size_t) k].imag();
        }

        return p;
    }

    // The upper half is filled with conjugates, which makes the inverse real. The division by size
    // undoes the gain of the two transforms.
    std::vector<double> unpacked (const std::vector<double>& p) const
    {
        std::vector<Cd> X ((size_t) size);
        X[0] = p[0];
        X[(size_t) n] = p[1];

        for (int k = 1; k < n; ++k)
        {
            X[(size_t) k] = Cd (p[(size_t) (2 * k)], p[(size_t) (2 * k + 1)]);
            X[(size_t) (size - k)] = std::conj (X[(size_t) k]);
        }

        const auto x = FFTReference::dft (X, +1);
        std::vector<double> y ((size_t) size);

        for (int i = 0; i < size; ++i)
            y[(size_t) i] = x[(size_t) i].real() / size;

        return y;
    }

    // X is taken by value because DC and Nyquist are cleared in it. Bypassing only sets the mix
    // share to 0: the drift, the mask and the random draws go on as before.
    std::vector<double> processSpectrum (std::vector<double> X, int c)
    {
        auto& s = state[(size_t) c];
        const auto bw = binWidth();
        const auto mixShare = bypassed ? 0.0 : (double) mix;
        const auto wet = mixShare * gain;
        const auto dc = X[0], nyquist = X[1];
        X[0] = X[1] = 0.0;

        std::vector<double> m ((size_t) n), frequency ((size_t) n);

        for (int k = 0; k < n; ++k)
        {
            const auto re = X[(size_t) (2 * k)], im = X[(size_t) (2 * k + 1)];
            m[(size_t) k] = std::sqrt (re * re + im * im);
            double d = 0.0;

            // The angle of so small a value means nothing, so the stored phase is kept and the bin
            // counts as not having turned.
            if (m[(size_t) k] >= 1.0e-9)
            {
                const auto phi = std::atan2 (im, re);
                d = phi - s.analysedPhase[(size_t) k];
                s.analysedPhase[(size_t) k] = phi;
            }

            // The deviation from the bin's centre in half turns, moved by
            // an even count into (−1, 1).
            const auto x = (d - k * M_PI / 2.0) / M_PI;
            // Bin 5 is expected to turn by 5π/2 in a hop. A measured d of 0.75π gives x = −1.75, q
            // = −1 and then −2, so x − q = 0.25 and the frequency is 5.5 bins.
            auto q = (long) x;
            q += q >= 0 ? (q % 2) : -(std::labs (q) % 2);
            frequency[(size_t) k] = ((x - (double) q) * 4.0 * 0.5 + k) * bw;
        }

        s.snapshot = m;

        if (captureReference)
        {
            captureReference = false;

            for (int k = 1; k < n; ++k)
            {
                s.currentMagnitude[(size_t) k] = m[(size_t) k];
                s.currentFrequency[(size_t) k] = frequency[(size_t) k];
                s.targetPhase[(size_t) k] = s.analysedPhase[(size_t) k];
            }
        }

        // outputPhase is not cleared: it matters only while phaseInit is set. A bin that no source
        // reaches gets frequency 0 and so holds its synthesis phase.
        std::fill (outputMagnitude.begin(), outputMagnitude.end(), 0.0);
        std::fill (outputFrequency.begin(), outputFrequency.end(), 0.0);

        if (! driftOn)
        {
            for (int k = 1; k < n; ++k)
            {
                s.currentMagnitude[(size_t) k] = outputMagnitude[(size_t) k] = m[(size_t) k];
                s.currentFrequency[(size_t) k] = outputFrequency[(size_t) k] = frequency[(size_t) k];
                outputPhase[(size_t) k] = s.analysedPhase[(size_t) k];
            }
        }
        else
        {
            // With a count of 4 the morph goes 0.25, 0.5, 0.75, 1, and the fifth frame takes the
            // next target. In the other modes nothing counts down, so the morph waits at 1 until a
            // request zeroes the countdown.
            if (mode == 0 && ! frozen)
                s.countdown -= 1.0;

            double mu;

            if (s.countdown > 0.0)
            {
                mu = s.morph;
            }
            else
            {
                // Counted per channel: a target taken on two channels adds 2.
                ++targets;
                s.countdown = (float) hopCount();

                // The old target phase must reach outputPhase before the new one replaces it.
                for (int k = 1; k < n; ++k)
                {
                    s.startMagnitude[(size_t) k] = s.currentMagnitude[(size_t) k];
                    s.startFrequency[(size_t) k] = s.currentFrequency[(size_t) k];
                    outputPhase[(size_t) k] = s.targetPhase[(size_t) k];
                    s.targetMagnitude[(size_t) k] = s.silenceTarget ? 0.0 : m[(size_t) k];
                    s.targetFrequency[(size_t) k] = s.silenceTarget ? 0.0 : frequency[(size_t) k];
                    s.targetPhase[(size_t) k] = s.analysedPhase[(size_t) k];
                }

                s.silenceTarget = false;
                mu = 0.0;
                inverseCount = 1.0 / s.countdown;
                s.morph = 0.0;
            }

            if (! frozen)
            {
                mu += inverseCount;
                s.morph = mu;

                if (mu > 1.0)
                    mu = s.morph = 1.0;
            }

            for (int k = 1; k < n; ++k)
            {
                s.currentMagnitude[(size_t) k] = s.startMagnitude[(size_t) k] * (1.0 - mu) + s.targetMagnitude[(size_t) k] * mu;
                s.currentFrequency[(size_t) k] = s.startFrequency[(size_t) k] * (1.0 - mu) + s.targetFrequency[(size_t) k] * mu;
            }

            updateMask (s);

            const auto G = (double) grain * grain * grain;

            for (int k = 1; k < n; ++k)
            {
                // Several sources can share a destination: at a ratio of 0.5 without offset, bins
                // 3 and 4 both land on 2. The product is taken in float, as double could round a
                // borderline bin elsewhere.
                const auto dst = (int) ((double) ((float) k * scaleRatio + offsetHz / (float) bw) + 0.5);
                // Drawn before the range test, so a source that falls outside the spectrum still
                // uses up its number and later bins keep theirs. A grain of 0.5 gives G = 0.125.
                const auto g = ((double) randomUnit (random) - 0.5) * 2.0 * G + 1.0;

                // The source's unmasked magnitude is compared with the masked and scattered one
                // already written. On a tie the later source wins.
                if (dst >= 0 && dst < n && s.currentMagnitude[(size_t) k] >= outputMagnitude[(size_t) dst])
                {
                    outputMagnitude[(size_t) dst] = g * s.currentMagnitude[(size_t) k] * s.mask[(size_t) k];
                    outputFrequency[(size_t) dst] = (s.currentFrequency[(size_t) k] * scaleRatio + offsetHz) * g;
                    outputPhase[(size_t) dst] = s.targetPhase[(size_t) k];
                }
            }
        }

        // The wet part at 1/√2; the dry share at 1/1.5, the overlap sum of
        // the squared windows, DC and Nyquist included; bin 0 of the wet
        // part silent.
        std::vector<double> Y ((size_t) size);
        std::vector<double> binPower ((size_t) n);

        for (int k = 0; k < n; ++k)
        {
            auto& phase = s.synthesisPhase[(size_t) k];
            // A frequency of 5.5 bins advances the phase by 2.75π, which wraps to 0.75π, the turn
            // the analysis measured for it.
            phase = phaseInit ? outputPhase[(size_t) k] : phase + outputFrequency[(size_t) k] / bw * M_PI / 2.0;
            phase = std::remainder (phase, 2.0 * M_PI);
            Y[(size_t) (2 * k)] = std::cos (phase) * wet * outputMagnitude[(size_t) k] * M_SQRT1_2 + (1.0 - mixShare) * X[(size_t) (2 * k)] / 1.5;
            Y[(size_t) (2 * k + 1)] = std::sin (phase) * wet * outputMagnitude[(size_t) k] * M_SQRT1_2 + (1.0 - mixShare) * X[(size_t) (2 * k + 1)] / 1.5;
        }

        // Has to follow the loop, which wrote the emptied bin 0 into these two places.
        Y[0] = (1.0 - mixShare) * dc / 1.5;
        Y[1] = (1.0 - mixShare) * nyquist / 1.5;

        for (int k = 0; k < n; ++k)
            binPower[(size_t) k] = Y[(size_t) (2 * k)] * Y[(size_t) (2 * k)] + Y[(size_t) (2 * k + 1)] * Y[(size_t) (2 * k + 1)];

        if (c == 0)
        {
            power = binPower;
        }
        else
        {
            for (int k = 0; k < n; ++k)
                power[(size_t) k] = (power[(size_t) k] + binPower[(size_t) k]) * 0.5;
        }

        return Y;
    }

    // Needs the magnitudes interpolated for this frame and must run before they are scattered, as
    // the mask belongs to source bins.
    void updateMask (Channel& s)
    {
        const auto P = (double) purity;

        if (P <= 0.0005)
        {
            std::fill (s.mask.begin() + 1, s.mask.end(), 1.0);
            return;
        }

        // n = 2048 gives 614400 / 8000 = 76 bins to each side; small frames keep 5.
        const auto W = std::max (5, n * 300 / 8000);
        const auto& cur = s.currentMagnitude;
        std::vector<double> localMean ((size_t) n);
        double S = 0.0;

        for (int k = 1; k <= W; ++k)
            S += cur[(size_t) k];

        // S is a running sum that gains the bin entering the range and loses the one leaving it.
        // With W = 5, at k = 10 it holds bins 6 to 15, ten values, and hi − lo = 15 − 5 = 10.
        for (int k = 1; k < n; ++k)
        {
            int lo = 1, hi = n - 1;

            if (k - W >= 1)
            {
                S -= cur[(size_t) (k - W)];
                lo = k - W;
            }

            if (k + W < n)
            {
                S += cur[(size_t) (k + W)];
                hi = k + W;
            }

            localMean[(size_t) k] = S / (hi - lo);
        }

        // Full purity at n = 1024 gives T = 6.5, so a bin must reach 6.5 times its local mean to
        // open. The mask then moves by r = 0.064 of the remaining way per frame; from n = 16000 on
        // it jumps.
        const auto T = 0.2 * P * P * std::sqrt ((double) n) + 0.1;
        const auto r = std::min (1.0, n / 16000.0);

        for (int k = 1; k < n; ++k)
        {
            const auto goal = T * localMean[(size_t) k] <= cur[(size_t) k] ? 1.0 : 1.0e-15;
            s.mask[(size_t) k] += (goal - s.mask[(size_t) k]) * r;
        }
    }

    void detectOnset()
    {
        std::vector<double> spectrum ((size_t) n);
        double M = 0.0;

        for (int k = 0; k < n; ++k)
        {
            spectrum[(size_t) k] = (state[0].snapshot[(size_t) k] + (channels > 1 ? state[1].snapshot[(size_t) k] : 0.0)) * 0.5;
            M = std::max (M, spectrum[(size_t) k]);
        }

        double F = 0.0;

        // Scaling to the peak makes the flux follow the spectrum's shape more than its level; the
        // small addend keeps silence from dividing by zero.
        for (int k = 0; k < n; ++k)
            spectrum[(size_t) k] /= M + 1.0e-4;

        for (int k = (int) (0.1 * n); k < (int) (0.8 * n); ++k)
            F += std::max (0.0, spectrum[(size_t) k] - previousFlux[(size_t) k]);

        F /= std::sqrt ((double) n);
        spectralFlux = F;
        previousFlux = spectrum;

        // Compared with the mean before this frame enters it, so an onset does not raise its own
        // threshold. The mean then jumps up to a larger flux at once and falls slowly, by about 1%
        // of the gap per frame at n = 1024.
        if (F > OmbrettParams::thresholdToFactor (threshold) * fluxMean)
            takeTarget();

        fluxMean = F > fluxMean ? F : fluxMean + n / 10000.0 * 0.1 * (F - fluxMean);
    }

    const int n, size, hop, channels;
    const double sampleRate;
    Random15 random;
    std::vector<double> window;
    std::vector<Channel> state;
    // Working spectra shared by the channels, overwritten by each in turn; previousFlux carries
    // the last normalised spectrum to the next onset test.
    std::vector<double> outputMagnitude, outputFrequency, outputPhase, previousFlux;
    double inverseCount = 1.0;
    bool phaseInit = true, captureReference = false;
};
