/*
 * Answers the OSC requests that a controller or another instance sends to an effect.
 * oscMessageReceived first checks that there is an owner and that the sender may be served, then
 * findRequest turns the address pattern into a Request, and the chosen case reads its arguments,
 * calls the owner and replies. Requests that name a reply address redirect the endpoint's replies
 * through takeReplyAddress, and later requests that name none are answered there. Indexes and
 * values pass the read helpers before they reach the owner, and a request with bad arguments is
 * dropped without an answer.
 */
#include "CodecOSCReceiver.h"

#include <cmath>
#include <utility>

#include "../effect/MyEffect.h"
#include "OscPattern.h"

namespace
{
enum class Request
{
    none,
    isAlive,
    getPluginInfos,
    getAllParameters,
    getAllParametersValues,
    updateParameterValue,
    getParameterValues,
    updateParameter,
    getParameterValue,
    getParameterText,
    getParameterName,
    isSameUUID,
    sameUUID,
    identify
};

// In the order they are tried: the first match wins. The numbered update,
// which has no fixed address, is tried after getParameterValues.
const std::pair<const char*, Request> requestsBeforeNumbered[] = {
    { "/TrevantTools/isAlive", Request::isAlive },
    { "/TrevantTools/getPluginInfos", Request::getPluginInfos },
    { "/TrevantTools/getAllParameters", Request::getAllParameters },
    { "/TrevantTools/getAllParametersValues", Request::getAllParametersValues },
    { "/TrevantTools/updateParameterValue", Request::updateParameterValue },
    { "/TrevantTools/getParameterValues", Request::getParameterValues },
};

// Reached only by patterns that do not begin with the numbered prefix.
const std::pair<const char*, Request> requestsAfterNumbered[] = {
    { "/TrevantTools/getParameterValue", Request::getParameterValue },
    { "/TrevantTools/getParameterText", Request::getParameterText },
    { "/TrevantTools/getParameterName", Request::getParameterName },
    { "/TrevantTools/isSameUUID", Request::isSameUUID },
    { "/TrevantTools/sameUUID", Request::sameUUID },
    { "/TrevantTools/identify", Request::identify },
};

const char* const numberedUpdatePrefix = "/TrevantTools/updateParameter";

// No request address comes near this; longer patterns are not worth matching.
constexpr int maxPatternLength = 256;

constexpr int parametersPerBundle = 40;

Request findRequest (const juce::String& pattern)
{
    if (pattern.length() > maxPatternLength)
        return Request::none;

    for (const auto& [address, request] : requestsBeforeNumbered)
        if (oscPatternMatches (pattern, address))
            return request;

    // A plain text comparison, not pattern matching. "/TrevantTools/updateParameterValue" begins
    // with this prefix too, so it must be tried in the first table or it would be taken for a
    // numbered update of parameter 0.
    if (pattern.startsWith (numberedUpdatePrefix))
        return Request::updateParameter;

    for (const auto& [address, request] : requestsAfterNumbered)
        if (oscPatternMatches (pattern, address))
            return request;

    return Request::none;
}

/** A parameter index sent as float32, truncated. */
bool readFloatIndex (const juce::OSCMessage& message, int argument, int count, int& index)
{
    // The size is tested first, since the argument may not exist.
    if (message.size() <= argument || ! message[argument].isFloat32())
        return false;

    const auto value = message[argument].getFloat32();

    // Checked before the conversion, which is undefined outside int's range.
    if (! std::isfinite (value) || value <= -1.0f || value >= (float) count)
        return false;

    // Truncation goes toward zero: 3.7 gives 3, and -0.5 gives 0.
    index = (int) value;
    // Still needed when count is 0: -0.5 passes the test above and becomes index 0, which does not
    // exist.
    return index >= 0 && index < count;
}

bool readIntIndex (const juce::OSCMessage& message, int argument, int count, int& index)
{
    if (message.size() <= argument || ! message[argument].isInt32())
        return false;

    index = message[argument].getInt32();
    return index >= 0 && index < count;
}

/** The index at the end of a numbered update's address: its trailing
        decimal digits, negative after a '-', 0 when there are none. */
bool readAddressIndex (const juce::String& address, int count, int& index)
{
    auto start = address.length();

    // Walks back over the digits at the end: for "/TrevantTools/updateParameter/12" start stops
    // just before the 1, leaving two digits.
    while (start > 0 && juce::CharacterFunctions::isDigit (address[start - 1]))
        --start;

    const auto digits = address.length() - start;

    // Nine digits make at most 999999999, which fits an int; longer numbers are refused instead of
    // overflowing.
    if (digits > 9)
        return false;

    auto value = digits > 0 ? address.substring (start).getIntValue() : 0;

    // Without the sign, an address ending in "-3" would change parameter 3; as -3 it fails the
    // range check below.
    if (digits > 0 && start > 0 && address[start - 1] == '-')
        value = -value;

    index = value;
    return index >= 0 && index < count;
}

bool readValue (const juce::OSCMessage& message, int argument, float& value)
{
    if (message.size() <= argument || ! message[argument].isFloat32())
        return false;

    value = message[argument].getFloat32();

    // Must come before the clamp, which would let NaN through because every comparison with it is
    // false. Infinities are refused too, not clamped.
    if (! std::isfinite (value))
        return false;

    // Finite values outside the range are pulled in and still count as valid: 1.5 becomes 1.
    value = juce::jlimit (0.0f, 1.0f, value);
    return true;
}
} // namespace

//==============================================================================
juce::String CodecOSCReceiver::getEndpointName()
{
    // The owner is tested here as well because sendAlive asks for the name without going through
    // oscMessageReceived.
    return owner != nullptr ? owner->getName() : juce::String();
}

void CodecOSCReceiver::oscMessageReceived (const juce::OSCMessage& message)
{
    // isRequestAllowed holds only while a packet is being dispatched, so calling this method
    // directly does nothing.
    if (owner == nullptr || ! isRequestAllowed())
        return;

    const auto pattern = message.getAddressPattern().toString();
    // The upper bound for the index checks below, so that the owner is never asked for a parameter
    // outside its range.
    const auto count = owner->getParameterCount();
    int index = 0;
    float value = 0.0f;

    switch (findRequest (pattern))
    {
        case Request::isAlive:
            // takeReplyAddress comes first because sendReply uses the address it stores; when it
            // fails, nothing is sent and the old reply address stays.
            if (takeReplyAddress (message))
                sendReply (juce::OSCMessage ("/TrevantTools/alive", getLocalAddress(), (float) getLocalPort(), getInstanceId(), owner->getName(), (float) count));
            break;

        case Request::getPluginInfos:
            if (takeReplyAddress (message))
                sendReply (juce::OSCMessage ("/TrevantTools/sendPluginInfos", getLocalAddress(), (float) getLocalPort(), getInstanceId(), owner->getWrapperTypeName(), owner->getHostName(), owner->getTrackName()));
            break;

        case Request::getAllParameters:
            if (takeReplyAddress (message))
                sendParameterTable (true);
            break;

        case Request::getAllParametersValues:
            if (takeReplyAddress (message))
                sendParameterTable (false);
            break;

        case Request::updateParameterValue:
            // Both arguments must be valid before the owner is touched.
            if (readFloatIndex (message, 0, count, index) && readValue (message, 1, value))
                owner->setParameterFromEditor (index, value);
            break;

        case Request::getParameterValues:
            // Arguments 0 and 1 hold the reply address and port, so the index is the third. It is
            // checked first: a bad index then leaves the reply address as it was.
            if (readIntIndex (message, 2, count, index) && takeReplyAddress (message))
                sendReply (juce::OSCMessage ("/TrevantTools/sendParameterValues", getLocalAddress(), (float) getLocalPort(), (juce::int32) index, owner->getParameterValue (index), owner->getParameterValueText (index)));
            break;

        case Request::updateParameter:
            // The index is part of the address here, so the value is the first argument.
            if (readAddressIndex (pattern, count, index) && readValue (message, 0, value))
                owner->setParameterFromEditor (index, value);
            break;

        case Request::getParameterValue:
            // This request and the two below name no reply address: argument 0 is the index, and
            // the answer goes wherever replies currently go. It carries the value alone, whereas
            // sendParameterTable uses the same address with the index in front.
            if (readFloatIndex (message, 0, count, index))
                sendReply (juce::OSCMessage ("/TrevantTools/sendParameterValue", owner->getParameterValue (index)));
            break;

        case Request::getParameterText:
            if (readFloatIndex (message, 0, count, index))
                sendReply (juce::OSCMessage ("/TrevantTools/sendParameterText", owner->getParameterValueText (index)));
            break;

        case Request::getParameterName:
            if (readFloatIndex (message, 0, count, index))
                sendReply (juce::OSCMessage ("/TrevantTools/sendParameterName", owner->getParameterDisplayName (index)));
            break;

        case Request::isSameUUID:
        {
            // Answered at the named address without sending later replies
            // there: a probe from another instance must not redirect this
            // instance's replies. A probe of its own is not answered.
            juce::String address;
            int port = 0;

            // The identifier is compared before the reply address is read, so a probe for another
            // identifier ends here in silence.
            if (! isRequestFromSelf() && message.size() >= 3 && message[2].isString()
                && message[2].getString() == getInstanceId() && readReplyAddress (message, address, port))
                sendTo (address, port, juce::OSCMessage ("/TrevantTools/sameUUID"));
            break;
        }

        case Request::sameUUID:
            // Completes the exchange that applySettings begins: the instance that probed receives
            // this answer and takes a new identifier, while the one that answered keeps its own.
            if (! isRequestFromSelf())
                renewInstanceId();
            break;

        case Request::identify:
            owner->setIdentifyRequested (true);
            break;

        case Request::none:
            break;
    }
}

void CodecOSCReceiver::sendParameterTable (bool withDetails)
{
    // One connection serves all the bundles; sendTo would connect and disconnect for each message.
    // It uses the reply address that takeReplyAddress has just stored.
    if (! connectSender (getReplyAddress(), getReplyPort()))
        return;

    const auto count = owner->getParameterCount();
    int first = 0;

    // One datagram per bundle: a header, then at most 40 parameters. An
    // empty table still sends the header.
    do
    {
        // With 95 parameters the chunks are 40, 40 and 15. With none, chunk is 0 and the loop ends
        // after one pass.
        const auto chunk = juce::jmin (parametersPerBundle, count - first);
        juce::OSCBundle bundle (juce::OSCTimeTag::immediately);
        // Repeated in each bundle because UDP may lose or reorder datagrams: every one names its
        // sender, and each parameter carries its own index.
        bundle.addElement (juce::OSCMessage ("/TrevantTools/sendAllParametersHeader", getLocalAddress(), (float) getLocalPort()));

        for (int i = first; i < first + chunk; ++i)
        {
            // The argument types are part of the format a controller reads: the discrete flag goes
            // out as int32, but the step count and the sound flag as float32.
            if (withDetails)
                bundle.addElement (juce::OSCMessage ("/TrevantTools/sendParameters", (float) i, owner->getParameterDisplayName (i), (juce::int32) (owner->isDiscreteParameter (i) ? 1 : 0), (float) owner->getNumStepsOfParameter (i), owner->getParameterValue (i), owner->getParameterValueText (i), owner->isSoundParameter (i) ? 1.0f : 0.0f));
            else
                bundle.addElement (juce::OSCMessage ("/TrevantTools/sendParameterValue", (float) i, owner->getParameterValue (i)));
        }

        // The result is not looked at, so a bundle that fails to go out does not hold back the
        // rest.
        sendBundle (bundle);
        first += chunk;
    } while (first < count);

    // Leaves the sender unconnected, as sendTo does, so that no connection outlasts the request.
    disconnectSender();
}
