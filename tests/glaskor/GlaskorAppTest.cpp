#include <cmath>
#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "GlaskorChunkSupport.h"

namespace
{
struct GlaskorApp : AppBinaryTest
{
    GlaskorApp() : AppBinaryTest ("Trevant Glaskor", TREVANT_GLASKOR_APP, "GlaskorSA.log") {}

    /** Settings that start the program at the window's place with a three
        second tone, stereo at 44.1 kHz, as the current file. */
    void startWithATone()
    {
        const auto tone = writeWav (
            temp.file ("tone.wav"), 44100.0, 2, 3 * 44100, [] (int channel, int i)
            { return 0.4f * (float) std::sin ((channel == 0 ? 0.06 : 0.05) * i); },
            16);

        juce::StringPairArray stored;
        stored.set ("windowX", "20");
        stored.set ("windowY", "20");
        stored.set ("CurrentFiles", tone.getFullPathName());
        writeSettings (settingsFile, stored);
    }

    /** The effect's state that the program kept in its settings. */
    Bytes savedState()
    {
        juce::MemoryBlock state;
        state.fromBase64Encoding (readSettings (settingsFile)["filterState"]);
        const auto* data = static_cast<const uint8_t*> (state.getData());
        return Bytes (data, data + state.getSize());
    }
};

// Under the 24-pixel menu bar and the 60-pixel player, the editor: its
// Freeze button, and the top of the capture view's region (Begin 5 s to
// End 7 s of the 11.89 s capture).
const juce::Point<int> editorOrigin { 0, 24 + 60 };
const juce::Point<int> freezeCentre = editorOrigin + juce::Point<int> (193 + 55, 383 - 198 + 7);
const juce::Point<int> regionTop = editorOrigin + juce::Point<int> (6 + 240, 6 + 2);

/** The capture length at a rate, without the marker file. */
size_t captureLengthAt (double rate)
{
    return (size_t) Glaskor::baseCaptureLength * (rate <= 48000.0 ? 1u : 2u);
}

/** The loudest sample of a chunk's left capture. */
float capturedLevel (const Bytes& chunk)
{
    const auto blocks = blocksOf (chunk);

    if (blocks.size() < 6)
        return -1.0f;

    auto level = 0.0f;

    for (size_t i = 0; i < blocks[5].size; i += 4)
    {
        float v;
        std::memcpy (&v, chunk.data() + blocks[5].dataAt + i, 4);
        level = std::max (level, std::abs (v));
    }

    return level;
}
} // namespace

// The program plays a sound file through the effect, holds it with Freeze,
// keeps the held sound in its settings when it quits, and holds the same
// sound again at the next start.
TEST_F (GlaskorApp, HoldsASoundAndHoldsItAgainAfterARestart)
{
    ASSERT_TRUE (x.isOpen());
    startWithATone();
    Bytes first;

    {
        auto started = start();
        auto& app = *started;
        ASSERT_TRUE (app.started());
        const auto window = waitForMainWindow (app, product + " : tone.wav (44.1 kHz)");
        ASSERT_NE (window.id, 0u) << logText();
        const auto origin = window.bounds.getPosition();

        x.click (origin + loopButtonCentre);
        x.click (origin + startButtonCentre);
        juce::Thread::sleep (1500);
        x.click (origin + freezeCentre);
        juce::Thread::sleep (800);

        const auto shot = x.capture (window.bounds);
        savePng (shot, "GlaskorSA-held.png");
        EXPECT_GT (shot.getPixelAt (regionTop.x, regionTop.y).getRed(), 60) << "the region shows the held look";

        EXPECT_EQ (closeAndWait (app, window), 0) << logText();
        first = savedState();
    }

    const auto blocks = blocksOf (first);
    ASSERT_GE (blocks.size(), 10u) << "the sound blocks are in the state";
    EXPECT_EQ (first[blocks[3].dataAt], 1) << "held";
    EXPECT_GT (capturedLevel (first), 0.3f) << "the file's sound is in the capture";

    {
        auto started = start();
        auto& app = *started;
        const auto window = waitForMainWindow (app, product + " : tone.wav (44.1 kHz)");
        ASSERT_NE (window.id, 0u) << logText();
        juce::Thread::sleep (500);

        const auto shot = x.capture (window.bounds);
        savePng (shot, "GlaskorSA-restored.png");
        EXPECT_GT (shot.getPixelAt (regionTop.x, regionTop.y).getRed(), 60) << "held again at the start";
        EXPECT_EQ (closeAndWait (app, window), 0) << logText();
    }

    // Nothing was recorded over the held sound.
    const auto second = savedState();
    const auto again = blocksOf (second);
    ASSERT_EQ (again.size(), blocks.size());
    EXPECT_EQ (second[again[3].dataAt], 1);

    for (const auto b : { 4, 5, 7, 8 })
        EXPECT_TRUE (std::equal (first.begin() + (std::ptrdiff_t) blocks[(size_t) b].dataAt, first.begin() + (std::ptrdiff_t) (blocks[(size_t) b].dataAt + blocks[(size_t) b].size), second.begin() + (std::ptrdiff_t) again[(size_t) b].dataAt)) << "block " << b;
}

// A sound held at one rate does not come back when the device restarts at a
// rate of another capture length: GlaskorSA starts with Freeze off and an
// empty capture, hears and records the file, and keeps that at the next quit.
TEST_F (GlaskorApp, ASoundHeldAtAnotherRateIsReleasedAtTheNextStart)
{
    ASSERT_TRUE (x.isOpen());

    for (const auto& [from, to] : { std::pair { 96000.0, 44100.0 }, std::pair { 44100.0, 96000.0 } })
    {
        SCOPED_TRACE (testing::Message() << from << " Hz, then " << to << " Hz");
        const auto device = [] (double rate)
        { return "rate=" + std::to_string ((int) rate) + ",block=512"; };

        startWithATone();

        const auto run = [&] (double rate, bool freeze, const juce::String& shotName)
        {
            auto started = start (device (rate));
            auto& app = *started;
            ASSERT_TRUE (app.started());
            const auto window = waitForMainWindow (app, product + " : tone.wav (" + (rate == 44100.0 ? "44.1" : "96") + " kHz)");
            ASSERT_NE (window.id, 0u) << logText();
            const auto origin = window.bounds.getPosition();

            // Started: held only when the last run held a sound at this rate.
            const auto shot = x.capture (window.bounds);
            savePng (shot, shotName);
            EXPECT_LE (shot.getPixelAt (regionTop.x, regionTop.y).getRed(), 60) << "the region shows no held look";

            x.click (origin + loopButtonCentre);
            x.click (origin + startButtonCentre);
            juce::Thread::sleep (1500);

            if (freeze)
            {
                x.click (origin + freezeCentre);
                juce::Thread::sleep (800);
            }

            EXPECT_EQ (closeAndWait (app, window), 0) << logText();
        };

        run (from, true, "GlaskorSA-" + juce::String ((int) from) + "-first-start.png");
        const auto held = savedState();
        const auto heldBlocks = blocksOf (held);
        ASSERT_GE (heldBlocks.size(), 10u);
        EXPECT_EQ (held[heldBlocks[3].dataAt], 1) << "held";
        EXPECT_EQ (heldBlocks[5].size, 4 * captureLengthAt (from));

        run (to, false, "GlaskorSA-" + juce::String ((int) to) + "-start-after-" + juce::String ((int) from) + ".png");
        const auto after = savedState();
        const auto afterBlocks = blocksOf (after);
        ASSERT_GE (afterBlocks.size(), 10u);
        EXPECT_EQ (after[afterBlocks[3].dataAt], 0) << "not held";
        EXPECT_EQ (afterBlocks[5].size, 4 * captureLengthAt (to)) << "a capture of the new rate";
        EXPECT_GT (capturedLevel (after), 0.3f) << "the file was heard and recorded";
    }
}
