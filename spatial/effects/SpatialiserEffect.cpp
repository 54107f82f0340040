/*
 * Keeps a spatialiser's values, programs and stores in step while blocks play. A row's value lives
 * in the values array and, where the bank has a word for it, in the current bank. Work on layouts,
 * trajectories and routing goes through storeWork, and exchanges through storeHandover, under
 * which a block either holds the stores or falls silent. A state comes back in stages: its blocks
 * are read into restoredStores, the slots are committed, and once the bank is applied the
 * selections are set again and the maps go in.
 */
#include "SpatialiserEffect.h"

#include <cstdio>
#include <cstring>

#include "state/ChunkCursor.h"

// Members are built in the order the class declares them, so shape is ready before the others read
// it and storeHandover exists before storeWork takes it. Since s has been moved from, later
// initialisers must use shape. The empty parentheses after new start each value at zero.
SpatialiserEffect::SpatialiserEffect (const BusesProperties& buses, Shape s)
    : MyEffect (buses),
      shape (std::move (s)),
      routing (wrapperType),
      storeWork (storeHandover, shape.storeRows, [this] (int row)
                 { workOnStores (row); }),
      values (new std::atomic<float>[(size_t) shape.numParameters]()),
      randomPresets (shape.randomFields),
      restoredStores (shape.mapEntries, shape.slotRows.trajectoryA >= 0)
{
}

//==============================================================================
void SpatialiserEffect::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    // The stores are being exchanged (for a few swaps): this block is silent.
    const StoreHandover::ReadScope readingStores (storeHandover);

    // Holding the stores only means that no exchange is under way; ready says whether the effect
    // can play at all. The scope lives until the function returns, so playBlock is covered from
    // start to end.
    if (! ready.load() || ! readingStores.isHeld())
    {
        buffer.clear();
        return;
    }

    playBlock (buffer);
}

void SpatialiserEffect::routeBlock (juce::AudioBuffer<float>& buffer, int inputs, int outputs) noexcept
{
    routing.routeMainBuses (*this, buffer, inputs, outputs, inputPointers.data(), outputPointers.data(), silentInput.data());
}

int SpatialiserEffect::mainBusChannels (bool isInput, int most) const
{
    // The bus count is asked first, so bus 0 is not queried where there is none. With most at 16,
    // a bus of 24 channels gives 16 and a bus of 2 gives 2.
    return getBusCount (isInput) > 0 ? juce::jmin (most, getChannelCountOfBus (isInput, 0)) : 0;
}

//==============================================================================
float SpatialiserEffect::getOwnParameterValue (int index)
{
    // An index of -1 or numParameters reads as 0 instead of reaching outside the array.
    return juce::isPositiveAndBelow (index, shape.numParameters) ? values[(size_t) index].load() : 0.0f;
}

float SpatialiserEffect::bestLayoutDefault (int channels)
{
    return storeWork.read ([&]
                           { return SpatialiserRows::bestLayoutValue (layouts, channels); });
}

float SpatialiserEffect::getParameterDefault (int index)
{
    // The layouts that fit the channels.
    if (index == shape.slotRows.speakers)
        return bestLayoutDefault (numOutputs);

    if (index == shape.slotRows.sources)
        return bestLayoutDefault (numInputs);

    return MyEffect::getParameterDefault (index);
}

bool SpatialiserEffect::namesSlot (int index) const noexcept
{
    const auto& r = shape.slotRows;
    // Rows an effect lacks are stored as -1, so without the test for a negative index, -1 would
    // match each of them.
    return index >= 0 && (index == r.trajectoryA || index == r.trajectoryB || index == r.speakers || index == r.sources);
}

juce::String SpatialiserEffect::getParameterValueText (int index)
{
    juce::String text;

    // The slot's name is tried first. When the read gives false, the row falls through to the
    // table's text, or to the unknown text if the index is outside the table.
    if (namesSlot (index) && storeWork.read ([&]
                                             { return SpatialiserRows::currentSlotText (shape.slotRows, index, trajectoryStore, layouts, sourceSet, text); }))
        return text;

    return juce::isPositiveAndBelow (index, shape.numParameters) ? MyEffect::getParameterValueText (index) : shape.unknownRowText;
}

juce::String SpatialiserEffect::getTextForParameterValue (int index, float value, int maxLength)
{
    juce::String text;

    // Here the name belongs to the slot that value would choose, which need not be the one
    // selected now.
    if (shape.valueTextsNameSlots && namesSlot (index) && storeWork.read ([&]
                                                                          { return SpatialiserRows::slotTextFor (shape.slotRows, index, value, trajectoryStore, layouts, text); }))
        return text;

    return juce::isPositiveAndBelow (index, shape.numParameters) ? MyEffect::getTextForParameterValue (index, value, maxLength) : shape.unknownValueText;
}

//==============================================================================
uint8_t* SpatialiserEffect::currentBankBytes() noexcept
{
    jassert (bankBytes != nullptr);
    // The index is clamped, so the result lies inside the banks: with 64 banks, an index of 70
    // gives bank 63.
    return bankBytes + (size_t) bankSize * (size_t) juce::jlimit (0, numPresetBanks - 1, (int) currentBank);
}

void SpatialiserEffect::keepValue (int row, float value) noexcept
{
    values[(size_t) row] = value;

    // An offset of -1 means the bank has no word for the row. The agitation test concerns the
    // calling thread only, so a value set by another thread during an agitation write still
    // reaches the bank.
    if (const auto at = shape.bankOffset (row); at >= 0 && ! (shape.keepsAgitationCentres && SpatialiserPresets::AgitationWrite::isAgitating (this)))
        SpatialiserRows::keepInBank (currentBankBytes(), at, value);
}

void SpatialiserEffect::keepValueAndRestart (int row, float value)
{
    keepValue (row, value);
    restartAgitationOf (row);
}

// Unlike keepValue, this makes no exception for agitation: a value the effect moves itself goes
// into the bank even during agitation's write.
void SpatialiserEffect::showValue (int row, float value) noexcept
{
    values[(size_t) row] = value;
    SpatialiserRows::keepInBank (currentBankBytes(), shape.bankOffset (row), value);
    setParameterChanged (row, true);
}

void SpatialiserEffect::selectSpeakerLayout (int row)
{
    // A layout refused for the outputs leaves the value naming the one in play.
    const auto v = values[(size_t) row].load();

    // The value is read once into v, so the choice and the comparison concern the same number even
    // if a setter writes in between. When the layout was accepted the two are equal and nothing is
    // shown as changed.
    if (const auto playing = SpatialiserRows::selectSpeakerLayout (layouts, v); playing != v)
        showValue (row, playing);
}

void SpatialiserEffect::onAgitationTick()
{
    MyEffect::onAgitationTick();
    storeWork.retry();
}

void SpatialiserEffect::takeEditedStores (const StoreHandover::Stores& edited)
{
    // The exchange has to come first, because the rows set again below choose from whatever the
    // stores hold by then. Those rows get the value they already have: what counts is the store
    // work this asks for.
    storeHandover.handOver ({ trajectoryStore, &layouts, &routing }, edited);

    // The slots may have changed under the same selections; what another
    // thread set meanwhile is made now too.
    if (edited.layouts != nullptr || shape.routingSelectsLayoutsAgain)
        for (const auto row : { shape.slotRows.speakers, shape.slotRows.sources })
            if (row >= 0)
                setParameterValue (row, values[(size_t) row].load());

    storeWork.runNow();
}

//==============================================================================
uint8_t* SpatialiserEffect::getLivePresetData (int preset)
{
    // An index outside the range gives the nearest preset, so 20 yields preset 15;
    // getPresetBankData answers null instead.
    return presetBytes + (size_t) presetSize * (size_t) juce::jlimit (0, 15, preset);
}

uint8_t* SpatialiserEffect::getPresetBankData (int bank)
{
    return juce::isPositiveAndBelow (bank, numPresetBanks) ? bankBytes + (size_t) bankSize * (size_t) bank : nullptr;
}

void SpatialiserEffect::savePreset (int preset, int mode)
{
    // Every preset opens with its state word.
    if (juce::isPositiveAndBelow (preset, 16))
        randomPresets.recalling (preset, mode, readAt<int32_t> (getLivePresetData (preset), 0));

    // This call comes last because recalling needs the preset's state word as it stood before the
    // recall.
    MyEffect::savePreset (preset, mode);
}

void SpatialiserEffect::applyPresetValues (const uint8_t* record)
{
    // A glide counts as running while its progress is below 1: at 0.4 Edit Mode is left alone, at
    // 1.0 it is applied.
    SpatialiserPresets::applyInOrder (*this, record, shape.presetOffset, shape.presetOrder, trajectoryStore, interpolationProgress.load() < 1.0f, agitationOn.load());
}

void SpatialiserEffect::randomiseGlideTarget (int preset, uint8_t* record)
{
    randomPresets.randomise (preset, record, getRandom());
}

void SpatialiserEffect::setParameterFromAgitation (int index, float value)
{
    // The mark lasts until this function returns, so a keepValue reached from the base call sees
    // it and can leave the bank alone.
    const SpatialiserPresets::AgitationWrite agitating (this);
    MyEffect::setParameterFromAgitation (index, value);
}

void SpatialiserEffect::writeBankDefaults (uint8_t* bank, char* name, size_t nameSize)
{
    SpatialiserRows::writeDefaults (
        bank, shape.numParameters, shape.bankOffset, [this] (int i)
        { return getParameterDefault (i); },
        getPresetLayout().loadSpeedParameter);

    resetSyncRecordsForLayout (reinterpret_cast<SyncRecord*> (bank + getPresetLayout().bankSyncOffset));
    // The name is cut to fit with its terminator: a nameSize of 24 leaves room for 23 bytes.
    std::snprintf (name, nameSize, "%s", ("Init " + getProductWord()).toRawUTF8());
}

void SpatialiserEffect::applyBankHead (const uint8_t* head)
{
    const auto loadSpeed = getPresetLayout().loadSpeedParameter;
    setParameterValue (interSpeedParameter, SpatialiserPresets::fieldValue (head, shape.bankOffset (interSpeedParameter)));
    // LoadSpeed is read as a single byte, any nonzero value meaning on, so it does not go through
    // fieldValue, which would take four bytes as a float.
    setParameterValue (loadSpeed, head[shape.bankOffset (loadSpeed)] != 0 ? 1.0f : 0.0f);

    // Agitation is set last, when the values it moves around and the glide time are already in.
    const auto agitation = getParameterRows()->rowOf (RowRole::agitationSwitch);
    setParameterValue (agitation, SpatialiserPresets::fieldValue (head, shape.bankOffset (agitation)));
}

//==============================================================================
bool SpatialiserEffect::readBankChunk (const void* data, int size)
{
    // Only compared: nothing of the chunk is applied. A refused header or a
    // bank of another size is no match.
    std::vector<uint8_t> bank ((size_t) bankSize);

    if (! peekProgramChunkBank (data, size, bank.data()))
        return false;

    // A copy is compared because prepareComparedBank writes into what it is given, and the live
    // bank must stay as it is.
    std::vector<uint8_t> current (currentBankBytes(), currentBankBytes() + bankSize);
    prepareComparedBank (current.data());

    // The comparison is exact: the smallest difference in one row makes it another program, and a
    // NaN on either side matches nothing.
    for (const auto row : shape.comparedRows)
        if (readAt<float> (bank.data(), shape.bankOffset (row)) != readAt<float> (current.data(), shape.bankOffset (row)))
            return false;

    return true;
}

void SpatialiserEffect::writeExtraBlocks (ChunkCursor& cursor)
{
    // The stores may be being exchanged on another thread (a dialog's OK, a state read).
    storeWork.read ([&]
                    {
                        if (trajectoryStore != nullptr)
                            restoredStores.write (cursor, *trajectoryStore, *getTrajectoryNameBlock(), layouts, routing);
                        else
                            restoredStores.write (cursor, layouts, routing); });

    // The own blocks follow the stores' blocks, the order in which readExtraBlocks takes them
    // back. This runs outside storeWork.read, so an override that touches the stores has to enter
    // it itself.
    writeOwnBlocks (cursor);
}

bool SpatialiserEffect::readExtraBlocks (ChunkCursor& cursor)
{
    if (! restoredStores.read (cursor, 20 * getParameterCount()))
        return false;

    if (! readOwnBlocks (cursor))
    {
        // The stores' blocks are already held at this point. Were they kept, a later commit would
        // find them and apply part of a refused chunk.
        restoredStores.drop();
        return false;
    }

    return true;
}

void SpatialiserEffect::commitExtraBlocks()
{
    // With nothing held, the effect keeps its present stores, and commitOwnBlocks is skipped too.
    if (! restoredStores.isHeld())
        return;

    // The stores go in before the restored bank selects from them; the
    // blocks read them while they run.
    storeHandover.whileNoReader ([this]
                                 {
                                     if (trajectoryStore != nullptr)
                                         restoredStores.commitStores (*trajectoryStore, *getTrajectoryNameBlock(), layouts);
                                     else
                                         restoredStores.commitLayouts (layouts); });

    commitOwnBlocks();
}

void SpatialiserEffect::commitAfterRestoredBank (const uint8_t* restoredBank)
{
    if (! restoredStores.isHeld())
        return;

    // A state brings its selections back even while agitation runs, which
    // holds them on a program change. They come from the bank as read:
    // applying it has already moved some (Edit Mode puts the sources where
    // the player stands).
    for (const auto row : shape.restoredRows)
        setParameterValue (row, SpatialiserPresets::fieldValue (restoredBank, shape.bankOffset (row)));

    // The selections' work is done before the maps go in: it may reset
    // them; curves A and B are chosen again with force after them.
    storeWork.runNow();
    // commitExtraBlocks put in the slots only; the maps have been held since the read and go in
    // here while no block reads them.
    storeHandover.whileNoReader ([this]
                                 {
                                     if (trajectoryStore != nullptr)
                                         restoredStores.commitMaps (routing, *trajectoryStore);
                                     else
                                         restoredStores.commitMaps (routing); });

    restoredStoresCommitted();
}
