#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <juce_osc/juce_osc.h>

/** Builds OSC packets byte by byte, independently of JUCE's encoder, so that
    tests can send both well-formed and deliberately broken datagrams. */
class OscBytes
{
public:
    OscBytes& string (const std::string& text);
    OscBytes& int32 (int32_t value);
    OscBytes& float32 (float value);
    OscBytes& raw (std::initializer_list<uint8_t> bytes);

    /** A message: address, type tags and the arguments already added. */
    static OscBytes message (const std::string& address, const std::string& tags, const OscBytes& arguments);

    /** A bundle, time tag "immediately", holding the given elements. */
    static OscBytes bundle (const std::vector<OscBytes>& elements);

    const std::vector<uint8_t>& bytes() const noexcept { return data; }
    size_t size() const noexcept { return data.size(); }

private:
    std::vector<uint8_t> data;
};

/** A controller on the loopback network: one UDP socket that sends requests
    and collects what comes back, decoded by JUCE's own OSC reader. */
class OscTestClient : private juce::OSCReceiver::Listener<juce::OSCReceiver::RealtimeCallback>
{
public:
    explicit OscTestClient (const juce::String& address = "127.0.0.1");
    ~OscTestClient() override;

    const juce::String& getAddress() const noexcept { return address; }
    int getPort() const noexcept { return port; }

    bool send (int targetPort, const juce::OSCMessage& message);
    bool sendRaw (int targetPort, const OscBytes& packet);

    /** Pumps the message loop until count packets have arrived in all. */
    bool waitForPackets (size_t count, int timeoutMilliseconds = 3000);

    /** The packets received so far, in arrival order; the list is emptied. */
    std::vector<juce::OSCBundle::Element> takePackets();

    /** Sends isAlive naming this client and waits for the reply, so that
        everything sent before it has been handled when it returns. */
    bool roundTrip (int targetPort);

private:
    void oscMessageReceived (const juce::OSCMessage& message) override;
    void oscBundleReceived (const juce::OSCBundle& bundle) override;

    juce::String address;
    juce::DatagramSocket socket { false };
    juce::OSCReceiver receiver;
    juce::OSCSender sender;
    int port = 0;
    std::mutex mutex;
    std::vector<juce::OSCBundle::Element> packets;
};

/** A request naming the client as the reply address: (s address, f port, ...). */
juce::OSCMessage replyRequest (const juce::String& address, const OscTestClient& client);

/** The messages of the packets, bundles unpacked in order. */
std::vector<juce::OSCMessage> flatten (const std::vector<juce::OSCBundle::Element>& packets);
