#pragma once

class MyEffect;

/** The OSC endpoint of an effect instance, answering requests on behalf of
    its owner. No port is open until the endpoint is configured. */
class CodecOSCReceiver
{
public:
    CodecOSCReceiver() = default;
    virtual ~CodecOSCReceiver() = default;

    void setOwner (MyEffect* effect) noexcept { owner = effect; }
    MyEffect* getOwner() const noexcept { return owner; }

protected:
    MyEffect* owner = nullptr;
};
