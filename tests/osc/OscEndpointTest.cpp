/*
 * Drives an effect's OSC endpoint over real UDP sockets on the loopback interface and checks what
 * comes back and what changes inside the effect. A fixture binds a test effect to a port and pairs
 * it with a client; its exchange helper sends a request, then isAlive as an end mark, and hands
 * back the replies in between. Replies are compared as text with type tags, and effects as
 * snapshots taken before and after. The reply address is shared state: a request that names one
 * moves it, and later requests without an address are answered there, so the order of sends
 * matters within a test.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "MessagePump.h"
#include "OscTestPorts.h"
#include "OscTestSupport.h"
#include "TestEffect.h"

namespace
{
// NaN is false in each ordered comparison, so a range check that rejects values below or above the
// limits would let it through; the bad requests send it as index, value and port for that reason.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/** The test effect with a parameter table of any length, for listings. */
class ListingEffect : public TestEffect
{
public:
    // The count is free of the real table's length, so the listing test looks just at the address
    // and index of each entry, not at names or values.
    explicit ListingEffect (int count) : listedCount (count) {}
    int getParameterCount() override { return listedCount; }

private:
    int listedCount;
};

juce::OSCMessage message (const juce::String& address) { return juce::OSCMessage (juce::OSCAddressPattern (address)); }

// The C++ type of each argument picks its OSC type: float gives a float32, juce::int32 an int32
// and juce::String a string. The casts in the tests are therefore part of what is tested, since
// the endpoint tells 4.0f from (juce::int32) 4.
template <typename... Args>
juce::OSCMessage message (const juce::String& address, Args... args)
{
    return juce::OSCMessage (juce::OSCAddressPattern (address), args...);
}

// Takes the request by value, so the caller's message stays as it was, and puts the index last,
// after the reply address and port.
juce::OSCMessage withIndex (juce::OSCMessage request, juce::int32 index)
{
    request.addInt32 (index);
    return request;
}

// Drops the ".0" of whole numbers, so 1024.0f reads "1024" while 0.25f stays "0.25". Expected
// texts that paste in an integer port after "f:" rely on this.
juce::String floatText (float value)
{
    const juce::String text (value);
    return text.endsWith (".0") ? text.dropLastCharacters (2) : text;
}

// Turns a message into one comparable line, such as "/TrevantTools/sendParameterValue f:3
// f:0.125". The tag before each argument keeps an int32 5 apart from a float32 5, and an argument
// of another type shows as "?", so its content is not compared.
juce::String describe (const juce::OSCMessage& m)
{
    auto text = m.getAddressPattern().toString();

    for (const auto& argument : m)
    {
        text << " ";

        if (argument.isString())
            text << "s:" << argument.getString();
        else if (argument.isFloat32())
            text << "f:" << floatText (argument.getFloat32());
        else if (argument.isInt32())
            text << "i:" << argument.getInt32();
        else
            text << "?";
    }

    return text;
}

/** The parts of an effect that no request may change by mistake. */
struct EffectState
{
    explicit EffectState (TestEffect& effect)
    {
        for (int i = 0; i < TestEffect::numParameters; ++i)
        {
            values.push_back (effect.getParameterValue (i));
            // The call counts catch a setter that was called with the value the parameter already
            // had, which the values alone would not show.
            setterCalls.push_back (effect.setterCalls[(size_t) i].load());
        }

        remoteAddress = effect.getRemoteAddress();
        remotePort = effect.getRemotePort();
        replyAddress = effect.getReplyAddress();
        replyPort = effect.getReplyPort();
        identify = effect.identifyRequested.load();
    }

    // Floats are compared exactly. A NaN that got into a parameter makes the states differ,
    // because NaN does not even equal itself.
    bool operator== (const EffectState& other) const
    {
        return values == other.values && setterCalls == other.setterCalls && remoteAddress == other.remoteAddress
               && remotePort == other.remotePort && replyAddress == other.replyAddress && replyPort == other.replyPort
               && identify == other.identify;
    }

    std::vector<float> values;
    std::vector<int> setterCalls;
    juce::String remoteAddress, replyAddress;
    int remotePort = 0, replyPort = 0;
    bool identify = false;
};

// GoogleTest builds a new fixture for each test, so parameter values, reply address and sockets do
// not carry over from one test to the next.
class OscEndpoint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body, so no test runs against
        // port 0.
        ASSERT_TRUE (openOnTestPort (effect));
        port = effect.getLocalPort();
    }

    /** Sends the request and then isAlive, and returns the messages that
            came back before the answer to isAlive; there must be expected packets. */
    std::vector<juce::OSCMessage> exchange (const juce::OSCMessage& request, size_t expected)
    {
        client.send (port, request);
        // The answer to isAlive ends the wait even for a request that gets no reply, and shows
        // that the request before it has been dealt with. It also leaves the client as the reply
        // address.
        client.send (port, replyRequest ("/TrevantTools/isAlive", client));
        // Packets are counted here, not messages: a listing sent as one bundle counts as 1, though
        // it flattens to a header and one message per parameter.
        EXPECT_TRUE (client.waitForPackets (expected + 1)) << describe (request);

        auto packets = client.takePackets();

        // Nothing arrived, and back() on an empty vector is undefined; the expectation above has
        // already recorded the failure.
        if (packets.empty())
            return {};

        // If a reply too many comes in, the wait can end before the alive message arrives. The
        // last packet is then that extra reply, and the address check below fails.
        const auto last = packets.back();
        packets.pop_back();
        EXPECT_TRUE (last.isMessage() && last.getMessage().getAddressPattern().toString() == "/TrevantTools/alive")
            << "more replies than expected to " << describe (request);
        return flatten (packets);
    }

    TestEffect effect;
    OscTestClient client;
    int port = 0;
};
} // namespace

//==============================================================================
TEST_F (OscEndpoint, IsAliveTakesTheReplyAddressAndAnnouncesTheInstance)
{
    // Two isAlive requests go out here: the answer to the first is the reply under test, the
    // answer to the second is the end mark that exchange removes.
    const auto replies = exchange (replyRequest ("/TrevantTools/isAlive", client), 1);
    ASSERT_EQ (replies.size(), 1u);

    const auto& alive = replies[0];
    EXPECT_EQ (alive.getAddressPattern().toString(), "/TrevantTools/alive");
    ASSERT_EQ (alive.size(), 5);
    EXPECT_EQ (alive[0].getString(), "127.0.0.1");
    // Ports travel as float32, which holds whole numbers up to 65535 exactly, so comparing for
    // equality is sound.
    EXPECT_EQ (alive[1].getFloat32(), (float) port);
    EXPECT_EQ (alive[2].getString(), effect.getInstanceId());
    EXPECT_EQ (alive[3].getString(), "Trevant Test Effect");
    EXPECT_EQ (alive[4].getFloat32(), (float) TestEffect::numParameters);

    EXPECT_EQ (effect.getReplyAddress(), "127.0.0.1");
    EXPECT_EQ (effect.getReplyPort(), client.getPort());
    EXPECT_EQ (effect.getRemoteAddress(), "") << "only the user sets the remote up";
    EXPECT_EQ (effect.getRemotePort(), 0);

    // The unsolicited announcement leaves out the parameter count.
    effect.sendAlive();
    // sendAlive is given no destination; the packet reaches the client because the exchange above
    // left it as the reply address.
    ASSERT_TRUE (client.waitForPackets (1));
    const auto announced = flatten (client.takePackets());
    ASSERT_EQ (announced.size(), 1u);
    // Comparing the whole text also proves that there is no fifth argument.
    EXPECT_EQ (describe (announced[0]), describe (message ("/TrevantTools/alive", juce::String ("127.0.0.1"), (float) port, effect.getInstanceId(), juce::String ("Trevant Test Effect"))));
}

TEST_F (OscEndpoint, PluginInfosNameTheWrapperTheHostAndTheTrack)
{
    effect.trackName = "Drums";
    const auto replies = exchange (replyRequest ("/TrevantTools/getPluginInfos", client), 1);
    ASSERT_EQ (replies.size(), 1u);

    // Wrapper and host names are asked of the effect, as they depend on what runs the test; this
    // checks their place and order in the message. The track name is the one set above.
    EXPECT_EQ (describe (replies[0]),
               describe (message ("/TrevantTools/sendPluginInfos", juce::String ("127.0.0.1"), (float) port, effect.getInstanceId(), effect.getWrapperTypeName(), effect.getHostName(), juce::String ("Drums"))));
}

TEST_F (OscEndpoint, ParameterListingDescribesEachParameter)
{
    effect.setParameterFromEditor (TestEffect::gainIndex, 0.25f);
    const auto replies = exchange (replyRequest ("/TrevantTools/getAllParameters", client), 1);
    // One expected packet holds just while the table fits in one bundle of forty; a longer test
    // table would need a higher count in exchange.
    ASSERT_EQ (replies.size(), 1u + TestEffect::numParameters);

    EXPECT_EQ (describe (replies[0]),
               describe (message ("/TrevantTools/sendAllParametersHeader", juce::String ("127.0.0.1"), (float) port)));

    for (int i = 0; i < TestEffect::numParameters; ++i)
    {
        // The discrete flag is an int32 while the sound flag and the step count are float32. The
        // casts must stay as they are, since describe writes the types out.
        const auto expected = message ("/TrevantTools/sendParameters", (float) i, effect.getParameterDisplayName (i), (juce::int32) (effect.isDiscreteParameter (i) ? 1 : 0), (float) effect.getNumStepsOfParameter (i), effect.getParameterValue (i), effect.getParameterValueText (i), effect.isSoundParameter (i) ? 1.0f : 0.0f);
        EXPECT_EQ (describe (replies[(size_t) i + 1]), describe (expected));
    }

    // Spot checks against the test effect's table, so that the expectation
    // above is not merely the handler's own reading.
    EXPECT_EQ (describe (replies[1 + TestEffect::gainIndex]), "/TrevantTools/sendParameters f:4 s:Gain i:0 f:1024 f:0.25 s:0.250 f:1");
    // The 1 added to the index skips the header. Argument 2 is the discrete flag and argument 6
    // the sound flag.
    EXPECT_EQ (replies[1 + TestEffect::switchIndex][2].getInt32(), 1);
    EXPECT_EQ (replies[1 + TestEffect::presetIndex][6].getFloat32(), 0.0f);
}

TEST (OscEndpointListing, TablesGoOutInBundlesOfFortyEachLedByAHeader)
{
    struct Case
    {
        int count;
        std::vector<int> bundleSizes;
    };

    // The counts sit on both sides of the limit: 40 still fits in one bundle, 41 needs a second
    // one for a single entry, and 97 splits into 40, 40 and 17. An empty table still yields one
    // bundle, with nothing but the header.
    const Case cases[] = { { 0, { 0 } }, { 19, { 19 } }, { 40, { 40 } }, { 41, { 40, 1 } }, { 97, { 40, 40, 17 } } };
    // Each row pairs a listing request with the address its entries carry; both listings must
    // split in the same way.
    const char* const rows[][2] = { { "/TrevantTools/getAllParameters", "/TrevantTools/sendParameters" },
                                    { "/TrevantTools/getAllParametersValues", "/TrevantTools/sendParameterValue" } };

    for (const auto& c : cases)
    {
        for (const auto& row : rows)
        {
            // A new effect and client for each pass keep late packets of one case out of the count
            // of the next.
            ListingEffect effect (c.count);
            ASSERT_TRUE (openOnTestPort (effect));
            OscTestClient client;

            client.send (effect.getLocalPort(), replyRequest (row[0], client));
            ASSERT_TRUE (client.waitForPackets (c.bundleSizes.size())) << c.count << " parameters, " << row[0];
            // The wait ends as soon as the expected number is in. Pumping a little longer lets a
            // surplus bundle arrive, so that the exact count below can fail.
            pumpMessages (50);
            const auto packets = client.takePackets();
            ASSERT_EQ (packets.size(), c.bundleSizes.size()) << c.count << " parameters, " << row[0];

            // Runs on across the bundles: with 97 parameters the second bundle must start at index
            // 40 and the third at 80.
            int next = 0;

            for (size_t b = 0; b < packets.size(); ++b)
            {
                ASSERT_TRUE (packets[b].isBundle());
                const auto& bundle = packets[b].getBundle();
                // The added 1 is the header, which each bundle carries, not just the first.
                ASSERT_EQ (bundle.size(), c.bundleSizes[b] + 1);
                EXPECT_EQ (bundle[0].getMessage().getAddressPattern().toString(), "/TrevantTools/sendAllParametersHeader");

                for (int m = 1; m < bundle.size(); ++m)
                {
                    const auto& parameter = bundle[m].getMessage();
                    EXPECT_EQ (parameter.getAddressPattern().toString(), row[1]);
                    EXPECT_EQ (parameter[0].getFloat32(), (float) next++);
                }
            }

            EXPECT_EQ (next, c.count);
        }
    }
}

TEST_F (OscEndpoint, ValueListingCarriesIndexAndValue)
{
    effect.setParameterFromEditor (TestEffect::mixIndex, 0.125f);
    const auto replies = exchange (replyRequest ("/TrevantTools/getAllParametersValues", client), 1);
    ASSERT_EQ (replies.size(), 1u + TestEffect::numParameters);
    EXPECT_EQ (describe (replies[1 + TestEffect::mixIndex]), "/TrevantTools/sendParameterValue f:3 f:0.125");
}

TEST_F (OscEndpoint, UpdatesSetParametersAsTheEditorDoes)
{
    struct Case
    {
        juce::OSCMessage request;
        int index;
        float value;
    };

    // A float index is cut, not rounded, so 5.9 sets parameter 5. Finite values outside 0 to 1 are
    // clipped: 1.7 becomes 1 and -2 becomes 0. In the short form the index comes from the digits
    // in the address: 12 from updateParameter12, 7 from updateParameterX7, and 0 where there are
    // none.
    const Case cases[] = {
        { message ("/TrevantTools/updateParameterValue", 4.0f, 0.25f), 4, 0.25f },
        { message ("/TrevantTools/updateParameterValue", 5.9f, 0.5f), 5, 0.5f },
        { message ("/TrevantTools/updateParameterValue", 3.0f, 1.7f), 3, 1.0f },
        { message ("/TrevantTools/updateParameterValue", 3.0f, -2.0f), 3, 0.0f },
        { message ("/TrevantTools/updateParameter12", 0.25f), 12, 0.25f },
        { message ("/TrevantTools/updateParameter", 0.75f), 0, 0.75f },
        { message ("/TrevantTools/updateParameterX7", 0.625f), 7, 0.625f },
    };

    for (const auto& c : cases)
    {
        // Reset before each case, so that a selection left by the case before cannot pass for this
        // one's.
        effect.midiLearnParameter = -1;
        exchange (c.request, 0);
        EXPECT_EQ (effect.getParameterValue (c.index), c.value) << describe (c.request);
        EXPECT_EQ (effect.midiLearnParameter, c.index) << "an OSC edit selects its parameter for MIDI learn";
    }
}

TEST_F (OscEndpoint, SingleParameterRequestsAreAnswered)
{
    client.roundTrip (port); // replies go to the client from now on
    // Takes the answer of the round trip out of the client; left there, it would count as a packet
    // of the first exchange.
    client.takePackets();
    effect.setParameterFromEditor (TestEffect::timeIndex, 0.375f);

    struct Case
    {
        juce::OSCMessage request;
        juce::String reply;
    };

    // Only the first request names a reply address and takes its index as an int32; the others
    // send a float32 index and are answered at the address set by the round trip above. The half
    // added in the last case checks that the fraction is dropped here too.
    const Case cases[] = {
        { withIndex (replyRequest ("/TrevantTools/getParameterValues", client), 5),
          "/TrevantTools/sendParameterValues s:127.0.0.1 f:" + juce::String (port) + " i:5 f:0.375 s:0.375" },
        { message ("/TrevantTools/getParameterValue", 5.0f), "/TrevantTools/sendParameterValue f:0.375" },
        { message ("/TrevantTools/getParameterText", 5.0f), "/TrevantTools/sendParameterText s:0.375" },
        { message ("/TrevantTools/getParameterName", 5.0f), "/TrevantTools/sendParameterName s:Time" },
        { message ("/TrevantTools/getParameterName", TestEffect::gainAgitIndex + 0.5f), "/TrevantTools/sendParameterName s:Gain Agit" },
    };

    for (const auto& c : cases)
    {
        const auto replies = exchange (c.request, 1);
        ASSERT_EQ (replies.size(), 1u);
        EXPECT_EQ (describe (replies[0]), c.reply);
    }
}

TEST_F (OscEndpoint, IdentifyRaisesTheOwnersRequest)
{
    // No reply is expected, so the end mark in exchange is what ensures the request was handled
    // before the flag is read.
    exchange (message ("/TrevantTools/identify"), 0);
    EXPECT_TRUE (effect.identifyRequested.load());
}

TEST_F (OscEndpoint, WildcardPatternsTakeTheFirstMatchingRequest)
{
    // get*Values matches getAllParametersValues before getParameterValues.
    const auto listing = exchange (replyRequest ("/TrevantTools/get*Values", client), 1);
    // The size tells which request was taken: a listing has a header and one entry per parameter,
    // where getParameterValues answers with a single message.
    ASSERT_EQ (listing.size(), 1u + TestEffect::numParameters);
    EXPECT_EQ (listing[1].getAddressPattern().toString(), "/TrevantTools/sendParameterValue");

    const auto alive = exchange (replyRequest ("/TrevantTools/is{Alive,SameUUID}", client), 1);
    ASSERT_EQ (alive.size(), 1u);
    EXPECT_EQ (alive[0].getAddressPattern().toString(), "/TrevantTools/alive");

    // In an OSC pattern [P] matches just P and ? any one character, so this address matches
    // updateParameterValue.
    exchange (message ("/TrevantTools/update[P]arameter?alue", 6.0f, 1.0f), 0);
    EXPECT_EQ (effect.getParameterValue (6), 1.0f);

    exchange (message ("/*/identify"), 0);
    EXPECT_TRUE (effect.identifyRequested.load());
}

TEST_F (OscEndpoint, BadRequestsChangeNothingAndGetNoReply)
{
    // Done before the snapshot because it sets the reply address to the client; taken earlier, the
    // snapshot would differ for that reason alone.
    client.roundTrip (port);
    client.takePackets();
    const EffectState before (effect);

    // Bad requests that name a reply address name another port of the
    // client's, so that one taken by mistake shows.
    constexpr auto count = TestEffect::numParameters;
    // Wraps at the top of the range: 65535 plus 1 would be no valid port, and the request would
    // then be refused for its port instead of for the fault it is meant to show.
    const auto otherPort = (float) (client.getPort() < 65535 ? client.getPort() + 1 : 1024);
    auto named = [&] (const char* address)
    { return message (address, client.getAddress(), otherPort); };
    auto namedWith = [&] (const char* address, juce::OSCArgument extra)
    {
        auto m = named (address);
        m.addArgument (extra);
        return m;
    };

    // Most entries are a valid request with one thing wrong, so that a single missing check shows
    // up. The index equal to count is the first one past the end. 4294967300 is 2^32 + 4 and would
    // turn into parameter 4 if it were cut to 32 bits; 1.0e30f lies far outside the range of an
    // int, where a cast from float is undefined, so the range must be checked before the
    // conversion.
    const juce::OSCMessage requests[] = {
        // Unknown addresses.
        message ("/TrevantTools/nothing", 1.0f),
        message ("/Other/isAlive", client.getAddress(), (float) client.getPort()),
        message ("/TrevantTools/isAlive/more", client.getAddress(), (float) client.getPort()),
        // Missing, mistyped and out-of-range reply addresses.
        message ("/TrevantTools/isAlive"),
        message ("/TrevantTools/getAllParameters", client.getAddress()),
        message ("/TrevantTools/getPluginInfos", (float) client.getPort(), client.getAddress()),
        message ("/TrevantTools/isAlive", client.getAddress(), (juce::int32) client.getPort()),
        message ("/TrevantTools/isAlive", client.getAddress(), 0.0f),
        message ("/TrevantTools/isAlive", client.getAddress(), 70000.0f),
        message ("/TrevantTools/isAlive", client.getAddress(), notANumber),
        message ("/TrevantTools/isAlive", juce::String ("localhost"), (float) client.getPort()),
        message ("/TrevantTools/isAlive", juce::String ("127.0.0.1.5"), (float) client.getPort()),
        // Value updates.
        message ("/TrevantTools/updateParameterValue"),
        message ("/TrevantTools/updateParameterValue", 4.0f),
        message ("/TrevantTools/updateParameterValue", (juce::int32) 4, 0.5f),
        message ("/TrevantTools/updateParameterValue", 4.0f, (juce::int32) 1),
        message ("/TrevantTools/updateParameterValue", 4.0f, juce::String ("0.5")),
        message ("/TrevantTools/updateParameterValue", (float) count, 0.5f),
        message ("/TrevantTools/updateParameterValue", -1.0f, 0.5f),
        message ("/TrevantTools/updateParameterValue", 1.0e30f, 0.5f),
        message ("/TrevantTools/updateParameterValue", -1.0e30f, 0.5f),
        message ("/TrevantTools/updateParameterValue", notANumber, 0.5f),
        message ("/TrevantTools/updateParameterValue", 4.0f, notANumber),
        message ("/TrevantTools/updateParameterValue", 4.0f, infinity),
        message ("/TrevantTools/updateParameterValue", 4.0f, -infinity),
        message ("/TrevantTools/updateParameter4"),
        message ("/TrevantTools/updateParameter4", (juce::int32) 1),
        message ("/TrevantTools/updateParameter4", notANumber),
        message ("/TrevantTools/updateParameter" + juce::String (count), 0.5f),
        message ("/TrevantTools/updateParameter-1", 0.5f),
        message ("/TrevantTools/updateParameter99999999999999", 0.5f),
        message ("/TrevantTools/updateParameter4294967300", 0.5f),
        // Single-parameter reads.
        named ("/TrevantTools/getParameterValues"),
        namedWith ("/TrevantTools/getParameterValues", 5.0f),
        namedWith ("/TrevantTools/getParameterValues", (juce::int32) count),
        namedWith ("/TrevantTools/getParameterValues", (juce::int32) -1),
        message ("/TrevantTools/getParameterValues", (juce::int32) 5),
        message ("/TrevantTools/getParameterValue"),
        message ("/TrevantTools/getParameterValue", (juce::int32) 5),
        message ("/TrevantTools/getParameterValue", (float) count),
        message ("/TrevantTools/getParameterText", -1.0f),
        message ("/TrevantTools/getParameterText", infinity),
        message ("/TrevantTools/getParameterName", 1.0e9f),
        message ("/TrevantTools/getParameterName", juce::String ("5")),
        // A probe with another identifier, or none.
        namedWith ("/TrevantTools/isSameUUID", juce::String ("0123456789abcdef0123456789abcdef")),
        named ("/TrevantTools/isSameUUID"),
    };

    for (const auto& request : requests)
        client.send (port, request);

    // Built byte by byte, to get packets that do not follow from a well-formed message: a type tag
    // string promising two floats with one present, four bytes left over at the end, a 64-bit
    // argument where a float32 belongs, a control character in the address, a string that is not
    // UTF-8, and an address of 300 asterisks that is costly for a matcher that backtracks.
    const std::vector<OscBytes> datagrams = {
        OscBytes().raw ({ 0xde, 0xad, 0xbe, 0xef }),
        OscBytes().string ("/TrevantTools/updateParameterValue").raw ({ ',', 'f', 'f', 0 }).float32 (4.0f),
        OscBytes::message ("/TrevantTools/updateParameterValue", ",ff", OscBytes().float32 (4.0f).float32 (0.5f)).raw ({ 1, 2, 3, 4 }),
        OscBytes::message ("/TrevantTools/updateParameterValue", ",fd", OscBytes().float32 (4.0f).float32 (0.5f).float32 (0.0f)),
        OscBytes::message ("/TrevantTools/identify\x7f", ",", OscBytes()),
        OscBytes::message ("/TrevantTools/getParameterName", ",fs", OscBytes().float32 (1.0f).string ("\xff\xfe")),
        OscBytes::message ("/TrevantTools/" + std::string (300, '*'), ",", OscBytes()),
        // Bundles are not requests, even when they hold one.
        OscBytes::bundle ({ OscBytes::message ("/TrevantTools/updateParameterValue", ",ff", OscBytes().float32 (4.0f).float32 (0.5f)),
                            OscBytes::message ("/TrevantTools/identify", ",", OscBytes()) }),
    };

    for (const auto& datagram : datagrams)
        client.sendRaw (port, datagram);

    // Answered where replies go: a request that moved them loses this.
    client.send (port, message ("/TrevantTools/getParameterName", 0.0f));
    ASSERT_TRUE (client.waitForPackets (1)) << "the endpoint still answers, at the same place";
    // Gives a late reply to one of the bad requests time to arrive before the packets are counted.
    pumpMessages (50);

    const auto replies = flatten (client.takePackets());

    // Goes through the replies before their number is checked, so a failure shows the text of the
    // stray one.
    for (const auto& reply : replies)
        EXPECT_EQ (describe (reply), "/TrevantTools/sendParameterName s:Preset") << "the only reply";

    EXPECT_EQ (replies.size(), 1u);

    EXPECT_TRUE (EffectState (effect) == before);

    // The comparison above says only that something differs; this loop names the parameter whose
    // setter was called.
    for (int i = 0; i < TestEffect::numParameters; ++i)
        EXPECT_EQ (effect.setterCalls[(size_t) i].load(), before.setterCalls[(size_t) i]) << "parameter " << i;
}

TEST_F (OscEndpoint, RepliesGoOnlyToTheSendersOwnAddress)
{
    OscTestClient bystander ("127.0.0.2");
    ASSERT_NE (bystander.getPort(), 0) << "127.0.0.2 is a loopback address on Linux";

    // A request that names someone else's address is dropped, and leaves the
    // remote address alone.
    for (const auto* address : { "/TrevantTools/isAlive", "/TrevantTools/getAllParameters", "/TrevantTools/getPluginInfos" })
        client.send (port, replyRequest (address, bystander));

    client.send (port, withIndex (replyRequest ("/TrevantTools/getParameterValues", bystander), 1));
    // Sent after the four requests, so once its answer is in they have been handled as well.
    ASSERT_TRUE (client.roundTrip (port));
    pumpMessages (100);

    EXPECT_TRUE (bystander.takePackets().empty());
    // The single packet is the answer to the round trip; the dropped requests must not be answered
    // to their real sender either.
    EXPECT_EQ (client.takePackets().size(), 1u);

    // The same request from that address itself is answered there.
    ASSERT_TRUE (bystander.roundTrip (port));
    EXPECT_EQ (effect.getReplyAddress(), "127.0.0.2");
}

TEST_F (OscEndpoint, UntilARemoteIsSetUpEveryControllerIsServedAndNoneBecomesTheRemote)
{
    OscTestClient second ("127.0.0.2");
    ASSERT_TRUE (client.roundTrip (port));
    ASSERT_TRUE (second.roundTrip (port)) << "the first controller does not shut out a second one";
    EXPECT_EQ (effect.getReplyAddress(), "127.0.0.2");
    EXPECT_EQ (effect.getReplyPort(), second.getPort());
    EXPECT_EQ (effect.getRemoteAddress(), "");

    // Replies that name no address go to the controller that named one last.
    client.takePackets();
    // Both clients still hold the answers to their round trips; emptied here, the wait below
    // counts new packets only.
    second.takePackets();
    client.send (port, message ("/TrevantTools/getParameterName", 3.0f));
    // The first client asked, yet the answer goes to the second, whose round trip was the last to
    // name an address.
    ASSERT_TRUE (second.waitForPackets (1));
    EXPECT_EQ (describe (flatten (second.takePackets())[0]), "/TrevantTools/sendParameterName s:Mix");

    client.send (port, message ("/TrevantTools/updateParameterValue", 4.0f, 0.5f));
    ASSERT_TRUE (client.roundTrip (port));
    EXPECT_EQ (effect.getParameterValue (4), 0.5f);
    // The first client's latest round trip has moved the reply address back to it.
    EXPECT_EQ (effect.getReplyAddress(), "127.0.0.1");
}

TEST_F (OscEndpoint, WithARemoteAddressSetOnlyItsRequestsAreServed)
{
    effect.setRemoteAddress ("127.0.0.2");
    effect.setRemotePort (1); // whatever a stranger sends, nothing may go here
    OscTestClient controller ("127.0.0.2");
    // Taken after the remote is set, so that the setup itself does not count as a change.
    const EffectState before (effect);

    client.send (port, message ("/TrevantTools/updateParameterValue", 4.0f, 0.5f));
    client.send (port, message ("/TrevantTools/identify"));
    client.send (port, replyRequest ("/TrevantTools/isAlive", client));
    // No answer is expected that could end a wait, so a fixed time has to pass for the requests to
    // be handled.
    pumpMessages (150);

    EXPECT_TRUE (client.takePackets().empty());
    EXPECT_TRUE (EffectState (effect) == before);

    controller.send (port, message ("/TrevantTools/updateParameterValue", 4.0f, 0.5f));
    // The controller is served although the remote port is set to 1 and it names its own port, so
    // senders are matched by address and not by port.
    ASSERT_TRUE (controller.roundTrip (port));
    EXPECT_EQ (effect.getParameterValue (4), 0.5f);
    EXPECT_EQ (effect.getReplyPort(), controller.getPort());
    EXPECT_EQ (effect.getRemotePort(), 1) << "a request never changes the remote set up";

    // Clearing the remote lets anyone in again.
    effect.setRemoteAddress ({});
    EXPECT_TRUE (client.roundTrip (port));
}

TEST_F (OscEndpoint, StoppingTheFrameworkThreadsClosesItAndDropsRequestsOnTheirWay)
{
    // The request reaches the reading thread, which hands it on to the
    // message thread; the effect stops before the message thread runs it.
    const EffectState before (effect);
    client.send (port, message ("/TrevantTools/updateParameterValue", 4.0f, 0.25f));
    // Sleeps instead of pumping: this blocks the message thread, so the reading thread can take
    // the datagram in while the call it posts stays queued. With pumpMessages the update would run
    // before the stop.
    juce::Thread::sleep (200);
    effect.stopFrameworkThreads();

    EXPECT_FALSE (effect.isBound());
    // Lets the queued call run now, after the stop, when it must leave the effect alone.
    pumpMessages (200);
    EXPECT_TRUE (before == EffectState (effect)) << "a request after the stop reaches no member of the effect";
}

// Calls receiveDatagram directly, without a client or a port. The value is read right after the
// call with no pumping, so the datagram has to be handled before the call returns.
TEST (OscEndpointDatagram, ADatagramHandedOverIsHandledAsOneFromTheSocket)
{
    TestEffect effect; // no socket bound: nothing can be sent

    struct Case
    {
        const char* what;
        juce::String remote, sender;
        float value;
        size_t cut; // bytes taken off the end
        float expected;
    };

    // The rows share one effect and build on each other: 0.25 in the second and third row is the
    // value left by the first, which shows that their 0.75 was refused. Reordering the rows
    // changes what they must expect.
    const Case cases[] = {
        { "served", {}, "127.0.0.1", 0.25f, 0, 0.25f },
        { "cut short", {}, "127.0.0.1", 0.75f, 4, 0.25f },
        { "not from the remote", "127.0.0.2", "127.0.0.1", 0.75f, 0, 0.25f },
        { "from the remote", "127.0.0.2", "127.0.0.2", 0.75f, 0, 0.75f },
    };

    for (const auto& c : cases)
    {
        const auto update = OscBytes::message ("/TrevantTools/updateParameterValue", ",ff", OscBytes().float32 (4.0f).float32 (c.value));
        // Set for each row, as the remote would otherwise persist; the empty string of the first
        // two rows means that no remote is set up.
        effect.setRemoteAddress (c.remote);
        // A cut of 4 takes off the whole second float, so the type tags promise a value that the
        // datagram no longer holds.
        effect.receiveDatagram (update.bytes().data(), update.size() - c.cut, c.sender, 9000);
        EXPECT_EQ (effect.getParameterValue (4), c.expected) << c.what;
    }
}
