/*
 * Builds a stereo test effect from a table of parameter rows, with the stored rows tied by byte
 * offset to fields of a plain bank struct. The constructor creates the table first, derives the
 * preset layout from it, and then prepares the sync records of its banks. Level and mode are kept
 * in members of the effect itself, and the setter logs a call before it stores the value. The bank
 * and live preset getters hand out raw memory of those members, so the struct's layout and the
 * sizes reported must agree.
 */
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"
#include "values/ValueHelpers.h"

/** A small effect of rows: the framework's rows, two of its own (a level
    and a switch) and three selectors, with a bank that keeps the
    framework's rows. It records what reaches its own setter. */
class RowsEffect : public MyEffect
{
public:
    /* These values are positions in the table, so their order must match the order in which
       makeRows adds rows. For example, addSelectors appends three rows after the agitation switch
       (8), which makes them 9, 10 and 11. */
    enum Parameter
    {
        presetIndex,
        superSliderIndex,
        interSpeedIndex,
        levelIndex,
        modeIndex,
        loadSpeedIndex,
        amplitude1Index,
        speed1Index,
        agitationIndex,
        levelAgitIndex,
        modeAgitIndex,
        spareAgitIndex,
        amplitude2Index,
        amplitude3Index,
        amplitude4Index,
        speed2Index,
        speed3Index,
        speed4Index,
        numParameters
    };

    /* The framework reaches these fields as bytes, through offsetof and sizeof, so moving or
       resizing one changes the stored layout. */
    struct Bank
    {
        float superSlider = 0, interSpeed = 0, amplitude1 = 0, speed1 = 0, switchValue = 0;
        float amplitudes[3] = {}, speeds[3] = {}, selectors[3] = {};
        /* The padding spells out the three bytes that bring slots to a multiple of four: nine
           floats follow the first five, loadSpeed lies at 56, and slots start at 60. */
        uint8_t loadSpeed = 0, padding[3] = {};
        int32_t slots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
        SyncRecord sync[numParameters];
        /* The shape matches the live presets below: 16 presets of the 8 bytes that
           getPresetDataSize reports. */
        uint8_t presets[16][8] = {};
        char name[24] = {};
        int32_t editorWidth = 0, editorHeight = 0;
    };

    static ParameterRows makeRows (ParameterRows::UnreadText unread)
    {
        using R = ParameterRow;
        ParameterRows rows (unread);
        rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
        rows.add (R::superSlider().meta().storedInBankAt (offsetof (Bank, superSlider)));
        rows.add (R::interSpeed (0.25f).syncTextForEveryValue().storedInBankAt (offsetof (Bank, interSpeed)));
        /* The default comes from a function that reads a text, so it follows textToLevel. The MIDI
           mapping divides by 254, so a controller value of 127 gives 0.5, not 1. */
        rows.add (R::continuous ("Level", levelToText, textToLevel).zeroText ("-INF").currentTextBy (levelToText).inStatistics().defaultsTo ([]
                                                                                                                                             { return textToLevel ("   0"); })
                      .midiBy ([] (int v)
                               { return (float) v / 254.0f; })
                      .steppedBy (stepLevelUp, stepLevelDown));
        rows.add (R::switchOf ("Mode", "soft", "hard").currentTextBy (nullptr));
        rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
        rows.addFirstGenerator (offsetof (Bank, amplitude1), offsetof (Bank, speed1));
        rows.add (R::agitationSwitch ("Off", "On", SwitchTextRule::offAtZero).switchStoredAsOnOrOff().storedInBankAt (offsetof (Bank, switchValue)));
        /* Two selectors name levelIndex, so the table also covers a parameter with more than one
           selector. */
        rows.addSelectors ({ { "Level Agit", levelIndex }, { "Mode Agit", modeIndex }, { "Spare Agit", levelIndex } }, offsetof (Bank, selectors), true);
        /* This row exists only once addSelectors has run, so the order of these two lines matters. */
        rows.at (spareAgitIndex).shownAsSwitch ("off", "on", SwitchTextRule::onAboveHalf);
        rows.addLaterGenerators (offsetof (Bank, amplitudes), offsetof (Bank, speeds));
        return rows;
    }

    explicit RowsEffect (ParameterRows::UnreadText unread = ParameterRows::UnreadText::zero)
        : MyEffect (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true).withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        stopTimer();
        numPresetBanks = (int) banks.size();
        /* The table must exist before the layout below asks it for its syncable rows. */
        createParameterTable (makeRows (unread));

        PresetLayout layout;
        layout.bankSlotsOffset = (int) offsetof (Bank, slots);
        layout.bankSyncOffset = (int) offsetof (Bank, sync);
        layout.syncableParameters = getParameterRows()->syncableRows();
        layout.loadSpeedParameter = loadSpeedIndex;
        setPresetLayout (layout);

        /* This follows setPresetLayout, because the records are reset according to the layout just
           set. */
        for (auto& bank : banks)
            resetSyncRecordsForLayout (bank.sync);

        setSyncRecords (banks[0].sync);
    }

    /* Threads are stopped here, while the banks and the overrides of this class still exist; the
       base destructor runs after they are gone. */
    ~RowsEffect() override { stopFrameworkThreads(); }

    const juce::String getName() const override { return "Rows"; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    void processEffectBlock (juce::AudioBuffer<float>&) override {}
    uint8_t* getLivePresetData (int preset) override { return live[(size_t) juce::jlimit (0, 15, preset)]; }
    int getPresetDataSize() override { return 8; }
    /* The index is clamped to the five banks, so -1 gives bank 0 and 9 gives bank 4. The literal 4
       must follow the size of the array. */
    uint8_t* getPresetBankData (int bank) override { return reinterpret_cast<uint8_t*> (&banks[(size_t) juce::jlimit (0, 4, bank)]); }
    int getPresetBankSize() override { return (int) sizeof (Bank); }
    int getProgramChunkSize() override { return 12 + (int) sizeof (Bank); }
    int getProgramFileTag() override { return fourCharCode ("TrRw"); }
    int getMaxInputChannels() override { return 2; }
    juce::String getProductWord() override { return "Rows"; }

    void setOwnParameterValue (int index, float value) override
    {
        ownCalls.push_back ({ index, value });
        (index == levelIndex ? level : mode) = value;
    }

    /* Mode is read back as a switch: a stored 0.7 reads as 1 while the member keeps 0.7. An index
       other than these two gives -1. */
    float getOwnParameterValue (int index) override { return index == levelIndex ? level : (index == modeIndex ? (mode >= 0.5f ? 1.0f : 0.0f) : -1.0f); }

    std::vector<std::pair<int, float>> ownCalls;
    float level = 0.0f, mode = 0.0f;
    std::array<Bank, 5> banks;
    uint8_t live[16][8] = {};
};
