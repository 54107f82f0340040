/*
 * Reads and writes the slots of a LayoutStore as XML. Both bank loaders, from file and from text,
 * end in loadBankElement, which fills a temporary Bank and hands it to applyBank once the root is
 * accepted. Single layouts are checked first and then read straight into their slot. Saving goes
 * through makeLayoutElement. Loading changes slots and names but not currentLayout, so a caller
 * selects the slot again for the effect to play it.
 */
#include "LayoutStore.h"

#include "dsp/SignalHelpers.h"
#include "xml/SpatialXml.h"

/*  The layout documents: a bank ("SpeakerSet" with 32 "Speakers") and a
    single layout ("Speakers"), each "Speakers" with a "name" and one "S" per
    speaker: "x", "y", "z" as 2v − 1, "weight" in decibels, "name". */

namespace
{
const char* const bankTag = "SpeakerSet";
const char* const layoutTag = "Speakers";
const char* const userBankFile = "defaultUserLayout.ala";
const char* const shippedBankFile = "defaultLayout.ala";

/** Bank names keep 30 bytes, single layouts 31. */
constexpr int bankNameBytes = 30;
constexpr int layoutNameBytes = 31;

// Counts children as readSpeakers does, whatever their tag, so the count compared before an import
// is the one the slot would get: 70 children give 64.
int speakerCountOf (const juce::XmlElement& layout)
{
    return std::min (layout.getNumChildElements(), SpeakerLayout::maxSpeakers);
}

/** Reads the speakers of a "Speakers" element into the record, whose speakers
    beyond the new count keep what they held. */
void readSpeakers (const juce::XmlElement& element, SpeakerLayout& layout, int nameBytes)
{
    int k = 0;

    for (auto* s : element.getChildIterator())
    {
        if (k == SpeakerLayout::maxSpeakers)
            break;

        auto& speaker = layout.speakers[k];
        speaker.x = SpatialXml::readCoordinate (*s, "x");
        speaker.y = SpatialXml::readCoordinate (*s, "y");
        speaker.z = SpatialXml::readCoordinate (*s, "z");

        // A missing weight reads as 0 dB, a gain of 1; a gain that is not finite also becomes 1.
        const auto weight = decibelsToGain ((float) SpatialXml::readNumber (*s, "weight", 0.0));
        speaker.weight = std::isfinite (weight) ? weight : 1.0f;
        // The document has no field for off, so a speaker that was off when saved comes back on.
        speaker.off = 0.0f;
        speaker.setName (s->getStringAttribute ("name", juce::String (k + 1)), nameBytes);
        ++k;
    }

    layout.count = k;
}

std::unique_ptr<juce::XmlElement> makeLayoutElement (const SpeakerLayout& layout, const juce::String& name)
{
    auto element = std::make_unique<juce::XmlElement> (layoutTag);
    element->setAttribute ("name", name);

    for (int k = 0; k < layout.getCount(); ++k)
    {
        const auto& speaker = layout.speakers[k];
        auto* s = element->createNewChildElement ("S");
        SpatialXml::writeCoordinate (*s, "x", speaker.x);
        SpatialXml::writeCoordinate (*s, "y", speaker.y);
        SpatialXml::writeCoordinate (*s, "z", speaker.z);
        s->setAttribute ("weight", (double) gainToDecibels (speaker.weight));
        s->setAttribute ("name", speaker.getName());
    }

    return element;
}
} // namespace

// Holds a whole bank while it is read. Its 32 records of 3588 bytes take 114816 bytes, so it is
// made on the heap.
struct LayoutStore::Bank
{
    std::array<SpeakerLayout, numSlots> layouts;
    juce::StringArray names;
};

/** The layout for the active slot that waits for the user's answer. */
struct LayoutStore::PendingLoad
{
    // The store's shared_ptr is the only lasting owner and the question's callback holds a
    // weak_ptr, so this reference is not used after the store is gone.
    LayoutStore& store;
    int slot;
    SpeakerLayout layout;
    juce::String name;
};

juce::File LayoutStore::getDefaultDataFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

#if JUCE_MAC
    folder = folder.getChildFile ("Application Support");
#endif

    return folder.getChildFile ("Trevant").getChildFile ("HalvorsData");
}

void LayoutStore::loadDefaults()
{
    for (const auto* file : { userBankFile, shippedBankFile })
    {
        const auto bank = dataFolder.getChildFile (file);

        // While the constructor runs, currentIndex is still −1, so no slot counts as active and no
        // question is asked.
        if (bank.existsAsFile() && loadBank (bank, currentIndex))
            return;
    }

    buildDefaultBank();
}

bool LayoutStore::saveDefaultUserBank()
{
    if (! dataFolder.createDirectory())
        return false;

    return saveBank (dataFolder.getChildFile (userBankFile));
}

bool LayoutStore::loadBank (const juce::File& file, int activeSlot)
{
    // The parsed document is a temporary that lives until the call returns; a failed parse arrives
    // as nullptr and is refused there.
    return loadBankElement (SpatialXml::parseFile (file).get(), activeSlot);
}

bool LayoutStore::loadBankFromText (const juce::String& text, int activeSlot)
{
    return loadBankElement (SpatialXml::parse (text).get(), activeSlot);
}

bool LayoutStore::loadBankElement (const juce::XmlElement* root, int activeSlot)
{
    if (root == nullptr || root->getTagName() != bankTag || root->getNumChildElements() != numSlots)
        return false;

    auto bank = std::make_unique<Bank>();
    int i = 0;

    for (auto* element : root->getChildIterator())
    {
        // Starts from the slot's present record, because readSpeakers leaves the speakers beyond
        // the new count alone and applyBank later overwrites the whole slot.
        bank->layouts[(size_t) i] = (*slots)[(size_t) i];
        readSpeakers (*element, bank->layouts[(size_t) i], bankNameBytes);
        bank->names.add (element->getStringAttribute ("name", juce::String (bank->layouts[(size_t) i].count)));
        ++i;
    }

    applyBank (*bank, activeSlot);
    return true;
}

void LayoutStore::applyBank (const Bank& bank, int activeSlot)
{
    // Ends an unanswered question of an earlier bank: its weak_ptr no longer locks, so a late
    // answer does nothing.
    pendingLoad.reset();
    const auto notedCount = getSpeakerCount (activeSlot);

    for (int i = 0; i < numSlots; ++i)
    {
        const auto& layout = bank.layouts[(size_t) i];

        // With 4 speakers in the active slot, an incoming layout of 4 is taken at once, while one
        // of 6 is put aside and the slot keeps its 4 unless the answer is yes.
        if (i == activeSlot && layout.count != notedCount)
        {
            // Stored before the question goes out, because the callback may answer within the
            // call. Without a callback the slot stays as it is.
            pendingLoad = std::make_shared<PendingLoad> (PendingLoad { *this, i, layout, bank.names[i] });

            if (onLoadQuestion != nullptr)
            {
                Message question;
                question.title = "Load All Layout";
                question.text = "Layout \"" + bank.names[i] + "\" (" + juce::String (layout.count) + " channels)"
                                + " on slot " + juce::String (i + 1) + "\n"
                                + "is not compatible with the current layout (" + juce::String (notedCount) + " channels)"
                                + "\n\n"
                                + "Do you want to load it ?";
                question.confirmButton = "Load it !";
                question.cancelButton = "Don't Load";

                onLoadQuestion (question, [pending = std::weak_ptr<PendingLoad> (pendingLoad)] (bool loadIt)
                                {
                    // The locked pointer keeps the record alive past the reset below, which also
                    // makes a second answer do nothing.
                    if (auto load = pending.lock())
                    {
                        auto& store = load->store;

                        if (loadIt)
                        {
                            (*store.slots)[(size_t) load->slot] = load->layout;
                            store.names.set (load->slot, load->name);
                        }

                        store.pendingLoad.reset();
                    } });
            }

            continue;
        }

        (*slots)[(size_t) i] = layout;
        names.set (i, bank.names[i]);
    }
}

bool LayoutStore::saveBank (const juce::File& file) const
{
    juce::XmlElement root (bankTag);

    for (int i = 0; i < numSlots; ++i)
        root.addChildElement (makeLayoutElement ((*slots)[(size_t) i], names[i]).release());

    return root.writeTo (file);
}

bool LayoutStore::loadLayout (const juce::File& file, int slot, int activeSlot)
{
    if (! isSlot (slot))
        return false;

    const auto root = SpatialXml::parseFile (file);

    if (root == nullptr || root->getTagName() != layoutTag)
        return false;

    const auto n = speakerCountOf (*root);

    // Only a slot that is both activeSlot and currentIndex is guarded: with 4 speakers there, a
    // file of 6 is refused, yet the same file loads into another slot. Passing −1 turns the check
    // off.
    if (activeSlot != -1 && slot == activeSlot && activeSlot == currentIndex && n != getSpeakerCount (activeSlot))
    {
        if (onImportRefused != nullptr)
        {
            Message notice;
            notice.title = "Import layout";
            notice.text = "Cannot import \"" + file.getFileNameWithoutExtension() + "\" (" + juce::String (n) + " channels)" + "\n"
                          + "in active layout (" + juce::String (getSpeakerCount (activeSlot)) + " channels) : " + "\n"
                          + "different number of channels";
            notice.confirmButton = "OK";
            onImportRefused (notice);
        }

        return false;
    }

    readLayoutElement (*root, slot);
    return true;
}

// Writes the slot in place, so callers check root and slot first. A missing name gives an empty
// one; in a bank the speaker count takes its place.
void LayoutStore::readLayoutElement (const juce::XmlElement& root, int slot)
{
    readSpeakers (root, (*slots)[(size_t) slot], layoutNameBytes);
    names.set (slot, root.getStringAttribute ("name"));
}

bool LayoutStore::saveLayout (const juce::File& file, int slot) const
{
    return isSlot (slot) && makeLayoutElement ((*slots)[(size_t) slot], names[slot])->writeTo (file);
}

juce::String LayoutStore::getLayoutXml (int slot) const
{
    return isSlot (slot) ? makeLayoutElement ((*slots)[(size_t) slot], names[slot])->toString() : juce::String();
}

bool LayoutStore::loadLayoutFromText (const juce::String& text, int slot)
{
    if (! isSlot (slot))
        return false;

    const auto root = SpatialXml::parse (text);

    if (root == nullptr || root->getTagName() != layoutTag)
        return false;

    readLayoutElement (*root, slot);
    return true;
}

juce::String LayoutStore::getLayoutNameFromXml (const juce::String& text)
{
    const auto root = SpatialXml::parse (text);
    // An empty result also stands for a layout without a name; isLayoutXml tells the two apart.
    return root != nullptr && root->getTagName() == layoutTag ? root->getStringAttribute ("name") : juce::String();
}

bool LayoutStore::isLayoutXml (const juce::String& text)
{
    const auto root = SpatialXml::parse (text);
    return root != nullptr && root->getTagName() == layoutTag;
}
