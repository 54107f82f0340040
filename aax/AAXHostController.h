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
    low 16 bits are the channel count; the upper bits name the speaker
    layout, which the layer does not interpret. */
using AAXStemFormat = uint32_t;

/** No stem: zero channels. */
constexpr AAXStemFormat aaxStemFormatNone = 0;

/** The channel count of a stem format. */
constexpr int aaxStemChannelCount (AAXStemFormat format) noexcept
{
    return (int) (format & 0xffffu);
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
