#pragma once

#include <memory>

#include <juce_osc/juce_osc.h>

#include "OscSettings.h"

/** The OSC endpoint of an effect instance: one UDP socket on which requests
    arrive, and the sender that answers them and announces the instance.

    No port is open until openLocalPort or setEnabled (true) is called. The
    socket binds to the endpoint's local address, and to the loopback address
    while none is chosen: never to every interface. A thread reads the socket
    and hands each well-formed packet, with the address it came from, to the
    message thread, where oscMessageReceived and oscBundleReceived run; this
    class ignores both. Replies and announcements leave from the endpoint's
    own socket, and only to dotted IPv4 addresses.

    Everything but the reading thread runs on the message thread.
*/
class CodecOSC : public juce::OSCReceiver::Listener<juce::OSCReceiver::MessageLoopCallback>
{
public:
    CodecOSC();
    ~CodecOSC() override;

    //==============================================================================
    /** Binds the socket, anew, to a port of the local address: the given port
        when it can be bound, otherwise the first of the 1000 ports from the
        search base (1123) that can. Port 0 goes straight to the search.
        Returns false, with nothing bound and the local port unchanged, when
        the endpoint is off or no port can be bound. */
    bool openLocalPort (int port);

    /** Closes the socket; the local port is kept for the next openLocalPort. */
    void closeLocalPort();

    /** Switches the endpoint on or off. On rebinds the local port; off keeps
        the socket bound but ignores every request and sends nothing. */
    void setEnabled (bool on);
    bool isEnabled() const noexcept { return enabled; }

    /** Whether a socket is bound and read. */
    bool isBound() const noexcept { return socket != nullptr; }

    /** The port bound by the last successful openLocalPort. */
    int getLocalPort() const noexcept { return localPort; }

    /** The address the endpoint reports in its replies and binds to: the one
        chosen, or else the first of getLocalAddresses() that is neither
        link-local nor multicast, which then becomes the chosen one. */
    juce::String getLocalAddress();

    /** Chooses the local address; the socket moves to it at the next
        openLocalPort. */
    void setLocalAddress (const juce::String& address);

    /** This machine's IPv4 addresses in dotted form, the loopback address
        first; gathered on first use. */
    const juce::StringArray& getLocalAddresses();
    void refreshLocalAddresses();

    /** The controller the user set up. While its address is set, only
        requests sent from that address are handled; requests never change
        it. Setting either part also points the replies at it. */
    const juce::String& getRemoteAddress() const noexcept { return remoteAddress; }
    void setRemoteAddress (const juce::String& address);
    int getRemotePort() const noexcept { return remotePort; }
    void setRemotePort (int port);

    /** Where replies and announcements go: the remote set up by the user, or
        the address and port that the last request naming a reply address
        gave (its sender's own, or the remote's). */
    const juce::String& getReplyAddress() const noexcept { return replyAddress; }
    int getReplyPort() const noexcept { return replyPort; }

    /** 32 lower-case hexadecimal digits, new for every instance. */
    const juce::String& getInstanceId() const noexcept { return instanceId; }

    /** The first port of the search of openLocalPort [1123]. */
    int getPortSearchBase() const noexcept { return portSearchBase; }
    void setPortSearchBase (int port);

    /** The first of the 100 controller ports that applySettings probes for an
        instance with the same identifier [1123]. */
    int getProbeBase() const noexcept { return probeBase; }
    void setProbeBase (int port);

    /** Announces the instance with "/TrevantTools/alive" (local address,
        local port, identifier, name) where replies go. Sends nothing while
        the endpoint is off or unbound, or while replies go nowhere. */
    void sendAlive();

    /** Writes the settings in force, with the local address in use. */
    void writeSettings (OscSettings& settings);

    /** Takes a settings record over: ignored unless its local address is in
        dotted form. When the record is on, the endpoint moves to its local
        address (with a warning when this machine has no such address) and
        port, then probes the controller's ports for an instance that holds
        the same identifier. */
    void applySettings (const OscSettings& settings);

    /** Everything a settings dialog may change, with whether and where the
        socket was bound, so that a cancelled edit can be undone exactly. */
    struct Snapshot
    {
        bool enabled = true;
        bool bound = false;
        int localPort = 0;
        juce::String boundAddress, localAddress;
        juce::String remoteAddress;
        int remotePort = 0;
        juce::String replyAddress;
        int replyPort = 0;
    };

    Snapshot takeSnapshot() const;

    /** Puts a snapshot back: the socket is rebound only when it was bound
        elsewhere, and closed when it was not bound; no port search beyond a
        taken port, no probe, no warning. */
    void restoreSnapshot (const Snapshot& snapshot);

    /** Decodes a datagram and handles it at once, as a datagram that the
        socket reads from that sender is handled; a malformed one is
        dropped. Message thread. For tests and fuzzing, which reach the
        handling without a socket. */
    void receiveDatagram (const void* data, size_t size, const juce::String& senderAddress, int senderPort);

    //==============================================================================
    void oscMessageReceived (const juce::OSCMessage&) override {}
    void oscBundleReceived (const juce::OSCBundle&) override {}

protected:
    /** True while oscMessageReceived handles a packet from the socket whose
        sender may be served: the endpoint is on, and no remote address is
        set or the packet came from it. */
    bool isRequestAllowed() const;

    /** True when the packet being handled came from the endpoint's own socket. */
    bool isRequestFromSelf() const;

    /** Reads the reply address and port that a request names in its first two
        arguments (string, float32). False when they are missing, mistyped,
        out of range, or when the address is neither the sender's own nor the
        remote's: a request cannot direct replies at anyone else. */
    bool readReplyAddress (const juce::OSCMessage& request, juce::String& address, int& port) const;

    /** readReplyAddress, then replies go there. */
    bool takeReplyAddress (const juce::OSCMessage& request);

    /** Connects the sender to a peer through the endpoint's socket. False,
        with nothing connected, while no port is bound or when the peer is not
        a dotted IPv4 address with a port from 1 to 65535. */
    bool connectSender (const juce::String& address, int port);
    bool sendMessage (const juce::OSCMessage& message);
    bool sendBundle (const juce::OSCBundle& bundle);
    void disconnectSender();

    /** Connects, sends one message and disconnects. */
    bool sendTo (const juce::String& address, int port, const juce::OSCMessage& message);
    bool sendReply (const juce::OSCMessage& message);

    void renewInstanceId();

    /** The name that sendAlive announces. */
    virtual juce::String getEndpointName() { return {}; }

    /** Shows a warning box; the settings use it. */
    virtual void showWarning (const juce::String& title, const juce::String& message);

private:
    class Inbox;
    class Reader;
    struct Packet;

    void dispatch (const Packet& packet);
    bool bindSocket (int port);
    void closeSocket();

    juce::OSCSender sender;
    bool enabled = true;
    std::unique_ptr<juce::DatagramSocket> socket;
    int32_t localPort = 0;
    int32_t remotePort = 0;
    int32_t portSearchBase = 1123;
    juce::String localAddress;
    juce::String remoteAddress;
    juce::String instanceId;
    juce::StringArray localAddresses;
    int32_t probeBase = 1123;

    juce::String replyAddress;
    int replyPort = 0;
    bool localAddressesGathered = false;
    juce::String boundAddress;
    juce::String requestSenderAddress;
    int requestSenderPort = 0;
    bool handlingRequest = false;
    bool senderConnected = false;
    std::unique_ptr<Inbox> inbox;
    std::unique_ptr<Reader> reader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CodecOSC)
};
