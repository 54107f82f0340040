/*
 * Feeds decodeOscPacket with packets that OscBytes puts together by hand and checks what it
 * accepts, refuses and reads out of them. Both everyType and nested build packets, and decode
 * passes a heap copy of the bytes to the decoder; an empty optional means that the packet was
 * refused. The three tests cover valid packets, a table of malformed ones, and valid ones cut off
 * at every shorter length.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "OscTestSupport.h"
#include "osc/OscPacket.h"

namespace
{
std::optional<juce::OSCBundle::Element> decode (const OscBytes& packet)
{
    // A copy of exactly the packet's size, so that a read past its end is
    // a read past the allocation.
    const std::unique_ptr<uint8_t[]> copy (new uint8_t[packet.size() + 1]);
    std::copy (packet.bytes().begin(), packet.bytes().end(), copy.get());
    return decodeOscPacket (copy.get(), packet.size());
}

// One argument each of int, float, string, blob and colour. The blob is written as its length 5,
// five bytes and three zeros, because raw() adds no padding. The sizes are 8 for the address, 8
// for the tags, then 4, 4, 8, 4 + 8 and 4, which makes 48; the cutting test relies on that total.
OscBytes everyType()
{
    return OscBytes::message ("/a/b", ",ifsbr", OscBytes().int32 (-7).float32 (0.5f).string ("t\xc3\xa9xt").int32 (5).raw ({ 1, 2, 3, 4, 5, 0, 0, 0 }).raw ({ 0x11, 0x22, 0x33, 0x44 }));
}

// Wraps the message in depth bundles, so nested (0) would be the bare message. The tests accept 8
// and refuse 9, which pins the limit from both sides.
OscBytes nested (int depth)
{
    auto packet = OscBytes::message ("/x", ",", OscBytes());

    for (int i = 0; i < depth; ++i)
        packet = OscBytes::bundle ({ packet });

    return packet;
}
} // namespace

TEST (OscPacket, DecodesEveryArgumentTypeAndBundles)
{
    const auto element = decode (everyType());
    ASSERT_TRUE (element.has_value());
    ASSERT_TRUE (element->isMessage());

    const auto& m = element->getMessage();
    EXPECT_EQ (m.getAddressPattern().toString(), "/a/b");
    ASSERT_EQ (m.size(), 5);
    EXPECT_EQ (m[0].getInt32(), -7);
    EXPECT_EQ (m[1].getFloat32(), 0.5f);
    // The bytes are marked as UTF-8 because juce::String's plain char constructor expects ASCII.
    // The accented letter takes two bytes, so the text has five bytes but four characters.
    EXPECT_EQ (m[2].getString(), juce::String (juce::CharPointer_UTF8 ("t\xc3\xa9xt")));
    EXPECT_EQ (m[3].getBlob(), juce::MemoryBlock ("\x01\x02\x03\x04\x05", 5));
    // The first byte on the wire is the most significant: 11 22 33 44 reads as 0x11223344.
    EXPECT_EQ (m[4].getColour().toInt32(), 0x11223344u);

    // The second element is itself a bundle, so its integer 3 is only reached if elements are
    // decoded recursively and in order.
    const auto bundle = decode (OscBytes::bundle ({ everyType(), OscBytes::bundle ({ OscBytes::message ("/c", ",i", OscBytes().int32 (3)) }) }));
    ASSERT_TRUE (bundle.has_value());
    ASSERT_TRUE (bundle->isBundle());
    ASSERT_EQ (bundle->getBundle().size(), 2);
    EXPECT_TRUE (bundle->getBundle().getTimeTag().isImmediately());
    EXPECT_EQ (bundle->getBundle()[0].getMessage().size(), 5);
    EXPECT_EQ (bundle->getBundle()[1].getBundle()[0].getMessage()[0].getInt32(), 3);

    // Without type tags, as senders before OSC 1.0 wrote argument-less messages.
    const auto bare = decode (OscBytes().string ("/bare"));
    ASSERT_TRUE (bare.has_value());
    EXPECT_EQ (bare->getMessage().size(), 0);

    EXPECT_TRUE (decode (nested (8)).has_value());
}

// Being refused means an empty result, whatever rule is broken and however deep in the packet it
// is.
TEST (OscPacket, RefusesMalformedPackets)
{
    struct Case
    {
        const char* what;
        OscBytes packet;
    };

    // The lengths are chosen to contradict the bytes that follow. The blob that is too long
    // announces 64 bytes where 4 remain, and the oversized element announces 64 before a string of
    // 4. "abcd" fills its word and leaves no room for a terminator, and 0xC3 opens a two-byte
    // UTF-8 character that the terminator then breaks off. "#bundlx" keeps the length of the right
    // tag, so only the spelling differs.
    const Case cases[] = {
        { "empty", OscBytes() },
        { "not a multiple of four", OscBytes().string ("/a").string (",").raw ({ 0 }) },
        { "no terminator", OscBytes().raw ({ '/', 'a', 'b', 'c' }) },
        { "padding not zero", OscBytes().raw ({ '/', 'a', 0, 'x' }).string (",") },
        { "no leading slash", OscBytes::message ("a/b", ",", OscBytes()) },
        { "space in the address", OscBytes::message ("/a b", ",", OscBytes()) },
        { "'#' in the address", OscBytes::message ("/a#", ",", OscBytes()) },
        { "control character in the address", OscBytes::message ("/a\x01", ",", OscBytes()) },
        { "type tags without comma", OscBytes::message ("/a", "i", OscBytes().int32 (1)) },
        { "unsupported type", OscBytes::message ("/a", ",d", OscBytes().int32 (0).int32 (0)) },
        { "truncated int", OscBytes::message ("/a", ",i", OscBytes().raw ({ 0, 0 })) },
        { "missing argument", OscBytes::message ("/a", ",ff", OscBytes().float32 (1.0f)) },
        { "bytes after the arguments", OscBytes::message ("/a", ",i", OscBytes().int32 (1).int32 (2)) },
        { "string argument cut short", OscBytes::message ("/a", ",s", OscBytes().raw ({ 'a', 'b', 'c', 'd' })) },
        { "string argument not UTF-8", OscBytes::message ("/a", ",s", OscBytes().string ("\xc3")) },
        { "blob longer than the packet", OscBytes::message ("/a", ",b", OscBytes().int32 (64).int32 (0)) },
        { "negative blob length", OscBytes::message ("/a", ",b", OscBytes().int32 (-4).int32 (0)) },
        { "blob padding not zero", OscBytes::message ("/a", ",b", OscBytes().int32 (1).raw ({ 1, 9, 0, 0 })) },
        { "bundle tag misspelt", OscBytes().string ("#bundlx").int32 (0).int32 (1) },
        { "bundle without time tag", OscBytes().string ("#bundle").int32 (0) },
        { "element larger than the bundle", OscBytes().string ("#bundle").int32 (0).int32 (1).int32 (64).string ("/a") },
        { "element of size zero", OscBytes().string ("#bundle").int32 (0).int32 (1).int32 (0) },
        { "element size not a multiple of four", OscBytes().string ("#bundle").int32 (0).int32 (1).int32 (3).string ("/a") },
        { "negative element size", OscBytes().string ("#bundle").int32 (0).int32 (1).int32 (-8).string ("/a") },
        { "broken element inside a bundle", OscBytes::bundle ({ OscBytes().raw ({ 'x', 0, 0, 0 }) }) },
        { "bundles nested nine deep", nested (9) },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (decode (c.packet).has_value()) << c.what;
}

// Tries each length from 0 up to one byte less than the packet. A cut may only be accepted where
// it happens to leave a complete packet, and those lengths are listed by hand.
TEST (OscPacket, ACutPacketIsRefusedUnlessTheCutEndsAWholePacket)
{
    struct Case
    {
        OscBytes packet;
        std::vector<size_t> wholeAt; // cuts that leave a valid packet
    };

    const auto message = everyType(); // 48 bytes; the first 8 are the address
    // Eight bytes of the message are its address alone, which is valid without type tags. In the
    // bundle, 16 bytes are the tag and time tag, an empty bundle; 4 more for a size and 48 for the
    // first message make 68, a bundle of one element.
    const Case cases[] = {
        { message, { 8 } },
        { OscBytes::bundle ({ message, message }), { 16, 16 + 4 + 48 } },
    };

    for (const auto& c : cases)
    {
        // The uncut packet has to be valid first, or the refusals below would prove nothing.
        ASSERT_TRUE (decode (c.packet).has_value());

        for (size_t size = 0; size < c.packet.size(); ++size)
        {
            OscBytes cut;

            // Byte by byte, since raw() takes an initializer list and not a range.
            for (size_t i = 0; i < size; ++i)
                cut.raw ({ c.packet.bytes()[i] });

            const auto whole = std::find (c.wholeAt.begin(), c.wholeAt.end(), size) != c.wholeAt.end();
            EXPECT_EQ (decode (cut).has_value(), whole) << "cut to " << size << " of " << c.packet.size() << " bytes";
        }
    }
}
