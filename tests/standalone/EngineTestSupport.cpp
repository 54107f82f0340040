/*
 * Builds what the engine tests need: sound files of known content, measurements on buffers, and an
 * effect with its streamer playing on a virtual device. A test opens a file through Engine,
 * records while its action runs, and compares the capture with the signal it wrote. Before each
 * block the device waits in pace() until the reader has enough queued. It finds that reader
 * through pacedBy, which is guarded by pacingLock and cleared before the streamer can drop the
 * reader.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include "TestEffect.h"

std::unique_ptr<MyEffect> makeEffect()
{
    return std::make_unique<TestEffect>();
}

//==============================================================================
TempFolder::TempFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-engine-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

juce::File writeWav (const juce::File& file, double rate, int channels, int frames, const Signal& signal, int bits)
{
    // createOutputStream() opens an existing file for appending, so an older file of the same name
    // would stay in front of the new one.
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, (unsigned int) channels, bits, {}, 0));

    if (writer == nullptr)
        return {};

    // The writer owns the stream from here on. Released any earlier, the stream would leak when no
    // writer could be made.
    stream.release();
    juce::AudioBuffer<float> block (channels, frames);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            block.setSample (ch, i, signal (ch, i));

    writer->writeFromAudioSampleBuffer (block, 0, frames);
    // The writer is destroyed on the way out, which completes the header before the caller can
    // open the file.
    return file;
}

float ramp (int channel, int frame, int length)
{
    // For example, frame 22050 of 44100 in channel 1 is 0.25 + 0.25 - 0.01 = 0.49.
    return 0.25f + 0.5f * (float) frame / (float) length - 0.01f * (float) channel;
}

Signal constant (float value)
{
    return [value] (int, int)
    { return value; };
}

juce::File writeRamp (const TempFolder& temp, int length, int channels, double rate)
{
    // Length, channels and rate are all in the name, so different ramps can share one folder
    // without replacing each other.
    const auto name = "ramp" + juce::String (length) + "x" + juce::String (channels) + "@" + juce::String (rate) + ".wav";
    return writeWav (temp.file (name), rate, channels, length, [=] (int ch, int i)
                     { return ramp (ch, i, length); });
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

int firstSoundingFrame (const juce::AudioBuffer<float>& buffer, int channel, float threshold)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > threshold)
            return i;

    return -1;
}

float maxError (const juce::AudioBuffer<float>& buffer, int channel, int start, int count, const std::function<float (int)>& expected)
{
    float worst = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        const int k = start + i;
        // A frame outside the buffer counts as a huge error, so a recording that is too short
        // fails the comparison instead of being read out of bounds.
        const float actual = k >= 0 && k < buffer.getNumSamples() ? buffer.getSample (channel, k) : 1.0e9f;
        worst = std::max (worst, std::abs (actual - expected (i)));
    }

    return worst;
}

//==============================================================================
Engine::Engine (EngineLayout engineLayout, const std::function<std::unique_ptr<MyEffect>()>& createEffect)
    : layout (engineLayout),
      capture (std::make_shared<VirtualAudioCapture> (engineLayout.deviceOutputs, 1 << 18))
{
    VirtualAudioSettings settings;
    settings.sampleRates = { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0 };
    settings.refusedRates = layout.refusedRates;
    settings.defaultSampleRate = 44100.0;
    settings.defaultBufferSize = layout.blockSize;
    settings.numOutputs = layout.deviceOutputs;
    settings.speed = 16.0;
    settings.capture = capture;
    settings.beforeBlock = [this] (int n)
    { pace (n); };
    VirtualAudioDeviceType::addTo (manager, settings);

    effect = createEffect();
    streamer = std::make_unique<AudioFilterStreamer> (*effect, &manager);
    effect->setPlayConfigDetails (layout.effectInputs, layout.effectOutputs, 0.0, 0);
    streamer->followsInputChannels = layout.followsInputChannels;

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = VirtualAudioDevice::deviceName;
    setup.sampleRate = layout.rate;
    setup.bufferSize = layout.blockSize;
    // No inputs, no saved state and no fallback to another device: if the virtual device can't
    // open with this setup, the error shows here.
    const auto error = manager.initialise (0, layout.deviceOutputs, nullptr, false, {}, &setup);
    EXPECT_TRUE (error.isEmpty()) << error;
    // Added last, when the streamer is configured and the device is open; the manager then
    // prepares the streamer for the running device.
    manager.addAudioCallback (streamer.get());
}

Engine::~Engine()
{
    // Callbacks stop first, then the device closes, and only then do the streamer and the effect
    // it refers to go. The device must be closed in this body: pacingLock is declared after the
    // manager and so is destroyed before it, while beforeBlock still uses that lock.
    manager.removeAudioCallback (streamer.get());
    manager.closeAudioDevice();

    {
        const std::lock_guard<std::mutex> lock (pacingLock);
        pacedBy = nullptr;
    }

    streamer.reset();
    effect.reset();
}

bool hasBlockQueued (const MyAudioReader* reader, int numSamples)
{
    // No reader means nothing to wait for. While a refill is pending, the frames queued don't
    // count, however many there are.
    return reader == nullptr || (! reader->isRefillPending() && reader->getNumQueuedFrames() >= numSamples);
}

void paceDevice (const std::function<bool()>& ready)
{
    // The limit keeps a stuck reader from hanging the device: after two seconds the block runs
    // anyway.
    const auto end = juce::Time::getMillisecondCounter() + 2000;

    while (! ready() && juce::Time::getMillisecondCounter() <= end)
        juce::Thread::yield();
}

void Engine::pace (int numSamples)
{
    paceDevice ([&]
                {
                    // Taken anew for each look, so that open() and the destructor can change
                    // pacedBy between two looks, but never during one.
                    const std::lock_guard<std::mutex> lock (pacingLock);
                    return hasBlockQueued (pacedBy, numSamples); });
}

bool Engine::open (const juce::File& file)
{
    {
        // openFile() may replace the reader, so the device must stop looking at the old one first.
        // If opening fails, pacedBy stays null and blocks run unpaced.
        const std::lock_guard<std::mutex> lock (pacingLock);
        pacedBy = nullptr;
    }

    if (! streamer->openFile (file))
        return false;

    // As the window does for an effect that follows the file's channels.
    if (layout.followsInputChannels)
    {
        effect->setPlayConfigDetails (streamer->getReader()->getNumChannels(),
                                      effect->getMainBusNumOutputChannels(),
                                      effect->getSampleRate(),
                                      effect->getBlockSize());
        effect->prepareToPlay (effect->getSampleRate(), effect->getBlockSize());
    }

    streamer->ready = true;
    const std::lock_guard<std::mutex> lock (pacingLock);
    pacedBy = streamer->getReader();
    return true;
}

int Engine::underruns() const
{
    auto* reader = streamer->getReader();
    return reader != nullptr ? reader->getNumUnderruns() : 0;
}

juce::AudioBuffer<float> Engine::record (int frames, const std::function<void()>& action)
{
    EXPECT_TRUE (capture->start());

    if (action)
        action();

    // However long the action took, whatever it set off comes before these
    // frames: counted from here, the capture holds as many after it.
    const int total = juce::jmin (capture->getNumFrames() + frames, capture->getBuffer().getNumSamples());
    // Read after the action, so underruns during the action itself are not held against the
    // recording.
    const auto underrunsBefore = underruns();
    EXPECT_TRUE (capture->waitForFrames (total, 10000));
    EXPECT_EQ (underruns(), underrunsBefore) << "the reader kept ahead of the device";
    // The copy begins at the start of the capture, not after the action: with 3000 frames captured
    // when the action returns and 44100 asked for, it holds 47100.
    juce::AudioBuffer<float> copy (capture->getBuffer().getNumChannels(), total);

    for (int ch = 0; ch < copy.getNumChannels(); ++ch)
        copy.copyFrom (ch, 0, capture->getBuffer(), ch, 0, total);

    return copy;
}
