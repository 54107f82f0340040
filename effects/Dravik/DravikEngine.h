#pragma once

#include <array>
#include <atomic>
#include <vector>

/*  The signal path of the moving-source effect: the two input channels are
    two virtual sources in the square −1..1 (x to the right, y to the front,
    the listener at the centre). Each source follows its centre with a
    one-pole smoother and may turn on a circle around it; its distance from
    the centre sets a delay (so that a changing distance shifts the pitch)
    and an attenuation, and its position sets its gain on each loudspeaker of
    a fixed layout for 2, 4, 5, 6 or 8 outputs. The delayed sources are summed
    per loudspeaker; the first two outputs add the dry input.

    Two sides meet here without a lock. The target side (mix, gain,
    variations, following coefficient, circle radius, rate and phase offset,
    the centres) is written by the parameter setter on any thread, each
    target a single 32-bit atomic; the audio side reads them once per block,
    so the two x centres set by one change may reach the sources one block
    apart. The smoothed state belongs to the audio side alone; the positions,
    delays and attenuations it publishes at the end of each block are read by
    the editor's pad without a lock.

    The delay lines are replaced only by the prepare step (lineLengthFor);
    the processor swaps them in under the host's callback lock, so a block
    never reads a line being freed. Every table lookup truncates its index
    and takes the last entry for an index beyond the table, and targets are
    kept finite by the setter, so no value can index outside a table or a
    line.
*/
class DravikEngine
{
public:
    static constexpr int tableSize = 4096;
    static constexpr int maxOutputs = 8;
    static constexpr int minimumDelay = 4;

    DravikEngine();

    //==============================================================================
    // Prepare side: the message thread, never while a block runs.

    /** 16384 samples up to 48 kHz, 32768 up to 96 kHz, else 65536. */
    static int lineLengthFor (double sampleRate) noexcept;

    /** Two cleared lines of the given power-of-two length, to be swapped in
        with swapLines. Empty when the memory cannot be had. */
    static std::vector<float> makeLine (int length);

    /** Exchanges the lines for the given ones (of equal, power-of-two
        length); the old lines are left in the arguments. */
    void swapLines (std::vector<float>& line1, std::vector<float>& line2) noexcept;

    /** Silences both lines. */
    void clearLines() noexcept;

    /** The state of a new instance: centres and smoothers at 0, the sources
        at (−0.5, 0) and (0.5, 0), the phase at 0, the wet part faded out. */
    void reset() noexcept;

    /** The loudspeaker layout of an output count: 8 or more, 5 to 7 (5 and 6
        have layouts of their own; 7 takes the stereo one), exactly 4, else
        stereo. */
    void chooseSpeakers (int numOutputs) noexcept;

    int getLineLength() const noexcept { return lineLength; }

    //==============================================================================
    // Target side: any thread.
    void setMix (float mix) noexcept { mixTarget = mix; }
    void setOutputGain (float factor) noexcept { outputGain = factor; }
    void setAmplitudeVariation (float amount) noexcept { amplitudeVariation = amount; }
    void setDelayVariation (float amount) noexcept { delayVariation = amount; }
    void setFollowingCoefficient (float coefficient) noexcept { followingCoefficient = coefficient; }
    void setCircleRadius (float radius) noexcept { circleRadius = radius; }

    /** Signed table points (of tableSize per turn) per sample. */
    void setPhaseIncrement (float points) noexcept { phaseIncrement = points; }

    /** The phase of source 2 ahead of source 1, in table points, −2048..2048. */
    void setPhaseOffset (float points) noexcept { phaseOffset = points; }

    void setCentresX (float source1, float source2) noexcept
    {
        centre1X = source1;
        centre2X = source2;
    }

    void setCentreY (float y) noexcept { centreY = y; }

    /** The targets as the next block will read them. */
    struct Targets
    {
        float mix, outputGain, amplitudeVariation, delayVariation, followingCoefficient;
        float circleRadius, phaseIncrement, phaseOffset, centre1X, centre2X, centreY;
    };

    Targets getTargets() const noexcept
    {
        return { mixTarget, outputGain, amplitudeVariation, delayVariation, followingCoefficient, circleRadius, phaseIncrement, phaseOffset, centre1X, centre2X, centreY };
    }

    //==============================================================================
    // Audio side.

    /** Processes numSamples frames. outputs holds one pointer per output
        channel (numOutputs of them, none null); the inputs may be the first
        two outputs, since each frame is read before it is written. Outputs
        beyond the loudspeakers of the layout are left alone. While bypassed
        the mix fades to 0, so the dry signal returns. */
    void process (const float* input0, const float* input1, float* const* outputs, int numOutputs, int numSamples, bool bypassed) noexcept;

    //==============================================================================
    // Readings, published at the end of each block.

    /** The current positions of both sources, in the square −1..1. */
    void getPositions (float& x1, float& y1, float& x2, float& y2) const noexcept;

    /** The delay of source 0 or 1 in samples, as the last frame read it. */
    float getDelay (int source) const noexcept;

    /** The smoothed attenuation of source 0 or 1. */
    float getAttenuation (int source) const noexcept;

    /** The number of loudspeakers of the current layout. */
    int getSpeakerCount() const noexcept { return speakerCount.load(); }

    // The lookup tables, filled once by the constructor.
    std::array<float, tableSize> sineTable {}, cosineTable {}, distanceTable {}, attenuationTable {};

private:
    struct Source
    {
        double centreX = 0.0, centreY = 0.0; // the smoothed centre
        float x = 0.0f, y = 0.0f; // the current position
        double smoothedDistance = 0.0;
        double smoothedAttenuation = 0.0;
        float delay = (float) minimumDelay;
    };

    template <int numSpeakers>
    void run (const float* input0, const float* input1, float* const* outputs, int numSamples, float mixGoal) noexcept;

    // The frames of one run of the two passes, and their per-frame delays,
    // dry parts and loudspeaker gains.
    static constexpr int scratchFrames = 256;
    std::vector<float> scratch;

    struct alignas (16) MotionFrame
    {
        double d[2]; // both sources' distances
    };

    std::vector<MotionFrame> motion;

    std::vector<float> lines[2];
    int lineLength = 0, lineMask = 0, writePosition = 0;

    std::array<float, 2 * maxOutputs> speakers {}; // (x, y) of each loudspeaker
    std::atomic<int> speakerCount { 2 };

    Source sources[2];
    // The smoothers keep double state: in float, a step of a small part of
    // the distance left stops short of its goal once that part is below half
    // a float step (a centre 0.004 short at a following time of 3 s, a delay
    // 16 samples short of the line at a corner, a dry residue at full mix).
    float circlePhase = 0.0f;
    double smoothedVariation = 0.0;
    double mixSmoothed = 0.0;

    std::atomic<float> mixTarget { 0.0f }, outputGain { 0.0f }, amplitudeVariation { 0.0f }, delayVariation { 0.0f };
    std::atomic<float> followingCoefficient { 1.0f }, circleRadius { 0.0f }, phaseIncrement { 0.0f }, phaseOffset { 0.0f };
    std::atomic<float> centre1X { 0.0f }, centre2X { 0.0f }, centreY { 0.0f };

    std::atomic<float> published[8] {}; // x, y of both sources, then both delays and attenuations
};
