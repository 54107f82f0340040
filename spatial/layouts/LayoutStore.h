#pragma once

#include <array>
#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "SpeakerLayout.h"
#include "geometry/PointGeometry.h"

/*  The speaker layouts of a spatial effect: 32 named slots of up to 64
    speakers, the host's output channel count, and the current layout, a copy
    of the slot that the effect plays through. The store builds the built-in
    layouts, reads and writes the default bank of its data folder, banks
    (".ala", root "SpeakerSet" with 32 "Speakers") and single layouts (".lay",
    root "Speakers") as XML files and text, and makes the geometric edits of
    the layout editor.

    Threads. The store takes no lock. Slot, file and geometry operations run
    on the message thread. The current layout is a public record that the
    owner's views and editors read and edit directly; setNumChannels,
    selectLayout and setCurrentLayout overwrite it in place while an
    amplitude or audio thread may read it, so such a reader may see one
    update half made. Every count that reaches a record is within 0..64, so
    even a torn read stays inside the record.

    Documents. A file or text above 1 MiB, and any document with a DOCTYPE,
    is refused unread. A number that is not finite reads as missing; of more
    than 64 speakers the first 64 are read. Reading is all or nothing: a
    refused document leaves every slot as it was.

    Questions. The store asks its user through callbacks (the suite runs no
    modal loops): a bank that would give the active slot another speaker
    count asks whether to load that slot, and a single layout refused for the
    active slot is told. A question that is never answered keeps the active
    slot's layout.
*/
class LayoutStore
{
public:
    static constexpr int numSlots = 32;
    static constexpr int maxSpeakers = SpeakerLayout::maxSpeakers;

    using Centroid = PointGeometry::Centre;

    /** A question or notice for the user: a title, a text and the texts of its
        buttons (no cancel button for a notice). */
    struct Message
    {
        juce::String title, text, confirmButton, cancelButton;
    };

    /** The store of the user's data folder (getDefaultDataFolder). */
    LayoutStore();

    /** A store whose default banks live in the given folder. */
    explicit LayoutStore (const juce::File& dataFolder);

    ~LayoutStore();

    //==============================================================================
    // Selection

    /** The first slot of exactly that many speakers, else the first with the
        largest count below it, else 0. */
    int findBestLayout (int channels) const noexcept;

    /** Flag i: slot i has at most the output channel count of speakers. */
    juce::Array<bool> getUsableLayouts() const;

    /** Sets the output channel count (held to 0..64), makes findBestLayout of
        it current, copies that slot into the current layout when it fits, and
        returns the slot as a normalised value of 32 steps. */
    float setNumChannels (int n);

    int getNumChannels() const noexcept { return numChannels; }

    /** False when the slot has more speakers than the output channel count (or
        lies outside 0..31); else makes it current and returns true. */
    bool selectLayout (int slot);

    /** Makes the slot current without any check of its count. */
    void setCurrentLayout (int slot);

    /** The slot copied into the current layout last; −1 before any. */
    int getCurrentIndex() const noexcept { return currentIndex; }

    /** 0 for a slot outside 0..31. */
    int getSpeakerCount (int slot) const noexcept;

    /** True when the slot has more speakers than the output channel count. */
    bool exceedsChannels (int slot) const noexcept;

    /** The layout of a slot, read-only; slot held to 0..31. */
    const SpeakerLayout& getLayout (int slot) const noexcept;

    juce::String getLayoutName (int slot) const;

    /** The layout the effect plays through; its views and editors read and
        edit it directly. */
    SpeakerLayout currentLayout {};

    //==============================================================================
    // Slot editing (message thread); slots outside 0..31 are ignored

    /** All 32 layouts and names of the other store, not its current layout,
        index or channel count. */
    void copyFrom (const LayoutStore& other);

    /** Trades the 32 layouts and names with the other store's, without a
        copy or an allocation; the current layouts stay. */
    void swapSlotsWith (LayoutStore& other) noexcept;

    void copyLayout (int from, int to);

    /** Takes the layout out of from and puts it in at to, the slots between
        moving by one towards from; names move alike. */
    void moveLayout (int from, int to);
    void swapLayouts (int a, int b);

    /** False for a slot outside 0..31; else the slot takes the current layout and the name. */
    bool storeCurrentAs (const juce::String& name, int slot);

    /** Slot 0 takes the current layout and becomes current, named "User". */
    void storeCurrentAsUser();

    void setLayoutName (int slot, const juce::String& name);

    /** Copies a stored record into a slot: 1796 bytes (count and 32 speakers)
        when narrow, else 3588; the count is held to 0..64 and every speaker in
        use sounds. The record must hold that many bytes. */
    void setLayoutData (int slot, const void* record, bool narrow);

    /** Fills the slot with the built-in layout for n speakers (n held to
        1..64) and its name: "Mono", "Front Stereo", "Quadraphonic",
        "5 Channels", "Octophonic", else a circle named "<n> Channels". */
    void makeDefaultLayout (int slot, int n);

    /** n (held to 1..64) one above the count adds a speaker at (0.5, 0.5) of
        weight 1, one below drops the last, any larger change rebuilds the
        slot's built-in layout for n speakers. */
    void setSpeakerCount (int slot, int n);

    //==============================================================================
    // Geometry of a slot (message thread); none touches the current layout

    /** The mean of the slot's speaker positions; the room's centre for a slot
        without speakers. Also kept as the store's centroid. */
    Centroid computeCentroid (int slot);
    Centroid getCentroid() const noexcept { return centroid; }

    void centreLayout (int slot);

    /** Moves every speaker, unless the centroid already lies beyond the room
        in the direction of the move on some axis. */
    void translateLayout (int slot, float dx, float dy, float dz);

    /** Scales about the centroid: axes 0 all, 1 x, 2 z, 3 y. An enlargement is
        refused while any coordinate lies outside −1..2. */
    void scaleLayout (int slot, float factor, int axes);

    /** Turns about the centroid, first in the y–z plane, then in the x–y plane (radians). */
    void rotateLayout (int slot, float angleXY, float angleYZ);

    //==============================================================================
    // Files and text (message thread)

    static constexpr size_t maxDocumentBytes = 1 << 20;

    /** userApplicationDataDirectory, then "Trevant", "HalvorsData" (on macOS
        inside "Application Support"). */
    static juce::File getDefaultDataFolder();

    juce::File getDataFolder() const { return dataFolder; }

    /** The user's default bank, else the shipped one, else the built-in bank:
        a default file that is not a good bank is passed over. */
    void loadDefaults();

    /** Writes the bank as "defaultUserLayout.ala", creating the folder when missing. */
    bool saveDefaultUserBank();

    /** Reads a bank into all 32 slots; false, with nothing changed, when the
        file cannot be read or is not a bank of exactly 32 layouts. When the
        layout for activeSlot (−1 for none) has another speaker count than that
        slot, the question onLoadQuestion decides that slot alone. */
    bool loadBank (const juce::File& file, int activeSlot);

    /** loadBank on a document given as text. */
    bool loadBankFromText (const juce::String& text, int activeSlot);

    bool saveBank (const juce::File& file) const;

    /** Reads a single layout into a slot; false, with nothing changed, for a
        slot outside 0..31, an unreadable file, another root, or when the slot
        is activeSlot, the current slot, and the file has another speaker count
        (then onImportRefused is told). */
    bool loadLayout (const juce::File& file, int slot, int activeSlot);

    /** False for a slot outside 0..31 or a file not written. */
    bool saveLayout (const juce::File& file, int slot) const;

    /** The single-layout document as text; empty for a slot outside 0..31. */
    juce::String getLayoutXml (int slot) const;

    /** loadLayout on text, without the active-slot check. */
    bool loadLayoutFromText (const juce::String& text, int slot);

    /** The "name" of a "Speakers" document; empty for other text. */
    static juce::String getLayoutNameFromXml (const juce::String& text);
    static bool isLayoutXml (const juce::String& text);

    /** Asked when a bank would give the active slot another speaker count;
        calling answer (true) loads that slot ("Load it !"), answer (false) or
        never calling it keeps it ("Don't Load"). An answer given after the
        store is gone, or after a later bank, does nothing. */
    std::function<void (const Message&, std::function<void (bool loadIt)> answer)> onLoadQuestion;

    /** Told when a single layout is refused for the active slot. */
    std::function<void (const Message&)> onImportRefused;

private:
    struct Bank;
    struct PendingLoad;

    void buildDefaultBank();
    bool loadBankElement (const juce::XmlElement* root, int activeSlot);
    void applyBank (const Bank&, int activeSlot);
    void readLayoutElement (const juce::XmlElement& root, int slot);
    bool isSlot (int slot) const noexcept { return slot >= 0 && slot < numSlots; }

    juce::File dataFolder;
    std::unique_ptr<std::array<SpeakerLayout, numSlots>> slots;
    juce::StringArray names;
    int numChannels = 2;
    int currentIndex = -1;
    Centroid centroid { 0.5f, 0.5f, 0.5f };
    std::shared_ptr<PendingLoad> pendingLoad;

    JUCE_DECLARE_NON_COPYABLE (LayoutStore)
};
