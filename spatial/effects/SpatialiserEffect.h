#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "SpatialiserPresets.h"
#include "SpatialiserRows.h"
#include "SpatialiserState.h"
#include "StoreHandover.h"
#include "StoreWork.h"
#include "effect/MyEffect.h"
#include "layouts/LayoutStore.h"
#include "parameters/ParameterRows.h"
#include "presets/PresetMixing.h"
#include "routing/RoutingMatrix.h"

class SourceSet;

/** What the four spatialisers do alike as effects, each describing itself
    as data (Shape) and keeping only its own rows, engine and widgets: the
    layout store and the routing, handed over between blocks; the rows
    whose work reads the stores (StoreWork); each own row's value, kept in
    its word of the current bank; the programs and presets it holds, their
    recalls and random presets; the texts and defaults of the rows that
    choose a slot; the stores' blocks of the state chunk and the rows a
    state selects again; a program chunk compared with the current bank.

    Threads, as MyEffect's: the setter (any thread) keeps a value and asks
    for its row's store work, which runs one writer at a time under the
    hand-over and is left to the next request or agitation tick when it
    would wait. A block plays only while it holds the stores (playBlock). */
class SpatialiserEffect : public MyEffect
{
public:
    /** The effect's rows and records as the shared parts see them. */
    struct Shape
    {
        int numParameters = 0;

        /** Where a bank (from its first byte) and a preset keep a row; -1
            for a row they do not keep. */
        int (*bankOffset) (int row) = nullptr;
        int (*presetOffset) (int row) = nullptr;

        /** The order a preset's values go in, and the preset fields that
            random presets 14 and 15 draw. */
        SpatialiserPresets::ValueOrder presetOrder;
        std::vector<int> randomFields;

        /** The rows whose work reads or changes the stores. */
        std::vector<int> storeRows;

        /** The rows that choose a slot (-1 for those it lacks); an effect
            with trajectory rows plays trajectories and keeps them in its
            state. valueTextsNameSlots: a value's text is the slot's name. */
        SpatialiserRows::SlotRows slotRows { -1, -1, -1, -1 };
        bool valueTextsNameSlots = true;

        /** The routing entries a state keeps of each map. */
        int mapEntries = RoutingMatrix::maxChannels;

        /** The rows a state selects again after its bank, even while
            agitation holds them on a program change. */
        std::vector<int> restoredRows;

        /** The rows by which a program chunk is the current program. */
        std::vector<int> comparedRows;

        /** Whether a program keeps the values agitation moves around (else
            where agitation has them), and whether a dialog's routing alone
            selects the layouts again. */
        bool keepsAgitationCentres = true;
        bool routingSelectsLayoutsAgain = false;

        /** The texts of a row outside the table: its current value, a value. */
        juce::String unknownRowText { " " }, unknownValueText { " " };
    };

    SpatialiserEffect (const BusesProperties& buses, Shape shape);

    //==============================================================================
    // MyEffect: the signal path, which plays only while the stores can be had.
    void processEffectBlock (juce::AudioBuffer<float>& buffer) final;

    // MyEffect: the rows of its own, and those that choose slots.
    float getOwnParameterValue (int index) override;
    float getParameterDefault (int index) override;
    juce::String getParameterValueText (int index) override;
    juce::String getTextForParameterValue (int index, float value, int maxLength) override;

    // MyEffect: the records the effect holds (holdPrograms), its recalls and random presets.
    uint8_t* getLivePresetData (int preset) override;
    int getPresetDataSize() override { return presetSize; }
    uint8_t* getPresetBankData (int bank) override;
    int getPresetBankSize() override { return bankSize; }
    void savePreset (int preset, int mode) override;
    void applyPresetValues (const uint8_t* record) override;
    void randomiseGlideTarget (int preset, uint8_t* target) override;

    /** Agitation's writes move the values, never the program's (unless the
        effect keeps where agitation has them). */
    void setParameterFromAgitation (int index, float value) override;

    // MyEffect: the state chunk's blocks after the bindings, and a program chunk compared.
    bool readBankChunk (const void* data, int size) override;
    void writeExtraBlocks (ChunkCursor& cursor) override;
    bool readExtraBlocks (ChunkCursor& cursor) override;
    void commitExtraBlocks() override;
    void commitAfterRestoredBank (const uint8_t* restoredBank) override;

    bool followsInputChannelCount() override { return true; }

    /** The glide step, then the store work a request had to leave. */
    void onAgitationTick() override;

    //==============================================================================
    /** Takes the stores a dialog edited (null ones take no part) through
        the hand-over, between blocks, then applies again what was built
        from them: the layout rows after layouts, the routing's maps as they
        come. The edited stores come back holding what the effect held.
        Message thread. */
    virtual void takeEditedStores (const StoreHandover::Stores& edited);

    /** The stores, for the editor, the views and tests. Their slots and
        names are read under the hand-over (getStoreWork). */
    LayoutStore& getLayouts() noexcept { return layouts; }
    RoutingMatrix& getRouting() noexcept { return routing; }
    StoreWork& getStoreWork() noexcept { return storeWork; }

protected:
    /** The store work of a row, as its value stands (StoreWork). */
    virtual void workOnStores (int row) = 0;

    /** A block that holds the stores, once the effect plays. Audio thread. */
    virtual void playBlock (juce::AudioBuffer<float>& buffer) = 0;

    /** The effect's blocks after the stores': written, read and checked
        (false refuses the chunk), and taken once the chunk is whole. */
    virtual void writeOwnBlocks (ChunkCursor&) {}
    virtual bool readOwnBlocks (ChunkCursor&) { return true; }
    virtual void commitOwnBlocks() {}

    /** After a state's bank and maps went in. */
    virtual void restoredStoresCommitted() {}

    /** The current bank as a chunk would store it now, in a copy of it,
        for the comparison of a program chunk. */
    virtual void prepareComparedBank (uint8_t*) {}

    /** The name block that follows the trajectories in the state. */
    virtual juce::String* getTrajectoryNameBlock() noexcept { return nullptr; }

    //==============================================================================
    /** Makes the programs: count banks and 16 presets held by the effect,
        its table and its preset layout (the syncable rows marked), then
        each bank initialised. Constructor only. */
    template <typename Bank, typename Preset, typename Initialise>
    void setUpPrograms (std::vector<Bank>& banks, std::array<Preset, 16>& presets, int count, ParameterRows rows, PresetLayout layout, Initialise&& initialise)
    {
        numPresetBanks = count;
        banks.resize ((size_t) count);
        bankBytes = reinterpret_cast<uint8_t*> (banks.data());
        bankSize = (int) sizeof (Bank);
        presetBytes = reinterpret_cast<uint8_t*> (presets.data());
        presetSize = (int) sizeof (Preset);

        createParameterTable (std::move (rows));
        layout.syncableParameters = getParameterRows()->syncableRows();
        setPresetLayout (std::move (layout));

        for (auto& bank : banks)
            initialise (bank);
    }

    /** A bank's head from the rows' defaults, its sync table reset and its
        name "Init" and the product. Then the effect's own values. */
    void writeBankDefaults (uint8_t* bank, char* name, size_t nameSize);

    /** A bank's values applied as a preset of the effect's (Head: the part
        of the bank the rows are kept in), then the glide time, LoadSpeed and
        Agitation. The setter writes into the bank it reads: copies apply. */
    template <typename Head, typename Preset>
    void applyBankAsPreset (const uint8_t* bank)
    {
        const auto head = readRecord<Head> (bank);
        const auto* headBytes = reinterpret_cast<const uint8_t*> (&head);

        Preset preset;
        SpatialiserRows::copyHeadIntoPreset (reinterpret_cast<uint8_t*> (&preset), headBytes, shape.numParameters, shape.presetOffset, shape.bankOffset);
        applyPresetRecord (reinterpret_cast<const uint8_t*> (&preset));
        applyBankHead (headBytes);
    }

    /** The current bank's bytes. Any thread. */
    uint8_t* currentBankBytes() noexcept;

    /** A row's value, kept in its member and (unless agitation writes it
        and the program keeps its centres) in its word of the current bank:
        one 32-bit store, for the setter may run on two threads at once.
        Any thread. */
    void keepValue (int row, float value) noexcept;

    /** keepValue, then the row's agitation restarted from it. */
    void keepValueAndRestart (int row, float value);

    /** A value the effect moves itself (the layout in play, the player's
        position): kept in its member and the bank, and shown as changed.
        Any thread. */
    void showValue (int row, float value) noexcept;

    /** The store work of the speaker layout row: the layout its value
        names; one refused for the outputs leaves the value naming the
        layout in play. */
    void selectSpeakerLayout (int row);

    /** The channels of the main input or output bus, held to most; 0
        without the bus. */
    int mainBusChannels (bool isInput, int most) const;

    /** The layout row's best value for the channels, read under the hand-over. */
    float bestLayoutDefault (int channels);

    /** The block's channels routed through the maps: inputPointers and
        outputPointers. Audio thread. */
    void routeBlock (juce::AudioBuffer<float>& buffer, int inputs, int outputs) noexcept;

    const Shape shape;

    LayoutStore layouts;
    RoutingMatrix routing;
    StoreHandover storeHandover; // the blocks read the stores under it
    StoreWork storeWork;

    /** The stores beside the layouts and the routing, null where the
        effect has none; its constructor sets them. */
    TrajectoryStore* trajectoryStore = nullptr;
    SourceSet* sourceSet = nullptr;

    // The current values of its own rows, normalised.
    std::unique_ptr<std::atomic<float>[]> values;

    /** Blocks play once this is set (by the constructor, or a preparation). */
    std::atomic<bool> ready { false };

    SpatialiserPresets::RandomPresets randomPresets;

    // What a state read holds until the whole chunk is taken.
    SpatialiserState::StoreBlocks restoredStores;

    // Audio thread: the block's channel pointers, and the silence for
    // inputs that carry no source.
    std::array<float*, RoutingMatrix::maxChannels> inputPointers {}, outputPointers {};
    std::vector<float> silentInput;

private:
    void applyBankHead (const uint8_t* head);
    bool namesSlot (int index) const noexcept;

    uint8_t* bankBytes = nullptr;
    uint8_t* presetBytes = nullptr;
    int bankSize = 0, presetSize = 0;

    JUCE_DECLARE_NON_COPYABLE (SpatialiserEffect)
};
