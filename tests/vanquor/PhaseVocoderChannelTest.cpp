/*
 * Checks how a phase vocoder channel moves the bins of one spectrum frame by a ratio and an offset
 * in hertz. A test builds complex bins, packs them into the interleaved layout and passes them
 * through the channel, then compares magnitudes, phases or powers with hand-worked values. Phase
 * state lives from frame to frame in the channel, so the phase test keeps one channel and resets
 * it on its first frame, while the other runs reset at each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "PhaseVocoderChannel.h"

namespace
{
constexpr int bins = 1024; // frames of 2048 samples
constexpr float binWidth = 44100.0f / 2048.0f;
// The magnitude a source of magnitude 1 has after a fully wet pass, about 1.018; expectations
// scale by it.
constexpr float wetGain = 1.44f * 0.70710677f;

using Complex = std::complex<double>;

/** A packed spectrum from bins 1 to bins − 1 (DC and Nyquist given apart). */
std::vector<float> packed (const std::vector<Complex>& x, float dc = 0.0f, float nyquist = 0.0f)
{
    // DC and Nyquist are real, so they share the pair that bin 0 would take.
    std::vector<float> p (2 * bins, 0.0f);
    p[0] = dc;
    p[1] = nyquist;

    // Starts at 1 because the first pair is already taken; x[0] is ignored.
    for (int k = 1; k < bins; ++k)
    {
        p[2 * (size_t) k] = (float) x[(size_t) k].real();
        p[2 * (size_t) k + 1] = (float) x[(size_t) k].imag();
    }

    return p;
}

// Valid from bin 1 up: b = 0 would give DC and Nyquist as if they were one complex number.
Complex binOf (const std::vector<float>& p, int b)
{
    return { p[2 * (size_t) b], p[2 * (size_t) b + 1] };
}

struct Frame
{
    std::vector<float> out = std::vector<float> (2 * bins), power = std::vector<float> (bins);
};

// With reset left true, output phases are taken from the analysis; a test that follows phases over
// frames must pass false after the first.
Frame run (PhaseVocoderChannel& channel, const std::vector<float>& in, float ratio, float shiftHz, float wet = 1.0f, bool reset = true)
{
    // Static, so calls for different channels share this scratch, one after another.
    static PhaseVocoderChannel::Work work;
    PhaseVocoderChannel::Settings s;
    s.binWidth = binWidth;
    s.ratio = ratio;
    s.shiftHz = shiftHz;
    s.wet = wet;
    s.dry = 1.0f - wet;
    s.resetPhases = reset;
    Frame f;
    channel.process (in.data(), f.out.data(), bins, s, work, f.power.data());
    return f;
}

// The phase grows with k², so neighbouring bins differ in phase. Bin 0 stays zero, and the plain
// function pointer accepts only lambdas without captures.
std::vector<Complex> withPhases (double (*magnitude) (int))
{
    std::vector<Complex> x (bins);

    for (int k = 1; k < bins; ++k)
        x[(size_t) k] = std::polar (magnitude (k), 0.001 * k * k);

    return x;
}
} // namespace

TEST (PhaseVocoderChannel, EveryTargetTakesItsLoudestSourceAndTheRestStaySilent)
{
    // Ratio 2: source k lands on 2k, the odd targets get nothing.
    {
        PhaseVocoderChannel channel;
        const auto x = withPhases ([] (int)
                                   { return 1.0; });
        const auto f = run (channel, packed (x), 2.0f, 0.0f);

        // Sources 1 to 511 fill the even targets up to 1022; from 512 on, 2k is past the last bin.
        for (int t = 1; t < bins; ++t)
        {
            if (t % 2 == 1)
                ASSERT_EQ (f.power[(size_t) t], 0.0f) << t;
            else
                ASSERT_NEAR (std::abs (binOf (f.out, t)), wetGain, 1.0e-5) << t;
        }
    }

    // Ratio 0.5: sources 2j − 1 and 2j share target j; the louder one wins,
    // with its phase, and the lower one on a tie.
    struct Case
    {
        const char* what;
        double odd, even;
        bool oddWins;
    };

    const Case cases[] = { { "even louder", 1.0, 2.0, false }, { "odd louder", 3.0, 2.0, true }, { "a tie", 1.0, 1.0, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PhaseVocoderChannel channel;
        std::vector<Complex> x (bins);

        // Odd sources lie on the real axis and even ones on the negative imaginary axis, so the
        // output phase tells which one won even when the magnitudes tie.
        for (int k = 1; k < bins; ++k)
            x[(size_t) k] = k % 2 == 1 ? Complex (c.odd, 0.0) : Complex (0.0, -c.even); // exact magnitudes

        const auto f = run (channel, packed (x), 0.5f, 0.0f);

        // Target 512 is left out of both loops: of its two sources, 1023 and 1024, the second is
        // no ordinary bin.
        for (int j = 1; j < bins / 2; ++j)
        {
            const auto& source = x[(size_t) (c.oddWins ? 2 * j - 1 : 2 * j)];
            const auto y = binOf (f.out, j);
            ASSERT_NEAR (std::abs (y), wetGain * std::abs (source), 1.0e-5) << j;
            // The remainder wraps the difference into −π to π, so phases just either side of ±π
            // still count as equal.
            ASSERT_NEAR (std::remainder (std::arg (y) - std::arg (source), 2.0 * M_PI), 0.0, 1.0e-5) << j;
        }

        for (int t = bins / 2 + 1; t < bins; ++t)
            ASSERT_EQ (f.power[(size_t) t], 0.0f) << t;
    }
}

TEST (PhaseVocoderChannel, AnOffsetMovesEveryBinAndLosesWhatFallsOffEitherEnd)
{
    // +4000 Hz at 44.1 kHz and N 2048 is 185.76 bins: bin k goes to k + 186.
    const auto one = [] (int k)
    { return k == 100 || k == 900 ? 1.0 : 0.0; };
    PhaseVocoderChannel channel;
    // 100 lands on 286, while 900 would land on 1086, past the last bin 1023, and is lost.
    auto f = run (channel, packed (withPhases (one)), 1.0f, 4000.0f);

    for (int t = 1; t < bins; ++t)
        ASSERT_NEAR (std::abs (binOf (f.out, t)), t == 286 ? wetGain : 0.0, 1.0e-6) << t;

    // −4000 Hz: 100 falls below bin 0, 900 lands on 714.
    f = run (channel, packed (withPhases (one)), 1.0f, -4000.0f);

    for (int t = 1; t < bins; ++t)
        ASSERT_NEAR (std::abs (binOf (f.out, t)), t == 714 ? wetGain : 0.0, 1.0e-6) << t;
}

TEST (PhaseVocoderChannel, PhasesAdvanceByTheMovedTrueFrequency)
{
    // A partial at bin 100.3 advances by 100.3 quarter turns per hop; moved
    // by ratio 2 it lands on bin 200 and advances by 200.6 quarter turns.
    PhaseVocoderChannel channel;
    double previous = 0.0;

    for (int frame = 0; frame < 6; ++frame)
    {
        std::vector<Complex> x (bins);
        x[100] = std::polar (1.0, std::remainder (frame * 100.3 * M_PI / 2.0, 2.0 * M_PI));
        // The reset on frame 0 gives a known start; later frames must carry the phase on. The
        // target comes from the bin number, 2 × 100 = 200, not from the true frequency 200.6,
        // which would round to 201.
        const auto f = run (channel, packed (x), 2.0f, 0.0f, 1.0f, frame == 0);
        const auto phase = std::arg (binOf (f.out, 200));

        if (frame == 0)
            EXPECT_NEAR (phase, 0.0, 1.0e-6) << "taken from the analysis";
        else
            EXPECT_NEAR (std::remainder (phase - previous - 200.6 * M_PI / 2.0, 2.0 * M_PI), 0.0, 1.0e-4) << frame;

        // The next frame is measured against this output. 200.6 quarter turns leave 0.6 of one
        // after whole turns, whereas the bin centre 200 would leave 0, so the check tells them
        // apart.
        previous = phase;
    }
}

TEST (PhaseVocoderChannel, TheDryShareIsTheAnalysedSpectrumWithItsDcAndNyquist)
{
    const auto x = packed (withPhases ([] (int k)
                                       { return 1.0 + 0.001 * k; }),
                           5.0f,
                           -3.0f);

    for (const auto wet : { 0.0f, 0.25f })
    {
        // Separate channels, so that neither run sees phases left by the other.
        PhaseVocoderChannel wetOnly, mixed;
        const auto w = run (wetOnly, x, 1.5f, 100.0f, 1.0f);
        const auto m = run (mixed, x, 1.5f, 100.0f, wet);

        EXPECT_EQ (m.out[0], (1.0f - wet) * 5.0f);
        EXPECT_EQ (m.out[1], (1.0f - wet) * -3.0f);
        // Slot 0 of the power holds DC and Nyquist together: at wet 0.25 they are 3.75 and −2.25,
        // giving 14.0625 + 5.0625 = 19.125.
        EXPECT_EQ (m.power[0], m.out[0] * m.out[0] + m.out[1] * m.out[1]);

        for (size_t i = 2; i < x.size(); ++i)
            ASSERT_NEAR (m.out[i], wet * w.out[i] + (1.0f - wet) * x[i], 1.0e-5) << i;
    }
}
