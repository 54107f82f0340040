/*
 * Holds the presets as text and converts a row to normalised values whenever it is asked for one.
 * Both functions fetch their row through rowOf(), which limits the preset number, and nothing is
 * cached between calls.
 */
#include "LorimetFactoryPresets.h"

#include <algorithm>
#include <cstring>

#include "LorimetParams.h"
#include "values/ValueHelpers.h"

namespace
{
// One channel of a row: high and low edge, gain, and the mode, " pass" or
// anything else for reject.
struct ChannelTexts
{
    const char* high;
    const char* low;
    const char* gain;
    const char* mode;
};

struct Row
{
    ChannelTexts channels[2];
    const char* interSpeed; // thirtieths of the normalised glide time
};

// In each channel the high edge comes before the low one. Rows 2 and 3 are the only ones whose
// channels differ, and they mirror each other; row 6 has both edges at 300.
constexpr Row rows[16] = {
    { { { " 4000", " 300", "   0", " pass" }, { " 4000", " 300", "   0", " pass" } }, "  2" },
    { { { "  200", "  22", "   0", " pass" }, { "  200", "  22", "   0", " pass" } }, "  2" },
    { { { " 1000", "  22", "   0", " pass" }, { "22050", "1000", "   0", " pass" } }, "  2" },
    { { { "22050", "1000", "   0", " pass" }, { " 1000", "  22", "   0", " pass" } }, "  2" },
    { { { "22050", "5000", "   0", " pass" }, { "22050", "5000", "   0", " pass" } }, "  2" },
    { { { " 4000", " 400", "   0", " rejt" }, { " 4000", " 400", "   0", " rejt" } }, "  2" },
    { { { "  300", " 300", "   0", " pass" }, { "  300", " 300", "   0", " pass" } }, "  2" },
    { { { " 6000", "6000", "   0", " pass" }, { " 6000", "6000", "   0", " pass" } }, "  2" },
    { { { "22050", "6102", "  12", " pass" }, { "22050", "6102", "  12", " pass" } }, "  2" },
    { { { "  557", " 467", "  12", " pass" }, { "  557", " 467", "  12", " pass" } }, "  2" },
    { { { " 5626", "  77", "  12", " rejt" }, { " 5626", "  77", "  12", " rejt" } }, "  2" },
    { { { " 9155", "7784", "  12", " rejt" }, { " 9155", "7784", "  12", " rejt" } }, "  2" },
    { { { "12327", "4982", "  12", " pass" }, { "12327", "4982", "  12", " pass" } }, "  2" },
    { { { "  272", " 254", "  12", " pass" }, { "  272", " 254", "  12", " pass" } }, "  2" },
    { { { " 1643", "1536", "  12", " pass" }, { " 1643", "1536", "  12", " pass" } }, "  2" },
    { { { "  112", "  22", "  12", " pass" }, { "  112", "  22", "  12", " pass" } }, "  2" },
};

const Row& rowOf (int preset) noexcept
{
    // Numbers outside the table take the nearest row: -1 gives row 0, 20 gives row 15.
    return rows[std::clamp (preset, 0, 15)];
}
} // namespace

LorimetFactoryPresets::Band LorimetFactoryPresets::band (int preset, int channel) noexcept
{
    const auto& texts = rowOf (preset).channels[std::clamp (channel, 0, 1)];
    Band b;
    b.high = LorimetParams::frequencyFromText (texts.high);
    b.low = LorimetParams::frequencyFromText (texts.low);
    b.gain = textToStraightGain (texts.gain);
    // The comparison is exact, leading space included: " pass" gives false, while " rejt", or
    // "pass" without the space, gives true.
    b.reject = std::strcmp (texts.mode, " pass") != 0;
    return b;
}

float LorimetFactoryPresets::interSpeed (int preset) noexcept
{
    // The text "  2" becomes 2 / 30, about 0.067.
    return parseFloat (rowOf (preset).interSpeed) / 30.0f;
}
