// The layout and trajectory documents read from files: the file entry
// points, each held to its text reader (which fuzz_layouts, fuzz_trajectories
// and fuzz_spatial_xml hold to the documents' properties). The first bytes
// of an input choose the entry point and its arguments, the rest is the
// file:
//
//     byte 0   (byte % 5) 0 SpatialXml::parseFile, 1 LayoutStore::loadBank,
//              2 LayoutStore::loadLayout, 3 TrajectoryStore::loadTrajectory,
//              4 LayoutStore::loadDefaults (a store made on a data folder)
//     byte 1   a bank's active slot (byte % 33 − 1); the slot a layout or
//              trajectory goes into (byte % 32); for the defaults, whether
//              the file is the user's bank (even) or the shipped one
//     byte 2   the answer to a bank's question (byte % 3: 0 "Load it !",
//              1 "Don't Load", 2 never); a layout's active slot (byte % 33
//              − 1); for the defaults, whether a good shipped bank lies
//              beside the user's (odd)
//     byte 3   the layout store's current slot (byte % 32)
//
// After every input:
// - a file within the cap parses as its text does, and one above it not;
// - a bank, a layout or a trajectory read from the file changes the store
//   as the same text read by the text reader does, and asks the same
//   question; but a layout for the active slot, which is the current one,
//   of another speaker count than it holds is refused, with the notice
//   told and nothing changed;
// - a store made on a data folder holds the user's bank when it is a good
//   one, else the shipped bank when that is, else the built-in bank.

#include <cstring>
#include <functional>

#include "FuzzTarget.h"
#include "layouts/LayoutStore.h"
#include "trajectories/TrajectoryStore.h"
#include "xml/SpatialXml.h"

namespace
{
enum Entry
{
    parseFile = 0,
    bank = 1,
    layout = 2,
    trajectory = 3,
    defaults = 4,
    numEntries = 5
};

constexpr int headerBytes = 4;

const char* const userBankFile = "defaultUserLayout.ala";
const char* const shippedBankFile = "defaultLayout.ala";

bool sameSlots (const LayoutStore& a, const LayoutStore& b)
{
    for (int i = 0; i < LayoutStore::numSlots; ++i)
        if (std::memcmp (&a.getLayout (i), &b.getLayout (i), sizeof (SpeakerLayout)) != 0 || a.getLayoutName (i) != b.getLayoutName (i))
            return false;

    return true;
}

/** The same speakers in use and names: what a record holds beyond its
    count is no layout's. */
bool sameLayouts (const LayoutStore& a, const LayoutStore& b)
{
    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        const auto &x = a.getLayout (i), &y = b.getLayout (i);

        if (x.count != y.count || a.getLayoutName (i) != b.getLayoutName (i)
            || std::memcmp (x.speakers, y.speakers, sizeof (Speaker) * (size_t) x.getCount()) != 0)
            return false;
    }

    return true;
}

bool sameTrajectories (const TrajectoryStore& a, const TrajectoryStore& b)
{
    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
        if (std::memcmp (&a.getTrajectoryRecord (i), &b.getTrajectoryRecord (i), sizeof (TrajectoryRecord)) != 0
            || a.getTrajectoryName (i) != b.getTrajectoryName (i))
            return false;

    return true;
}

/** Layout stores that ask through a recorded question. */
struct AskingStore
{
    explicit AskingStore (const juce::File& folder) : store (folder)
    {
        store.onLoadQuestion = [this] (const LayoutStore::Message&, std::function<void (bool)> answerIt)
        {
            asked = true;
            answer = std::move (answerIt);
        };

        store.onImportRefused = [this] (const LayoutStore::Message&)
        { told = true; };
    }

    void reset (const LayoutStore& from, int current)
    {
        store.copyFrom (from);
        store.setCurrentLayout (current);
        asked = told = false;
        answer = nullptr;
    }

    void answerWith (int choice)
    {
        if (asked && choice != 2)
            answer (choice == 0);
    }

    LayoutStore store;
    bool asked = false, told = false;
    std::function<void (bool)> answer;
};

class SpatialFilesTarget : public FuzzTarget
{
public:
    SpatialFilesTarget()
    {
        folder.createDirectory();

        LayoutStore moved { noFolder() };
        moved.rotateLayout (4, 0.5f, 0.0f);
        moved.setLayoutName (4, "Turned Octo");
        fuzzRequire (moved.saveBank (file), "a bank is written");
        shippedBank = file.loadFileAsString();
    }
    ~SpatialFilesTarget() override { folder.deleteRecursively(); }

    void writeSeeds (FuzzSeeds& seeds) override;
    void run (const uint8_t* data, size_t size) override;

private:
    void readBank (int activeSlot, int answer);
    void readLayout (int slot, int activeSlot, int current);
    void readDefaults (bool asUserBank, bool withShippedBank);

    static juce::File noFolder() { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-fuzz-no-layouts"); }

    juce::File folder { juce::File::createTempFile ("spatial-files") };
    juce::File file { folder.getChildFile ("document.xml") };
    juce::String text;
    bool withinCap = false;

    LayoutStore pristine { noFolder() };
    AskingStore fromFile { noFolder() }, fromText { noFolder() };
    TrajectoryStore trajectories, trajectoriesFromFile, trajectoriesFromText;

    /** A good bank other than the built-in one, for the shipped bank. */
    juce::String shippedBank;
};

void SpatialFilesTarget::readBank (int activeSlot, int answer)
{
    const auto taken = fromFile.store.loadBank (file, activeSlot);
    const auto takenAsText = withinCap && fromText.store.loadBankFromText (text, activeSlot);
    fuzzRequire (taken == takenAsText, "a bank file reads as its text");
    fuzzRequire (fromFile.asked == fromText.asked, "a bank file asks as its text");

    fromFile.answerWith (answer);
    fromText.answerWith (answer);
    fuzzRequire (sameSlots (fromFile.store, fromText.store), "a bank file changes the slots as its text");
}

void SpatialFilesTarget::readLayout (int slot, int activeSlot, int current)
{
    const auto taken = fromFile.store.loadLayout (file, slot, activeSlot);
    const auto takenAsText = withinCap && fromText.store.loadLayoutFromText (text, slot);

    // The text reader has no active slot: what it read shows the count.
    const auto refused = takenAsText && slot == activeSlot && activeSlot == current
                         && fromText.store.getSpeakerCount (slot) != pristine.getSpeakerCount (slot);

    if (refused)
    {
        fuzzRequire (! taken && fromFile.told, "a layout of another count for the active slot is refused, and told");
        fuzzRequire (sameSlots (fromFile.store, pristine), "a refused layout changes nothing");
        return;
    }

    fuzzRequire (taken == takenAsText && ! fromFile.told, "a layout file reads as its text");
    fuzzRequire (sameSlots (fromFile.store, fromText.store), "a layout file changes the slot as its text");
}

void SpatialFilesTarget::readDefaults (bool asUserBank, bool withShippedBank)
{
    folder.getChildFile (userBankFile).deleteFile();
    folder.getChildFile (shippedBankFile).deleteFile();
    // An empty document leaves no file (a file of no bytes is none).
    if (file.existsAsFile())
        fuzzRequire (file.copyFileTo (folder.getChildFile (asUserBank ? userBankFile : shippedBankFile)), "a default bank is written");

    if (asUserBank && withShippedBank)
        fuzzRequire (folder.getChildFile (shippedBankFile).replaceWithText (shippedBank), "a shipped bank is written");

    const LayoutStore made { folder };

    // What the store should hold: the bank of the file's text, or the
    // shipped bank, or the built-in one.
    LayoutStore expected { noFolder() };

    if (! (withinCap && expected.loadBankFromText (text, -1)) && asUserBank && withShippedBank)
        fuzzRequire (expected.loadBankFromText (shippedBank, -1), "the shipped bank is good");

    fuzzRequire (sameLayouts (made, expected), "the defaults are the first good bank");
}

void SpatialFilesTarget::run (const uint8_t* data, size_t size)
{
    if (size < headerBytes)
        return;

    const auto* document = data + headerBytes;
    const auto documentSize = size - headerBytes;
    fuzzRequire (file.replaceWithData (document, documentSize), "the document is written");
    text = fuzzTextOf (document, documentSize);
    withinCap = documentSize <= SpatialXml::maxDocumentBytes;

    const auto current = data[3] % LayoutStore::numSlots;
    fromFile.reset (pristine, current);
    fromText.reset (pristine, current);

    switch ((Entry) (data[0] % numEntries))
    {
        case parseFile:
        {
            const auto parsed = SpatialXml::parseFile (file);
            const auto parsedAsText = withinCap ? SpatialXml::parse (text) : nullptr;
            fuzzRequire ((parsed == nullptr) == (parsedAsText == nullptr), "a file parses as its text");
            fuzzRequire (parsed == nullptr || parsed->isEquivalentTo (parsedAsText.get(), false), "a file parses to the document of its text");
            break;
        }

        case bank:
            readBank (data[1] % (LayoutStore::numSlots + 1) - 1, data[2] % 3);
            break;

        case layout:
            readLayout (data[1] % LayoutStore::numSlots, data[2] % (LayoutStore::numSlots + 1) - 1, current);
            break;

        case trajectory:
        {
            const auto slot = data[1] % TrajectoryStore::numSlots;
            trajectoriesFromFile.copyFrom (trajectories);
            trajectoriesFromText.copyFrom (trajectories);
            const auto taken = trajectoriesFromFile.loadTrajectory (file, slot);
            const auto takenAsText = withinCap && trajectoriesFromText.loadTrajectoryFromText (text, slot);
            fuzzRequire (taken == takenAsText, "a trajectory file reads as its text");
            fuzzRequire (sameTrajectories (trajectoriesFromFile, trajectoriesFromText), "a trajectory file changes the slot as its text");
            break;
        }

        case defaults:
        case numEntries:
            readDefaults (data[1] % 2 == 0, data[2] % 2 == 1);
            break;
    }
}

void SpatialFilesTarget::writeSeeds (FuzzSeeds& seeds)
{
    auto add = [&seeds] (const juce::String& name, Entry entry, int a, int b, int current, const juce::MemoryBlock& bytes)
    {
        const uint8_t header[headerBytes] = { (uint8_t) entry, (uint8_t) a, (uint8_t) b, (uint8_t) current };
        juce::MemoryBlock input (header, headerBytes);
        input.append (bytes.getData(), bytes.getSize());
        seeds.add (name, input);
    };

    auto utf8 = [] (const juce::String& s)
    { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };

    // A document as a text editor may save it: UTF-16 after its byte-order mark.
    auto utf16 = [] (const juce::String& s)
    {
        juce::MemoryOutputStream out;
        out.writeShort ((short) 0xfeff);

        for (auto c : s)
            out.writeShort ((short) c);

        return out.getMemoryBlock();
    };

    const auto scratch = folder.getChildFile ("bank.ala");
    pristine.saveBank (scratch);
    const auto builtIn = scratch.loadFileAsString();
    const auto octo = pristine.getLayoutXml (4);
    const auto stereo = pristine.getLayoutXml (1);
    const auto star = trajectories.trajectoryToText (3);

    add ("parse-layout", parseFile, 0, 0, 0, utf8 (octo));
    add ("parse-layout-utf16", parseFile, 0, 0, 0, utf16 (octo));
    add ("parse-trajectory", parseFile, 0, 0, 0, utf8 (star));
    add ("parse-at-cap", parseFile, 0, 0, 0, utf8 (fuzzPaddedTo (octo, SpatialXml::maxDocumentBytes)));
    add ("parse-past-cap", parseFile, 0, 0, 0, utf8 (fuzzPaddedTo (octo, SpatialXml::maxDocumentBytes + 1)));

    add ("bank", bank, 0, 0, 1, utf8 (builtIn));
    add ("bank-active-octo-load", bank, 5, 0, 4, utf8 (builtIn.replace ("Octophonic", "Octo")));
    add ("bank-cut", bank, 0, 0, 1, utf8 (builtIn.substring (0, builtIn.length() / 2)));
    add ("bank-utf16", bank, 0, 0, 1, utf16 (builtIn));

    // The current slot 1 (two speakers) active: an eight-speaker layout is
    // refused there, a two-speaker one taken.
    add ("layout-refused-for-active", layout, 1, 2, 1, utf8 (octo));
    add ("layout-taken-for-active", layout, 1, 2, 1, utf8 (stereo));
    add ("layout-other-slot", layout, 9, 2, 1, utf8 (octo));
    add ("layout-at-cap", layout, 9, 0, 1, utf8 (fuzzPaddedTo (octo, SpatialXml::maxDocumentBytes)));

    add ("trajectory", trajectory, 7, 0, 0, utf8 (star));
    add ("trajectory-utf16", trajectory, 7, 0, 0, utf16 (star));

    add ("defaults-user", defaults, 0, 0, 0, utf8 (builtIn));
    add ("defaults-broken-user-and-shipped", defaults, 0, 1, 0, utf8 (builtIn.substring (0, 100)));
    add ("defaults-shipped", defaults, 1, 0, 0, utf8 (builtIn));
}
} // namespace

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<SpatialFilesTarget>();
}
