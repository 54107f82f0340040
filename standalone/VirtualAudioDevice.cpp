/*
 * Simulates an audio device with a thread that calls the audio callback block by block, giving it
 * silent input. VirtualAudioDeviceType registers with a device manager and creates the device;
 * open sizes the buffers, start launches the thread and stop ends it. After each callback, run
 * passes the output to an optional VirtualAudioCapture. The capture is filled on the device's
 * thread, while other threads follow its progress by polling its counters.
 */
#include "VirtualAudioDevice.h"

#include "effect/MyThreads.h"

VirtualAudioCapture::VirtualAudioCapture (int numChannels, int maxFrames)
    : buffer (juce::jmax (1, numChannels), juce::jmax (1, maxFrames))
{
    buffer.clear();
}

// Runs on the device's thread and uses the memory allocated in the constructor. Each block is
// counted, even when none of it is stored.
void VirtualAudioCapture::append (const float* const* channels, int numChannels, int numSamples) noexcept
{
    ++blocks;

    // The block under way at start() may have been made before it: the
    // capture begins after it. The count is reset before the request is
    // cleared, so that a reader never sees the last capture's count as this one's.
    if (restart.load())
    {
        frames.store (0, std::memory_order_release);
        capturing = true;
        restart.store (false);
        return;
    }

    if (! capturing.load())
        return;

    const int start = frames.load (std::memory_order_relaxed);
    // A full buffer ends the capture: with room for 1000 frames and 900 held, a block of 256 adds
    // 100 and the next adds none.
    const int n = juce::jmin (numSamples, buffer.getNumSamples() - start);

    if (n <= 0)
        return;

    // Channels the block lacks are cleared because the buffer may still hold samples of an earlier
    // capture.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        if (ch < numChannels && channels[ch] != nullptr)
            buffer.copyFrom (ch, start, channels[ch], n);
        else
            buffer.clear (ch, start, n);
    }

    // Stored after the samples with release order, so that a reader who acquires the count also
    // sees the frames it covers.
    frames.store (start + n, std::memory_order_release);
}

namespace
{
// Polls about once a millisecond. The condition comes before the clock, so it is tested at least
// once even with a timeout of 0.
template <typename Condition>
bool waitFor (Condition&& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}
} // namespace

// Only append clears the request, so this needs a running device. After a timeout the request
// stays set and the next block still honours it.
bool VirtualAudioCapture::start (int timeoutMs)
{
    restart.store (true);
    return waitFor ([this]
                    { return ! restart.load(); },
                    timeoutMs);
}

bool VirtualAudioCapture::waitForFrames (int n, int timeoutMs) const
{
    // More frames than the buffer holds could never arrive, so the request is cut to its size.
    n = juce::jmin (n, buffer.getNumSamples());
    return waitFor ([&]
                    { return getNumFrames() >= n; },
                    timeoutMs);
}

bool VirtualAudioCapture::waitForBlocks (int n, int timeoutMs) const
{
    // Counts from now: with 10 blocks seen and n = 3, it waits for the 13th. append counts a block
    // before copying it.
    const int target = getNumBlocks() + n;
    return waitFor ([&]
                    { return getNumBlocks() >= target; },
                    timeoutMs);
}

//==============================================================================
VirtualAudioDevice::VirtualAudioDevice (const VirtualAudioSettings& s)
    : juce::AudioIODevice (deviceName, VirtualAudioDeviceType::typeName),
      juce::Thread ("Virtual audio device"),
      settings (s)
{
}

VirtualAudioDevice::~VirtualAudioDevice()
{
    close();
}

juce::StringArray VirtualAudioDevice::getOutputChannelNames()
{
    juce::StringArray names;

    for (int i = 0; i < settings.numOutputs; ++i)
        names.add ("Out " + juce::String (i + 1));

    return names;
}

juce::StringArray VirtualAudioDevice::getInputChannelNames()
{
    juce::StringArray names;

    for (int i = 0; i < settings.numInputs; ++i)
        names.add ("In " + juce::String (i + 1));

    return names;
}

juce::Array<double> VirtualAudioDevice::getAvailableSampleRates()
{
    // Refused rates are listed among the working ones, so they can be chosen; open then falls back
    // to the default.
    auto rates = settings.sampleRates;
    rates.addArray (settings.refusedRates);
    rates.sort();
    return rates;
}

juce::String VirtualAudioDevice::open (const juce::BigInteger& inputChannels,
                                       const juce::BigInteger& outputChannels,
                                       double sampleRate,
                                       int bufferSizeSamples)
{
    // run uses the buffers and the rate without a lock, so its thread must have ended before they
    // change.
    close();

    if (! settings.opens)
        return "The device is not available";

    // Like hardware asked for a rate it cannot run at, a refused rate gives the default one.
    currentRate = sampleRate > 0.0 && ! settings.refusedRates.contains (sampleRate) ? sampleRate : settings.defaultSampleRate;
    bufferSize = bufferSizeSamples > 0 ? bufferSizeSamples : settings.defaultBufferSize;

    activeInputs = inputChannels;
    // Drops channels the device does not have: with 2 inputs and bits 0 to 3 set, the highest bit
    // is 3, so 3 + 1 - 2 = 2 bits are cleared from bit 2 on. For an empty mask the highest bit is
    // -1 and the length is held at 0.
    activeInputs.setRange (settings.numInputs, juce::jmax (0, activeInputs.getHighestBit() + 1 - settings.numInputs), false);
    activeOutputs = outputChannels;
    activeOutputs.setRange (settings.numOutputs, juce::jmax (0, activeOutputs.getHighestBit() + 1 - settings.numOutputs), false);

    // The buffers hold one channel per active bit, packed together, so buffer channel 0 is the
    // first active channel, not necessarily the device's first.
    inputs.setSize (activeInputs.countNumberOfSetBits(), bufferSize);
    inputs.clear();
    outputs.setSize (activeOutputs.countNumberOfSetBits(), bufferSize);
    outputs.clear();
    opened = true;
    return {};
}

void VirtualAudioDevice::close()
{
    stop();
    opened = false;
}

void VirtualAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    // Returns before stop, so a refused call leaves a callback that is already running untouched.
    if (! opened || newCallback == nullptr)
        return;

    stop();
    // The callback prepares itself before the thread exists, and the pointer is set before
    // startThread because run uses it unchecked.
    newCallback->audioDeviceAboutToStart (this);
    callback = newCallback;
    startThread();
}

void VirtualAudioDevice::stop()
{
    if (isThreadRunning())
    {
        stopThreadAndWait (*this);
    }

    // Reached only after the thread has ended. Clearing the pointer first means a second stop does
    // not notify the same callback again.
    if (auto* old = callback)
    {
        callback = nullptr;
        old->audioDeviceStopped();
    }
}

void VirtualAudioDevice::run()
{
    // A device that reports no rate is paced as if it ran at 44.1 kHz.
    const double blockMs = 1000.0 * bufferSize / (currentRate > 0.0 ? currentRate : 44100.0);
    double due = juce::Time::getMillisecondCounterHiRes();

    while (! threadShouldExit())
    {
        if (settings.beforeBlock)
            settings.beforeBlock (bufferSize);

        // stop may have been called while the hook ran, so the request to exit is tested again
        // before the callback.
        if (threadShouldExit())
            break;

        // A channel the callback leaves unwritten is then silent instead of repeating the previous
        // block.
        outputs.clear();
        callback->audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(),
                                                    inputs.getNumChannels(),
                                                    outputs.getArrayOfWritePointers(),
                                                    outputs.getNumChannels(),
                                                    bufferSize,
                                                    {});

        if (settings.capture != nullptr)
            settings.capture->append (outputs.getArrayOfReadPointers(), outputs.getNumChannels(), bufferSize);

        // A speed of 0 or less runs without pauses. Otherwise due advances by exact block lengths:
        // 512 frames at 48 kHz take 10.67 ms, or 5.33 ms at speed 2. Waits are whole milliseconds,
        // but the fraction stays in due, so rounding does not add up.
        if (settings.speed > 0.0)
        {
            due += blockMs / settings.speed;
            const double now = juce::Time::getMillisecondCounterHiRes();

            if (due - now >= 1.0)
                wait ((int) (due - now));
            else if (now - due > 200.0)
                due = now; // fell far behind: do not rush to catch up
        }
    }
}

//==============================================================================
VirtualAudioDeviceType::VirtualAudioDeviceType (VirtualAudioSettings s)
    : juce::AudioIODeviceType (typeName),
      settings (std::move (s))
{
}

juce::StringArray VirtualAudioDeviceType::getDeviceNames (bool) const
{
    return { VirtualAudioDevice::deviceName };
}

int VirtualAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool) const
{
    // There is a single device name, so any device of this class has index 0; null or another
    // class gives -1.
    return dynamic_cast<VirtualAudioDevice*> (device) != nullptr ? 0 : -1;
}

juce::AudioIODevice* VirtualAudioDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    // An empty name counts as a match, so a request for outputs alone or inputs alone still gets
    // the device.
    auto matches = [] (const juce::String& name)
    { return name.isEmpty() || name == VirtualAudioDevice::deviceName; };

    if (! matches (outputDeviceName) || ! matches (inputDeviceName))
        return nullptr;

    return new VirtualAudioDevice (settings);
}

void VirtualAudioDeviceType::addTo (juce::AudioDeviceManager& manager, VirtualAudioSettings settings)
{
    // The type must be added first, because the manager looks up the name among the types it
    // already has.
    manager.addAudioDeviceType (std::make_unique<VirtualAudioDeviceType> (std::move (settings)));
    manager.setCurrentAudioDeviceType (typeName, true);
}
