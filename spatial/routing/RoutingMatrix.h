#pragma once

#include <array>
#include <cstdint>

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/PublishedSlots.h"

/*  Which internal channel each host channel feeds: inputs go to the sources,
    outputs come from the speakers of the current layout. Hosts and surround
    formats order channels differently, so each map starts from a default
    order chosen by the plug-in form and the channel counts, and the user may
    change it in the routing panel.

    Playing. A map is kept as it was made (a state brings back a routing
    made for other counts whole), and a block plays it through the
    permutation of 0 .. count − 1 that fits its channels (fitToCount):
    every host channel carries exactly one internal channel, so no host
    output keeps its input and no source is fed twice.

    Threads. No lock. The maps are the owner's: its store work and the
    hand-over write them (and the counts, which reset both maps), one
    writer at a time, and publish what the blocks and the views play
    (publish); the audio thread reads only that published copy, so that a
    block never meets a map half written. The panel edits a copy.
*/
class RoutingMatrix
{
public:
    static constexpr int maxChannels = 64;

    /** Which column of the default orders a plug-in form takes. */
    enum class Form
    {
        vst3,
        vst2,
        standalone,
        aax
    };

    /** The form of a JUCE wrapper type: VST, standalone and AAX have their own
        orders, every other form (VST3 among them) keeps the identity. */
    static Form formOf (juce::AudioProcessor::WrapperType wrapper) noexcept;

    /** Counts of 0 (identity maps) for the given form. */
    explicit RoutingMatrix (juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_Undefined);

    /** The form, the counts and the maps of the other, published. */
    RoutingMatrix (const RoutingMatrix& other) noexcept;
    RoutingMatrix& operator= (const RoutingMatrix& other) noexcept;

    /** Both maps get the default order of the form for the counts held, published. */
    void resetToDefault() noexcept;

    /** The maps as they stand become what the blocks and the views play:
        after they were written directly (a hand-over, a state read, a
        test). The writer's thread, one writer at a time; never allocates. */
    void publish() noexcept;

    /** When either count (held to 0..64) differs from the one held: stores
        both and resets both maps, so a custom routing of either side is lost. */
    void setInputConfig (int hostInputs, int usedInputs) noexcept;
    void setOutputConfig (int hostOutputs, int usedOutputs) noexcept;

    /** The fixed surround order of the AAX form, after the maps have been
        applied to one side of a block: the host channels of a 5-, 6- or
        8-channel side (7.1, with or without front centres) are put where the
        layouts and the default orders expect them, internal channel map[k]
        (the fitted map) taking host channel order[k]. Any other count or set, and every other
        form, leaves the pointers alone. channels holds the side's host
        channels, pointers at least maxChannels internal ones; busSet is the
        side's first bus, null for none. Audio thread; never allocates. */
    void remapChannelOrder (float* const* channels, float** pointers, int numChannels, bool outputSide, const juce::AudioChannelSet* busSet) const noexcept;

    /** Whether the first count entries of a map are a permutation of
        0 .. count − 1, as the default orders and the panel's exchanges keep
        every map. */
    static bool isPermutation (const int32_t* map, int count) noexcept;

    /** The order a side of count channels (held to 0..64) plays for a map:
        entry h of the map where it names a channel below count that no
        earlier entry named; the channels left over go, in order, to the
        host channels whose entries were dropped. Always a permutation of
        0 .. count − 1. Any thread; never allocates. */
    static void fitToCount (const int32_t* map, int count, int32_t* fitted) noexcept;

    /** Entry h of a map; −1 for h outside 0..63. */
    int getInputIndex (int h) const noexcept;
    int getOutputIndex (int h) const noexcept;

    /** A block's channel pointers, maxChannels of each: host input h feeds
        the source of its fitted entry and host output h carries the speaker
        of its fitted entry (fitToCount, on the published maps); a source
        from inputs on reads silence, a speaker from outputs on is null.
        Audio thread. */
    void routeChannels (float* const* channels, int inputs, int outputs, float** inputPointers, float** outputPointers, float* silence) const noexcept;

    /** routeChannels over a block of the effect's buffer, then, under AAX,
        each side in the order its main bus's surround set expects
        (remapChannelOrder). Audio thread; never allocates. */
    void routeMainBuses (const juce::AudioProcessor& effect, juce::AudioBuffer<float>& buffer, int inputs, int outputs, float** inputPointers, float** outputPointers, float* silence) const noexcept;

    /** The first host output below hostOutputs that carries the speaker
        (by the fitted order of the published output map); 0 for none. Any
        thread. */
    int findHostOutputForSpeaker (int speaker, int hostOutputs) const noexcept;

    int getHostInputs() const noexcept { return hostInputs; }
    int getHostOutputs() const noexcept { return hostOutputs; }
    int getUsedInputs() const noexcept { return usedInputs; }
    int getUsedOutputs() const noexcept { return usedOutputs; }
    Form getForm() const noexcept { return form; }

    /** The default order of a form for a side of C host channels of which U
        are used: the identity with its first entries replaced. */
    static std::array<int32_t, maxChannels> defaultOrder (Form form, int hostChannels, int usedChannels) noexcept;

    /** Entry h: the internal input (source) channel that host input h feeds;
        the panel and the state chunk read and write it directly. */
    std::array<int32_t, maxChannels> inputMap {};

    /** Entry h: the internal output (speaker) channel that host output h carries. */
    std::array<int32_t, maxChannels> outputMap {};

private:
    struct Maps
    {
        std::array<int32_t, maxChannels> input, output;
    };

    void setConfig (int& heldHosts, int& heldUsed, int hosts, int used) noexcept;

    Form form;
    int hostInputs = 0, hostOutputs = 0, usedInputs = 0, usedOutputs = 0;
    mutable PublishedSlots<Maps> played; // what the blocks read
};
