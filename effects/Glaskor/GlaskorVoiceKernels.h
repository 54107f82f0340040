#pragma once

/** The inner loop of the voice engine, written once in a portable vector
    form. It is compiled for the baseline instruction set and, on x86-64, a
    second time for AVX2 with FMA; get() picks the second where the processor
    has both. No instruction set is required to load or run. */
struct GlaskorVoiceKernels
{
    /** An output slot's wet row and the voice's pan gains for it. */
    struct Row
    {
        float* wet = nullptr;
        float left = 0.0f, right = 0.0f;
    };

    /** Reads count samples of one voice from a capture's interleaved frames
        (mask + 1 frames and the guard frame): sample i at frame position
        p0 + i × speed (p0 >= 0, wrapped by the mask), linearly interpolated,
        times levels[i] (1 when levels is null), and adds them into
        rows[q].wet[at + i] with the row's gains: the left channel's samples
        times left, and, when stereo, the right channel's times right. */
    using Render = void (*) (const float* frames, int mask, double p0, float speed, const float* levels, int count, const Row* rows, int numRows, bool stereo, int at);

    Render render = nullptr;

    /** The widest form this processor runs. */
    static const GlaskorVoiceKernels& get() noexcept;

    /** The baseline form, for tests that compare the two. */
    static const GlaskorVoiceKernels& baseline() noexcept;
};
