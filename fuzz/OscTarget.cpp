// The OSC endpoint's packet decoder and request dispatcher, with the
// multi-tap delay as the owner of the endpoint. The first byte of an input
// chooses who sends it, the rest is the datagram:
//
//     0  any sender may be served (no remote address set)
//     1  the remote address is set, and the datagram comes from it
//     2  the remote address is another one: nothing may change
//     3  the endpoint is off: nothing may change
//
// No socket is ever bound, so no reply leaves the process.

#include <cstring>
#include <vector>

#include "FuzzTarget.h"
#include "FuzzedEffect.h"
#include "Tessils.h"
#include "osc/OscPacket.h"
#include "osc/OscPattern.h"

namespace
{
const char* const senderAddress = "127.0.0.1";
constexpr int senderPort = 9000;

/** An OSC datagram built byte by byte, as a controller sends it. */
class Datagram
{
public:
    Datagram& text (const std::string& s)
    {
        bytes.insert (bytes.end(), s.begin(), s.end());
        bytes.resize ((bytes.size() + 4) & ~(size_t) 3);
        return *this;
    }

    Datagram& word (uint32_t w)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back ((uint8_t) (w >> shift));

        return *this;
    }

    Datagram& number (float f)
    {
        uint32_t w;
        std::memcpy (&w, &f, 4);
        return word (w);
    }

    /** A bundle, time tag "immediately", around the elements. */
    static Datagram bundle (const std::vector<Datagram>& elements)
    {
        Datagram d;
        d.text ("#bundle").word (0).word (1);

        for (const auto& e : elements)
        {
            d.word ((uint32_t) e.bytes.size());
            d.bytes.insert (d.bytes.end(), e.bytes.begin(), e.bytes.end());
        }

        return d;
    }

    std::vector<uint8_t> bytes;
};

Datagram message (const std::string& address, const std::string& tags)
{
    Datagram d;
    d.text (address).text ("," + tags);
    return d;
}

/** A request naming the sender as the reply address, then its own tags. */
Datagram request (const std::string& address, const std::string& moreTags = {})
{
    return message (address, "sf" + moreTags).text (senderAddress).number ((float) senderPort);
}

bool isPrintablePattern (const juce::String& pattern)
{
    // JUCE keeps a pattern without its trailing slashes: "/" comes out empty.
    if (pattern.isEmpty())
        return true;

    if (! pattern.startsWithChar ('/'))
        return false;

    for (auto p = pattern.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p <= ' ' || *p > '~' || *p == '#')
            return false;

    return true;
}

/** What the decoder promises of a packet it takes, down to its elements. */
void requireWellFormed (const juce::OSCBundle::Element& element, int depth)
{
    fuzzRequire (depth <= 8, "bundles nest at most eight deep");

    if (element.isBundle())
    {
        for (const auto& inner : element.getBundle())
            requireWellFormed (inner, depth + 1);

        return;
    }

    fuzzRequire (isPrintablePattern (element.getMessage().getAddressPattern().toString()), "an address pattern is printable ASCII");
}

/** Whether a message could reach the setter: either form of the update. */
bool mayUpdate (const juce::OSCBundle::Element& element)
{
    if (! element.isMessage())
        return false;

    const auto pattern = element.getMessage().getAddressPattern().toString();
    return oscPatternMatches (pattern, "/TrevantTools/updateParameterValue") || pattern.startsWith ("/TrevantTools/updateParameter");
}

class OscTarget : public FuzzTarget
{
public:
    void writeSeeds (FuzzSeeds& seeds) override
    {
        auto add = [&seeds] (const juce::String& name, uint8_t sender, const Datagram& d)
        {
            std::vector<uint8_t> input { sender };
            input.insert (input.end(), d.bytes.begin(), d.bytes.end());
            seeds.add (name, input.data(), input.size());
        };

        const auto update = message ("/TrevantTools/updateParameterValue", "ff").number (3.0f).number (0.25f);

        for (const char* address : { "isAlive", "getPluginInfos", "getAllParameters", "getAllParametersValues" })
            add (address, 0, request (std::string ("/TrevantTools/") + address));

        for (const char* address : { "getParameterValue", "getParameterText", "getParameterName" })
            add (address, 0, message (std::string ("/TrevantTools/") + address, "f").number (4.0f));

        add ("getParameterValues", 0, request ("/TrevantTools/getParameterValues", "i").word (5));
        add ("isSameUUID", 0, request ("/TrevantTools/isSameUUID", "s").text ("0123456789abcdef0123456789abcdef"));
        add ("sameUUID", 0, message ("/TrevantTools/sameUUID", ""));
        add ("identify", 0, message ("/TrevantTools/identify", ""));

        for (uint8_t sender = 0; sender < 4; ++sender)
            add ("updateParameterValue-" + juce::String (sender), sender, update);

        add ("updateParameter-numbered", 0, message ("/TrevantTools/updateParameter7", "f").number (0.5f));
        add ("updateParameter-negative", 0, message ("/TrevantTools/updateParameter-2", "f").number (0.5f));
        add ("pattern-star", 0, message ("/TrevantTools/update*", "ff").number (6.0f).number (0.75f));
        add ("pattern-set", 0, message ("/TrevantTools/{getParameterValue,updateParameterValue}", "ff").number (2.0f).number (0.1f));
        add ("pattern-ranges", 0, message ("/Trevant?ools/[!a-f]dentify", ""));
        add ("blob-and-colour", 0, message ("/TrevantTools/updateParameterValue", "fbr").number (1.0f).word (5).text ("abcd").word (0x336699ff));
        add ("bundle", 0, Datagram::bundle ({ update, message ("/TrevantTools/updateParameter9", "f").number (0.9f) }));
        add ("nested-bundle", 0, Datagram::bundle ({ Datagram::bundle ({ Datagram::bundle ({ update }) }) }));
    }

    void run (const uint8_t* data, size_t size) override
    {
        if (size == 0)
            return;

        const auto sender = data[0] % 4;
        const auto* datagram = data + 1;
        const auto datagramSize = size - 1;

        const auto element = decodeOscPacket (datagram, datagramSize);

        if (element.has_value())
        {
            fuzzRequire (datagramSize % 4 == 0, "a packet is padded to four bytes");
            requireWellFormed (*element, 0);
        }

        auto& receiver = sender == 3 ? off : on;
        receiver.restore();
        receiver.get().setRemoteAddress (sender == 1 ? senderAddress : sender == 2 ? "10.0.0.7"
                                                                                   : "");
        receiver.get().receiveDatagram (datagram, datagramSize, senderAddress, senderPort);
        receiver.requireValuesInRange();

        if (sender >= 2 || ! element.has_value() || ! mayUpdate (*element))
            receiver.requireUnchanged ("only an update request that may be served changes the owner");
        else
            receiver.requireSound (FuzzedEffect::variantOf (data, size));
    }

private:
    static std::unique_ptr<MyEffect> makeOwner() { return std::make_unique<Tessils>(); }

    static std::unique_ptr<MyEffect> makeSwitchedOff()
    {
        auto owner = std::make_unique<Tessils>();
        owner->setEnabled (false);
        return owner;
    }

    FuzzedEffect on { makeOwner, 2, 2 }, off { makeSwitchedOff, 2, 2 };
};
} // namespace

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<OscTarget>();
}
