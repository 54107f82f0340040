/*
 * Tests how an OSC endpoint binds its UDP port, restores snapshots, keeps its identifier unique
 * and stores its settings, using real sockets on this machine. Whether a port is held is judged
 * from outside, by trying to bind it with a second socket, and whether the endpoint answers is
 * judged by a client's round trip. Most ports come from a base belonging to the running test,
 * which keeps tests out of each other's way. Replies and probes arrive through the message loop,
 * so tests that expect them, or expect none, pump messages before they check.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "OscTestPorts.h"
#include "OscTestSupport.h"
#include "TestEffect.h"

namespace
{
/** A socket that holds a port the way another program would. */
struct PortHolder
{
    // Reuse has to be off before the bind, or the port could be shared and held would say nothing
    // about other sockets. The port is released when the holder is destroyed.
    PortHolder (int port, const juce::String& address = "127.0.0.1")
    {
        socket.setEnablePortReuse (false);
        held = socket.bindToPort (port, address);
    }

    juce::DatagramSocket socket { false };
    bool held = false;
};

// The temporary holder is gone when this returns, so a successful check leaves the port free for
// the endpoint to bind next.
bool canBind (int port, const juce::String& address) { return PortHolder (port, address).held; }

/** Remembers the warnings instead of opening a window. */
class WarnedEffect : public TestEffect
{
public:
    juce::StringArray warnings;

protected:
    // Title and message are joined with a bar so that a test can compare both in one string.
    void showWarning (const juce::String& title, const juce::String& message) override
    {
        warnings.add (title + "|" + message);
    }
};

// Returns an empty string if the machine has only loopback addresses; the caller then skips what
// needs a second one.
juce::String firstNonLoopbackAddress (CodecOSC& endpoint)
{
    for (const auto& address : endpoint.getLocalAddresses())
        if (! address.startsWith ("127."))
            return address;

    return {};
}

// Ports are narrowed to the record's 16 bits. Each copy stops one byte short of its field, leaving
// the last byte as a new OscSettings has it.
OscSettings makeSettings (bool enabled, int localPort, const char* localAddress, int remotePort, const char* remoteAddress, const char* instanceId)
{
    OscSettings settings;
    settings.enabled = enabled ? 1 : 0;
    settings.localPort = (uint16_t) localPort;
    settings.remotePort = (uint16_t) remotePort;
    std::strncpy (settings.localAddress, localAddress, sizeof (settings.localAddress) - 1);
    std::strncpy (settings.remoteAddress, remoteAddress, sizeof (settings.remoteAddress) - 1);
    std::strncpy (settings.instanceId, instanceId, sizeof (settings.instanceId) - 1);
    return settings;
}
} // namespace

//==============================================================================
TEST (OscBinding, StartsClosedThenBindsToTheLoopbackAddressUntilAnotherIsChosen)
{
    TestEffect effect;
    EXPECT_FALSE (effect.isBound()) << "no port opens by itself";
    EXPECT_TRUE (effect.isEnabled());
    EXPECT_EQ (effect.getLocalPort(), 0);

    ASSERT_TRUE (openOnTestPort (effect));
    const auto port = effect.getLocalPort();
    // The bind fails here only because the endpoint holds this very address and port.
    EXPECT_FALSE (canBind (port, "127.0.0.1"));

    const auto outside = firstNonLoopbackAddress (effect);

    if (outside.isEmpty())
        GTEST_SKIP() << "this machine has no address besides the loopback one";

    EXPECT_TRUE (canBind (port, outside)) << "the endpoint must not hold the port on every interface";

    // It reports the address it is bound to.
    EXPECT_EQ (effect.getLocalAddresses()[0], "127.0.0.1");
    EXPECT_EQ (effect.getLocalAddress(), "127.0.0.1");

    // Moving to the other address with the same port must free the loopback one, which the last
    // check confirms.
    effect.setLocalAddress (outside);
    ASSERT_TRUE (effect.openLocalPort (port));
    EXPECT_EQ (effect.getLocalPort(), port);
    EXPECT_FALSE (canBind (port, outside));
    EXPECT_TRUE (canBind (port, "127.0.0.1"));
}

// Each refused text must leave the endpoint unbound, and the refusals must not stop a later valid
// address from binding. "1.2.3" lacks a part, 256 does not fit in a byte, and the last text has a
// tail after a valid address.
TEST (OscBinding, LocalAddressesThatAreNotDottedQuadsBindNothing)
{
    TestEffect effect;
    effect.setPortSearchBase (portBaseForThisTest());

    // "0" and "0.0.0.0" would mean every interface to the socket layer.
    for (const auto* address : { "0", "0.0.0.0", "localhost", "1.2.3", "256.0.0.1", "127.0.0.1 x" })
    {
        effect.setLocalAddress (address);
        EXPECT_FALSE (effect.openLocalPort (0)) << address;
        EXPECT_FALSE (effect.isBound()) << address;
    }

    // A leading zero is decimal here, not octal.
    effect.setLocalAddress ("127.000.000.001");
    ASSERT_TRUE (effect.openLocalPort (0));
    EXPECT_FALSE (canBind (effect.getLocalPort(), "127.0.0.1"));
}

TEST (OscBinding, ATakenPortMakesTheEndpointSearchUpwardsFromTheBase)
{
    const auto base = portBaseForThisTest();
    TestEffect first, second;
    first.setPortSearchBase (base);
    second.setPortSearchBase (base);

    // Port 0 asks for no particular port, so the search starts at the base itself.
    ASSERT_TRUE (first.openLocalPort (0));
    const auto taken = first.getLocalPort();
    EXPECT_GE (taken, base);

    // Asking for the port the first endpoint holds forces the search. If the first got the base,
    // the second has to land between base + 1 and base + 999.
    ASSERT_TRUE (second.openLocalPort (taken));
    EXPECT_GT (second.getLocalPort(), taken);
    EXPECT_LT (second.getLocalPort(), base + 1000);

    // Both answer on their own ports.
    OscTestClient client;
    EXPECT_TRUE (client.roundTrip (first.getLocalPort()));
    EXPECT_TRUE (client.roundTrip (second.getLocalPort()));
}

TEST (OscBinding, WhenNoPortCanBeBoundNothingIsAndThePortIsKept)
{
    TestEffect effect;
    ASSERT_TRUE (openOnTestPort (effect));
    const auto before = effect.getLocalPort();

    // The search of 1000 ports from 65535 is one port long.
    PortHolder last (65535), wanted (before + 1);

    if (! last.held || ! wanted.held)
        GTEST_SKIP() << "the ports of this test are in use";

    effect.setPortSearchBase (65535);
    EXPECT_FALSE (effect.openLocalPort (before + 1));
    EXPECT_FALSE (effect.isBound());
    // The port reported is the last one that was bound, not the one just refused.
    EXPECT_EQ (effect.getLocalPort(), before);
}

// The first round trip matters twice: it shows that the endpoint answers while on, and it gives
// sendAlive() a controller to reach, so the later silence can only come from the switch.
TEST (OscBinding, SwitchedOffTheEndpointIgnoresRequestsAndSwitchedOnRebinds)
{
    TestEffect effect;
    ASSERT_TRUE (openOnTestPort (effect));
    const auto port = effect.getLocalPort();
    OscTestClient client;
    ASSERT_TRUE (client.roundTrip (port));
    // Drops the answers collected so far, so that whatever arrives later was sent while switched
    // off.
    client.takePackets();

    effect.setEnabled (false);
    EXPECT_TRUE (effect.isBound()) << "switching off keeps the socket";
    EXPECT_FALSE (effect.openLocalPort (port));

    client.send (port, juce::OSCMessage ("/TrevantTools/identify"));
    client.send (port, juce::OSCMessage ("/TrevantTools/updateParameterValue", 4.0f, 0.5f));
    client.send (port, replyRequest ("/TrevantTools/isAlive", client));
    effect.sendAlive();
    // Silence cannot be waited for, so the messages get a fixed time in which a wrong answer could
    // still arrive.
    pumpMessages (150);

    const auto answered = flatten (client.takePackets());
    EXPECT_TRUE (answered.empty()) << "first answer: " << (answered.empty() ? juce::String() : answered.front().getAddressPattern().toString()).toStdString();
    EXPECT_FALSE (effect.identifyRequested.load());
    // Tells something only as long as parameter 4 does not start out at 0.5.
    EXPECT_NE (effect.getParameterValue (4), 0.5f);

    effect.setEnabled (true);
    EXPECT_EQ (effect.getLocalPort(), port);
    EXPECT_TRUE (client.roundTrip (port));
}

//==============================================================================
TEST (OscSnapshot, RestoringAnUnboundEndpointClosesWhatWasOpenedSince)
{
    TestEffect effect;
    const auto snapshot = effect.takeSnapshot();

    ASSERT_TRUE (openOnTestPort (effect));
    const auto opened = effect.getLocalPort();
    effect.setRemoteAddress ("127.0.0.2");
    effect.setRemotePort (9000);
    effect.setEnabled (false);

    effect.restoreSnapshot (snapshot);
    EXPECT_FALSE (effect.isBound()) << "no port is searched for";
    EXPECT_TRUE (canBind (opened, "127.0.0.1"));
    EXPECT_TRUE (effect.isEnabled());
    EXPECT_EQ (effect.getLocalPort(), 0);
    EXPECT_EQ (effect.getRemoteAddress(), "");
    EXPECT_EQ (effect.getRemotePort(), 0);
    EXPECT_EQ (effect.getReplyAddress(), "");
}

// The controller here is the client that made the round trip, not a configured address: the remote
// address stays empty while the reply port is the client's. A snapshot has to carry both.
TEST (OscSnapshot, RestoringABoundEndpointRebindsItsPortAndKeepsItsController)
{
    TestEffect effect;
    ASSERT_TRUE (openOnTestPort (effect));
    const auto port = effect.getLocalPort();
    OscTestClient client;
    ASSERT_TRUE (client.roundTrip (port));
    const auto snapshot = effect.takeSnapshot();

    // What a dialog might do before it is cancelled.
    ASSERT_TRUE (effect.openLocalPort (port + 1));
    // Without a real move the restored port would prove nothing. The exact port is left open, as
    // port + 1 may be taken and the search goes on from the base.
    ASSERT_NE (effect.getLocalPort(), port);
    effect.setLocalAddress ("127.0.0.3");
    effect.setRemoteAddress ("127.0.0.2");
    effect.setRemotePort (1);
    effect.setEnabled (false);

    effect.restoreSnapshot (snapshot);
    EXPECT_TRUE (effect.isEnabled());
    EXPECT_EQ (effect.getLocalPort(), port);
    EXPECT_FALSE (canBind (port, "127.0.0.1"));
    EXPECT_EQ (effect.getLocalAddress(), "127.0.0.1");
    EXPECT_EQ (effect.getRemoteAddress(), "");
    EXPECT_EQ (effect.getReplyPort(), client.getPort());

    // Emptied first, so that the packet awaited below can only be the new announcement.
    client.takePackets();
    effect.sendAlive();
    EXPECT_TRUE (client.waitForPackets (1)) << "announcements reach the controller that was talking";

    // A snapshot taken while off comes back off, its socket kept.
    effect.setEnabled (false);
    const auto off = effect.takeSnapshot();
    // Switched on again first, so that the restore has something to undo.
    effect.setEnabled (true);
    effect.restoreSnapshot (off);
    EXPECT_FALSE (effect.isEnabled());
    EXPECT_TRUE (effect.isBound());
    EXPECT_EQ (effect.getLocalPort(), port);
}

//==============================================================================
TEST (OscIdentifier, IsThirtyTwoLowerCaseHexDigitsAndNewForEveryInstance)
{
    TestEffect a, b;

    for (const auto* effect : { &a, &b })
    {
        EXPECT_EQ (effect->getInstanceId().length(), 32);
        EXPECT_TRUE (effect->getInstanceId().containsOnly ("0123456789abcdef")) << effect->getInstanceId();
    }

    EXPECT_NE (a.getInstanceId(), b.getInstanceId());
}

// Two endpoints share an identifier, and only the one that probes may give way. The holder must
// keep both its identifier and its reply address, since being asked is not the same as being
// controlled.
TEST (OscIdentifier, AnInstanceThatProbesADuplicateTakesANewOne)
{
    const auto base = portBaseForThisTest();
    TestEffect holder;
    holder.setPortSearchBase (base);
    ASSERT_TRUE (holder.openLocalPort (0));
    const auto holderId = holder.getInstanceId();

    // The prober takes over the holder's identifier and probes the ports
    // around it, its own among them.
    WarnedEffect prober;
    // The search starts one above the holder's port and the probe starts at the holder's port, so
    // the probed range takes in both endpoints.
    prober.setPortSearchBase (holder.getLocalPort() + 1);
    prober.setProbeBase (holder.getLocalPort());
    prober.applySettings (makeSettings (true, 0, "127.0.0.1", 0, "127.0.0.1", holderId.toRawUTF8()));
    ASSERT_TRUE (prober.isBound());
    ASSERT_LT (prober.getLocalPort(), holder.getLocalPort() + 100) << "the prober's own port is probed too";

    // The answer to the probe comes through the message loop, some time after applySettings() has
    // returned.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return prober.getInstanceId() != holderId; }));
    EXPECT_EQ (prober.getInstanceId().length(), 32);
    EXPECT_EQ (holder.getInstanceId(), holderId);
    EXPECT_EQ (holder.getReplyAddress(), "") << "a probe does not redirect the holder's replies";
    EXPECT_TRUE (prober.warnings.isEmpty());

    // A probe that meets no duplicate, the prober's own port included,
    // leaves the identifier alone.
    const auto ownId = prober.getInstanceId();
    OscSettings own;
    // Applying its own record makes the endpoint probe with the identifier it already has. Its own
    // answer must not be taken for a duplicate, and the pause gives such an answer time to arrive.
    prober.writeSettings (own);
    prober.applySettings (own);
    pumpMessages (200);
    EXPECT_EQ (prober.getInstanceId(), ownId);
}

// The round trip is sent after the notice, so its answer shows that the notice has been handled
// too; the test counts on packets being taken in the order they came.
TEST (OscIdentifier, SameUuidMakesTheInstanceTakeANewOne)
{
    TestEffect effect;
    ASSERT_TRUE (openOnTestPort (effect));
    const auto before = effect.getInstanceId();

    OscTestClient client;
    client.send (effect.getLocalPort(), juce::OSCMessage ("/TrevantTools/sameUUID"));
    ASSERT_TRUE (client.roundTrip (effect.getLocalPort()));
    EXPECT_NE (effect.getInstanceId(), before);
}

//==============================================================================
TEST (OscSettingsRecord, RoundTripsThroughWriteAndApply)
{
    const auto base = portBaseForThisTest();
    OscSettings settings;
    juce::String id;
    int port = 0;

    {
        TestEffect source;
        source.setPortSearchBase (base);
        ASSERT_TRUE (source.openLocalPort (0));
        source.setRemoteAddress ("127.0.0.1");
        source.setRemotePort (50000); // above 32767: the field is 16 bits wide
        source.writeSettings (settings);
        id = source.getInstanceId();
        port = source.getLocalPort();
    }

    // Checks the layout byte by byte, low byte first: 50000 is stored as 80 and 195, as 80 + 195 ·
    // 256 = 50000. The texts start at 6, 26 and 46, so each address field takes 20 bytes.
    const auto* bytes = reinterpret_cast<const uint8_t*> (&settings);
    EXPECT_EQ (bytes[0] | bytes[1] << 8, 1);
    EXPECT_EQ (bytes[2] | bytes[3] << 8, port);
    EXPECT_EQ (bytes[4] | bytes[5] << 8, 50000);
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes + 6), "127.0.0.1");
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes + 26), "127.0.0.1");
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (bytes + 46)), id);

    WarnedEffect target;
    // Starts the probe at the last port, away from the range these tests bind in.
    target.setProbeBase (65535);
    target.applySettings (settings);
    EXPECT_TRUE (target.isEnabled());
    EXPECT_TRUE (target.isBound());
    EXPECT_EQ (target.getLocalPort(), port);
    EXPECT_EQ (target.getLocalAddress(), "127.0.0.1");
    EXPECT_EQ (target.getRemoteAddress(), "127.0.0.1");
    EXPECT_EQ (target.getRemotePort(), 50000);
    EXPECT_EQ (target.getInstanceId(), id);
    EXPECT_TRUE (target.warnings.isEmpty());
}

// The record asks for the endpoint off, a remote address and another identifier. None of the three
// may get through, so a record applied in part would show.
TEST (OscSettingsRecord, IsIgnoredUnlessItsLocalAddressIsDotted)
{
    for (const auto* address : { "", "localhost", "1.2.3" })
    {
        WarnedEffect effect;
        const auto id = effect.getInstanceId();
        effect.applySettings (makeSettings (false, 9000, address, 9001, "10.0.0.9", "feedfeedfeedfeedfeedfeedfeedfeed"));

        EXPECT_TRUE (effect.isEnabled()) << address;
        EXPECT_EQ (effect.getRemoteAddress(), "") << address;
        EXPECT_EQ (effect.getInstanceId(), id) << address;
    }
}

TEST (OscSettingsRecord, AnAddressThisMachineLacksIsReplacedWithAWarning)
{
    WarnedEffect effect;
    juce::String foreign;

    // These addresses belong to ranges reserved for documentation, which a machine is not expected
    // to have. The first one missing from its own list is used.
    for (const auto* candidate : { "203.0.113.77", "198.51.100.77", "192.0.2.77" })
        if (foreign.isEmpty() && ! effect.getLocalAddresses().contains (candidate))
            foreign = candidate;

    effect.setPortSearchBase (portBaseForThisTest());
    effect.setProbeBase (65535);
    effect.applySettings (makeSettings (true, 0, foreign.toRawUTF8(), 0, "", ""));

    ASSERT_EQ (effect.warnings.size(), 1);
    EXPECT_EQ (effect.warnings[0], "Local IP address|" + foreign + " not available on this machine\n127.0.0.1 used");
    EXPECT_EQ (effect.getLocalAddress(), "127.0.0.1");
    EXPECT_TRUE (effect.isBound());
    EXPECT_EQ (effect.getInstanceId().length(), 32) << "an empty stored identifier keeps the current one";
}

// Being off does not void the record: its remote port and identifier are still taken over, only no
// socket is opened. A running endpoint that is switched off keeps its socket, but this one never
// had any.
TEST (OscSettingsRecord, SwitchedOffRecordTurnsTheEndpointOff)
{
    WarnedEffect effect;
    effect.applySettings (makeSettings (false, 9000, "127.0.0.1", 9001, "127.0.0.1", "feedfeedfeedfeedfeedfeedfeedfeed"));

    EXPECT_FALSE (effect.isEnabled());
    EXPECT_FALSE (effect.isBound());
    EXPECT_EQ (effect.getRemotePort(), 9001);
    EXPECT_EQ (effect.getInstanceId(), "feedfeedfeedfeedfeedfeedfeedfeed");
}

TEST (OscSettingsRecord, LongTextsAreCutToTheirFieldsOnACharacterBoundary)
{
    // 18 bytes and a two-byte character leave no room for the character and
    // the terminating zero: the character goes whole.
    TestEffect effect;
    effect.setRemoteAddress (juce::String ("0123456789abcdefgh") + juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));
    OscSettings settings;
    effect.writeSettings (settings);

    EXPECT_STREQ (settings.remoteAddress, "0123456789abcdefgh");
    // The zero in the last byte, together with the terminator at index 18, shows that no half of
    // the character was left behind.
    EXPECT_EQ (settings.remoteAddress[19], 0);
}
