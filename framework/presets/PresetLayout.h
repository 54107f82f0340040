#pragma once

#include <vector>

/** One normalised value of a preset record: a 32-bit float at a byte offset.

    Continuous fields are mixed linearly by glides and the super-slider;
    switch-like fields, and every byte that no continuous field covers, come
    whole from the nearer of the two presets; link-like fields follow their
    own weight (below).
*/
struct PresetField
{
    /** Byte offset of the word in the preset record. */
    int offset = 0;

    /** The parameter whose value the word holds, -1 when the effect derives
        the word itself (its capturePresetValues and applyPresetValues then
        handle it). */
    int parameter = -1;

    bool switchLike = false;

    /** Further parameters whose edit during a glide keeps the live word
        (for example a start time that a centre or a width also moves). */
    int alsoEditedBy[2] = { -1, -1 };

    /** A switch that goes at once and comes only at the end (a link between
        channels), a float or a byte (0 or 1, zero padding) in its word:
        mixed from a record where it is on (above 0.5, or the byte 1) towards one
        where it is off, it is off as soon as the weight reaches 0.01; the
        other way it comes on only from 0.99; two records that agree mix
        linearly. Glides and the super-slider alike; switchLike is then
        ignored. Last, so that aggregate initialisers of the fields above
        stay valid. */
    bool linkLike = false;

    /** The word holds a switch byte (0 or 1) and three zero bytes rather
        than a float: captured and applied as that byte, never byte-reversed
        (a byte reads alike in either byte order), and made 0 or 1 with zero
        padding in a record from outside. Switch-like unless link-like. */
    bool byteSwitch = false;
};

/** One normalised value of a bank's record of current values. */
struct BankField
{
    int offset = 0;

    /** The parameter it is applied to on a program change, -1 for none. */
    int parameter = -1;
};

/** How an effect lays out its presets and banks, so that the framework can
    recall, glide, mix, check and convert them. Offsets are in bytes; every
    word lies at a multiple of 4. The sizes are the effect's
    getPresetDataSize() and getPresetBankSize(); a bank ends with its 16
    presets, the 24-byte name and the editor width and height. Tempo-sync
    tables hold one SyncRecord per parameter.
*/
struct PresetLayout
{
    std::vector<PresetField> presetFields;
    int presetSyncOffset = -1; // the preset's sync table, -1 for none
    int presetInterSpeedOffset = -1; // the word that LoadSpeed recalls, -1 for none

    /** The state word of a factory preset (initialiseAllPresets and the
        reset command write it, recalls know a factory preset by it): 2, or
        the effect's own. */
    int factoryStateWord = 2;

    /** Whether factory presets carry a glide time of their own, which
        LoadSpeed recalls like a stored one's. When not, a recall of a
        factory preset keeps the current glide time. */
    bool factoryPresetsHoldInterSpeed = false;

    std::vector<BankField> bankFields;
    int bankSlotsOffset = -1; // the 8 super-preset slots of the bank head

    /** The bank's layout word, -1 for none: 1 in every bank written, which
        writers of either byte order keep as it is, so that a bank holding
        another (a chunk whose every word was turned round, say) is refused. */
    int bankLayoutWordOffset = -1;

    /** The bank's "SuperSlider" word, -1 for none: a restored state shows
        the slider where it was saved (it moves there without mixing). A
        program change leaves the slider where it is. */
    int bankSuperSliderOffset = -1;
    int bankSyncOffset = -1; // the bank's sync table, -1 for none

    /** The bank's LoadSpeed byte (0 or 1, three zero bytes after it), -1
        for none; a bank from outside gets it made 0 or 1. */
    int bankLoadSpeedOffset = -1;

    /** The bytes after the LoadSpeed byte are the effect's own switches
        (which its checkBankRecord checks), not padding to be cleared. */
    bool bankLoadSpeedSharesItsWord = false;

    /** The parameters that can be tempo-synchronised; every sync table the
        framework loads is marked accordingly. */
    std::vector<int> syncableParameters;

    /** The parameters whose sync records the super-slider takes from the
        nearer preset. */
    std::vector<int> superSliderSyncParameters;

    /** Parameters whose edit during a glide ends it, beside "SuperSlider"
        (values that the glide moves as a whole, such as a curve's points). */
    std::vector<int> glideEndingParameters;

    /** The "LoadSpeed" switch: when on, a recall also takes the preset's
        InterSpeed. -1 when the effect has none. */
    int loadSpeedParameter = -1;

    /** Presets 14 and 15 are random presets, unless the user stored one
        there (state word 1): the effect's makeGlideTarget draws their targets
        (MyEffect::isRandomPresetRecall tells when). A recall in mode 3 sets
        one running (state word 3): at the end of each glide it is recalled
        again in mode 3, towards a new target, until finishInterpolation
        stops it (state word 0). */
    bool randomPresets = false;
};
