#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <juce_audio_devices/juce_audio_devices.h>

/** Keeps the output of a virtual device for inspection: up to a fixed number
    of frames from the block after start() on. */
class VirtualAudioCapture
{
public:
    VirtualAudioCapture (int numChannels, int maxFrames);

    /** Captures afresh: waits until the block under way has gone out, so that
        the capture holds only blocks begun after this call. False when the
        device ran no block within the time-out. */
    bool start (int timeoutMs = 5000);

    /** Frames captured so far (0 from start() on until the capture begins);
        those frames of getBuffer() are final. */
    int getNumFrames() const noexcept { return restart.load() ? 0 : frames.load (std::memory_order_acquire); }

    /** Blocks the device has run since it was created, captured or not. */
    int getNumBlocks() const noexcept { return blocks.load(); }

    const juce::AudioBuffer<float>& getBuffer() const noexcept { return buffer; }

    /** Waits until n frames are captured (or the capture is full); false on time-out. */
    bool waitForFrames (int n, int timeoutMs) const;

    /** Waits until the device has run n more blocks; false on time-out. */
    bool waitForBlocks (int n, int timeoutMs) const;

    /** Device thread. */
    void append (const float* const* channels, int numChannels, int numSamples) noexcept;

private:
    juce::AudioBuffer<float> buffer;
    std::atomic<int> frames { 0 }, blocks { 0 };
    std::atomic<bool> restart { false }, capturing { false };
};

/** What the virtual device offers and how it runs. */
struct VirtualAudioSettings
{
    juce::Array<double> sampleRates { 22050.0, 44100.0, 48000.0, 96000.0 };

    /** Offered, but a device opened at one of them runs at defaultSampleRate. */
    juce::Array<double> refusedRates;

    juce::Array<int> bufferSizes { 64, 128, 256, 512, 1024, 2048, 4096, 8192 };
    double defaultSampleRate = 44100.0;
    int defaultBufferSize = 512;
    int numInputs = 2, numOutputs = 2;

    /** Blocks run at this multiple of real time; 0 runs them back to back. */
    double speed = 1.0;

    /** Receives every output block, when set. */
    std::shared_ptr<VirtualAudioCapture> capture;

    /** Runs on the device thread before every block (a test may pace the device with it). */
    std::function<void (int numSamples)> beforeBlock;

    /** False: the device refuses to open, as one that has been unplugged. */
    bool opens = true;
};

/** An audio device without hardware: its own thread calls the callback at the
    chosen rate and block size, with silent inputs. */
class VirtualAudioDevice : public juce::AudioIODevice,
                           private juce::Thread
{
public:
    explicit VirtualAudioDevice (const VirtualAudioSettings& settings);
    ~VirtualAudioDevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override { return settings.bufferSizes; }
    int getDefaultBufferSize() override { return settings.defaultBufferSize; }

    juce::String open (const juce::BigInteger& inputChannels,
                       const juce::BigInteger& outputChannels,
                       double sampleRate,
                       int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return isThreadRunning(); }
    juce::String getLastError() override { return {}; }

    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    static constexpr const char* deviceName = "Virtual Device";

private:
    void run() override;

    VirtualAudioSettings settings;
    bool opened = false;
    double currentRate = 44100.0;
    int bufferSize = 512;
    juce::BigInteger activeInputs, activeOutputs;
    juce::AudioBuffer<float> inputs, outputs;
    juce::AudioIODeviceCallback* callback = nullptr;
};

/** The device type that offers one VirtualAudioDevice. */
class VirtualAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit VirtualAudioDeviceType (VirtualAudioSettings settings = {});

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames = false) const override;
    int getDefaultDeviceIndex (bool forInput) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    /** Adds the type to the manager and makes it the current type. Before
        the manager's initialise, it keeps the system's own types out. */
    static void addTo (juce::AudioDeviceManager& manager, VirtualAudioSettings settings = {});

    static constexpr const char* typeName = "Virtual";

private:
    VirtualAudioSettings settings;
};
