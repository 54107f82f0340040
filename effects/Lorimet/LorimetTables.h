#pragma once

#include <array>

/** The band-pass filter's two coefficient tables: for each of 512 edge
    indices, an 8th-order elliptic low-pass and high-pass, each four
    second-order sections. Entry i is designed for the edge
    f = 20 · 1100^(i / 511) Hz at 44.1 kHz (at another rate every edge moves
    with the rate). They are computed once per process from the analogue
    prototype (passband ripple 0.0206 dB, stopband from 1.63463 times the
    edge, at least 87.4 dB down) and never change, so every instance reads
    the same tables.
*/
struct LorimetTables
{
    static constexpr int numEntries = 512;

    /** Per section k: g, a2, a1, b1. The section computes
        w = g u − a2 w'' − a1 w' and y = w + b1 w' + w''; the cascade's
        output is multiplied by 256 (g of section 1 holds 1/256). */
    using LowpassEntry = std::array<float, 16>;

    /** g, then per section k: b1, a1, a2. Section 1 computes
        w = g u − a1 w' − a2 w'', the others w = u − a1 w' − a2 w''; every
        section's output is y = w + b1 w' + w''. */
    using HighpassEntry = std::array<float, 13>;

    std::array<LowpassEntry, numEntries> lowpass;
    std::array<HighpassEntry, numEntries> highpass;

    /** The tables, computed on first use (thread-safe). */
    static const LorimetTables& get();

    /** The edge frequency of an entry at 44.1 kHz. */
    static double edgeFrequency (int index) noexcept;

private:
    LorimetTables();
};
