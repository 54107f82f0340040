/*
 * Runs one UDP endpoint for OSC: it binds a socket, reads and decodes datagrams on a thread, and
 * hands them to the message thread for handling. A packet goes from Reader::run through
 * decodeOscPacket into Inbox::post, then from handleAsyncUpdate to dispatch, which notes the
 * sender for as long as the handler runs. Outgoing messages pass through connectSender, which
 * borrows the same socket, so a port must be bound before anything can be sent. Because reader and
 * sender both refer to the socket, closeSocket lets go of them first. The address helpers at the
 * top give every comparison, binding and connection one reading of dotted IPv4 text.
 */
#include "CodecOSC.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "../effect/MyThreads.h"
#include "OscPacket.h"

namespace
{
const char* const loopbackAddress = "127.0.0.1";
constexpr int portSearchCount = 1000;
constexpr int probeCount = 100;
constexpr int datagramBufferSize = 65536;

// Packets waiting for the message thread; beyond this a flood is dropped.
constexpr size_t maxPendingPackets = 256;

bool isPortNumber (int port) noexcept { return port >= 1 && port <= 65535; }

/** Strict dotted-quad IPv4: four decimal parts of at most three digits. */
std::optional<uint32_t> parseIPv4 (const juce::String& text)
{
    auto p = text.getCharPointer();
    uint32_t result = 0;

    for (int part = 0; part < 4; ++part)
    {
        // At the end of a short text such as "10.0.0" this reads the null terminator, which is no
        // dot, and returns before the pointer is used again.
        if (part > 0 && p.getAndAdvance() != '.')
            return {};

        uint32_t value = 0;
        int digits = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
        {
            // Three digits at most keep value below 1000, so it cannot overflow before the range
            // check.
            if (++digits > 3)
                return {};

            value = value * 10 + (uint32_t) (*p - '0');
        }

        // Refuses an empty part, as in "1..2.3", and a part such as 256.
        if (digits == 0 || value > 255)
            return {};

        result = result << 8 | value;
    }

    // Anything left after the fourth part, even a space, makes the text invalid.
    if (! p.isEmpty())
        return {};

    return result;
}

juce::String toDotted (uint32_t address)
{
    return juce::String (address >> 24) + "." + juce::String ((address >> 16) & 0xff) + "."
           + juce::String ((address >> 8) & 0xff) + "." + juce::String (address & 0xff);
}

// The canonical dotted form: the socket functions read a leading zero as octal.
std::optional<juce::String> canonicalIPv4 (const juce::String& text)
{
    if (auto address = parseIPv4 (text))
        return toDotted (*address);

    return {};
}

// 0.0.0.0 would bind every interface.
std::optional<juce::String> bindableIPv4 (const juce::String& text)
{
    if (auto address = parseIPv4 (text); address.has_value() && *address != 0)
        return toDotted (*address);

    return {};
}

bool isSameIPv4 (const juce::String& a, const juce::String& b)
{
    const auto first = parseIPv4 (a);
    // Two texts that fail to parse would give two empty optionals, which compare equal; the
    // has_value test keeps them from counting as the same address.
    return first.has_value() && first == parseIPv4 (b);
}

void writeField (char* field, size_t size, const juce::String& text)
{
    // Clearing the whole field first leaves no stale bytes behind a shorter text. copyToUTF8
    // counts the terminator within size, so a text that is too long is cut and still ends in a
    // null.
    std::memset (field, 0, size);
    text.copyToUTF8 (field, size);
}

juce::String readField (const char* field, size_t size)
{
    size_t length = 0;

    // A stored field need not hold a terminator, so the scan stops at the field's size as well.
    while (length < size && field[length] != 0)
        ++length;

    // Bytes that are not valid UTF-8 read as an empty string, which callers treat like an empty
    // field.
    if (! juce::CharPointer_UTF8::isValidString (field, (int) length))
        return {};

    return juce::String::fromUTF8 (field, (int) length);
}
} // namespace

//==============================================================================
struct CodecOSC::Packet
{
    juce::OSCBundle::Element element;
    juce::String senderAddress;
    int senderPort = 0;
};

// Hands packets from the reading thread to the message thread. Destroying it
// cancels a delivery still pending, so a packet that arrives as the endpoint
// goes is dropped.
class CodecOSC::Inbox : private juce::AsyncUpdater
{
public:
    explicit Inbox (CodecOSC& owner) : endpoint (owner) {}
    ~Inbox() override { cancelPendingUpdate(); }

    void post (Packet packet)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);

            // The newest packet is dropped, not the oldest. No trigger is needed here, since the
            // packets already queued have had theirs.
            if (packets.size() >= maxPendingPackets)
                return;

            packets.push_back (std::move (packet));
        }

        // Triggered after the lock is released. Several posts may lead to a single callback, which
        // is why handleAsyncUpdate takes the whole queue and not one packet.
        triggerAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override
    {
        std::deque<Packet> taken;

        {
            const std::lock_guard<std::mutex> lock (mutex);
            // Swapping keeps the lock short: the reading thread can go on posting while the
            // handlers run, and what it adds meanwhile triggers another update.
            taken.swap (packets);
        }

        for (const auto& packet : taken)
            endpoint.dispatch (packet);
    }

    CodecOSC& endpoint;
    std::mutex mutex;
    std::deque<Packet> packets;
};

// Reads the socket itself rather than through juce::OSCReceiver, which does
// not say who sent a datagram.
class CodecOSC::Reader : public juce::Thread
{
public:
    Reader (juce::DatagramSocket& socketToRead, Inbox& inboxToFill)
        : juce::Thread ("OSC endpoint"), socket (socketToRead), inbox (inboxToFill)
    {
    }

    // run uses the members of this class, so the thread has to be stopped here, before they and
    // the juce::Thread base are destroyed.
    ~Reader() override { stopThreadAndWait (*this); }

    void run() override
    {
        // A UDP datagram's length is a 16-bit number, so this buffer holds the largest one whole.
        juce::HeapBlock<uint8_t> buffer ((size_t) datagramBufferSize);

        while (! threadShouldExit())
        {
            // Waiting 50 ms at most lets the loop look at threadShouldExit about twenty times a
            // second even when nothing arrives.
            const auto ready = socket.waitUntilReady (true, 50);

            if (ready < 0)
            {
                // A pending socket error is cleared by reporting it: try again.
                wait (50);
                continue;
            }

            if (ready == 0)
                continue;

            juce::String address;
            int port = 0;
            // Does not block: if the datagram is gone by now, the loop must still get back to its
            // exit check.
            const auto size = socket.read (buffer.get(), datagramBufferSize, false, address, port);

            if (size <= 0)
                continue;

            // Decoding happens on this thread, so malformed data is dropped here and takes no
            // place in the inbox.
            if (auto element = decodeOscPacket (buffer.get(), (size_t) size))
                inbox.post ({ *element, address, port });
        }
    }

private:
    juce::DatagramSocket& socket;
    Inbox& inbox;
};

//==============================================================================
CodecOSC::CodecOSC()
    : instanceId (juce::Uuid().toString()),
      inbox (std::make_unique<Inbox> (*this))
{
}

CodecOSC::~CodecOSC()
{
    // The order matters: closing the socket ends the reader, which posts to the inbox, and only
    // then may the inbox go. Resetting the inbox cancels a pending update that would otherwise
    // call dispatch on a half-destroyed object.
    closeSocket();
    inbox.reset();
    disconnectSender();
}

void CodecOSC::closeSocket()
{
    // The sender and the reading thread both work on the socket object without owning it, so both
    // must be finished before it is deleted. localPort and boundAddress keep their last values.
    disconnectSender();
    reader.reset();
    socket.reset();
}

//==============================================================================
bool CodecOSC::openLocalPort (int port)
{
    return enabled && bindSocket (port);
}

void CodecOSC::closeLocalPort()
{
    closeSocket();
}

bool CodecOSC::bindSocket (int port)
{
    // The old socket goes first so that its own port is free to be bound again. The price is that
    // a failure further down leaves the endpoint unbound.
    closeSocket();

    // An unchosen local address means the loopback address, never every interface.
    const auto address = localAddress.isEmpty() ? std::optional<juce::String> (loopbackAddress)
                                                : bindableIPv4 (localAddress);

    if (! address.has_value())
        return false;

    auto candidate = std::make_unique<juce::DatagramSocket> (false);
    // With reuse on, two instances could share a port; with it off, binding a taken port fails and
    // the search moves on.
    candidate->setEnablePortReuse (false);
    // Port 0 is filtered out because binding to it would succeed on a port of the system's
    // choosing, outside the search range.
    auto bound = isPortNumber (port) && candidate->bindToPort (port, *address);

    // A base of 1123 tries 1123 to 2122; a base of 65000 ends at 65535.
    for (int p = portSearchBase; ! bound && p < portSearchBase + portSearchCount && isPortNumber (p); ++p)
        bound = candidate->bindToPort (p, *address);

    // Nothing has been stored yet, so localPort still holds the earlier port for a later attempt.
    if (! bound)
        return false;

    socket = std::move (candidate);
    localPort = socket->getBoundPort();
    boundAddress = *address;
    // Created last, when the socket has its final owner and the port and address are recorded; the
    // reader keeps a reference to the socket object itself.
    reader = std::make_unique<Reader> (*socket, *inbox);
    reader->startThread();
    return true;
}

void CodecOSC::setEnabled (bool on)
{
    enabled = on;

    // localPort is 0 until a port has been bound, so the first call searches; later calls try the
    // previous port first. Failure is not reported here, but isBound shows it.
    if (on)
        openLocalPort (localPort);
}

//==============================================================================
juce::String CodecOSC::getLocalAddress()
{
    if (localAddress.isNotEmpty())
        return localAddress;

    for (const auto& address : getLocalAddresses())
    {
        if (! address.startsWith ("169.254") && ! address.startsWith ("224.0.0"))
        {
            localAddress = address;
            return localAddress;
        }
    }

    return {};
}

void CodecOSC::setLocalAddress (const juce::String& address)
{
    // The form is not checked here: bindSocket refuses text that is not dotted IPv4, and takes an
    // empty one as loopback.
    localAddress = address.trim();
}

const juce::StringArray& CodecOSC::getLocalAddresses()
{
    // The list is kept after the first call, so a network adapter added later shows up only after
    // refreshLocalAddresses.
    if (! localAddressesGathered)
        refreshLocalAddresses();

    return localAddresses;
}

void CodecOSC::refreshLocalAddresses()
{
    // The loopback address comes first so that an endpoint nobody has set up
    // stays reachable from this machine only.
    localAddresses.clearQuick();
    localAddresses.add (loopbackAddress);

    // The argument false leaves out IPv6. The system may list the loopback address too, hence the
    // check for duplicates.
    for (const auto& address : juce::IPAddress::getAllAddresses (false))
        if (! address.isNull())
            localAddresses.addIfNotAlreadyThere (address.toString());

    localAddressesGathered = true;
}

void CodecOSC::setRemoteAddress (const juce::String& address)
{
    // Stored as typed, apart from trimming; it is parsed when it is compared or connected to.
    remoteAddress = address.trim();
    replyAddress = remoteAddress;
}

void CodecOSC::setRemotePort (int port)
{
    remotePort = port;
    replyPort = port;
}

void CodecOSC::setPortSearchBase (int port)
{
    portSearchBase = juce::jlimit (1, 65535, port);
}

void CodecOSC::setProbeBase (int port)
{
    probeBase = juce::jlimit (1, 65535, port);
}

void CodecOSC::renewInstanceId()
{
    instanceId = juce::Uuid().toString();
}

//==============================================================================
bool CodecOSC::connectSender (const juce::String& address, int port)
{
    // Dropping the old connection before the checks means that a refused peer leaves nothing
    // connected.
    disconnectSender();

    const auto target = canonicalIPv4 (address);

    if (socket == nullptr || ! target.has_value() || ! isPortNumber (port))
        return false;

    // Sending through the bound socket gives each datagram the endpoint's own port as its source,
    // which isRequestFromSelf relies on to recognise it.
    senderConnected = sender.connectToSocket (*socket, *target, port);
    return senderConnected;
}

bool CodecOSC::sendMessage (const juce::OSCMessage& message)
{
    return senderConnected && sender.send (message);
}

bool CodecOSC::sendBundle (const juce::OSCBundle& bundle)
{
    return senderConnected && sender.send (bundle);
}

void CodecOSC::disconnectSender()
{
    sender.disconnect();
    senderConnected = false;
}

bool CodecOSC::sendTo (const juce::String& address, int port, const juce::OSCMessage& message)
{
    const auto sent = connectSender (address, port) && sendMessage (message);
    // Disconnects even after a failure, and ends a connection the caller had open, so do not call
    // this between connectSender and sendBundle.
    disconnectSender();
    return sent;
}

bool CodecOSC::sendReply (const juce::OSCMessage& message)
{
    return sendTo (replyAddress, replyPort, message);
}

void CodecOSC::sendAlive()
{
    if (! enabled)
        return;

    // The port travels as float32, which holds every port number exactly.
    sendReply (juce::OSCMessage ("/TrevantTools/alive", getLocalAddress(), (float) localPort, instanceId, getEndpointName()));
}

//==============================================================================
void CodecOSC::writeSettings (OscSettings& settings)
{
    settings = OscSettings();
    settings.enabled = enabled ? 1 : 0;
    settings.localPort = (uint16_t) (localPort & 0xffff);
    settings.remotePort = (uint16_t) (remotePort & 0xffff);
    // The address in use, so that a record of an endpoint nobody set up
    // still reads back.
    writeField (settings.localAddress, sizeof (settings.localAddress), getLocalAddress());
    writeField (settings.remoteAddress, sizeof (settings.remoteAddress), remoteAddress);
    writeField (settings.instanceId, sizeof (settings.instanceId), instanceId);
}

void CodecOSC::applySettings (const OscSettings& settings)
{
    const auto storedLocalAddress = readField (settings.localAddress, sizeof (settings.localAddress));

    // Only the shape is tested, so "a.b.c.d" passes and is dealt with below as an address this
    // machine lacks. An empty or unreadable field leaves the endpoint untouched.
    if (! storedLocalAddress.matchesWildcard ("*.*.*.*", true))
        return;

    enabled = settings.enabled == 1;
    setRemoteAddress (readField (settings.remoteAddress, sizeof (settings.remoteAddress)));
    setRemotePort (settings.remotePort);

    // A record without an identifier keeps the present one.
    if (const auto storedId = readField (settings.instanceId, sizeof (settings.instanceId)); storedId.isNotEmpty())
        instanceId = storedId;

    // The remote, its port and the identifier are taken over even from a record that is off; only
    // the binding and the probe are left out.
    if (! enabled)
        return;

    // The address is settled before the port opens, so that the socket binds to it.
    if (getLocalAddresses().contains (storedLocalAddress))
    {
        localAddress = storedLocalAddress;
    }
    else
    {
        // Emptied first, because getLocalAddress returns an address already chosen without looking
        // at the list.
        localAddress = {};
        const auto chosen = getLocalAddress();
        showWarning ("Local IP address", storedLocalAddress + " not available on this machine\n" + chosen + " used");
    }

    // Must come before the probe is built: a search may change localPort, and the probe names the
    // port where the answer is expected.
    openLocalPort (settings.localPort);

    // Another instance that holds the same identifier answers "sameUUID".
    const juce::OSCMessage probe ("/TrevantTools/isSameUUID", getLocalAddress(), (float) localPort, instanceId);

    // From base 1123 this probes 1123 to 1222. The endpoint's own port is left out when the remote
    // is this very address, as the probe would only reach itself. With no remote address or no
    // socket, sendTo fails and nothing leaves.
    for (int p = probeBase; p < probeBase + probeCount && isPortNumber (p); ++p)
        if (! (p == localPort && isSameIPv4 (remoteAddress, boundAddress)))
            sendTo (remoteAddress, p, probe);
}

CodecOSC::Snapshot CodecOSC::takeSnapshot() const
{
    Snapshot snapshot;
    snapshot.enabled = enabled;
    snapshot.bound = isBound();
    snapshot.localPort = localPort;
    snapshot.boundAddress = boundAddress;
    // The raw member, not getLocalAddress(), which would turn "none chosen" into a choice.
    snapshot.localAddress = localAddress;
    snapshot.remoteAddress = remoteAddress;
    snapshot.remotePort = remotePort;
    snapshot.replyAddress = replyAddress;
    snapshot.replyPort = replyPort;
    return snapshot;
}

void CodecOSC::restoreSnapshot (const Snapshot& snapshot)
{
    if (! snapshot.bound)
    {
        closeSocket();
        localPort = snapshot.localPort;
    }
    else if (! isBound() || localPort != snapshot.localPort || boundAddress != snapshot.boundAddress)
    {
        // Back to the address the socket was on, which the chosen local
        // address need not be until the next openLocalPort.
        localAddress = snapshot.boundAddress;
        // Not openLocalPort, which refuses while the endpoint is off: a socket can stay bound in
        // that state and has to be restored too.
        bindSocket (snapshot.localPort);
    }

    // The fields are assigned directly because setRemoteAddress and setRemotePort would also
    // redirect the replies. This also replaces the local address borrowed above for binding.
    enabled = snapshot.enabled;
    localAddress = snapshot.localAddress;
    remoteAddress = snapshot.remoteAddress;
    remotePort = snapshot.remotePort;
    replyAddress = snapshot.replyAddress;
    replyPort = snapshot.replyPort;
}

void CodecOSC::showWarning (const juce::String& title, const juce::String& message)
{
    // Returns at once, without waiting for the box to be closed, so applySettings goes on to open
    // the port.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton ("OK"),
                                  nullptr);
}

//==============================================================================
void CodecOSC::dispatch (const Packet& packet)
{
    // The sender is known only while the handler runs; afterwards address and port go back to
    // empty and 0. A handler that put its work off until later would find isRequestAllowed false.
    const juce::ScopedValueSetter<bool> handling (handlingRequest, true);
    const juce::ScopedValueSetter<juce::String> senderAddress (requestSenderAddress, packet.senderAddress, {});
    const juce::ScopedValueSetter<int> senderPort (requestSenderPort, packet.senderPort, 0);

    if (packet.element.isMessage())
        oscMessageReceived (packet.element.getMessage());
    else
        oscBundleReceived (packet.element.getBundle());
}

void CodecOSC::receiveDatagram (const void* data, size_t size, const juce::String& senderAddress, int senderPort)
{
    if (auto element = decodeOscPacket (data, size))
        dispatch ({ *element, senderAddress, senderPort });
}

bool CodecOSC::isRequestAllowed() const
{
    return handlingRequest && enabled && (remoteAddress.isEmpty() || isSameIPv4 (requestSenderAddress, remoteAddress));
}

bool CodecOSC::isRequestFromSelf() const
{
    return handlingRequest && socket != nullptr && requestSenderPort == localPort
           && isSameIPv4 (requestSenderAddress, boundAddress);
}

bool CodecOSC::readReplyAddress (const juce::OSCMessage& request, juce::String& address, int& port) const
{
    if (! handlingRequest || request.size() < 2 || ! request[0].isString() || ! request[1].isFloat32())
        return false;

    const auto named = parseIPv4 (request[0].getString());
    const auto namedPort = request[1].getFloat32();
    // named is known to hold a value here, so an empty or unreadable remote address cannot match
    // it.
    const auto permitted = named.has_value() && (named == parseIPv4 (requestSenderAddress) || named == parseIPv4 (remoteAddress));

    // The range is checked before the conversion to int, which is undefined for values int cannot
    // hold. Fractions are cut off: 9000.7 gives 9000, while 0.9 is refused.
    if (! permitted || ! std::isfinite (namedPort) || namedPort < 1.0f || namedPort >= 65536.0f)
        return false;

    // The outputs are written only on success.
    address = toDotted (*named);
    port = (int) namedPort;
    return true;
}

bool CodecOSC::takeReplyAddress (const juce::OSCMessage& request)
{
    juce::String address;
    int port = 0;

    if (! readReplyAddress (request, address, port))
        return false;

    replyAddress = address;
    replyPort = port;
    return true;
}
