#include <cmath>
#include <gtest/gtest.h>

#include "AppBinaryTest.h"
#include "GlaskorChunkSupport.h"

namespace
{
struct GlaskorApp : AppBinaryTest
{
    GlaskorApp() : AppBinaryTest ("Trevant Glaskor", TREVANT_GLASKOR_APP, "GlaskorSA.log") {}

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

    const auto tone = writeWav (
        temp.file ("tone.wav"), 44100.0, 2, 3 * 44100, [] (int channel, int i)
        { return 0.4f * (float) std::sin ((channel == 0 ? 0.06 : 0.05) * i); },
        16);

    juce::StringPairArray stored;
    stored.set ("windowX", "20");
    stored.set ("windowY", "20");
    stored.set ("CurrentFiles", tone.getFullPathName());
    writeSettings (settingsFile, stored);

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
