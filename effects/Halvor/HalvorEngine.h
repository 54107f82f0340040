#pragma once

#include <array>
#include <vector>

#include "layouts/SpeakerLayout.h"
#include "panning/AlgoDBAP.h"
#include "rendering/SpatialRenderer.h"
#include "sources/SourcePoint.h"

/*  The signal path of the 2-D spatialiser, as a plain class: up to 32
    sources, one per input, on up to 32 speakers of a plane layout. Every
    block it computes the sources' distance levels and DBAP gains from the
    points it is given and the layout it holds, lays the dry input on the
    outputs it has, and plays the block through the spatial framework's
    renderer (Doppler delay lines, smoothed gains, mix).

    Threads. The owner's threads publish the layout (publishLayout; its
    count is held to 32) and prepare the delay lines (prepare); the audio
    thread runs process(), which holds one published layout for the whole
    block and computes the block's tables itself, so nothing it reads
    changes under it. What a block leaves (display gains, peaks, the points
    it played) is published at its end and read by any thread.
*/
class HalvorEngine
{
public:
    static constexpr int maxChannels = 32;
    static constexpr int maxFrames = SpatialRenderer::maxFrames;

    /** What a block needs besides the samples and the layout. */
    struct Block
    {
        const SourcePoint* points = nullptr; // the source set's output points
        int numSources = 0; // the source set's count
        float distance = 0.5f; // "Distance"
        float spread = 0.25f; // "Spread"
        float linearGain = 1.0f;
        float mix = 1.0f; // 0 while bypassed
        float dopplerVariation = 0.0f; // "Dravik Variation"
        bool independentDoppler = false;
        float globalDistance = 0.0f; // of the trajectory's point from the centre
    };

    HalvorEngine();

    //==============================================================================
    // Owner's threads.

    /** Delay lines for the rate (16384 up to 48 kHz, 32768 up to 96 kHz,
        65536 above; 22000 Hz or less keeps them), taken at the next block. */
    void prepare (double sampleRate) { renderer.prepareLines (sampleRate); }

    /** Publishes a copy of the layout with its count held to 0..32. One
        writer at a time: the owner holds a lock among its writers. */
    void publishLayout (const SpeakerLayout& layout) noexcept;

    /** Smoothed values, positions and peaks back to 0 at the next block. Any thread. */
    void requestReset() noexcept { renderer.requestReset(); }

    //==============================================================================
    // Audio thread.

    /** One block: inputs[k] the samples of source k (numInputs of them),
        outputs[c] the channel of speaker c (numOutputs; they may share
        memory with the inputs). Outputs below both counts carry the dry
        input under the mix; outputs beyond the layout's speakers are silent. */
    void process (const float* const* inputs, float* const* outputs, int numInputs, int numOutputs, int numFrames, const Block& block) noexcept;

    //==============================================================================
    // Any thread.

    /** √ of the largest smoothed gain² × level over the sources, per speaker, after the last block. */
    float getDisplayGain (int speaker) const noexcept { return renderer.getSpeakerLevel (speaker); }

    /** The largest absolute output of the last block, per speaker. */
    float getPeak (int speaker) const noexcept { return renderer.getSpeakerPeak (speaker); }

    /** The length of the delay lines the last block played. */
    int getLineLength() const noexcept { return renderer.getLineLength(); }

    /** The newest published layout and the points of the last block, copied. */
    SpeakerLayout getLayout() noexcept { return renderer.getLayout(); }
    SpatialRenderer::SourceFrame getSources() noexcept { return renderer.getSources(); }

    SpatialRenderer& getRenderer() noexcept { return renderer; }

private:
    SpatialRenderer renderer;

    // Audio thread.
    AlgoDBAP panner; // 2-D, its count the held layout's
    SpatialRenderer::AmplitudeTables tables {};
    std::vector<float> work; // maxChannels × maxFrames: the block's inputs
    std::array<float*, maxChannels> workPointers {};
};
