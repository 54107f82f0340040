// The frequency remapper's state chunk: its row of the shared suite, the
// codes and versions of earlier releases, the headerless banks, and curves
// from outside.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "EffectTestSupport.h"
#include "StateChunkSuite.h"
#include "Tindral.h"

namespace
{
using T = Tindral;
using Bank = TindralPresetBank;
using Preset = TindralPreset;
using QuietTindral = QuietEffect<Tindral>;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
// The chunk stores a bank as it lies in memory, so offsetof gives the places of its fields in the
// bytes too. A change to the struct's layout changes the format these tests read and write.
constexpr size_t bankSize = sizeof (Bank);

// Both arguments are byte offsets into the chunk. A point takes 12 bytes, and all 32 slots are
// reversed whatever the count says, because the filler slots are stored as well.
void reverseCurve (Bytes& bytes, size_t points, size_t count)
{
    reverseWordAt (bytes, count);

    for (size_t i = 0; i < 32; ++i)
        reverseWords (bytes, points + 12 * i, 2); // output and input, not the flag word
}

/** A bank as a writer of the other byte order stores it: every 32-bit
    value reversed; the head's first word, the LoadSpeed byte, the flag
    words, the name and the reserved areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // Each call names a first field and a number of 32-bit words, so the counts depend on the
    // order of fields in the struct. These six end at "Mix"; the LoadSpeed byte follows, and
    // reversing its word would move the byte, so the next run begins at scale.
    reverseWords (bytes, bank + offsetof (Bank, superSlider), 6); // to "Mix"
    reverseWords (bytes, bank + offsetof (Bank, scale), 3);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseCurve (bytes, bank + offsetof (Bank, points), bank + offsetof (Bank, pointCount));
    reverseWords (bytes, bank + offsetof (Bank, agitationAmplitude1), 9);
    reverseWords (bytes, bank + offsetof (Bank, selectors), 4);
    reverseWordAt (bytes, bank + offsetof (Bank, selectedPoint));
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), T::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        // A preset is laid out differently from the bank's head: its agitation values are reversed
        // as 8 and 5 words, the head's as 9 and 4. The runs can't be shared between the two.
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 9); // the state word to "Quality"
        reverseCurve (bytes, preset + offsetof (Preset, points), preset + offsetof (Preset, pointCount));
        reverseWords (bytes, preset + offsetof (Preset, agitation), 8);
        reverseWords (bytes, preset + offsetof (Preset, agitation) + offsetof (TindralPresetAgitation, switchValue), 5);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), T::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

void setCurve (Tindral& effect, std::initializer_list<std::pair<float, float>> points, int selected)
{
    CurvePoint list[32];
    int n = 0;

    // The right side of the assignment is evaluated before n++, so the flags run 0, 1, 0, 1 from
    // the first point on. Mixed flags show whether the flag word survives a round trip.
    for (auto [input, output] : points)
        list[n++] = { output, input, (uint32_t) n % 2 };

    effect.setCurve (list, n, selected);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    // The parameter is the base class because the suite calls this through StateChunkFacts; the
    // cast holds as long as these facts are used with Tindral alone. Storing preset 10 comes last
    // so that it takes in the values and the curve set before it.
    auto& t = static_cast<Tindral&> (effect);
    t.setParameterValue (T::superSliderIndex, 0.3f);
    t.setParameterValue (T::bandsIndex, 0.8f);
    t.setParameterValue (T::smoothIndex, 0.35f);
    t.setParameterValue (T::scaleIndex, 1.0f);
    t.setParameterValue (T::qualityIndex, 0.0f);
    t.setParameterValue (T::interpolationIndex, 1.0f);
    t.setParameterValue (T::agitation2AmplIndex, 0.2f);
    t.setParameterValue (T::agitation3SpeedIndex, 0.6f);
    t.setParameterSyncOn (T::agitation1SpeedIndex, true);
    t.setParameterValue (T::loadSpeedIndex, 1.0f);
    setCurve (t, { { 0.0f, 0.1f }, { 0.3f, 0.7f }, { 0.6f, 0.2f }, { 1.0f, 0.9f } }, 2);
    t.savePreset (9, 1);
}

// Beyond the framework's checks: the live curve and every stored one is a
// curve the engine can take.
void curvesOfTheirRange (MyEffect& effect)
{
    auto& t = static_cast<Tindral&> (effect);
    const auto live = t.getCurve();

    // The assertions return from the lambda only, so a bad curve does not keep the next ones from
    // being checked. The count is tested first, which keeps the loop within the 32 slots.
    auto expectCurve = [] (const CurvePoint* points, int count, const char* what)
    {
        ASSERT_TRUE (count >= 2 && count <= 32) << what;

        for (int i = 0; i < count; ++i)
        {
            ASSERT_TRUE (points[i].input >= 0.0f && points[i].input <= 1.0f && points[i].output >= 0.0f && points[i].output <= 1.0f) << what << " point " << i;

            if (i > 0)
            {
                ASSERT_GE (points[i].input - points[i - 1].input, 0.001f - 1.0e-6f) << what << " point " << i;
            }
        }
    };

    expectCurve (live.points.data(), live.count, "live");
    // The selection is an index into the live curve, so it has to be below the live count and not
    // merely below 32.
    ASSERT_TRUE (t.getSelectedPoint() >= 0 && t.getSelectedPoint() < live.count);

    for (const auto& bank : t.presetBanks)
    {
        expectCurve (bank.points, bank.pointCount, "bank");

        for (const auto& p : bank.presets)
            expectCurve (p.points, p.pointCount, "preset");
    }
}

// Noise as a writer of the headerless format could have left it: point
// counts of 2 to 32 and points on the unit square, everywhere else noise.
void plausibleOldFormat (Bytes& bytes, size_t banks)
{
    auto fixCurve = [&bytes] (size_t points, size_t count)
    {
        // The count comes from the noise itself, so the same noise gives the same bank. The
        // remainder lies in 0 to 30; a byte of 200 gives 2 + 14 = 16 points.
        setWordAt (bytes, count, 2 + bytes[count] % 31);

        for (size_t i = 0; i < 32; ++i)
        {
            // One noise byte becomes each coordinate, 51 giving 51 / 255 = 0.2, so all values are
            // finite and within 0 to 1. The inputs are neither sorted nor spaced here; that is
            // left to the reader, and the playable check looks at the result.
            const float output = (float) bytes[points + 12 * i] / 255.0f, input = (float) bytes[points + 12 * i + 4] / 255.0f;
            std::memcpy (bytes.data() + points + 12 * i, &output, 4);
            std::memcpy (bytes.data() + points + 12 * i + 4, &input, 4);
        }
    };

    for (size_t b = 0; b < banks; ++b)
    {
        // The old format has no header: banks follow each other from byte 0, which is why banksAt
        // plays no part here.
        const auto bank = b * sizeof (TindralOldBank);
        fixCurve (bank + offsetof (TindralOldBank, points), bank + offsetof (TindralOldBank, pointCount));

        for (size_t k = 0; k < 16; ++k)
        {
            const auto preset = bank + offsetof (TindralOldBank, presets) + k * sizeof (TindralOldPreset);
            // Offsets of the present Preset are used on an old preset on purpose: both begin with
            // the same fields as far as the points and their count. Moving those fields in Preset
            // would break this as well as the conversion test below.
            fixCurve (preset + offsetof (Preset, points), preset + offsetof (Preset, pointCount));
        }
    }
}

StateChunkFacts tindralStateFacts()
{
    // The sizes add up: a program of 19472 bytes and four more banks of 18908 make 95104, and a
    // whole state has 12 bytes more than that.
    auto f = stateChunkFactsOf<QuietTindral> ("Tindral", bankSize, "TrTd", 95104 + 12, 19472);
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    // The row must be one that can be synced, and it is the one giveDistinctState switches to
    // sync.
    f.syncedRow = T::agitation1SpeedIndex;

    // Every code of the effect; a whole state of version 101 too.
    f.headers = {
        { "TrTd", 102, true, true, true },
        { "TrTa", 102, true, true, true },
        { "TrTb", 103, true, true, false },
        { "TrTd", 104, true, true, false }, // read like 103
        { "TrTd", 101, true, false, true },
        { "TrTd", 100, false, false, false },
        { "SfTr", 103, false, false, false },
    };

    f.readsEarlierMaker = true;
    f.oldBankSize = sizeof (TindralOldBank);
    f.plausibleOldFormat = plausibleOldFormat;
    f.checkPlayable = curvesOfTheirRange;

    // A hostile word on a point or a count refuses the whole chunk.
    f.hostile.minimumTaken = 15;
    f.scenario = { 0x7854726087a4de34ull, 0x7854726087a4de34ull, 0x812eba2b0032877bull, 0x065fa1fd58c07aedull };
    return f;
}

class TindralStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};

// Works on a copy of the chunk, so one valid chunk can serve many cases. The number of bytes
// written follows from the type of the value, so the caller must pass the type of the stored
// field: a float for a coordinate, a 32-bit integer for a count.
template <typename Value>
Bytes withValue (Bytes chunk, size_t at, Value v)
{
    std::memcpy (chunk.data() + at, &v, sizeof (v));
    return chunk;
}
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Tindral, StateChunkSuite, testing::Values (tindralStateFacts()), StateChunkFacts::nameOf);

TEST_F (TindralStateTest, AFreshProgramChunkAndAVersion101OfTheOtherByteOrder)
{
    QuietTindral source;
    const auto program = programOf (source);
    ASSERT_EQ (program.size(), 19472u);
    // The word before the first bank is the bank block's size in bytes, here that of a single
    // bank.
    EXPECT_EQ (wordAt (program, 16), 18908);
    EXPECT_STREQ (reinterpret_cast<const char*> (program.data() + banksAt + offsetof (Bank, name)), "Init Tindral");
    EXPECT_EQ (source.getProgramFileTag(), fourCharCode ("TrTa"));

    // A whole state of version 101 written in the other byte order is
    // known by its version too, and loses the later generators.
    source.setParameterValue (T::smoothIndex, 0.4f);
    source.setParameterValue (T::agitation2AmplIndex, 0.5f);
    auto state = reverseChunkBlocks (stateOf (source), bankSize, reverseBank);
    // The version is the word at byte 12. 101 is 0x65, and with its four bytes reversed it reads
    // 0x65000000. It is set after the blocks were reversed, so it has to be given in its reversed
    // form.
    setWordAt (state, 12, 0x65000000);

    QuietTindral target;
    ASSERT_TRUE (readState (target, state));
    EXPECT_EQ (target.getParameterValue (T::smoothIndex), 0.4f);
    // The chunk does hold 0.5 for this amplitude. The 0 shows that the value is dropped for
    // version 101, while "Smooth" from the same bank is kept.
    EXPECT_EQ (target.getParameterValue (T::agitation2AmplIndex), 0.0f);

    auto reversedProgram = reverseChunkBlocks (programOf (source), bankSize, reverseBank);
    setWordAt (reversedProgram, 12, 0x65000000);
    EXPECT_FALSE (readProgram (target, reversedProgram)) << "a program of version 101 is refused";
}

TEST_F (TindralStateTest, CurvesFromOutsideAreRefusedOrPutInOrder)
{
    QuietTindral source;
    setCurve (source, { { 0.0f, 0.0f }, { 0.4f, 0.6f }, { 1.0f, 1.0f } }, 1);
    // Storing the curve in preset 7 gives the head and that preset the same three points, so each
    // case can spoil one of them and leave the other valid.
    source.savePreset (6, 1);
    const auto state = stateOf (source);
    const auto program = programOf (source);
    // The offset serves both kinds of chunk, as a whole state and a program alike have their first
    // bank at byte 20.
    const auto bank = banksAt; // bank 0 of either chunk
    const auto head = bank + offsetof (Bank, points);
    const auto preset6 = bank + offsetof (Bank, presets) + 6 * sizeof (Preset);
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        size_t at;
        int32_t count; // 0: as it is
        float input1, input2; // of points 1 and 2
        bool read;
    };

    // Points 1 and 2 of a three-point curve in the head or in preset 7.
    const Case cases[] = {
        { "head: no points", head, -1, 0.4f, 1.0f, false },
        { "head: one point", head, 1, 0.4f, 1.0f, false },
        { "head: 33 points", head, 33, 0.4f, 1.0f, false },
        { "head: a point not a number", head, 3, nan, 1.0f, false },
        { "head: an infinite point", head, 3, 0.4f, std::numeric_limits<float>::infinity(), false },
        { "preset: one point", preset6 + offsetof (Preset, points), 1, 0.4f, 1.0f, false },
        { "preset: a point not a number", preset6 + offsetof (Preset, points), 3, 0.4f, nan, false },
        { "head: points out of order", head, 3, 0.9f, 0.2f, true },
        { "head: points that meet", head, 3, 1.0f, 1.0f, true },
        { "preset: points out of order and beyond 1", preset6 + offsetof (Preset, points), 3, 3.0f, 0.2f, true },
    };

    for (const auto& kind : { "state", "program" })
    {
        const auto wholeState = std::strcmp (kind, "state") == 0;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << kind << ", " << c.name);
            auto chunk = wholeState ? state : program;
            const auto countAt = c.at == head ? bank + offsetof (Bank, pointCount) : preset6 + offsetof (Preset, pointCount);

            // 0 already means "leave the count alone" in the table, so a count of zero points is
            // written there as -1 and turned back here.
            if (c.count != 0)
                chunk = withValue (chunk, countAt, c.count == -1 ? 0 : c.count);

            // A point is 12 bytes with its output first, so its input lies 4 bytes in: point 1's
            // at 12 + 4, point 2's at 24 + 4. The outputs stay as the source stored them.
            chunk = withValue (chunk, c.at + 12 + 4, c.input1);
            chunk = withValue (chunk, c.at + 24 + 4, c.input2);

            QuietTindral target;
            // Gives the target a state that differs from a fresh one, so that a refused chunk
            // which still reset something would show in the comparison of the whole state.
            target.setParameterValue (T::mixIndex, 0.3f);
            const auto before = stateOf (target);
            ASSERT_EQ (wholeState ? readState (target, chunk) : readProgram (target, chunk), c.read);

            if (! c.read)
            {
                EXPECT_EQ (stateOf (target), before) << "nothing taken";
                continue;
            }

            // Bank 0 is the right place for both kinds: the state brings its own bank 0, and the
            // program goes into the current bank, which is 0 in a new effect.
            const auto& read = target.presetBanks[0];
            const auto* points = c.at == head ? read.points : read.presets[6].points;
            EXPECT_EQ (c.at == head ? read.pointCount : read.presets[6].pointCount, 3);

            // Order alone is not enough, the points must also be spaced. Where both inputs are 1.0
            // they can't both stay there: with 1 as the upper limit, point 1 has to move down to
            // 0.999 or less.
            for (int i = 1; i < 3; ++i)
                EXPECT_GE (points[i].input - points[i - 1].input, 0.001f - 1.0e-6f) << "point " << i;

            EXPECT_EQ (points[3].input, 1.0f) << "the filler beyond the count";
            curvesOfTheirRange (target);
        }
    }

    // A selected point beyond the curve is its last one.
    QuietTindral target;
    // The curve in this chunk has three points, so a selection of 40 becomes index 2, in the bank
    // record and in the live state.
    ASSERT_TRUE (readProgram (target, withValue (program, bank + offsetof (Bank, selectedPoint), 40)));
    EXPECT_EQ (target.getCurrentBankRecord().selectedPoint, 2);
    EXPECT_EQ (target.getSelectedPoint(), 2);
}

TEST_F (TindralStateTest, TheHeaderlessBanksConvertIntoFreshBanksAsTheyAre)
{
    // Five banks of the first releases, every unread area full of junk.
    std::vector<TindralOldBank> old (5);
    // Whatever the code below does not set keeps this pattern, so a converter that copied an
    // unused area into a new field would bring 0xab bytes along and fail the checks for zero.
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (TindralOldBank));

    // The middle point's output tells the curves apart: 0.8 in the head of a bank and 0.25 in its
    // presets. Only the first point has its flag set, so the flag can be followed through the
    // conversion.
    auto curve = [] (CurvePoint* points, int32_t& count, float middle)
    {
        count = 3;
        points[0] = { 0.0f, 0.0f, 1 };
        points[1] = { middle, 0.5f, 0 };
        points[2] = { 1.0f, 1.0f, 0 };

        for (int i = 3; i < 32; ++i)
            points[i] = { 1.0f, 1.0f, 0 };
    };

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.bands = 0.6f;
        // The value differs from bank to bank, 0 to 0.4, which shows that each old bank arrives at
        // its own number.
        o.smooth = 0.1f * (float) b;
        o.gain = 0.7f;
        o.mix = 0.5f;
        o.loadSpeed = 1;
        o.padding[0] = o.padding[1] = o.padding[2] = 0;
        o.scale = 1.0f;
        o.interpolation = 1.0f;
        o.quality = 0.0f;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);
        curve (o.points, o.pointCount, 0.8f);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        // The only record with sync on and with 2 bars; it is looked for after the conversion to
        // show that old sync records are carried over.
        o.syncRecords[T::interSpeedIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            Preset p;
            // The old preset keeps its values as raw bytes in the layout of the front of Preset.
            // They are copied out, filled in through the named fields and copied back; starting
            // from the old bytes keeps the junk in whatever is not set here.
            std::memcpy (reinterpret_cast<uint8_t*> (&p), o.presets[k].values, sizeof (o.presets[k].values));
            p.state = 1;
            p.bands = 0.2f;
            p.smooth = (float) k / 16.0f;
            p.gain = p.mix = 0.5f;
            p.interSpeed = 0.1f;
            p.scale = p.interpolation = p.quality = 0.0f;
            curve (p.points, p.pointCount, 0.25f);
            std::memcpy (o.presets[k].values, reinterpret_cast<const uint8_t*> (&p), sizeof (o.presets[k].values));

            for (auto& r : o.presets[k].syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    // The chunk is nothing but the five banks in a row, 5 * 14408 = 72040 bytes, with neither code
    // nor version in front.
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (TindralOldBank));
    ASSERT_EQ (state.size(), 72040u);

    // The target's banks hold other data that the conversion must not keep,
    // and editor widths that would read as the other byte order.
    QuietTindral target;
    giveEveryBankOtherData (target, { { T::agitation2AmplIndex, 0.9f }, { T::curveAgitIndex, 1.0f } });
    *target.getMidiBinding (5) = { MidiBinding::controlChange, 2, 20, 0, 0 };

    ASSERT_TRUE (readState (target, state));

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        EXPECT_EQ (bank.smooth, o.smooth);
        EXPECT_EQ (bank.bands, 0.6f);
        EXPECT_EQ (bank.quality, 0.0f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.superPresetSlots[1], 2);
        EXPECT_EQ (bank.pointCount, 3);
        EXPECT_EQ (bank.points[1].output, 0.8f);
        EXPECT_EQ (bank.points[0].flag, 1u);
        EXPECT_EQ (target.getProgramName (b), "Init Tindral");
        // The fields checked from here on have no source in the old bank, so they must come from a
        // fresh one. The target was given other data before, so a value left standing would be
        // noticed.
        EXPECT_EQ (bank.agitationAmplitudes[0], 0.0f);
        EXPECT_EQ (bank.selectors[3], 0.0f);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.syncRecords[T::interSpeedIndex].bars, 2);
        EXPECT_EQ (bank.syncRecords[T::agitation4SpeedIndex].syncable, 1);

        // Together with the record checked above, this shows that the later rows get records of
        // their own: able to sync where they should be, but switched off.
        for (int i = 10; i < T::numParameters; ++i)
            EXPECT_EQ (bank.syncRecords[i].syncOn, 0) << "parameter " << i;

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            // Sixteenths are exact in a float, so the values can be compared for equality, and
            // each preset proves to be in its own place.
            EXPECT_EQ (p.smooth, (float) k / 16.0f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (p.points[1].output, 0.25f);
            EXPECT_EQ (p.agitation.amplitudes[0], 0.0f);
            EXPECT_EQ (p.agitation.selectors[3], 0.0f);
        }
    }

    // Without a current-bank block the instance keeps its program, applied.
    ASSERT_EQ (target.getCurrentProgram(), 4);
    EXPECT_EQ (target.getParameterValue (T::smoothIndex), old[4].smooth);
    EXPECT_EQ (target.getCurve().points[1].output, 0.8f);

    // One old bank is a program: it goes into the current bank alone, and
    // the MIDI bindings stay.
    QuietTindral programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    *programTarget.getMidiBinding (5) = { MidiBinding::controlChange, 2, 20, 0, 0 };
    // 14408 bytes are exactly one old bank. With program 3 current, old bank 0 must land in bank
    // 3, and the name given to bank 0 shows that the other banks are not touched.
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + 14408)));
    EXPECT_EQ (programTarget.presetBanks[3].smooth, old[0].smooth);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
    EXPECT_EQ (programTarget.getMidiBinding (5)->number, 20);
}

TEST_F (TindralStateTest, ABankChunkIsComparedByItsSoundAndCurve)
{
    QuietTindral effect;
    setCurve (effect, { { 0.0f, 0.0f }, { 0.4f, 0.6f }, { 1.0f, 1.0f } }, 1);
    const auto program = programOf (effect);
    const auto before = stateOf (effect);
    // Byte offset of point 1, the second point: its output is at the offset itself and its input 4
    // bytes on.
    const auto point1 = banksAt + offsetof (Bank, points) + 12;

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool same;
    };

    // Each altered chunk differs from the live bank in a single field, so a wrong answer names the
    // field. The changed count of 4 takes in a filler point and must count as a difference
    // although no point was altered.
    const Case cases[] = {
        { "the current bank", program, true },
        { "another point output", withValue (program, point1, 0.5f), false },
        { "another point input", withValue (program, point1 + 4, 0.5f), false },
        { "another count", withValue (program, banksAt + offsetof (Bank, pointCount), 4), false },
        { "another quality", withValue (program, banksAt + offsetof (Bank, quality), 0.0f), false },
        { "another gain", withValue (program, banksAt + offsetof (Bank, gain), 0.1f), false },
        { "another glide time, which is not compared", withValue (program, banksAt + offsetof (Bank, interSpeed), 0.9f), true },
        { "another code", withValue (program, 8, fourCharCode ("SfTr")), false },
        { "a short bank block", Bytes (program.begin(), program.begin() + 100), false },
    };

    for (const auto& c : cases)
    {
        // The cases are const, while the copy gives the call bytes it may write to.
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
    }

    // The comparison must not load anything, not even from a chunk that matches; the whole state
    // is compared after all cases have run.
    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";
}
