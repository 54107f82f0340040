/*
 * Builds OSC packets byte by byte and runs a small UDP client for the tests. OscBytes appends
 * big-endian words and zero-padded strings to one buffer, from which messages and bundles are put
 * together. OscTestClient sends and receives on the same socket; the receiver's callbacks store
 * packets from its network thread under the mutex, while the test's thread pumps messages until
 * enough have come and then takes them.
 */
#include "OscTestSupport.h"

#include <cstring>

#include "MessagePump.h"

//==============================================================================
OscBytes& OscBytes::string (const std::string& text)
{
    data.insert (data.end(), text.begin(), text.end());

    // At least one zero is written, as the terminator: "/a" becomes 4 bytes, while a text of 4
    // bytes becomes 8. The padding goes by the whole buffer's size, so it is right only if the
    // buffer was a multiple of four before.
    do
        data.push_back (0);
    while (data.size() % 4 != 0);

    return *this;
}

OscBytes& OscBytes::int32 (int32_t value)
{
    // Shifts the unsigned bits out from the top, as OSC numbers are big-endian: -7 becomes FF FF
    // FF F9.
    const auto bits = (uint32_t) value;

    for (int shift = 24; shift >= 0; shift -= 8)
        data.push_back ((uint8_t) (bits >> shift));

    return *this;
}

OscBytes& OscBytes::float32 (float value)
{
    int32_t bits = 0;
    // Copies the bit pattern rather than converting the value: 0.5f goes out as 3F 00 00 00.
    std::memcpy (&bits, &value, sizeof (bits));
    return int32 (bits);
}

// Adds neither padding nor a length, which is what lets the tests make broken packets.
OscBytes& OscBytes::raw (std::initializer_list<uint8_t> bytes)
{
    data.insert (data.end(), bytes.begin(), bytes.end());
    return *this;
}

// The tags are written as given, comma included, and are not compared with the arguments, so the
// two may disagree on purpose.
OscBytes OscBytes::message (const std::string& address, const std::string& tags, const OscBytes& arguments)
{
    OscBytes packet;
    packet.string (address).string (tags);
    packet.data.insert (packet.data.end(), arguments.data.begin(), arguments.data.end());
    return packet;
}

OscBytes OscBytes::bundle (const std::vector<OscBytes>& elements)
{
    OscBytes packet;
    // The two words form the 64-bit time tag with the value 1, which OSC defines as "immediately".
    packet.string ("#bundle").int32 (0).int32 (1);

    for (const auto& element : elements)
    {
        packet.int32 ((int32_t) element.size());
        packet.data.insert (packet.data.end(), element.data.begin(), element.data.end());
    }

    return packet;
}

//==============================================================================
OscTestClient::OscTestClient (const juce::String& clientAddress)
    : address (clientAddress)
{
    // The system picks the port. If the bind fails, port stays 0 and nothing is received.
    if (socket.bindToPort (0, address))
    {
        port = socket.getBoundPort();
        // Added before the receiver starts, so that no packet comes in unheard.
        receiver.addListener (this);
        receiver.connectToSocket (socket);
    }
}

OscTestClient::~OscTestClient()
{
    sender.disconnect();
    // Stops the network thread before the listener goes and before the list and mutex, which its
    // callbacks use, are destroyed.
    receiver.disconnect();
    receiver.removeListener (this);
}

bool OscTestClient::send (int targetPort, const juce::OSCMessage& message)
{
    // Sends from the socket that also receives, so the source port is the one getPort() reports.
    // It connects each time because the target may change between calls.
    return sender.connectToSocket (socket, "127.0.0.1", targetPort) && sender.send (message);
}

bool OscTestClient::sendRaw (int targetPort, const OscBytes& packet)
{
    return socket.write ("127.0.0.1", targetPort, packet.bytes().data(), (int) packet.size()) == (int) packet.size();
}

// Counts the packets now in the list, including those there before the call; takePackets() starts
// the count again. The lock is held only while looking, so the callbacks can add packets between
// two looks.
bool OscTestClient::waitForPackets (size_t count, int timeoutMilliseconds)
{
    return pumpMessagesUntil (
        [this, count]
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return packets.size() >= count;
        },
        timeoutMilliseconds);
}

std::vector<juce::OSCBundle::Element> OscTestClient::takePackets()
{
    const std::lock_guard<std::mutex> lock (mutex);
    std::vector<juce::OSCBundle::Element> taken;
    taken.swap (packets);
    return taken;
}

bool OscTestClient::roundTrip (int targetPort)
{
    // Called on the spot, so the lock is released again before the request is sent. With 2 packets
    // in the list, the wait below is for 3.
    const auto before = [this]
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return packets.size();
    }();

    return send (targetPort, replyRequest ("/TrevantTools/isAlive", *this)) && waitForPackets (before + 1);
}

void OscTestClient::oscMessageReceived (const juce::OSCMessage& message)
{
    const std::lock_guard<std::mutex> lock (mutex);
    packets.emplace_back (message);
}

void OscTestClient::oscBundleReceived (const juce::OSCBundle& bundle)
{
    const std::lock_guard<std::mutex> lock (mutex);
    packets.emplace_back (bundle);
}

//==============================================================================
juce::OSCMessage replyRequest (const juce::String& address, const OscTestClient& client)
{
    // A float holds each whole number up to 16777216 exactly, so no port number is rounded.
    return juce::OSCMessage (juce::OSCAddressPattern (address), client.getAddress(), (float) client.getPort());
}

std::vector<juce::OSCMessage> flatten (const std::vector<juce::OSCBundle::Element>& packets)
{
    std::vector<juce::OSCMessage> messages;

    for (const auto& packet : packets)
    {
        if (packet.isMessage())
        {
            messages.push_back (packet.getMessage());
        }
        else
        {
            // Copied into a vector so that flatten can call itself; bundles inside bundles are
            // thus unpacked where they stand, which keeps the order.
            std::vector<juce::OSCBundle::Element> inner (packet.getBundle().begin(), packet.getBundle().end());

            for (auto& message : flatten (inner))
                messages.push_back (message);
        }
    }

    return messages;
}
