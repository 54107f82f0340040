#include "Tindral.h"

#include "FrameEffect.h"
#include "TindralEditor.h"
#include "effect/AaxPluginIds.h"
#include "effect/MainBusLayouts.h"

//==============================================================================
Tindral::Tindral()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    constructing = true;

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);

    // The first bank's tables are there before any block.
    rebuildTablesIfDue();

    minimumLatency = 0;
    constructionTime = juce::Time::getMillisecondCounter();
    constructing = false;
}

Tindral::~Tindral()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Tindral::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchedMonoOrStereoLayout (layouts, true);
}

juce::int32 Tindral::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet&,
                                                     bool idForAudioSuite) const
{
    return aaxPluginIdForInput (input, idForAudioSuite, { fourCharCode ("tdsM"), fourCharCode ("tdAm"), fourCharCode ("tdsS"), fourCharCode ("tdAs") });
}

juce::AudioProcessorEditor* Tindral::createEditor()
{
    return new TindralEditor (*this);
}

//==============================================================================
void Tindral::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    // No block runs now: the tables of an edit not yet ticked are built here.
    rebuildTablesIfDue();
    engine.prepare (getEffectSampleRate(), juce::jlimit (1, 2, (int) numOutputs), prepareLatencyBlockSize (maximumBlockSize));
    reportPendingLatency();
}

bool Tindral::takeLatencyChange (int& samples)
{
    if (! engine.takeLatencyChange())
        return false;

    samples = engine.getLatency();
    return true;
}

void Tindral::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    FrameEffect::processMatchingChannels (*this, engine, buffer, constructing);
}

void Tindral::onAgitationTick()
{
    // Curve writes that audio callbacks could not make come first: they
    // are older than the glide step.
    liveCurve.takeOwedWrites (getCurrentBankRecord());
    MyEffect::onAgitationTick();
    rebuildTablesIfDue();
}

bool Tindral::rebuildTablesIfDue()
{
    // The flag goes first, so that an edit made during the copy is built
    // at the next tick.
    const auto changed = liveCurve.takeChanged();

    if (! changed && ! engine.isRebuildDue())
        return false;

    if (engine.rebuildTables (liveCurve.get()))
        return true;

    liveCurve.markChanged();
    return false;
}

//==============================================================================
TindralPresetBank& Tindral::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

void Tindral::setCurve (const CurvePoint* points, int count, int selected)
{
    if (points == nullptr || count < 2 || count > maxPoints)
        return;

    // The editor's wheel and flips can leave points out of order or on one
    // input; the curve keeps its order and spacing, and the selection
    // follows its point through the sort.
    std::array<CurvePoint, maxPoints> kept {};
    selected = juce::jlimit (0, count - 1, selected);
    auto rank = 0;

    for (int i = 0; i < count; ++i)
    {
        auto p = points[i];
        p.input = std::isfinite (p.input) ? juce::jlimit (0.0f, 1.0f, p.input) : 0.0f;
        p.output = std::isfinite (p.output) ? juce::jlimit (0.0f, 1.0f, p.output) : 0.0f;
        kept[(size_t) i] = p;
    }

    const auto chosen = kept[(size_t) selected].input;

    for (int i = 0; i < count; ++i)
        if (kept[(size_t) i].input < chosen || (kept[(size_t) i].input == chosen && i < selected))
            ++rank;

    TindralPoints::sortAndSpace (kept.data(), count);
    setLiveCurve (kept.data(), count, rank);
}

void Tindral::setLiveCurve (const CurvePoint* points, int count, int selected)
{
    liveCurve.setPoints (points, count, selected, getCurrentBankRecord());
}
