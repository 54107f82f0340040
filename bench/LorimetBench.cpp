// The band-pass filter's processBlock at 48 kHz, after a second for its
// edges and gains to settle: the two-channel effect in reject mode, stereo
// in and out, and the one-channel effect of the AAX plug-in in the same
// mode, mono in and out, in 512-frame blocks; and the stereo band of a new
// instance (300 to 4000 Hz, pass) in 64- and 512-frame blocks beside two of
// Debian's stereo band-passes hosted as a host runs them: LSP's parametric
// equaliser with a high-pass and a low-pass of four second-order sections
// each (LADSPA, lsp-plugins-ladspa) and Calf's filter as its 18 dB per
// octave band-pass of three sections (LV2, calf-plugins, through lilv).
// Each peer is checked to pass 1 kHz and stop 40 Hz and 16 kHz before it
// is timed. The against cases time the effect and a peer in turn on the
// same blocks; cpuShare is the effect's CPU time over the peer's, and
// perSection the same per second-order section of each chain (the
// effect's eight, the peer's eight or three).

#include <cmath>

#include "BenchSupport.h"
#include "Lorimet.h"
#include "LorimetMono.h"
#include "PeerPlugins.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int lorimetSections = 8;

void prepare (MyEffect& effect, const juce::AudioChannelSet& channels, int frames = blockSize)
{
    effect.setBusesLayout ({ { channels }, { channels } });
    effect.setRateAndBufferSizeDetails (sampleRate, frames);
    effect.prepareToPlay (sampleRate, frames);
}

void stereoReject (benchmark::State& state)
{
    Lorimet effect;
    effect.setParameterValue (Lorimet::lPassRejectIndex, 1.0f);
    effect.setParameterValue (Lorimet::rPassRejectIndex, 1.0f);
    prepare (effect, juce::AudioChannelSet::stereo());
    measureRealTime (state, effect, sampleRate, blockSize, 1.0);
}

void monoReject (benchmark::State& state)
{
    LorimetMono effect;
    effect.setParameterValue (LorimetMono::passRejectIndex, 1.0f);
    prepare (effect, juce::AudioChannelSet::mono());
    measureRealTime (state, effect, sampleRate, blockSize, 1.0);
}

//==============================================================================
/** A new instance's band, 300 to 4000 Hz in pass mode, stereo. */
struct Band
{
    explicit Band (int frames)
    {
        effect.stopTimer();
        prepare (effect, juce::AudioChannelSet::stereo(), frames);
    }

    void operator() (juce::AudioBuffer<float>& buffer) noexcept { effect.processBlock (buffer, midi); }

    Lorimet effect;
    juce::MidiBuffer midi;
};

/** The peers' chains, with their sections. */
struct PeerKind
{
    const char* name;
    int sections;
};

const PeerKind lspChain { "LSP para_equalizer_x16_stereo, high-pass and low-pass x4", 8 };
const PeerKind calfBandPass { "Calf Filter, 18 dB/oct band-pass", 3 };

/** A peer, loaded and set to its band; empty with the error set where it
    is not installed or does not pass the band. */
struct Peer
{
    Peer (const PeerKind& k, int frames)
        : kind (k)
    {
        if (&kind == &lspChain)
            loadLsp (frames);
        else
            loadCalf (frames);

        if (error.isEmpty() && ! passesTheBand (frames))
            error = juce::String (kind.name) + " does not pass 1 kHz and stop 40 Hz and 16 kHz";
    }

    void loadLsp (int frames)
    {
        plugin = loadJucePeer ("/usr/lib/ladspa/lsp-plugins-ladspa-1.2.5.so", true, 2, sampleRate, frames, error, "Parametric Equalizer x16 Stereo");

        if (plugin == nullptr)
            return;

        // Band 0 a high-pass at 300 Hz, band 1 a low-pass at 4000 Hz, each
        // of slope x4 (four sections), bilinear-transformed Butterworth; the
        // other bands off, in the IIR mode, without the analyser.
        const std::map<juce::String, float> values {
            { "Filter type 0", 2.0f }, { "Filter mode 0", 2.0f }, { "Filter slope 0", 3.0f }, { "Frequency 0 (Hz)", 300.0f }, { "Filter type 1", 4.0f }, { "Filter mode 1", 2.0f }, { "Filter slope 1", 3.0f }, { "Frequency 1 (Hz)", 4000.0f }, { "Equalizer mode", 0.0f }, { "FFT analysis", 0.0f }
        };

        for (auto* parameter : plugin->getParameters())
        {
            const auto name = parameter->getName (64);

            if (name.startsWith ("Filter type ") && values.count (name) == 0)
                set (*parameter, 0.0f);
            else if (values.count (name) != 0)
                set (*parameter, values.at (name));
        }

        plugin->prepareToPlay (sampleRate, frames);
    }

    /** A LADSPA port's value, through JUCE's normalised parameter: the
        smallest normalised value that reaches it (JUCE maps a port's range
        linearly or logarithmically, and cuts whole numbers). */
    static void set (juce::AudioProcessorParameter& parameter, float value)
    {
        auto low = 0.0f, high = 1.0f;

        for (int i = 0; i < 40; ++i)
        {
            const auto middle = 0.5f * (low + high);
            parameter.setValue (middle);
            (parameter.getCurrentValueAsText().getFloatValue() < value ? low : high) = middle;
        }

        parameter.setValue (high);
    }

    void loadCalf (int frames)
    {
        lv2 = std::make_unique<Lv2Peer> ("http://calf.sourceforge.net/plugins/Filter", sampleRate, frames);

        if (! lv2->isLoaded())
        {
            error = lv2->getError();
            return;
        }

        // Centred on the band (√(300 · 4000) Hz), at the lowest resonance.
        lv2->setControl ("mode", 8.0f);
        lv2->setControl ("freq", 1095.4f);
        lv2->setControl ("res", 0.707f);
        lv2->setControl ("inertia", 0.0f);
    }

    void operator() (juce::AudioBuffer<float>& buffer) noexcept
    {
        if (plugin != nullptr)
        {
            juce::ScopedNoDenormals noDenormals;
            plugin->processBlock (buffer, midi);
        }
        else
        {
            lv2->process (buffer);
        }
    }

    /** The gain of a sine through the peer, after a second to settle. */
    double gainAt (double hertz, int frames)
    {
        juce::AudioBuffer<float> buffer (2, frames);
        double in = 0.0, out = 0.0;
        auto phase = 0.0;

        for (int b = 0; b < (int) (1.5 * sampleRate) / frames; ++b)
        {
            for (int i = 0; i < frames; ++i)
            {
                const auto x = (float) std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * hertz / sampleRate;
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
                in += b * frames >= (int) sampleRate ? (double) x * x : 0.0;
            }

            (*this) (buffer);

            if (b * frames >= (int) sampleRate)
                for (int i = 0; i < frames; ++i)
                    out += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }

        return std::sqrt (out / in);
    }

    bool passesTheBand (int frames)
    {
        const auto pass = gainAt (1000.0, frames);
        return pass > 0.7 && pass < 1.4 && gainAt (40.0, frames) < 0.01 * pass && gainAt (16000.0, frames) < 0.01 * pass;
    }

    const PeerKind& kind;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<Lv2Peer> lv2;
    juce::MidiBuffer midi;
    juce::String error;
};

void band (benchmark::State& state)
{
    const auto frames = (int) state.range (0);
    Band effect (frames);
    measureBlocksAgainstRealTime (state, effect, sampleRate, frames, 1.0, 2, 2);
}

void peer (benchmark::State& state, const PeerKind* kind)
{
    const auto frames = (int) state.range (0);
    Peer p (*kind, frames);

    if (p.error.isNotEmpty())
    {
        state.SkipWithError (p.error.toRawUTF8());
        return;
    }

    measureBlocksAgainstRealTime (state, p, sampleRate, frames, 1.0, 2, 2);
}

void against (benchmark::State& state, const PeerKind* kind)
{
    const auto frames = (int) state.range (0);
    Band ours (frames);
    Peer p (*kind, frames);

    if (p.error.isNotEmpty())
    {
        state.SkipWithError (p.error.toRawUTF8());
        return;
    }

    measureAgainstPeer (state, ours, p, sampleRate, frames, 2);
    state.counters["perSection"] = state.counters["cpuShare"] * (double) kind->sections / lorimetSections;
}
} // namespace

BENCHMARK (stereoReject)->Unit (benchmark::kMicrosecond);
BENCHMARK (monoReject)->Unit (benchmark::kMicrosecond);
BENCHMARK (band)->ArgName ("frames")->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (peer, LSP, &lspChain)->ArgName ("frames")->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (peer, Calf, &calfBandPass)->ArgName ("frames")->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (against, LSP, &lspChain)->ArgName ("frames")->Arg (64)->Arg (512)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (against, Calf, &calfBandPass)->ArgName ("frames")->Arg (64)->Arg (512)->Unit (benchmark::kMillisecond);

TREVANT_BENCHMARK_MAIN()
