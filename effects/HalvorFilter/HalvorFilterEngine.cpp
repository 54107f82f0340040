/*
 * Splits a mono or stereo input into spectral bands, delays each with feedback, and pans them over
 * the speakers beside a latency-matched dry signal. Setters post values into atomics; process()
 * collects them in takeSettings() at the start of a block, while processFrame() reads edges and
 * gains afresh for each frame. A block then runs through the pipeline, runDelays() and place(),
 * which share the band buffers, so that order matters. Band channels are numbered side * numBands
 * + band throughout. prepare() has to come before playback at a new rate, as it sizes the delay
 * lines.
 */
#include "HalvorFilterEngine.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

#include "HalvorFilterValues.h"
#include "dsp/SignalHelpers.h"

namespace
{
// Smallest and largest order are equal and one overlap is listed, so the pipeline has a single
// frame size to work with. The spectrum capacity leaves room for two sides.
FramePipeline::Layout pipelineLayout()
{
    FramePipeline::Layout layout;
    layout.smallestOrder = layout.largestOrder = HalvorFilterEngine::order;
    layout.overlaps = { HalvorFilterEngine::overlap };
    layout.initial = { HalvorFilterEngine::order, HalvorFilterEngine::overlap };
    layout.analysisWindow = FFTProcessor::hannWindow;
    layout.channels = HalvorFilterEngine::maxBandChannels;
    layout.spectrumCapacity = 2 * HalvorFilterEngine::spectrumSize;
    return layout;
}

int linesFor (double sampleRate) noexcept
{
    // Every tap of the longest delay stays inside: 10 s and the one-sample minimum.
    return (int) std::ceil (HalvorFilterEngine::maxDelaySeconds * sampleRate) + 2;
}

// Has to remain a power of two: the ring positions wrap with & (dryLength - 1) instead of a
// modulo.
constexpr int dryLength = 16384; // above the longest latency: a frame and a sub-block
} // namespace

HalvorFilterEngine::HalvorFilterEngine (const LayoutStore* layoutStore)
    : pipeline (pipelineLayout(), *this),
      spectra (frameSize)
{
    bandSources.layoutStore = layoutStore;

    for (auto& s : satellites)
        s.layoutStore = layoutStore;

    spectra.setSize (order);

    for (auto& b : bandBuffers)
        b.assign ((size_t) FramePipeline::maxBlockSize, 0.0f);

    for (auto& d : dryLines)
        d.assign ((size_t) dryLength, 0.0f);

    for (int c = 0; c < maxBandChannels; ++c)
        bandPointers[(size_t) c] = bandBuffers[(size_t) c].data();

    for (int b = 0; b < numBands; ++b)
    {
        // Starts the two satellites half a turn apart and copies their angles to the atomics, so
        // that a display has values to read before the first block.
        auto& s = satellites[(size_t) b];
        s.setAngle (0, 0.25f);
        s.setAngle (1, 0.75f);
        s.setRadius (0, 0.1f);
        s.setRadius (1, 0.1f);
        s.setRotationSpeed (0, 0.6f);
        s.setRotationSpeed (1, 0.6f);
        satelliteAngle[(size_t) (b * 2)].store (s.getAngleValue (0));
        satelliteAngle[(size_t) (b * 2 + 1)].store (s.getAngleValue (1));
    }

    bandSources.setNumSources (numBands);
    // place() reads a published layout in each block, so an empty one is put in before any real
    // layout arrives.
    SpeakerLayout none {};
    publishLayout (none);
    prepare (44100.0, 2, 0);
}

//==============================================================================
void HalvorFilterEngine::setBandEdges (int band, float low, float high) noexcept
{
    if (juce::isPositiveAndBelow (band, numBands))
    {
        posted[(size_t) band].low.store (low);
        posted[(size_t) band].high.store (high);
    }
}

// Makes the setters for values that are simply read again at each block or frame and so need no
// serial. A band out of range is ignored.
#define HALVOR_FILTER_POST(function, field)                            \
    void HalvorFilterEngine::function (int band, float value) noexcept \
    {                                                                  \
        if (juce::isPositiveAndBelow (band, numBands))                 \
            posted[(size_t) band].field.store (value);                 \
    }

HALVOR_FILTER_POST (setBandGain, gain)
HALVOR_FILTER_POST (setMute, mute)
HALVOR_FILTER_POST (setFeedback, feedback)
HALVOR_FILTER_POST (setDelay, delay)
HALVOR_FILTER_POST (setRotation, rotation)
HALVOR_FILTER_POST (setStereoRotation, stereoRotation)
#undef HALVOR_FILTER_POST

void HalvorFilterEngine::setAngle (int band, float value) noexcept
{
    // The serial tells takeSettings() that a new angle was set. Without it the posted value would
    // be applied again at each block and pull a turning band back. The value is stored before the
    // serial, so whoever sees the new serial finds this value or a later one.
    if (juce::isPositiveAndBelow (band, numBands))
    {
        posted[(size_t) band].angle.store (value);
        posted[(size_t) band].angleSerial.fetch_add (1);
    }
}

void HalvorFilterEngine::setRadius (int band, float value) noexcept
{
    if (juce::isPositiveAndBelow (band, numBands))
    {
        posted[(size_t) band].radius.store (value);
        posted[(size_t) band].radiusSerial.fetch_add (1);
    }
}

void HalvorFilterEngine::setSatelliteAngles (int band, float first, float second) noexcept
{
    if (! juce::isPositiveAndBelow (band, numBands))
        return;

    auto& p = posted[(size_t) band];
    p.satelliteAngles[0].store (first);
    p.satelliteAngles[1].store (second);
    p.satelliteSerial.fetch_add (1);
    // The display values are written here as well, so that a reader sees the new angles without
    // waiting for the next block.
    satelliteAngle[(size_t) (band * 2)].store (first);
    satelliteAngle[(size_t) (band * 2 + 1)].store (second);
}

void HalvorFilterEngine::setStereoSize (int band, float value) noexcept
{
    if (juce::isPositiveAndBelow (band, numBands))
    {
        posted[(size_t) band].stereoSize.store (value);
        posted[(size_t) band].sizeSerial.fetch_add (1);
    }
}

void HalvorFilterEngine::publishLayout (const SpeakerLayout& layout) noexcept
{
    if (auto* slot = layouts.beginWrite())
    {
        *slot = layout;
        layouts.publish();
    }

    // The slot above carries the speakers to place(); the flag makes the next block reload the
    // layouts of the band and satellite sources too.
    sourceLayoutsChanged.store (true);
}

//==============================================================================
void HalvorFilterEngine::prepare (double newRate, int inputs, int hostBlockSize)
{
    sampleRate = newRate > 0.0 ? newRate : 44100.0;
    numInputs = juce::jlimit (1, 2, inputs);

    // New lines beside the ones the last block played; the next block takes them.
    const auto length = linesFor (sampleRate);
    // Picks the set that was not played last: 1 after set 0, otherwise 0. One vector holds the
    // lines of all band channels end to end, channel c starting at c * length.
    const auto spare = (playedSet == 0 ? 1 : 0);
    auto& set = lineSets[(size_t) spare];
    set.assign ((size_t) length * maxBandChannels, 0.0f);
    // Written before the set's index is published, because takeSettings() reads the length once it
    // has seen the new index.
    preparedLength = length;
    preparedSet.store (spare);
    // -1 equals no set, so the next block adopts the new lines and restarts writePosition even if
    // the index is the one it played before.
    playedSet = -1;

    // The satellites follow the input count at the next block start, which
    // reads the store under the effect's hold.
    satellitesFollowInputs.store (true);
    pipeline.prepare (sampleRate, numInputs * numBands, hostBlockSize);
    resetStreams();
}

// The panning gains restart at 0, so the bands fade in, while output gain and mix jump to their
// targets. The delay lines are not cleared here; prepare() brings new ones and takeSettings()
// clears them on a reset.
void HalvorFilterEngine::resetStreams() noexcept
{
    for (auto& d : dryLines)
        std::fill (d.begin(), d.end(), 0.0f);

    for (auto& g : smoothedGains)
        g.fill (0.0f);

    dryPosition = 0;
    writePosition = 0;
    smoothedOutputGain = outputGain.load();
    smoothedMix = mix.load();
}

//==============================================================================
SourcePoint HalvorFilterEngine::getSourcePoint (int source) const noexcept
{
    SourcePoint p;

    if (juce::isPositiveAndBelow (source, maxBandChannels))
    {
        p.x = sourcePoints[(size_t) source][0].load();
        p.y = sourcePoints[(size_t) source][1].load();
    }

    return p;
}

float HalvorFilterEngine::getSpeakerLevel (int speaker) const noexcept
{
    return juce::isPositiveAndBelow (speaker, maxSpeakers) ? levels[(size_t) speaker].load() : 0.0f;
}

// Reading also clears, so a call returns the largest peak since the previous one.
float HalvorFilterEngine::takePeak (int speaker) noexcept
{
    return juce::isPositiveAndBelow (speaker, maxSpeakers) ? peaks[(size_t) speaker].exchange (0.0f) : 0.0f;
}

//==============================================================================
void HalvorFilterEngine::takeSourceLayouts() noexcept
{
    // exchange() reads and clears the flag in one step, so a request that arrives during the work
    // is kept for the next block.
    if (satellitesFollowInputs.exchange (false))
        for (auto& s : satellites)
            if (s.layoutPointCount != numInputs)
                s.setNumSources (numInputs);

    // Only the flags: the points turn on where they are.
    if (sourceLayoutsChanged.exchange (false))
    {
        bandSources.loadBestLayout();

        for (auto& s : satellites)
            s.loadBestLayout();
    }
}

// Brings the posted values into the audio side's own state. New lines are adopted before a reset
// is carried out, and both before the delay targets, which are limited by the length of the lines
// now in use.
void HalvorFilterEngine::takeSettings (double clockMs) noexcept
{
    takeSourceLayouts();

    if (const auto set = preparedSet.load(); set != playedSet)
    {
        playedSet = set;
        lineLength = preparedLength;

        for (int c = 0; c < maxBandChannels; ++c)
            lines[(size_t) c] = lineSets[(size_t) set].data() + (size_t) c * (size_t) lineLength;

        writePosition = 0;
    }

    if (resetRequested.exchange (false))
    {
        pipeline.requestRestart();
        resetStreams();

        for (auto& set : lineSets)
            std::fill (set.begin(), set.end(), 0.0f);
    }

    // runDelays() reaches back (int) (delay + 1) samples. Limited to length - 2, that is at most
    // length - 1, which stays inside the ring: 441002 samples at 44100 Hz allow a delay of 441000.
    const auto longest = (float) (lineLength - 2);

    for (int b = 0; b < numBands; ++b)
    {
        auto& p = posted[(size_t) b];
        auto& t = taken[(size_t) b];

        if (const auto serial = p.angleSerial.load(); serial != t.angleSerial)
        {
            t.angleSerial = serial;
            bandSources.setAngle (b, p.angle.load());
        }

        if (const auto serial = p.radiusSerial.load(); serial != t.radiusSerial)
        {
            t.radiusSerial = serial;
            bandSources.setRadius (b, p.radius.load());
        }

        if (const auto serial = p.sizeSerial.load(); serial != t.sizeSerial)
        {
            t.sizeSerial = serial;
            satellites[(size_t) b].setRadius (0, p.stereoSize.load());
            satellites[(size_t) b].setRadius (1, p.stereoSize.load());
        }

        if (const auto serial = p.satelliteSerial.load(); serial != t.satelliteSerial)
        {
            t.satelliteSerial = serial;
            satellites[(size_t) b].setTurnedAngle (0, p.satelliteAngles[0].load());
            satellites[(size_t) b].setTurnedAngle (1, p.satelliteAngles[1].load());
        }

        bandSources.setRotationSpeed (b, p.rotation.load());
        satellites[(size_t) b].setRotationSpeed (0, p.stereoRotation.load());
        satellites[(size_t) b].setRotationSpeed (1, p.stereoRotation.load());

        // The target in samples at the rate the lines were made for; an
        // idle channel starts its crossfade here, a fading one takes it at
        // the end of its fade.
        const auto target = juce::jlimit (0.0f, longest, (float) (HalvorFilterValues::delayValueToSeconds (p.delay.load()) * sampleRate));

        // Both sides of a band share one delay time but keep separate fades. While a fade runs
        // only target changes, so its two taps stay put and no jump is heard.
        for (const auto c : { b, b + numBands })
        {
            auto& d = delays[(size_t) c];
            d.target = target;

            if (! d.fading && target != d.current)
            {
                d.next = target;
                d.fading = true;
                d.fade = 1.0f;
            }
        }

        bandSounds[(size_t) b] = p.mute.load() != 0.0f;
    }

    bandSources.setOffset (0.5f, 0.5f, 0.0f);
    // The bands move first, since each band's fresh point is the centre around which its
    // satellites are placed below. The resulting angles and radii are then stored for the
    // displays, the radius doubled.
    bandSources.update (clockMs);

    for (int b = 0; b < numBands; ++b)
    {
        const auto& centre = bandSources.points[(size_t) b];
        auto& s = satellites[(size_t) b];
        s.setOffset (centre.x, centre.y, 0.0f);
        s.update (clockMs);
        turnedAngle[(size_t) b].store (bandSources.getAngleValue (b));
        turnedRadius[(size_t) b].store (2.0f * bandSources.radius[(size_t) b]);
        satelliteAngle[(size_t) (b * 2)].store (s.getAngleValue (0));
        satelliteAngle[(size_t) (b * 2 + 1)].store (s.getAngleValue (1));
    }
}

//==============================================================================
void HalvorFilterEngine::processFrame (FramePipeline::Frame& frame) noexcept
{
    const auto sides = frame.channels / numBands;

    // Masks of this frame's edges: bins F … E − 1; a low edge below 0.001 from bin 0.
    std::array<float, numBands> gains {};

    for (int b = 0; b < numBands; ++b)
    {
        auto& p = posted[(size_t) b];
        const auto low = p.low.load(), high = p.high.load();
        // The end bin is exclusive and both edges use the same curve, so two bands meeting at an
        // edge of 0.001 or more do not share a bin. If the low edge is not below the high one, the
        // loop does not run and the band is silent.
        const auto first = low < 0.001f ? 0 : (int) (unitToExpCurve (low, 9.0f) * (float) bins);
        const auto end = juce::jmin (bins, (int) (unitToExpCurve (high, 9.0f) * (float) bins));
        auto& mask = masks[(size_t) b];
        std::fill (mask.begin(), mask.end(), 0.0f);

        for (int k = juce::jmax (0, first); k < end; ++k)
            mask[(size_t) k] = 1.0f;

        // Only exactly 0 mutes: a glide through the switch keeps sounding.
        gains[(size_t) b] = p.mute.load() == 0.0f ? 0.0f : 0.5f * p.gain.load();
    }

    for (int side = 0; side < sides; ++side)
    {
        // Every band channel of a side holds the same analysis.
        const float* in = frame.spectra[side * numBands];
        auto* power = frame.spectrum + side * spectrumSize;
        // The spectrum is packed: the first two values are the real parts of bin 0 and of the
        // Nyquist bin, followed by real and imaginary pairs. Bin 1 is therefore in[2] and in[3],
        // and the Nyquist power goes to power[bins].
        power[0] = in[0] * in[0];
        power[bins] = in[1] * in[1];

        for (int k = 1; k < bins; ++k)
            power[k] = in[2 * k] * in[2 * k] + in[2 * k + 1] * in[2 * k + 1];

        for (int b = 0; b < numBands; ++b)
        {
            auto* out = frame.output[side * numBands + b];
            const auto& mask = masks[(size_t) b];
            const auto g = gains[(size_t) b];

            // Bin 0 carries the Nyquist value beside it and shares its mask.
            for (int k = 0; k < bins; ++k)
            {
                const auto m = mask[(size_t) k] * g;
                out[2 * k] = in[2 * k] * m;
                out[2 * k + 1] = in[2 * k + 1] * m;
            }
        }
    }

    // Tells how much of the spectrum buffer is filled: one side's power for mono, two in a row for
    // stereo.
    frame.spectrumSize = sides * spectrumSize;
}

//==============================================================================
void HalvorFilterEngine::runDelays (int numFrames, int channels) noexcept
{
    const auto length = lineLength;

    for (int t = 0; t < numFrames; ++t)
    {
        for (int i = 0; i < channels; ++i)
        {
            auto& d = delays[(size_t) i];
            const auto* line = lines[(size_t) i];
            const auto tap = [line, length, this] (float delay) noexcept
            {
                // Reading comes before writing, so delay 0 gives the previous sample, the shortest
                // delay there is. Fractions are cut off: 100.7 reads 101 samples back. Adding
                // length keeps the index positive; with length 441002 and writePosition 5 it
                // becomes 440906.
                return line[(length + writePosition - (int) (delay + 1.0f)) % length];
            };

            float y;

            if (d.fading)
            {
                // fade is the weight of the old tap and falls from 1 to below 0 while the new tap
                // comes in. If the target has moved meanwhile, another fade starts from the tap
                // just reached. Otherwise fade stays at 1, by which the idle branch multiplies.
                d.fade += d.step;
                y = tap (d.next) * (1.0f - d.fade) + d.fade * tap (d.current);

                if (d.fade < 0.0f)
                {
                    d.fade = 1.0f;
                    d.current = d.next;

                    if (d.next != d.target)
                        d.next = d.target;
                    else
                        d.fading = false;
                }
            }
            else
            {
                y = tap (d.current) * d.fade;
            }

            auto* x = bandPointers[(size_t) i];
            // x[t] is used here before the next line overwrites it. With feedback 0.5, a single
            // pulse of 1 comes out as 1, 0.5, 0.25 and so on, one delay apart.
            lines[(size_t) i][writePosition] = y * posted[(size_t) (i % numBands)].feedback.load (std::memory_order_relaxed) + x[t];
            x[t] = y;
        }

        // All channels share this position, so it moves on only after the last of them has been
        // written.
        writePosition = (writePosition + 1) % length;
    }
}

// Pans the delayed band channels over the speakers and overwrites the outputs. The reader keeps
// one layout for the whole block, so the speaker count and positions belong together.
void HalvorFilterEngine::place (float* const* outputs, int numOutputs, int numFrames, int channels, bool stereo, bool bypassed) noexcept
{
    const PublishedSlots<SpeakerLayout>::Reader layout (layouts);
    const auto speakers = juce::jlimit (0, maxSpeakers, juce::jmin (layout->getCount(), numOutputs));
    const auto spreadValue = spread.load();
    panner.setNumSpeakers (speakers);

    for (int j = 0; j < channels; ++j)
    {
        const auto side = j / numBands, band = j % numBands;
        // With stereo each side sounds from its own satellite; with mono the band's own point is
        // used. The point is also stored for getSourcePoint().
        const auto& point = stereo ? satellites[(size_t) band].points[(size_t) side] : bandSources.points[(size_t) band];
        sourcePoints[(size_t) j][0].store (point.x);
        sourcePoints[(size_t) j][1].store (point.y);
        targetGains[(size_t) j].fill (0.0f);

        if (speakers > 0)
            panner.computeGains (targetGains[(size_t) j].data(), layout->speakers, point, spreadValue, 1.0f);
    }

    const auto gainTarget = outputGain.load();
    // Bypass only sends the wet share towards 0. As process() derives the dry share from the same
    // smoothed value, the result is a crossfade to the delayed input with no change in latency.
    const auto wetTarget = bypassed ? 0.0f : mix.load();

    for (int t = 0; t < numFrames; ++t)
    {
        // Each sample covers a hundredth of the remaining distance, about 63 % after 100 samples,
        // so changes do not click. The panning gains below glide in the same way.
        smoothedOutputGain += (gainTarget - smoothedOutputGain) * 0.01f;
        smoothedMix += (wetTarget - smoothedMix) * 0.01f;
        const auto scale = smoothedOutputGain * smoothedMix;
        std::fill (accumulator.begin(), accumulator.begin() + speakers, 0.0f);

        for (int j = 0; j < channels; ++j)
        {
            auto& g = smoothedGains[(size_t) j];
            const auto& target = targetGains[(size_t) j];
            const auto x = bandPointers[(size_t) j][t] * scale;

            for (int s = 0; s < speakers; ++s)
            {
                g[(size_t) s] += (target[(size_t) s] - g[(size_t) s]) * 0.01f;
                accumulator[(size_t) s] += g[(size_t) s] * x;
            }
        }

        for (int s = 0; s < speakers; ++s)
            outputs[s][t] = accumulator[(size_t) s];
    }

    // Outputs without a speaker are cleared because process() adds the dry signal on top of what
    // is there.
    for (int c = speakers; c < numOutputs; ++c)
        if (outputs[c] != nullptr)
            std::fill (outputs[c], outputs[c] + numFrames, 0.0f);

    // Speaker levels over the sounding bands.
    for (int s = 0; s < maxSpeakers; ++s)
    {
        // Takes the strongest gain of any sounding band channel, not a sum: gains of 0.3 and 0.8
        // give 0.8. It reflects the panning and not the loudness of the signal.
        auto largest = 0.0f;

        if (s < speakers)
            for (int j = 0; j < channels; ++j)
                if (bandSounds[(size_t) (j % numBands)])
                    largest = juce::jmax (largest, smoothedGains[(size_t) j][(size_t) s] * smoothedGains[(size_t) j][(size_t) s]);

        levels[(size_t) s].store (std::sqrt (largest));
    }
}

void HalvorFilterEngine::process (const float* const* inputs, int inputsGiven, float* const* outputs, int numOutputs, int numFrames, const Block& block) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    // At most maxBlockSize frames are processed, the length of the band buffers, so a longer block
    // has to be split by the caller.
    numFrames = juce::jlimit (0, FramePipeline::maxBlockSize, numFrames);
    numOutputs = juce::jlimit (0, maxSpeakers, numOutputs);
    takeSettings (block.clockMs);

    const auto stereo = numInputs == 2 && inputsGiven >= 2;
    const auto sides = stereo ? 2 : 1;
    const auto channels = sides * numBands;

    for (int c = 0; c < channels; ++c)
        pipelineInputs[(size_t) c] = inputs[c / numBands];

    // The dry input, delayed as the bands are; taken before the outputs
    // (which may share its memory) are written.
    const auto latency = juce::jlimit (0, dryLength - 1, pipeline.getLatency());
    std::array<const float*, 2> dryIn { inputs[0], stereo ? inputs[1] : nullptr };

    for (int t = 0; t < numFrames; ++t)
    {
        // The mask wraps the position: 16380 + 10 lands on 6.
        const auto at = (dryPosition + t) & (dryLength - 1);

        for (int side = 0; side < sides; ++side)
            dryLines[(size_t) side][(size_t) at] = dryIn[(size_t) side][t];
    }

    pipeline.process (pipelineInputs.data(), bandPointers.data(), channels, numFrames);
    runDelays (numFrames, channels);
    place (outputs, numOutputs, numFrames, channels, stereo, block.bypassed);

    // Read after place() has moved smoothedMix, and then held for the whole block. The output gain
    // acts on the wet signal alone.
    const auto dryShare = 1.0f - smoothedMix;

    for (int side = 0; side < juce::jmin (sides, numOutputs); ++side)
    {
        auto* out = outputs[side];

        if (out == nullptr)
            continue;

        const auto& line = dryLines[(size_t) side];

        for (int t = 0; t < numFrames; ++t)
            out[t] += line[(size_t) ((dryPosition + t - latency) & (dryLength - 1))] * dryShare;
    }

    dryPosition = (dryPosition + numFrames) & (dryLength - 1);

    for (int s = 0; s < numOutputs; ++s)
        if (outputs[s] != nullptr)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (outputs[s], numFrames);
            const auto peak = juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd()));
            auto held = peaks[(size_t) s].load();

            // Raises the held peak without losing a larger one. If takePeak() clears it in
            // between, the exchange fails, held is loaded again and the comparison is repeated.
            while (peak > held && ! peaks[(size_t) s].compare_exchange_weak (held, peak))
            {
            }
        }
}
