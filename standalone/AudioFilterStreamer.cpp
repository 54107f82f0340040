/*
 * Plays a sound file through an effect to an audio device, with the effect's play head answered
 * from here. For each block the device callback drains queued MIDI, pulls the file, applies the
 * gain, runs the effect in place and records output peaks. The callback allocates no buffers:
 * audioDeviceAboutToStart and openFile size them beforehand. The reader and its buffer are
 * exchanged under the effect's callback lock, while flags, gain and meters cross threads as
 * atomics. Recording settings are stored here and passed on to a recorder when there is one.
 */
#include "AudioFilterStreamer.h"

#include <cmath>

#include "effect/MyEffect.h"
#include "values/ValueHelpers.h"

AudioFilterStreamer::AudioFilterStreamer (MyEffect& e, juce::AudioDeviceManager* manager)
    : effect (e),
      deviceManager (manager)
{
    formatManager.registerBasicFormats();
    scratchBuffer.setSize (1, 64);
    scratchBuffer.clear();
    // Room for a full queue of three-byte messages (with their positions).
    midiBuffer.ensureSize ((size_t) midiQueueCapacity * (sizeof (int32_t) + sizeof (uint16_t) + 3));

    // Stereo with no rate or block size yet; audioDeviceAboutToStart supplies the real figures.
    effect.setPlayConfigDetails (2, 2, 0.0, 0);
    effect.setPlayHead (this);
}

AudioFilterStreamer::~AudioFilterStreamer()
{
    reader.reset();

    // Still set when no stop has followed the last start, so the effect's resources are released
    // here.
    if (running.load())
        audioDeviceStopped();

    // The effect is only referenced and is not destroyed here, so it must not keep a pointer to
    // this play head.
    effect.setPlayHead (nullptr);
}

//==============================================================================
int AudioFilterStreamer::readBufferChannels() const
{
    // The widest of file, effect inputs and effect outputs, with no file counting as two channels:
    // a mono file into a 2-in, 4-out effect needs 4.
    return juce::jmax (reader != nullptr ? reader->getNumChannels() : 2,
                       effect.getTotalNumInputChannels(),
                       effect.getTotalNumOutputChannels());
}

void AudioFilterStreamer::audioDeviceAboutToStart (juce::AudioIODevice* newDevice)
{
    const double rate = MyEffect::plausibleSampleRate (newDevice->getCurrentSampleRate());
    const int block = juce::jmax (1, newDevice->getCurrentBufferSizeSamples());
    const int outs = effect.getMainBusNumOutputChannels();

    device = newDevice;
    // Stored before updateReaderRatio runs below, which divides by it.
    sampleRate = rate;

    // Room for blocks up to twice the announced size; the callback sizes nothing.
    maxBlockSize = juce::jmax (2048, 2 * block);

    {
        // Keeps the callback's processing out while buffers are resized. A device block of 512
        // gives 2048 samples of room, one of 4096 gives 8192.
        const juce::ScopedLock sl (effect.getCallbackLock());

        // The callback hands out scratch channels from index 1, so outs + 1 channels leave outs of
        // them to use.
        if (scratchBuffer.getNumChannels() != outs + 1 || scratchBuffer.getNumSamples() != maxBlockSize)
            scratchBuffer.setSize (outs + 1, maxBlockSize);

        scratchBuffer.clear();

        const int channels = readBufferChannels();

        // A longer buffer is kept, but the channel count must match exactly.
        if (readBuffer.getNumChannels() != channels || readBuffer.getNumSamples() < maxBlockSize)
            readBuffer.setSize (channels, maxBlockSize);

        readBuffer.clear();

        if (reader != nullptr)
        {
            reader->prepareToPull (maxBlockSize, rate);

            // A device that restarts at another rate keeps the file at its pitch.
            if (srMode == 0)
                rateMatches = (float) rate == (float) reader->getFileSampleRate();

            updateReaderRatio();
        }
    }

    effect.prepareToPlay (rate, block);
    // With a file loaded, the effect's input count follows the file's channels instead of
    // numInputs.
    effect.setPlayConfigDetails (reader != nullptr ? reader->getNumChannels() : numInputs, outs, rate, block);
    running = true;
}

void AudioFilterStreamer::audioDeviceStopped()
{
    running = false;
    // From here on the rate label is empty and setDeviceSampleRate reports failure, until a device
    // starts again.
    device = nullptr;
    effect.releaseResources();

    const juce::ScopedLock sl (effect.getCallbackLock());
    // With only 64 samples left, the size test in the callback turns any larger block into
    // silence.
    scratchBuffer.setSize (1, 64);
    scratchBuffer.clear();
}

// Renders one block. The device's inputs are ignored: the file is the only source, and without one
// the effect receives silence.
void AudioFilterStreamer::audioDeviceIOCallbackWithContext (const float* const*,
                                                            int,
                                                            float* const* outputs,
                                                            int numOutputChannels,
                                                            int numSamples,
                                                            const juce::AudioIODeviceCallbackContext&)
{
    // Denormal numbers, as in decaying filter tails, can slow floating-point work greatly.
    juce::ScopedNoDenormals noDenormals;

    if (numSamples <= 0)
        return;

    // What arrived since the last block goes to the bindings at its start.
    midiBuffer.clear();
    // Drained even when muted, so that old messages do not pile up and all arrive once sound
    // returns. Every event is placed at sample 0 of the block.
    midiInput.drain ([this] (const uint8_t* data, int size)
                     { midiBuffer.addEvent (data, size, 0); });

    // Muted (the options dialog), or a block larger than the buffers were
    // made for: silence, and the MIDI of the block is dropped.
    if (muted.load() || numSamples > scratchBuffer.getNumSamples())
    {
        for (int ch = 0; ch < numOutputChannels; ++ch)
            if (outputs[ch] != nullptr)
                juce::FloatVectorOperations::clear (outputs[ch], numSamples);

        return;
    }

    const int effectIns = effect.getTotalNumInputChannels();
    const int effectOuts = effect.getTotalNumOutputChannels();

    // The device's outputs, then scratch channels up to the effect's output count.
    int listed = 0;

    // Null channels are skipped and the rest close up: outputs A, null, B become channels 0 and 1.
    for (int ch = 0; ch < numOutputChannels && listed < maxChannels; ++ch)
        if (outputs[ch] != nullptr)
            outputPointers[(size_t) listed++] = outputs[ch];

    // A mono device with a stereo effect gets scratch channel 1 as its second channel, so the
    // effect can still write both.
    for (int k = 1; listed < effectOuts && listed < maxChannels && k < scratchBuffer.getNumChannels(); ++k)
        outputPointers[(size_t) listed++] = scratchBuffer.getWritePointer (k);

    // The view copies nothing, so an effect processing it writes straight into the device's
    // memory.
    outputView.setDataToReferTo (outputPointers.data(), listed, numSamples);

    {
        // Held until the effect has finished, so that openFile cannot take the reader or
        // readBuffer away in mid-block.
        const juce::ScopedLock sl (effect.getCallbackLock());
        auto* fileReader = reader.get();

        // In either case the effect is not run and the file does not advance.
        if (effect.isSuspended() || (fileReader != nullptr && ! ready.load()))
        {
            outputView.clear();
        }
        else
        {
            // A file or an effect wider than the outputs is processed in readBuffer.
            const int fileChannels = fileReader != nullptr ? fileReader->getNumChannels() : 0;
            // The buffer serves as both input and output, so it must hold the widest of the three.
            // A six-channel file with a stereo effect on two outputs needs 6, more than the 2
            // listed, and goes through readBuffer.
            const int needed = juce::jmax (fileChannels, effectIns, effectOuts);
            juce::AudioBuffer<float>* buffer = &outputView;

            if (needed > listed)
            {
                buffer = nullptr;

                // If readBuffer is too small the block is silent, since enlarging it here would
                // allocate on the audio thread.
                if (readBuffer.getNumChannels() >= needed && readBuffer.getNumSamples() >= numSamples)
                {
                    processView.setDataToReferTo (readBuffer.getArrayOfWritePointers(), needed, numSamples);
                    buffer = &processView;
                }
            }

            if (buffer == nullptr)
            {
                outputView.clear();
            }
            else
            {
                // Channels the file does not supply may hold samples from an earlier block, which
                // the effect would take as input. Without a file this clears all of them.
                for (int ch = fileChannels; ch < buffer->getNumChannels(); ++ch)
                    buffer->clear (ch, 0, numSamples);

                if (fileReader != nullptr)
                {
                    // Done before the effect runs, so that a getPosition call from inside
                    // processBlock sees this block's transport state.
                    position = fileReader->pull (*buffer, numSamples);
                    transportPlaying = fileReader->getState() == MyAudioReader::playing;
                }

                // Applied ahead of the effect, so it sets the level going in, and it acts on the
                // bypassed path too.
                const float gain = gainFactor.load();

                if (gain != 1.0f)
                    buffer->applyGain (gain);

                if (bypass.load())
                    effect.processBlockBypassed (*buffer, midiBuffer);
                else
                    effect.processBlock (*buffer, midiBuffer);

                if (buffer != &outputView)
                {
                    // Only the first listed channels are heard: of six processed channels on two
                    // outputs, 0 and 1 are copied and the others dropped.
                    for (int ch = 0; ch < listed; ++ch)
                    {
                        if (ch < buffer->getNumChannels())
                            outputView.copyFrom (ch, 0, *buffer, ch, 0, numSamples);
                        else
                            outputView.clear (ch, 0, numSamples);
                    }
                }
            }
        }
    }

    for (int ch = 0; ch < juce::jmin (listed, numMeters); ++ch)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (outputPointers[(size_t) ch], numSamples);
        // The largest absolute value: a range of −0.8 to 0.5 gives 0.8.
        const float m = juce::jmax (-range.getStart(), range.getEnd());
        auto& peak = peaks[(size_t) ch];
        auto held = peak.load();

        // Raises the stored peak but never lowers it. getPeakMeter may reset it at the same
        // moment; the exchange then fails, held is reloaded and the comparison is made again.
        while (m > held && ! peak.compare_exchange_weak (held, m))
        {
        }
    }

    // Device outputs beyond the effect's output count stay silent.
    for (int ch = effectOuts; ch < listed; ++ch)
        juce::FloatVectorOperations::clear (outputPointers[(size_t) ch], numSamples);
}

void AudioFilterStreamer::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    // Keeps pushing threads apart from one another. The audio callback drains the queue without
    // this lock, so it does not wait for a MIDI thread.
    const juce::SpinLock::ScopedLockType sl (midiWriterLock);
    midiInput.push (message);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> AudioFilterStreamer::getPosition() const
{
    // Tempo and metre are fixed, one beat per second in 4/4; only the playing flag changes.
    PositionInfo info;
    info.setBpm (60.0);
    info.setTimeSignature (TimeSignature { 4, 4 });
    info.setIsPlaying (transportPlaying.load());
    return info;
}

//==============================================================================
bool AudioFilterStreamer::openFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    // Made in full before anything is touched, so a file that cannot be opened leaves the current
    // one loaded and playing.
    auto fresh = MyAudioReader::create (file, followsInputChannels.load(), srQuality, maxBlockSize, sampleRate.load());

    if (fresh == nullptr)
        return false;

    // The play mode carries over from the old file to the new one; the first file starts in
    // normalMode.
    int mode = MyAudioReader::normalMode;

    if (reader != nullptr)
    {
        reader->stop();
        mode = reader->getPlayMode();
    }

    // Silences the callback whenever a reader is present, until the flag is set again.
    ready = false;

    // Allocated before the lock is taken, so the audio thread does not wait for it. After the swap
    // it holds the former readBuffer, which is freed on return, outside the lock.
    juce::AudioBuffer<float> buffer (juce::jmax (fresh->getNumChannels(), readBufferChannels()), maxBlockSize);
    buffer.clear();
    std::unique_ptr<MyAudioReader> old;

    // Exchanged under the callback lock, so that no block is inside the old
    // reader; it is deleted (its thread stopped) after the lock is released.
    {
        const juce::ScopedLock sl (effect.getCallbackLock());
        old = std::move (reader);
        reader = std::move (fresh);
        std::swap (readBuffer, buffer);
    }

    old.reset();
    transportPlaying = false;
    // Forced, because the mode is unchanged but the new file may have another rate, for which the
    // device or the ratio must be set anew.
    setSampleRateMode (srMode, true);
    reader->setPlayMode (mode);
    return true;
}

void AudioFilterStreamer::closeFile()
{
    // The reader stays in place, so play can start it again and the next openFile can take over
    // its play mode.
    if (reader != nullptr)
        reader->stop();
}

// Returns −1 for a file that is missing or unreadable, 0 for one that fits, else its channel
// count: with a limit of 2, a six-channel file gives 6.
int AudioFilterStreamer::checkSoundFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return -1;

    std::unique_ptr<juce::AudioFormatReader> fileReader (formatManager.createReaderFor (file));

    if (fileReader == nullptr)
        return -1;

    const auto n = (int) fileReader->numChannels;
    const int limit = followsInputChannels.load() ? effect.getMaxInputChannels() : 2;
    return n <= limit ? 0 : n;
}

void AudioFilterStreamer::play()
{
    if (reader != nullptr)
        reader->play();
}

void AudioFilterStreamer::pause()
{
    if (reader != nullptr)
        reader->pause();
}

void AudioFilterStreamer::rewind()
{
    if (reader == nullptr)
        return;

    // Read before the stop, which would change the answer.
    const bool wasPlaying = isPlaying();
    reader->stop();
    reader->seek (0, true);

    if (wasPlaying)
        reader->play();
}

void AudioFilterStreamer::setLooping (bool on)
{
    if (reader != nullptr)
        reader->setLooping (on);
}

bool AudioFilterStreamer::isLooping() const
{
    return reader != nullptr && reader->isLooping();
}

void AudioFilterStreamer::setLoopRange (double beginSeconds, double endSeconds)
{
    // NaN or an infinity in either bound leaves the loop as it was.
    if (reader == nullptr || ! std::isfinite (beginSeconds) || ! std::isfinite (endSeconds))
        return;

    reader->setLoop (beginSeconds, endSeconds);

    // When not playing, the position moves to where the loop will begin. For a loop from 2 to 5 s
    // that is 2, or 5 at a negative speed; the sign counts only in variableSpeedMode.
    if (! isPlaying())
    {
        const bool backwards = reader->getPlayMode() == MyAudioReader::variableSpeedMode && reader->getSpeed() < 0.0;
        reader->setPosition (backwards ? endSeconds : beginSeconds);
    }
}

void AudioFilterStreamer::setPosition (double seconds)
{
    if (reader != nullptr)
        reader->setPosition (seconds);
}

void AudioFilterStreamer::setSpeed (double speed)
{
    if (reader != nullptr)
        reader->setSpeed (speed);
}

double AudioFilterStreamer::getSpeed() const
{
    return reader != nullptr ? reader->getSpeed() : 0.0;
}

void AudioFilterStreamer::setPlayMode (int mode)
{
    if (reader != nullptr)
        reader->setPlayMode (mode);
}

int AudioFilterStreamer::getPlayMode() const
{
    return reader != nullptr ? reader->getPlayMode() : MyAudioReader::normalMode;
}

bool AudioFilterStreamer::isPlaying() const
{
    return reader != nullptr && reader->getState() == MyAudioReader::playing;
}

void AudioFilterStreamer::setGain (float x)
{
    // NaN would pass through the limits below, as its comparisons are all false.
    if (! std::isfinite (x))
        return;

    x = juce::jlimit (0.0f, 1.0f, x);
    gainValue = x;
    // Converted here once, so the callback only loads a ready multiplier; gainValue keeps the 0 to
    // 1 setting.
    gainFactor = unitToDecades (x);
}

float AudioFilterStreamer::getPeakMeter (int channel)
{
    if (channel < 0 || channel >= numMeters)
        return 0.0f;

    // Reading also resets, so a call returns the peak since the previous one, and two readers of
    // one channel would take peaks from each other.
    const float p = peaks[(size_t) channel].exchange (0.0f);

    // Written as a negation so that NaN is caught as well as zero, ahead of the logarithm.
    if (! (p > 0.0f))
        return 0.0f;

    // Maps −36 dB to 0 and full scale to 1: a peak of 0.1 is −20 dB and gives about 0.44.
    return juce::jlimit (0.0f, 1.0f, 20.0f * std::log10 (p) / 36.0f + 1.0f);
}

//==============================================================================
juce::String AudioFilterStreamer::getSampleRateLabel() const
{
    auto* d = device.load();

    if (d == nullptr)
        return {};

    const auto rate = (float) d->getCurrentSampleRate();
    juce::String text;

    if (rate == 32000.0f)
        text = "32 kHz";
    else if (rate == 44100.0f)
        text = "44.1 kHz";
    else if (rate == 48000.0f)
        text = "48 kHz";
    else if (rate == 96000.0f)
        text = "96 kHz";
    else
        return {};

    // The mark shows that the device does not run at the file's rate, as in "44.1 kHz!". Rates not
    // listed above give no label at all.
    return rateMatches ? text : text + "!";
}

bool AudioFilterStreamer::setDeviceSampleRate (double rate)
{
    auto* d = device.load();

    if (d == nullptr)
        return false;

    // Returning early spares the device a restart, which would interrupt the sound.
    if ((float) d->getCurrentSampleRate() == (float) rate)
        return true;

    if (deviceManager != nullptr)
    {
        // Through the manager, so that its set-up, its CPU meter and its
        // other callbacks follow the device.
        auto setup = deviceManager->getAudioDeviceSetup();
        setup.sampleRate = rate;
        deviceManager->setAudioDeviceSetup (setup, true);
    }
    else
    {
        // Read before the device closes, to reopen it with the same channels and block size.
        const auto ins = d->getActiveInputChannels();
        const auto outs = d->getActiveOutputChannels();
        const auto block = d->getCurrentBufferSizeSamples();
        d->stop();
        d->close();

        // open returns an error text, empty on success. Starting calls audioDeviceAboutToStart,
        // which stores the device and its new rate.
        if (d->open (ins, outs, rate, block).isEmpty())
            d->start (this);
    }

    // Loaded again because a restart passes through the stop and start callbacks, and the manager
    // may have replaced the device. The rate is then checked, since the device may have refused
    // it.
    d = device.load();
    return d != nullptr && (float) d->getCurrentSampleRate() == (float) rate;
}

void AudioFilterStreamer::setSampleRateMode (int mode, bool force)
{
    if (reader == nullptr || (mode == srMode && ! force))
        return;

    // Set before the device is changed, because a restart calls audioDeviceAboutToStart, which
    // reads srMode.
    srMode = mode;
    // Only mode 0 asks the device to take the file's rate; other modes leave it alone and count as
    // matching.
    rateMatches = mode == 0 ? setDeviceSampleRate (reader->getFileSampleRate()) : true;
    updateReaderRatio();
}

void AudioFilterStreamer::updateReaderRatio()
{
    if (reader == nullptr)
        return;

    const bool follows = srMode == 0 || srMode == 1;
    // A 44100 Hz file on a 48000 Hz device gives 0.91875, which keeps its pitch. With 1.0 the
    // file's rate is disregarded and its pitch shifts if the two differ.
    reader->setRatio (follows ? reader->getFileSampleRate() / sampleRate.load() : 1.0);
}

//==============================================================================
void AudioFilterStreamer::setNumOutputs (int n)
{
    // Kept here as well, so the choice is not lost while there is no recorder; the three setters
    // below do the same.
    numOutputs = n;

    if (recorder != nullptr)
        recorder->setNumChannels (n);
}

void AudioFilterStreamer::setFileOption (int option)
{
    fileOption = option;

    if (recorder != nullptr)
        recorder->fileOption = option;
}

void AudioFilterStreamer::setBitsOption (int option)
{
    bitsOption = option;

    if (recorder != nullptr)
        recorder->bitsOption = option;
}

void AudioFilterStreamer::setSplitFiles (bool on)
{
    splitFiles = on;

    if (recorder != nullptr)
        recorder->splitFiles = on;
}

void AudioFilterStreamer::setRecording (bool on)
{
    if (recorder == nullptr)
        return;

    if (on)
        recorder->startRecording();
    else
        recorder->stopRecording();
}

bool AudioFilterStreamer::isRecording() const
{
    return recorder != nullptr && recorder->isRecording();
}

juce::String AudioFilterStreamer::getRecordFileName() const
{
    return recorder != nullptr ? recorder->getFile().getFileName() : juce::String();
}

juce::String AudioFilterStreamer::getRecordTimeText() const
{
    // The sample count becomes time at the device's rate, not the file's.
    return recorder != nullptr ? RecordWriter::formatTime (recorder->getSamplesWritten(), sampleRate.load()) : juce::String();
}
