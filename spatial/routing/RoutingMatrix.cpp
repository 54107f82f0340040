/*
 * Turns a plug-in form and the channel counts of each side into maps from host channels to
 * internal ones, and maps into the channel pointers of a block. The owner's maps change through
 * the count setters, a reset or direct writes, and reach the readers when publish copies them into
 * a slot. Routing takes one published pair, fits it to the channels at hand and fills the
 * pointers; under AAX a second pass then rewrites the entries of each side that has a known
 * surround order. Direct writes to the maps stay unheard until publish is called.
 */
#include "RoutingMatrix.h"

namespace
{
/** The first entries of a default order; an empty one is the identity. */
struct Order
{
    const int32_t* entries = nullptr;
    size_t size = 0;

    // Takes the size from the array type, so the table and its length cannot disagree.
    template <size_t n>
    Order (const int32_t (&e)[n]) : entries (e), size (n)
    {
    }
    Order() = default;
};

// Host counts of 5, 6 (with 3 or another number used, not 6) and 8 (3 used, or 5 or fewer).
const int32_t vst2FiveOfThree[] = { 0, 1, 2, 4, 3 };
// The index is the host channel and the value the internal one: here host 2 goes to internal 4,
// and hosts 3 and 4 go to 2 and 3. Each row must be a permutation of its own length, since the
// identity follows it in defaultOrder.
const int32_t vst2Five[] = { 0, 1, 4, 2, 3 };
const int32_t aaxFiveOfThree[] = { 0, 2, 1, 4, 3 };
const int32_t aaxFive[] = { 0, 4, 1, 2, 3 };
const int32_t sixOfThree[] = { 0, 1, 2, 5, 4, 3 };
const int32_t six[] = { 0, 1, 4, 5, 2, 3 };
const int32_t aaxSixOfThree[] = { 0, 2, 1, 4, 3, 5 };
const int32_t aaxSix[] = { 0, 4, 1, 2, 3, 5 };
const int32_t vst2EightOfThree[] = { 0, 1, 2, 4, 3, 5, 6, 7 };
const int32_t vst2Eight[] = { 0, 1, 4, 2, 3, 5, 6, 7 };
const int32_t standaloneEightOfThree[] = { 0, 1, 2, 5, 4, 3, 6, 7 };
const int32_t standaloneEight[] = { 0, 1, 4, 5, 2, 3, 6, 7 };
const int32_t aaxEightOfThree[] = { 0, 5, 2, 6, 1, 4, 3, 7 };
const int32_t aaxEight[] = { 0, 5, 4, 6, 1, 2, 3, 7 };

// Here c is the host count and u the used count. A pair without a table gets an empty order, which
// defaultOrder turns into the identity.
Order leadingEntries (RoutingMatrix::Form form, int c, int u) noexcept
{
    using Form = RoutingMatrix::Form;
    const auto ofThree = u == 3;

    if (c == 5)
    {
        switch (form)
        {
            case Form::vst2:
                return ofThree ? Order (vst2FiveOfThree) : Order (vst2Five);
            case Form::aax:
                return ofThree ? Order (aaxFiveOfThree) : Order (aaxFive);
            case Form::vst3:
            case Form::standalone:
                return {};
        }
    }

    // Six of six has no table and runs on to the empty order at the end, while six of five takes
    // the row for other counts.
    if (c == 6 && u != 6)
    {
        switch (form)
        {
            case Form::vst2:
            case Form::standalone:
                return ofThree ? Order (sixOfThree) : Order (six);
            case Form::aax:
                return ofThree ? Order (aaxSixOfThree) : Order (aaxSix);
            case Form::vst3:
                return {};
        }
    }

    if (c == 8 && u <= 5)
    {
        switch (form)
        {
            case Form::vst2:
                return ofThree ? Order (vst2EightOfThree) : Order (vst2Eight);
            case Form::standalone:
                return ofThree ? Order (standaloneEightOfThree) : Order (standaloneEight);
            case Form::aax:
                return ofThree ? Order (aaxEightOfThree) : Order (aaxEight);
            case Form::vst3:
                return {};
        }
    }

    return {};
}
} // namespace

RoutingMatrix::Form RoutingMatrix::formOf (juce::AudioProcessor::WrapperType wrapper) noexcept
{
    switch (wrapper)
    {
        case juce::AudioProcessor::wrapperType_VST:
            return Form::vst2;
        case juce::AudioProcessor::wrapperType_Standalone:
            return Form::standalone;
        case juce::AudioProcessor::wrapperType_AAX:
            return Form::aax;
        default:
            return Form::vst3;
    }
}

RoutingMatrix::RoutingMatrix (juce::AudioProcessor::WrapperType wrapper)
    : form (formOf (wrapper))
{
    resetToDefault();
}

// Because each row permutes 0 .. size − 1 and the tail stays the identity, all 64 entries remain a
// permutation. For VST2 with 5 host channels and 5 used, the map starts 0, 1, 4, 2, 3 and goes on
// with 5, 6, 7.
std::array<int32_t, RoutingMatrix::maxChannels> RoutingMatrix::defaultOrder (Form f, int hostChannels, int usedChannels) noexcept
{
    std::array<int32_t, maxChannels> map;

    for (int h = 0; h < maxChannels; ++h)
        map[(size_t) h] = h;

    const auto order = leadingEntries (f, hostChannels, usedChannels);

    for (size_t h = 0; h < order.size; ++h)
        map[h] = order.entries[h];

    return map;
}

RoutingMatrix::RoutingMatrix (const RoutingMatrix& other) noexcept
    : form (other.form)
{
    *this = other;
}

// The published slots are not copied: this object publishes the copied maps through its own.
// Counts and maps are copied together without a reset, so a custom routing survives.
RoutingMatrix& RoutingMatrix::operator= (const RoutingMatrix& other) noexcept
{
    if (&other != this)
    {
        inputMap = other.inputMap;
        outputMap = other.outputMap;
        form = other.form;
        hostInputs = other.hostInputs;
        hostOutputs = other.hostOutputs;
        usedInputs = other.usedInputs;
        usedOutputs = other.usedOutputs;
        publish();
    }

    return *this;
}

void RoutingMatrix::resetToDefault() noexcept
{
    inputMap = defaultOrder (form, hostInputs, usedInputs);
    outputMap = defaultOrder (form, hostOutputs, usedOutputs);
    publish();
}

void RoutingMatrix::publish() noexcept
{
    // When beginWrite gives no slot, nothing is published and the new maps stay with the owner.
    if (auto* maps = played.beginWrite())
    {
        maps->input = inputMap;
        maps->output = outputMap;
        played.publish();
    }
}

void RoutingMatrix::setInputConfig (int hosts, int used) noexcept
{
    setConfig (hostInputs, usedInputs, hosts, used);
}

void RoutingMatrix::setOutputConfig (int hosts, int used) noexcept
{
    setConfig (hostOutputs, usedOutputs, hosts, used);
}

void RoutingMatrix::setConfig (int& heldHosts, int& heldUsed, int hosts, int used) noexcept
{
    // Clamping comes before the comparison: a host count of 70 is held as 64, so a repeated call
    // with 70 sees no change and leaves a custom routing alone.
    hosts = juce::jlimit (0, maxChannels, hosts);
    used = juce::jlimit (0, maxChannels, used);

    if (hosts != heldHosts || used != heldUsed)
    {
        heldHosts = hosts;
        heldUsed = used;
        resetToDefault();
    }
}

// Must run after routeChannels, which rewrites all the pointers. The fitted map and the order are
// both permutations of the side's channels, so each of its first numChannels pointers is replaced
// exactly once and the rest keep silence or null. This holds even if newer maps were published
// between the two calls.
void RoutingMatrix::remapChannelOrder (float* const* channels, float** pointers, int numChannels, bool outputSide, const juce::AudioChannelSet* busSet) const noexcept
{
    if (form != Form::aax)
        return;

    // Host channels come in JUCE's order of channel types: 5.0 and 5.1 as
    // L R C (LFE) Ls Rs, the 7.1 with front centres as L R C LFE Ls Rs Lc Rc,
    // the other 7.1 as L R C LFE Lss Rss Lrs Rrs. The rows read them out as
    // L C R surrounds (then LFE), and L Lc C Rc R Ls Rs LFE.
    static const int32_t five[] = { 0, 2, 1, 3, 4 };
    // Example for 5.1 with the default aaxSix map: k = 1 reads host channel 2 (C) into internal 4,
    // and k = 5 reads host channel 3 (LFE) into internal 5.
    static const int32_t six[] = { 0, 2, 1, 4, 5, 3 };
    static const int32_t eightFrontCentres[] = { 0, 6, 2, 7, 1, 4, 5, 3 };
    static const int32_t eight[] = { 0, 2, 1, 4, 5, 6, 7, 3 };

    const int32_t* order = nullptr;

    if (numChannels == 5)
        order = five;
    else if (numChannels == 6)
        order = six;
    else if (numChannels == 8 && busSet != nullptr)
    {
        // Made once: the comparison itself neither copies nor allocates.
        static const auto frontCentres = juce::AudioChannelSet::create7point1SDDS();
        static const auto sevenOne = juce::AudioChannelSet::create7point1();

        if (*busSet == frontCentres)
            order = eightFrontCentres;
        else if (*busSet == sevenOne)
            order = eight;
    }

    // Without a known order the pointers stay as routeChannels set them. Past this point
    // numChannels is 5, 6 or 8, so it fits the arrays below.
    if (order == nullptr)
        return;

    int32_t fitted[maxChannels];

    {
        // The fitted order is a copy, so the slot is held just for this inner scope.
        const PublishedSlots<Maps>::Reader maps (played);
        fitToCount ((outputSide ? maps->output : maps->input).data(), numChannels, fitted);
    }

    for (int k = 0; k < numChannels; ++k)
        pointers[fitted[k]] = channels[order[k]];
}

// Entries that are all in range and all different must name every channel once, so no second pass
// is needed. The range test comes first because the entry then indexes named. A count of 0 gives
// true.
bool RoutingMatrix::isPermutation (const int32_t* map, int count) noexcept
{
    bool named[maxChannels] = {};

    for (int h = 0; h < juce::jlimit (0, (int) maxChannels, count); ++h)
    {
        if (! juce::isPositiveAndBelow (map[h], count) || named[map[h]])
            return false;

        named[map[h]] = true;
    }

    return true;
}

// Works in two passes, because a dropped host channel may take a free number only once all kept
// entries are known. The map 0, 4, 1, 2, 3 at count 3 keeps 0 and 1 for hosts 0 and 2, drops the
// 4, and gives host 1 the free 2: the result is 0, 2, 1.
void RoutingMatrix::fitToCount (const int32_t* map, int count, int32_t* fitted) noexcept
{
    count = juce::jlimit (0, (int) maxChannels, count);
    bool taken[maxChannels] = {};
    int dropped[maxChannels];
    int numDropped = 0;

    for (int h = 0; h < count; ++h)
    {
        const auto entry = map[h];

        if (juce::isPositiveAndBelow (entry, count) && ! taken[entry])
        {
            fitted[h] = entry;
            taken[entry] = true;
        }
        else
        {
            dropped[numDropped++] = h;
        }
    }

    for (int i = 0, next = 0; i < numDropped; ++i)
    {
        // Kept entries are distinct, so there are as many free channels as dropped hosts and next
        // stops below count.
        while (taken[next])
            ++next;

        fitted[dropped[i]] = next;
        taken[next] = true;
    }
}

// Reads the owner's map as stored, not the fitted published one, so the entry may lie beyond the
// channels a block plays.
int RoutingMatrix::getInputIndex (int h) const noexcept
{
    return h >= 0 && h < maxChannels ? inputMap[(size_t) h] : -1;
}

int RoutingMatrix::getOutputIndex (int h) const noexcept
{
    return h >= 0 && h < maxChannels ? outputMap[(size_t) h] : -1;
}

void RoutingMatrix::routeChannels (float* const* channels, int inputs, int outputs, float** inputPointers, float** outputPointers, float* silence) const noexcept
{
    inputs = juce::jlimit (0, maxChannels, inputs);
    outputs = juce::jlimit (0, maxChannels, outputs);

    int32_t fittedInputs[maxChannels], fittedOutputs[maxChannels];

    {
        // One reader serves both sides, so the input and output orders come from the same
        // publication.
        const PublishedSlots<Maps>::Reader maps (played);
        fitToCount (maps->input.data(), inputs, fittedInputs);
        fitToCount (maps->output.data(), outputs, fittedOutputs);
    }

    // The defaults go in first; the loops below then replace the entries of the channels present.
    // Unused sources share the one silence buffer.
    for (int k = 0; k < maxChannels; ++k)
    {
        inputPointers[k] = silence;
        outputPointers[k] = nullptr;
    }

    for (int h = 0; h < inputs; ++h)
        inputPointers[fittedInputs[h]] = channels[h];

    for (int h = 0; h < outputs; ++h)
        outputPointers[fittedOutputs[h]] = channels[h];
}

// Both sides point into the same buffer, so an input and an output pointer may name the same
// memory.
void RoutingMatrix::routeMainBuses (const juce::AudioProcessor& effect, juce::AudioBuffer<float>& buffer, int inputs, int outputs, float** inputPointers, float** outputPointers, float* silence) const noexcept
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    routeChannels (channels, inputs, outputs, inputPointers, outputPointers, silence);

    const auto* inputBus = effect.getBus (true, 0);
    const auto* outputBus = effect.getBus (false, 0);
    remapChannelOrder (channels, inputPointers, inputs, false, inputBus != nullptr ? &inputBus->getCurrentLayout() : nullptr);
    remapChannelOrder (channels, outputPointers, outputs, true, outputBus != nullptr ? &outputBus->getCurrentLayout() : nullptr);
}

int RoutingMatrix::findHostOutputForSpeaker (int speaker, int outputs) const noexcept
{
    outputs = juce::jlimit (0, (int) maxChannels, outputs);
    int32_t fitted[maxChannels];

    {
        const PublishedSlots<Maps>::Reader maps (played);
        fitToCount (maps->output.data(), outputs, fitted);
    }

    // The fitted order names each speaker at most once, so the first match is the sole one. With
    // the order 0, 1, 4, 2, 3, speaker 4 is found at host output 2. A result of 0 can mean host
    // output 0 or no match.
    for (int h = 0; h < outputs; ++h)
        if (fitted[h] == speaker)
            return h;

    return 0;
}
