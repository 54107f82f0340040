#pragma once

#include "LorimetTables.h"

/*  One block of the band-pass filter's signal path for one or two channels
    in AVX2 with FMA, where the processor has them: the same steps as the
    path's own loop (see LorimetFilterPath), with the four halves of each
    channel's two filters and its tail as lanes of three registers: the
    two halves of a filter work on neighbouring samples, as a wavefront,
    and every state stays in a register across the block. One channel runs
    in the lanes of both, the second copy unused.
*/
struct LorimetWideRun
{
    /** Whether the processor runs it. */
    static bool isAvailable() noexcept;

    float* samples[2] = {};
    int numChannels = 1; // 1 or 2
    int numSamples = 0;
    const LorimetTables* tables = nullptr;

    // Per channel: the targets of the block.
    double gainTarget[2] = {}, lowpassTarget[2] = {}, highpassTarget[2] = {}, tailRate[2] = {};
    bool reject[2] = {};
    double mixTarget = 0.0;

    // Per channel: what the block starts from and leaves.
    double gain[2] = {}, lowpassIndex[2] = {}, highpassIndex[2] = {};
    float lowpass[2][4][2] = {}; // per section: w', w''
    float highpass[2][4][2] = {};
    double tail[2][8] = {};
    double mix = 0.0;

    /** Filters the samples in place and leaves the states where they end. */
    void run() noexcept;
};
