// The speaker layout documents: banks (".ala") and single layouts (".lay")
// read from text into a store of the built-in bank. The first bytes of an
// input choose what reads it, the rest is the text:
//
//     byte 0   even: a bank (loadBankFromText); odd: a layout
//              (loadLayoutFromText)
//     byte 1   a bank's active slot (byte % 33 − 1, so −1 for none), or
//              the slot a layout goes into (byte % 32)
//     byte 2   how a bank's question about the active slot is answered
//              (byte % 3): 0 "Load it !", 1 "Don't Load", 2 never
//
// After every input:
// - a refused text changes nothing, and asks nothing;
// - a taken one changes no slot it has no business with (a layout only its
//   slot; a bank not the active slot unless the answer was to load it);
// - every slot holds 0..64 speakers, each with finite coordinates, a finite
//   weight of 0 or more, sounding, and a name that ends within its field;
// - the layouts pan: every gain of a source in the room is finite and
//   within 0..1, in 2-D and 3-D;
// - what the store writes (the bank as a file, the layout as text) reads
//   back into a second store as the same layouts and names.

#include <cstring>
#include <functional>

#include "FuzzTarget.h"
#include "layouts/LayoutStore.h"
#include "panning/AlgoDBAP.h"
#include "sources/SourcePoint.h"

namespace
{
enum Answer
{
    loadIt = 0,
    dontLoad = 1,
    never = 2,
    numAnswers = 3
};

constexpr int headerBytes = 3;

bool sameSlot (const LayoutStore& a, const LayoutStore& b, int slot)
{
    return std::memcmp (&a.getLayout (slot), &b.getLayout (slot), sizeof (SpeakerLayout)) == 0
           && a.getLayoutName (slot) == b.getLayoutName (slot);
}

/** The same speakers in use, but for the rounding of text. */
bool sameLayout (const LayoutStore& a, const LayoutStore& b, int slot)
{
    const auto& x = a.getLayout (slot);
    const auto& y = b.getLayout (slot);

    if (x.count != y.count || a.getLayoutName (slot) != b.getLayoutName (slot))
        return false;

    for (int k = 0; k < x.getCount(); ++k)
    {
        const auto &s = x.speakers[k], &t = y.speakers[k];

        if (! (fuzzNear (s.x, t.x) && fuzzNear (s.y, t.y) && fuzzNear (s.z, t.z) && fuzzNear (s.weight, t.weight)
               && s.off == t.off && s.getName() == t.getName()))
            return false;
    }

    return true;
}

void requireSoundLayout (const SpeakerLayout& layout)
{
    fuzzRequire (layout.count >= 0 && layout.count <= SpeakerLayout::maxSpeakers, "a slot holds 0..64 speakers");

    for (int k = 0; k < layout.count; ++k)
    {
        const auto& s = layout.speakers[k];
        fuzzRequire (std::isfinite (s.x) && std::isfinite (s.y) && std::isfinite (s.z), "every speaker's coordinates are finite");
        fuzzRequire (std::isfinite (s.weight) && s.weight >= 0.0f, "every speaker's weight is finite, 0 or more");
        fuzzRequire (s.off == 0.0f, "every speaker read sounds");

        const auto length = (int) strnlen (s.name, (size_t) Speaker::nameBytes);
        fuzzRequire (length < Speaker::nameBytes, "every speaker's name ends within its field");
        fuzzRequire (juce::CharPointer_UTF8::isValidString (s.name, length), "every speaker's name is whole UTF-8");
    }
}

/** Sources at the centre, a corner and outside the room, at spreads 0, 0.5
    and 1, in 2-D and 3-D. */
void requireGainsInRange (const SpeakerLayout& layout)
{
    static const SourcePoint sources[] = { { 0.5f, 0.5f, 0.5f }, { 0.0f, 1.0f, 0.0f }, { -3.0f, 0.2f, 4.0f } };
    float gains[SpeakerLayout::maxSpeakers];

    for (const auto threeD : { false, true })
    {
        AlgoDBAP dbap;
        dbap.set3D (threeD);
        dbap.setNumSpeakers (layout.getCount());

        for (const auto& source : sources)
        {
            for (const auto spread : { 0.0f, 0.5f, 1.0f })
            {
                std::fill (std::begin (gains), std::end (gains), 0.0f);
                dbap.computeGains (gains, layout.speakers, source, spread, 0.5f);

                for (int k = 0; k < layout.getCount(); ++k)
                    fuzzRequire (std::isfinite (gains[k]) && gains[k] >= 0.0f && gains[k] <= 1.0f, "every gain of a read layout lies in 0..1");
            }
        }
    }
}

/** The bank as its file's text. */
juce::String bankTextOf (const LayoutStore& store, const juce::File& scratch)
{
    fuzzRequire (store.saveBank (scratch), "a bank is written");
    return scratch.loadFileAsString();
}

class LayoutTarget : public FuzzTarget
{
public:
    LayoutTarget()
    {
        store.onLoadQuestion = [this] (const LayoutStore::Message&, std::function<void (bool)> answerIt)
        {
            asked = true;
            answer = std::move (answerIt);
        };

        requireSound (-1);
    }

    ~LayoutTarget() override { scratch.deleteFile(); }

    void writeSeeds (FuzzSeeds& seeds) override;
    void run (const uint8_t* data, size_t size) override;

private:
    /** Every slot sound, and what the store writes (the bank, or the
        layout of layoutSlot) read back alike. */
    void requireSound (int layoutSlot);

    static juce::File noFolder() { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-fuzz-no-layouts"); }

    LayoutStore pristine { noFolder() }, store { noFolder() }, mirror { noFolder() };
    juce::File scratch { juce::File::createTempFile (".ala") };
    bool touched = false, asked = false;
    std::function<void (bool)> answer;
};

void LayoutTarget::requireSound (int layoutSlot)
{
    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        requireSoundLayout (store.getLayout (i));

        // The pristine store's layouts pan (checked when it was made).
        if (! sameSlot (store, pristine, i) || ! touched)
            requireGainsInRange (store.getLayout (i));
    }

    if (layoutSlot < 0)
    {
        fuzzRequire (mirror.loadBankFromText (bankTextOf (store, scratch), -1), "a written bank reads back");

        for (int i = 0; i < LayoutStore::numSlots; ++i)
            fuzzRequire (sameLayout (store, mirror, i), "a written bank reads back as it was");

        return;
    }

    fuzzRequire (mirror.loadLayoutFromText (store.getLayoutXml (layoutSlot), layoutSlot), "a written layout reads back");
    fuzzRequire (sameLayout (store, mirror, layoutSlot), "a written layout reads back as it was");
}

void LayoutTarget::run (const uint8_t* data, size_t size)
{
    if (size < headerBytes)
        return;

    if (touched)
        store.copyFrom (pristine);

    touched = asked = false;
    answer = nullptr;

    const auto isBank = data[0] % 2 == 0;
    const auto slot = isBank ? data[1] % (LayoutStore::numSlots + 1) - 1 : data[1] % LayoutStore::numSlots;
    const auto answerWith = (Answer) (data[2] % numAnswers);
    const auto text = fuzzTextOf (data + headerBytes, size - headerBytes);

    const auto taken = isBank ? store.loadBankFromText (text, slot) : store.loadLayoutFromText (text, slot);

    if (! taken)
    {
        fuzzRequire (! asked, "a refused bank asks nothing");

        for (int i = 0; i < LayoutStore::numSlots; ++i)
            fuzzRequire (sameSlot (store, pristine, i), "a refused text changes nothing");

        return;
    }

    touched = true;
    fuzzRequire (! asked || (isBank && slot >= 0), "only a bank asks, and only about an active slot");

    if (asked && answerWith != never)
        answer (answerWith == loadIt);

    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        const auto mayChange = isBank ? (i != slot || (asked && answerWith == loadIt) || ! asked) : i == slot;

        if (! mayChange)
            fuzzRequire (sameSlot (store, pristine, i), "a text changes no slot but its own");
    }

    requireSound (isBank ? -1 : slot);
}

void LayoutTarget::writeSeeds (FuzzSeeds& seeds)
{
    auto add = [&seeds] (const juce::String& name, bool isBank, int slot, Answer answerWith, const juce::String& text)
    {
        const uint8_t header[headerBytes] = { (uint8_t) (isBank ? 0 : 1), (uint8_t) (isBank ? slot + 1 : slot), (uint8_t) answerWith };
        juce::MemoryBlock input (header, headerBytes);
        input.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        seeds.add (name, input);
    };

    // A bank moved about: renamed, turned, scaled, stretched to 64 speakers,
    // with weights, long names and a speaker outside the room.
    LayoutStore moved { noFolder() };
    moved.setLayoutName (9, juce::String::fromUTF8 ("R\xc3\xa9seau \xe2\x80\x94 \xf0\x9f\x94\x8a"));
    moved.makeDefaultLayout (20, 64);
    moved.makeDefaultLayout (21, 3);
    moved.rotateLayout (3, 0.7f, 0.2f);
    moved.scaleLayout (4, 1.5f, 0);
    moved.setSpeakerCount (7, 3);

    auto odd = moved.getLayout (21);
    odd.speakers[0].weight = 0.25f;
    odd.speakers[1].weight = 4.0f;
    odd.speakers[2].x = -0.75f;
    odd.speakers[2].z = 1.75f;
    odd.speakers[1].setName (juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"), Speaker::nameBytes - 1);
    moved.setLayoutData (21, &odd, false);

    const auto builtIn = bankTextOf (pristine, scratch);
    const auto movedBank = bankTextOf (moved, scratch);

    add ("bank-built-in", true, -1, loadIt, builtIn);
    add ("bank-moved", true, -1, loadIt, movedBank);
    add ("bank-moved-active-load", true, 20, loadIt, movedBank);
    add ("bank-moved-active-keep", true, 20, dontLoad, movedBank);
    add ("bank-moved-active-unanswered", true, 21, never, movedBank);
    add ("bank-31-layouts", true, -1, loadIt, movedBank.upToLastOccurrenceOf ("<Speakers", false, false) + "</SpeakerSet>");
    add ("bank-cut", true, -1, loadIt, movedBank.substring (0, movedBank.length() / 2));
    add ("bank-at-cap", true, -1, loadIt, fuzzPaddedTo (movedBank, LayoutStore::maxDocumentBytes));

    for (const auto& [name, slot] : { std::pair { "mono", 0 }, std::pair { "stereo", 1 }, std::pair { "quad", 2 }, std::pair { "five", 3 }, std::pair { "octo", 4 }, std::pair { "centred-octo", 5 }, std::pair { "side-stereo", 6 } })
        add (juce::String ("layout-") + name, false, slot + 10, loadIt, pristine.getLayoutXml (slot));

    for (const auto& [name, slot] : { std::pair { "64", 20 }, std::pair { "odd", 21 }, std::pair { "turned", 3 }, std::pair { "renamed", 9 } })
        add (juce::String ("layout-moved-") + name, false, slot, loadIt, moved.getLayoutXml (slot));

    // Beyond the counts and numbers a writer gives.
    const auto sixtyFour = moved.getLayoutXml (20);
    auto seventy = sixtyFour.upToLastOccurrenceOf ("</Speakers>", false, false);

    for (int k = 0; k < 6; ++k)
        seventy << "<S x=\"0\" y=\"0\" z=\"0\" weight=\"0\" name=\"x\"/>";

    add ("layout-70", false, 0, loadIt, seventy + "</Speakers>");
    add ("layout-numbers", false, 1, loadIt, "<Speakers name=\"n\"><S x=\"nan\" y=\"inf\" z=\"1e400\" weight=\"-1e30\"/><S x=\"-1e38\" weight=\"1e30\"/><S/></Speakers>");
    add ("layout-empty", false, 1, loadIt, "<Speakers/>");
}
} // namespace

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<LayoutTarget>();
}
