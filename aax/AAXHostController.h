#pragma once

#include <cstdint>

/*  What the suite's AAX layer asks of the host, in the suite's own terms.

    The AAX SDK is not available on this platform, so the layer is written
    against this small interface of its own: a real host adaptation answers
    it from the host, the tests answer it with a fake.
*/

/** The result codes that the layer hands back to the host. */
namespace AAXResult
{
constexpr int32_t success = 0;

/** The effect cannot run with what the host asks (a layout it refuses). */
constexpr int32_t errorUnimplemented = -20009;
} // namespace AAXResult

/** A host's description of the channels of one side of an instance. The
    low 16 bits are the channel count; the upper 16 bits name the speaker
    layout (AAXStemLayout). */
using AAXStemFormat = uint32_t;

/** The speaker layouts that a stem format names, numbered by this layer.
    Any other number (0 among them) names no layout: the channels are then
    mono, stereo or discrete by their count. */
namespace AAXStemLayout
{
constexpr uint32_t mono = 1;
constexpr uint32_t stereo = 2;
constexpr uint32_t lcr = 3;
constexpr uint32_t quadraphonic = 4;
constexpr uint32_t surround50 = 5;
constexpr uint32_t surround51 = 6;
constexpr uint32_t surround70 = 7;
constexpr uint32_t surround71 = 8; // side and rear surrounds
constexpr uint32_t surround71FrontCentres = 9; // left and right centres
} // namespace AAXStemLayout

/** A stem format of a layout number and a channel count. */
constexpr AAXStemFormat aaxStemFormat (uint32_t layout, int numChannels) noexcept
{
    return (AAXStemFormat) ((layout << 16) | ((uint32_t) numChannels & 0xffffu));
}

/** No stem: zero channels. */
constexpr AAXStemFormat aaxStemFormatNone = 0xff9c0000u;

/** The channel count of a stem format. */
constexpr int aaxStemChannelCount (AAXStemFormat format) noexcept
{
    return (int) (format & 0xffffu);
}

/** The layout number of a stem format. */
constexpr uint32_t aaxStemLayout (AAXStemFormat format) noexcept
{
    return format >> 16;
}

/** The host's side of an instance, as the layer queries it. Every query
    answers a result code (success when the host answered) and leaves its
    argument unchanged when the host did not answer. */
class AAXHostController
{
public:
    virtual ~AAXHostController() = default;

    virtual int32_t getInputStemFormat (AAXStemFormat& format) const = 0;
    virtual int32_t getOutputStemFormat (AAXStemFormat& format) const = 0;
    virtual int32_t getSampleRate (double& sampleRate) const = 0;

    /** Whether the instance processes offline (AudioSuite). */
    virtual int32_t getIsAudioSuite (bool& offline) const = 0;
};
