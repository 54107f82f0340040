/*
 * Checks how LayoutStore reads and writes single layouts and banks of 32, both as files and as XML
 * text. Small builders compose the documents, a fresh store loads them, and the tests compare
 * speakers, names or a Slots snapshot taken beforehand, which must be unchanged after a refusal.
 * Loads from a file, and bank loads from text, also take the active slot, or -1 for none. A layout
 * with another speaker count for that slot is asked about in a bank and refused in a single file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HostileXml.h"
#include "SpatialTestSupport.h"
#include "xml/SpatialXml.h"

namespace
{

/** count "S" elements named "s0", "s1", …. */
juce::String speakerElements (int count)
{
    // x starts at -0.9 and grows by 0.01, so speakers differ in place as well as in name: number
    // 63 is "s63" at -0.27.
    std::string text;

    for (int k = 0; k < count; ++k)
        text += "<S x=\"" + std::to_string (-0.9 + 0.01 * k) + "\" y=\"0.5\" z=\"0\" weight=\"0\" name=\"s" + std::to_string (k) + "\"/>";

    return text;
}

// Gives exactly the text that bankText puts in for a layout, so a test can find one layout of a
// bank with replace and swap it for another.
juce::String speakersElement (const juce::String& name, int count)
{
    return "<Speakers name=\"" + name + "\">" + speakerElements (count) + "</Speakers>";
}

/** A bank of that many layouts; layout i has i % 5 + 1 speakers. */
juce::String bankText (int layouts, const char* root = "SpeakerSet")
{
    // The speaker counts matter to callers: layout 1 has 2 speakers and layout 7 has 3 (7 % 5 +
    // 1). With another root, the same content is no longer a bank.
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + juce::String (root) + ">";

    for (int i = 0; i < layouts; ++i)
        text << speakersElement ("bank " + juce::String (i), i % 5 + 1);

    return text + "</" + root + ">";
}

// Here Speakers is the root itself and carries the layout's name, whereas in a bank it is a child
// of the root.
juce::String layoutText (const juce::String& speakers, const juce::String& name = "one")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Speakers name=\"" + name + "\">" + speakers + "</Speakers>";
}

// Loads a layout of one speaker into slot 9 of a fresh store and returns the chosen field as
// stored. It uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns
// a value.
float readSpeaker (const juce::String& attributes, float Speaker::*field)
{
    BuiltInStore fixture;
    EXPECT_TRUE (fixture.store.loadLayoutFromText (layoutText ("<S " + attributes + "/>"), 9)) << attributes;
    return fixture.store.getLayout (9).speakers[0].*field;
}
} // namespace

TEST (LayoutFiles, ABankGoesThroughAFileAndBack)
{
    BuiltInStore source;
    auto& store = source.store;
    putLayout (store, 3, makeLayout ({ { 0.0f, 1.0f, 0.25f, 0.0f, 0.5f }, { 0.123456f, 0.654321f, 0.999f, 0.0f, 2.0f }, { -0.5f, 1.5f, 0.5f, 0.0f, 0.0f } }));
    store.setLayoutName (3, "Trois voix");
    // The name holds a character of two bytes, so the trip also covers text beyond ASCII.
    store.setLayoutName (9, juce::String::fromUTF8 ("R\xc3\xa9seau"));
    // 64 speakers is the most that a slot takes from a document, so this is the fullest layout
    // that can come back whole.
    store.makeDefaultLayout (20, 64);

    const auto file = source.scratch.file ("bank.ala");
    ASSERT_TRUE (store.saveBank (file));

    BuiltInStore target;
    // With -1 no slot is active, so every layout is loaded and nothing is asked.
    ASSERT_TRUE (target.store.loadBank (file, -1));

    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        const auto& written = store.getLayout (i);
        const auto& read = target.store.getLayout (i);
        EXPECT_EQ (target.store.getLayoutName (i), store.getLayoutName (i));
        ASSERT_EQ (read.count, written.count) << "slot " << i;

        for (int k = 0; k < read.count; ++k)
        {
            const auto& w = written.speakers[k];
            const auto& r = read.speakers[k];
            // Coordinates must come back bit for bit, so the file has to hold enough digits for a
            // float, even though it uses another range than the store.
            EXPECT_EQ (r.x, w.x);
            EXPECT_EQ (r.y, w.y);
            EXPECT_EQ (r.z, w.z);
            // Weights travel as decibels, so they return only nearly equal, with a tolerance that
            // grows for weights above 1. A weight of 0 is written as -120 dB and returns as
            // 10^(-120 / 20) = 0.000001.
            EXPECT_NEAR (r.weight, w.weight == 0.0f ? 1.0e-6f : w.weight, 1.0e-6f * std::max (1.0f, w.weight)) << "slot " << i << " speaker " << k;
            EXPECT_EQ (r.getName(), w.getName());
        }
    }
}

TEST (LayoutFiles, ALayoutGoesThroughFilesAndText)
{
    BuiltInStore fixture;
    auto& store = fixture.store;

    const auto file = fixture.scratch.file ("five.lay");
    ASSERT_TRUE (store.saveLayout (file, 3));
    ASSERT_TRUE (store.loadLayout (file, 12, -1));
    ASSERT_TRUE (store.loadLayoutFromText (store.getLayoutXml (2), 13));

    EXPECT_EQ (store.getLayoutName (12), "5 Channels");
    EXPECT_EQ (store.getLayoutName (13), "Quadraphonic");

    // Slot 12 went through a file and slot 13 through text; both must match the slot they were
    // copied from.
    for (const auto& [copy, original] : { std::pair { 12, 3 }, std::pair { 13, 2 } })
    {
        ASSERT_EQ (store.getSpeakerCount (copy), store.getSpeakerCount (original));

        for (int k = 0; k < store.getSpeakerCount (copy); ++k)
        {
            EXPECT_EQ (store.getLayout (copy).speakers[k].x, store.getLayout (original).speakers[k].x);
            EXPECT_EQ (store.getLayout (copy).speakers[k].getName(), store.getLayout (original).speakers[k].getName());
        }
    }

    const auto text = store.getLayoutXml (3);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (LayoutStore::isLayoutXml (text));
    EXPECT_EQ (LayoutStore::getLayoutNameFromXml (text), "5 Channels");
    // A bank contains Speakers elements too, but not as its root, so it does not count as a layout
    // and yields no name.
    EXPECT_FALSE (LayoutStore::isLayoutXml (bankText (32)));
    EXPECT_EQ (LayoutStore::getLayoutNameFromXml (bankText (32)), "");
    EXPECT_EQ (LayoutStore::getLayoutNameFromXml ("Speakers"), "");

    // Slots end at 31, so 32 is the first index out of range: the text is empty, and saving and
    // loading report failure.
    EXPECT_EQ (store.getLayoutXml (32), "");
    EXPECT_FALSE (store.saveLayout (fixture.scratch.file ("none.lay"), 32));
    EXPECT_FALSE (store.loadLayoutFromText (text, 32));
}

TEST (LayoutFiles, ValuesReadAsTheirFileFormsSay)
{
    struct Case
    {
        const char* attributes;
        // Chosen apart from the attributes, so a row can also check a field that its text leaves
        // out, such as the weight when just x is given.
        float Speaker::*field;
        float expected;
    };

    // Files hold coordinates from -1 to 1 and the store holds 0 to 1, so stored = (file + 1) / 2:
    // -0.5 becomes 0.25, and a missing value counts as 0 and becomes 0.5. Weights are decibels: 6
    // gives 10^(6 / 20) = 1.995, -120 is the lowest that still gives a level, and -121 gives 0.
    // Numbers that are not finite or far too large fall back to 0.5 for a coordinate and 1 for a
    // weight, even -1e999. Leading zeros in an exponent do no harm: -5e-00000000001 is -0.5.
    const Case cases[] = {
        { "x=\"-1\"", &Speaker::x, 0.0f },
        { "x=\"1\"", &Speaker::x, 1.0f },
        { "y=\"0\"", &Speaker::x, 0.5f },
        { "z=\"-0.5\"", &Speaker::z, 0.25f },
        { "x=\"nan\"", &Speaker::x, 0.5f },
        { "x=\"1e999\"", &Speaker::x, 0.5f },
        { "x=\"1e300\"", &Speaker::x, 0.5f },
        { "x=\"-1e300\"", &Speaker::x, 0.5f },
        { "x=\"1e4294967297\"", &Speaker::x, 0.5f }, // its exponent's count overflows to 1
        { "x=\"1e-4294967297\"", &Speaker::x, 0.5f },
        { "x=\"-5e-00000000001\"", &Speaker::x, 0.25f },
        { "weight=\"0\"", &Speaker::weight, 1.0f },
        { "weight=\"-120\"", &Speaker::weight, 1.0e-6f },
        { "weight=\"-121\"", &Speaker::weight, 0.0f },
        { "weight=\"6\"", &Speaker::weight, 1.9952623f },
        { "x=\"0\"", &Speaker::weight, 1.0f },
        { "weight=\"inf\"", &Speaker::weight, 1.0f },
        { "weight=\"1e999\"", &Speaker::weight, 1.0f },
        { "weight=\"5000\"", &Speaker::weight, 1.0f },
        { "weight=\"-1e999\"", &Speaker::weight, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (readSpeaker (c.attributes, c.field), c.expected, 1.0e-6f * std::max (1.0f, c.expected)) << c.attributes;

    BuiltInStore fixture;
    fixture.store.loadLayoutFromText (layoutText ("<S/><S/><Other/>"), 9);
    const auto& layout = fixture.store.getLayout (9);
    ASSERT_EQ (layout.count, 3) << "every child is a speaker, whatever its tag";
    // A speaker without a name is named by its position, counted from 1.
    EXPECT_EQ (layout.speakers[2].getName(), "3");

    // A weight of 0 is written as -120 dB.
    putLayout (fixture.store, 9, makeLayout ({ { 0.5f, 0.5f, 0.5f, 0.0f, 0.0f } }));
    const auto written = juce::parseXML (fixture.store.getLayoutXml (9));
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getChildElement (0)->getDoubleAttribute ("weight"), -120.0);
    // The centre, 0.5 in the store, is 0 in the file: 0.5 * 2 - 1.
    EXPECT_EQ (written->getChildElement (0)->getDoubleAttribute ("x"), 0.0);
}

TEST (LayoutFiles, NamesAreCutToTheirFields)
{
    const auto longName = juce::String::repeatedString ("abcdefghij", 5);
    const auto accents = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 20); // two bytes each

    BuiltInStore fixture;
    auto& store = fixture.store;
    ASSERT_TRUE (store.loadLayoutFromText (layoutText ("<S name=\"" + longName + "\"/><S name=\"" + accents + "\"/>", longName), 9));
    // A single layout keeps 31 bytes of a speaker's name. The accented name has 40 bytes; 15 of
    // its characters take 30, and a 16th would need 32, so the cut falls before it.
    EXPECT_EQ (store.getLayout (9).speakers[0].getName(), longName.substring (0, 31));
    EXPECT_EQ (store.getLayout (9).speakers[1].getName(), accents.substring (0, 15)) << "no character cut in two";
    EXPECT_EQ (store.getLayoutName (9), longName) << "slot names keep their length";

    // The long name goes to the first speaker of every layout in the bank. Layout 3 loses its own
    // name; it has 3 % 5 + 1 = 4 speakers, hence the "4" below.
    auto bank = bankText (32).replace ("name=\"s0\"", "name=\"" + longName + "\"").replace ("<Speakers name=\"bank 3\">", "<Speakers>");
    ASSERT_TRUE (store.loadBankFromText (bank, -1));
    // A bank cuts speaker names one byte shorter than a single layout does: 30 against 31.
    EXPECT_EQ (store.getLayout (0).speakers[0].getName(), longName.substring (0, 30));
    EXPECT_EQ (store.getLayoutName (3), "4") << "a layout without a name is named by its count";
}

TEST (LayoutFiles, OnlyTheFirst64SpeakersAreRead)
{
    // The limit itself, one above it and far above it: extra speakers are dropped and the load
    // still succeeds.
    for (const int count : { 64, 65, 5000 })
    {
        BuiltInStore fixture;
        auto& store = fixture.store;
        ASSERT_TRUE (store.loadLayoutFromText (layoutText (speakerElements (count)), 9));
        EXPECT_EQ (store.getSpeakerCount (9), 64) << count;
        // The last speaker kept is the 64th of the document, so it is the tail that is dropped.
        EXPECT_EQ (store.getLayout (9).speakers[63].getName(), "s63");

        // The count of 3 has to match what bankText gives layout 7. Otherwise replace would find
        // nothing and the slot would keep its 3 speakers.
        auto bank = bankText (32).replace (speakersElement ("bank 7", 3), speakersElement ("many", count));
        ASSERT_TRUE (store.loadBankFromText (bank, -1));
        EXPECT_EQ (store.getSpeakerCount (7), 64) << count;
    }
}

TEST (LayoutFiles, ABankThatIsNotExactly32LayoutsChangesNothing)
{
    auto bad = hostileDocuments (bankText (32), "SpeakerSet", "Speakers");
    // One layout too few and one too many, so the count is tested from both sides and a long bank
    // is not just cut to 32.
    bad.push_back ({ "31 layouts", bankText (31) });
    bad.push_back ({ "33 layouts", bankText (33) });
    bad.push_back ({ "a single layout", bankText (32, "Speakers") });
    bad.push_back ({ "no layouts", "<SpeakerSet/>" });

    for (const auto& doc : bad)
    {
        BuiltInStore fixture;
        auto& store = fixture.store;
        // Taken before both attempts, by text and by file, and compared after them. A reader that
        // filled slots while still checking the document would be caught here.
        const Slots before (store);

        EXPECT_FALSE (store.loadBankFromText (doc.text, -1)) << doc.name;

        const auto file = fixture.scratch.file ("bad.ala");
        file.replaceWithText (doc.text);
        EXPECT_FALSE (store.loadBank (file, -1)) << doc.name;
        EXPECT_TRUE (Slots (store) == before) << doc.name;
    }

    BuiltInStore fixture;
    EXPECT_FALSE (fixture.store.loadBank (fixture.scratch.file ("missing.ala"), -1));
}

TEST (LayoutFiles, DocumentsNestAsDeepAsTheLimitAndNoDeeper)
{
    // Levels of "e", the last one empty when asked: the parser recurses
    // once per level, an empty element included.
    auto nested = [] (int levels, bool emptyLast)
    { return repeated ("<e>", levels) + (emptyLast ? "<f/>" : "") + repeated ("</e>", levels); };

    // Both accepted documents reach exactly maxDepth. With the empty element as the innermost
    // level, maxDepth - 1 levels of "e" still fit, while maxDepth of them make one level too many.
    EXPECT_NE (SpatialXml::parse (nested (SpatialXml::maxDepth, false)), nullptr);
    EXPECT_NE (SpatialXml::parse (nested (SpatialXml::maxDepth - 1, true)), nullptr);
    EXPECT_EQ (SpatialXml::parse (nested (SpatialXml::maxDepth, true)), nullptr);
    EXPECT_EQ (SpatialXml::parse (nested (SpatialXml::maxDepth + 1, false)), nullptr);
}

TEST (LayoutFiles, ALayoutDocumentThatIsNotOneChangesNothing)
{
    auto bad = hostileDocuments (layoutText ("<S x=\"0.5\"/>"), "Speakers", "S");
    bad.push_back ({ "a bank", bankText (32) });
    // Tag names are matched with their case, so this root is not a layout.
    bad.push_back ({ "lower case", "<speakers name=\"x\"><S/></speakers>" });

    for (const auto& doc : bad)
    {
        BuiltInStore fixture;
        auto& store = fixture.store;
        const Slots before (store);

        EXPECT_FALSE (store.loadLayoutFromText (doc.text, 9)) << doc.name;

        const auto file = fixture.scratch.file ("bad.lay");
        file.replaceWithText (doc.text);
        EXPECT_FALSE (store.loadLayout (file, 9, -1)) << doc.name;
        // The test for a layout must agree with the loader: what cannot be loaded must not be
        // reported as a layout either.
        EXPECT_FALSE (LayoutStore::isLayoutXml (doc.text)) << doc.name;
        EXPECT_TRUE (Slots (store) == before) << doc.name;
    }

    // Text that holds bytes of no UTF-8 (a file's text is read as Windows-1252
    // instead): its names would write as other text.
    auto bytes = layoutText ("<S x=\"0.5\"/>").toStdString();
    // The 6 is the length of name=", so the two bytes land at the start of the layout's name.
    // Neither byte can occur in UTF-8.
    bytes.insert (bytes.find ("name=\"") + 6, "\xff\xfe");
    BuiltInStore fixture;
    const Slots before (fixture.store);
    EXPECT_FALSE (fixture.store.loadLayoutFromText (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()), 9));
    EXPECT_TRUE (Slots (fixture.store) == before);
}

TEST (LayoutFiles, TheActiveSlotIsLoadedOnlyWhenTheUserSaysSo)
{
    // Every layout of this bank differs from the built-in one; the layout for
    // slot 1, the active one, has 3 speakers where the slot has 2.
    const auto bank = bankText (32).replace (speakersElement ("bank 1", 2), speakersElement ("three", 3));

    // Records what the store asks and keeps the answer function, so a test can reply later, twice
    // or not at all.
    struct Asked
    {
        int times = 0;
        LayoutStore::Message message;
        std::function<void (bool)> answer;
    };

    auto makeStore = [] (BuiltInStore& fixture, Asked& asked)
    {
        fixture.store.onLoadQuestion = [&asked] (const LayoutStore::Message& m, std::function<void (bool)> answer)
        {
            ++asked.times;
            asked.message = m;
            asked.answer = std::move (answer);
        };
    };

    {
        BuiltInStore fixture;
        Asked asked;
        makeStore (fixture, asked);
        auto& store = fixture.store;
        // A copy of the current layout, compared byte for byte at the end, because neither the
        // load nor the answers may change it.
        const auto current = store.currentLayout;

        ASSERT_TRUE (store.loadBankFromText (bank, 1));
        ASSERT_EQ (asked.times, 1);
        EXPECT_EQ (asked.message.title, "Load All Layout");
        // Slots are counted from 1 in texts for the user, so index 1 appears as slot 2.
        EXPECT_EQ (asked.message.text, "Layout \"three\" (3 channels) on slot 2\nis not compatible with the current layout (2 channels)\n\nDo you want to load it ?");
        EXPECT_EQ (asked.message.confirmButton, "Load it !");
        EXPECT_EQ (asked.message.cancelButton, "Don't Load");

        // Unanswered, the slot keeps its layout; every other slot is loaded.
        EXPECT_EQ (store.getLayoutName (1), "Front Stereo");
        EXPECT_EQ (store.getSpeakerCount (1), 2);
        EXPECT_EQ (store.getLayoutName (0), "bank 0");
        EXPECT_EQ (store.getLayoutName (31), "bank 31");

        // Declining uses the question up, which is why the acceptance that follows has no effect.
        asked.answer (false);
        EXPECT_EQ (store.getLayoutName (1), "Front Stereo") << "Don't Load";

        asked.answer (true);
        EXPECT_EQ (store.getLayoutName (1), "Front Stereo") << "an answer counts once";
        EXPECT_EQ (std::memcmp (&store.currentLayout, &current, sizeof (current)), 0);
    }

    {
        BuiltInStore fixture;
        Asked asked;
        makeStore (fixture, asked);
        auto& store = fixture.store;

        ASSERT_TRUE (store.loadBankFromText (bank, 1));
        asked.answer (true);
        EXPECT_EQ (store.getLayoutName (1), "three") << "Load it !";
        EXPECT_EQ (store.getSpeakerCount (1), 3);
        // The slot and the current layout now differ in count. The next load is compared with the
        // slot's 3, not with the current 2, or the bank's 2 speakers would raise no question.
        EXPECT_EQ (store.currentLayout.count, 2) << "the current layout is not touched";

        // 2 speakers for the active slot's 3: asked again.
        ASSERT_TRUE (store.loadBankFromText (bankText (32), 1));
        EXPECT_EQ (asked.times, 2);
        // Kept as a copy, so the answer to this bank is still at hand after the next load has made
        // it out of date.
        auto stale = asked.answer;

        // The active slot's own count asks nothing, and the answer to the
        // earlier bank then does nothing.
        ASSERT_TRUE (store.loadBankFromText (bank, 1));
        EXPECT_EQ (asked.times, 2);
        stale (true);
        EXPECT_EQ (store.getLayoutName (1), "three");
    }

    {
        BuiltInStore fixture;
        auto& store = fixture.store;
        // With no handler set, the load still succeeds and just leaves the active slot alone, as
        // if the question were never answered.
        ASSERT_TRUE (store.loadBankFromText (bank, 1));
        EXPECT_EQ (store.getLayoutName (1), "Front Stereo") << "no one to ask";
        ASSERT_TRUE (store.loadBankFromText (bank, -1));
        EXPECT_EQ (store.getLayoutName (1), "three") << "no active slot";
    }

    // Declared outside the block so that the answer outlives the store it came from. Calling it
    // afterwards must not reach into the destroyed store.
    std::function<void (bool)> late;

    {
        BuiltInStore fixture;
        fixture.store.onLoadQuestion = [&late] (const LayoutStore::Message&, std::function<void (bool)> answer)
        { late = std::move (answer); };
        ASSERT_TRUE (fixture.store.loadBankFromText (bank, 1));
    }

    late (true); // the store is gone: nothing happens
}

TEST (LayoutFiles, ALayoutOfAnotherCountIsRefusedForTheActiveSlot)
{
    BuiltInStore fixture;
    auto& store = fixture.store;
    std::vector<LayoutStore::Message> told;
    store.onImportRefused = [&told] (const LayoutStore::Message& m)
    { told.push_back (m); };

    const auto file = fixture.scratch.file ("three.lay");
    file.replaceWithText (layoutText ("<S/><S/><S/>"));
    const Slots before (store);

    // The second argument is the slot to fill and the third the active one. They are the same
    // here, and the file's 3 speakers do not match the slot's 2, so the file is refused and the
    // handler is told.
    EXPECT_FALSE (store.loadLayout (file, 1, 1));
    ASSERT_EQ (told.size(), 1u);
    EXPECT_EQ (told[0].title, "Import layout");
    EXPECT_EQ (told[0].text, "Cannot import \"three\" (3 channels)\nin active layout (2 channels) : \ndifferent number of channels");
    EXPECT_TRUE (Slots (store) == before);

    EXPECT_TRUE (store.loadLayout (file, 5, 1)) << "another slot";
    // Loading from text takes no active slot, so it has nothing to compare with. It leaves slot 1
    // with 3 speakers, and that is why the same file is accepted at the end.
    EXPECT_TRUE (store.loadLayoutFromText (layoutText ("<S/><S/><S/>"), 1)) << "text is not checked";
    EXPECT_EQ (told.size(), 1u);

    EXPECT_TRUE (store.loadLayout (file, 1, 1)) << "the same count";
}

TEST (LayoutFiles, TheDefaultBankIsTheFirstGoodOne)
{
    // The banks it writes differ from the built-in one in the name of slot 0 alone, so that name
    // tells which bank a store has read.
    auto writeBank = [] (const juce::File& file, const juce::String& firstName)
    {
        BuiltInStore maker;
        maker.store.setLayoutName (0, firstName);
        ASSERT_TRUE (maker.store.saveBank (file));
    };

    struct Case
    {
        const char* name;
        const char* user; // "good", or the text of a bad file, or nullptr for none
        const char* shipped;
        const char* firstSlot;
    };

    // "good" and "31" are markers, not file contents: the loop writes a saved bank for the first
    // and a bank of 31 layouts for the second. Other text goes into the file as it is.
    const Case cases[] = {
        { "the user's bank first", "good", "good", "user" },
        { "then the shipped one", nullptr, "good", "shipped" },
        { "a corrupt user bank is passed over", "<SpeakerSet><Speakers>", "good", "shipped" },
        { "31 layouts are not a bank", "31", "good", "shipped" },
        { "both bad: the built-in bank", "31", "not xml", "Mono" },
        { "none: the built-in bank", nullptr, nullptr, "Mono" },
    };

    for (const auto& c : cases)
    {
        ScratchFolder folder;

        for (const auto& [file, content, name] : { std::tuple { "defaultUserLayout.ala", c.user, "user" }, std::tuple { "defaultLayout.ala", c.shipped, "shipped" } })
        {
            if (content == nullptr)
                continue;

            if (juce::String (content) == "good")
                writeBank (folder.file (file), name);
            else
                folder.file (file).replaceWithText (juce::String (content) == "31" ? bankText (31) : juce::String (content));
        }

        // Made after the files are in place, because the store looks for its default bank while it
        // is constructed.
        LayoutStore store (folder.folder);
        EXPECT_EQ (store.getLayoutName (0), c.firstSlot) << c.name;
        EXPECT_EQ (store.getSpeakerCount (1), 2) << c.name;
        // Whichever bank is read, the store starts on slot 1, which has 2 speakers in all these
        // cases.
        EXPECT_EQ (store.getCurrentIndex(), 1) << c.name;
    }
}

TEST (LayoutFiles, SavingAsDefaultMakesTheFolderAndWritersSayWhenTheyFail)
{
    ScratchFolder scratch;
    // Two levels below the scratch folder and not created here, so saving the default bank has to
    // make the whole path.
    const auto folder = scratch.folder.getChildFile ("Trevant").getChildFile ("HalvorsData");

    {
        LayoutStore store (folder);
        store.setLayoutName (4, "Saved");
        ASSERT_TRUE (store.saveDefaultUserBank());
    }

    EXPECT_TRUE (folder.getChildFile ("defaultUserLayout.ala").existsAsFile());
    // The first store is gone by now, so the name can only come from the file.
    EXPECT_EQ (LayoutStore (folder).getLayoutName (4), "Saved");

    BuiltInStore fixture;
    // Saving to a chosen path does not create missing folders, unlike saving the default bank; it
    // reports failure instead.
    const auto nowhere = fixture.scratch.folder.getChildFile ("missing").getChildFile ("bank.ala");
    EXPECT_FALSE (fixture.store.saveBank (nowhere));
    EXPECT_FALSE (fixture.store.saveLayout (nowhere, 1));
    // A plain file stands where a folder is needed, so the folder cannot be made and even the
    // default bank fails to save.
    const auto blocked = fixture.scratch.file ("blocked");
    blocked.replaceWithText ("a file where a folder should be");
    EXPECT_FALSE (fixture.store.saveBank (blocked.getChildFile ("bank.ala")));
    EXPECT_FALSE (LayoutStore (blocked.getChildFile ("data")).saveDefaultUserBank());

    // Just the path is checked; the test writes nothing to the user's real data folder.
    const auto standard = LayoutStore::getDefaultDataFolder();
    EXPECT_TRUE (standard.isAChildOf (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)));
    EXPECT_EQ (standard.getFileName(), "HalvorsData");
    EXPECT_EQ (standard.getParentDirectory().getFileName(), "Trevant");
}
