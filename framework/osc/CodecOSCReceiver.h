#pragma once

#include "CodecOSC.h"

class MyEffect;

/** The OSC endpoint of an effect instance, answering requests on behalf of
    its owner under "/TrevantTools/": finding the instance, listing its
    parameter table and values, reading and setting single parameters.

    A request is handled only while the endpoint is on and has an owner, and
    only from the remote address when one is set. A request with a missing or
    mistyped argument, a value that is not finite or an index outside the
    parameter table changes nothing and gets no reply. Values are clamped to
    0..1 and set through the owner's setParameterFromEditor, on the message
    thread. Bundles are ignored.
*/
class CodecOSCReceiver : public CodecOSC
{
public:
    CodecOSCReceiver() = default;

    void setOwner (MyEffect* effect) noexcept { owner = effect; }
    MyEffect* getOwner() const noexcept { return owner; }

    void oscMessageReceived (const juce::OSCMessage& message) override;

protected:
    juce::String getEndpointName() override;

    MyEffect* owner = nullptr;

private:
    void sendParameterTable (bool withDetails);
};
