// The standalone application's settings file (the multi-tap delay's), read
// as the application and its main window read it at start-up: the file
// opened as the settings store opens it (set aside when JUCE's parser must
// not be given it), every value taken through the window's reader
// (StoredWindowSettings), the audio
// set-up given to a device manager of the virtual device, the effect's
// stored state to the effect, and the options, playback, loop marks and
// gain to the streamer, its reader and the player. A stored sound file is
// always this target's own: the fuzzer never names files of the machine.
// The input is the file.
//
// After every input:
// - only a file that cannot be read is set aside, and then gives no values;
// - every value lies within what its control takes (window position,
//   options, play mode, speed, gain, finite loop marks), and an effect
//   state is taken only in the form the window writes it, which it then
//   writes again to the letter;
// - the device opens at a rate and block size it offers;
// - an effect state that is refused changes nothing, one that is taken
//   round-trips with every value in 0..1;
// - the streamer's gain, and the loop of the view and of the reader, lie
//   within their ranges, and the player shows the gain.

#include <cmath>

#include <juce_gui_extra/juce_gui_extra.h>

#include "AudioFilterStreamer.h"
#include "ComponentPlayer.h"
#include "FuzzTarget.h"
#include "FuzzedEffect.h"
#include "StandaloneSettings.h"
#include "StoredWindowSettings.h"
#include "Tessils.h"
#include "VirtualAudioDevice.h"

namespace
{
std::unique_ptr<MyEffect> makeEffect() { return std::make_unique<Tessils>(); }

const juce::String product = "Trevant Tessils";

juce::AudioDeviceManager& openDevice (juce::AudioDeviceManager& devices, const juce::XmlElement* setup)
{
    // As the window does: the stored set-up, else the default one.
    VirtualAudioDeviceType::addTo (devices);
    devices.initialise (2, 2, setup, true);

    if (devices.getCurrentAudioDevice() == nullptr)
        devices.initialise (2, 2, nullptr, true);

    return devices;
}

void requireStoredValuesInRange (const StoredWindowSettings& s, const juce::PropertySet& store)
{
    auto inRange = [] (int v, int lowest, int highest)
    { return v >= lowest && v <= highest; };

    const auto far = StoredWindowSettings::maxWindowOffset;
    fuzzRequire (inRange (s.windowX, -far, far) && inRange (s.windowY, -far, far), "a window position lies near the desktop");
    fuzzRequire (inRange (s.fileOption, 0, 2) && inRange (s.bitsOption, 0, 2) && inRange (s.srMode, 0, 1) && inRange (s.srQuality, 0, 1),
                 "every option is one the options offer");
    fuzzRequire (s.playMode == 0 || s.playMode == 2, "the play mode is one the player offers");
    fuzzRequire (std::isfinite (s.variableSpeed) && std::abs (s.variableSpeed) <= 2.0, "the speed lies within the speed slider's");
    fuzzRequire (std::isfinite (s.gain) && s.gain >= 0.0f && s.gain <= 1.0f, "the gain lies within the gain slider's");
    fuzzRequire (std::isfinite (s.beginLoop) && std::isfinite (s.endLoop), "the loop marks are numbers");

    if (s.filterState.getSize() > 0)
        fuzzRequire (s.filterState.toBase64Encoding() == store.getValue ("filterState"), "an effect state is taken only as the window writes it");
}

class SettingsTarget : public FuzzTarget
{
public:
    SettingsTarget()
    {
        folder.createDirectory();

        // Half a second of a stereo tone: the one sound file a setting names.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (sound.createOutputStream().release(), 44100.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> tone (2, 22050);

        for (int i = 0; i < tone.getNumSamples(); ++i)
        {
            tone.setSample (0, i, 0.4f * std::sin (0.03f * (float) i));
            tone.setSample (1, i, 0.4f * std::cos (0.03f * (float) i));
        }

        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
        writer.reset();
        player.setFile (sound);
    }

    ~SettingsTarget() override { folder.deleteRecursively(); }

    void writeSeeds (FuzzSeeds& seeds) override;

    void run (const uint8_t* data, size_t size) override
    {
        fuzzRequire (settingsFile.replaceWithData (data, size), "the settings file is written");
        const auto existed = settingsFile.existsAsFile(), readable = StandaloneSettings::isReadable (settingsFile);
        const auto store = StandaloneSettings::openStore (settingsFile, folder.getChildFile ("older.settings"), product);
        fuzzRequire (store != nullptr, "a store opens");
        fuzzRequire (settingsFile.existsAsFile() == (existed && readable), "only a file that cannot be read is set aside");
        fuzzRequire (readable || store->getAllProperties().size() == 0, "a file set aside gives no values");

        const auto stored = StoredWindowSettings::readFrom (*store, true);
        requireStoredValuesInRange (stored, *store);

        fuzzed.restore();
        auto& effect = fuzzed.get();

        juce::AudioDeviceManager devices;
        openDevice (devices, stored.audioSetup.get());
        auto* device = devices.getCurrentAudioDevice();
        fuzzRequire (device != nullptr, "the virtual device opens");
        fuzzRequire (device->getAvailableSampleRates().contains (device->getCurrentSampleRate()), "the device runs at a rate it offers");
        fuzzRequire (device->getAvailableBufferSizes().contains (device->getCurrentBufferSizeSamples()), "the device runs at a block size it offers");

        const auto setup = devices.getAudioDeviceSetup();
        const auto outputs = setup.useDefaultOutputChannels ? 2 : setup.outputChannels.countNumberOfSetBits();

        {
            AudioFilterStreamer streamer (effect, &devices);
            effect.setPlayConfigDetails (2, outputs, 44100.0, 512);
            effect.prepareToPlay (44100.0, 512);
            streamer.setNumOutputs (outputs);

            if (stored.filterState.getSize() > 0)
            {
                if (effect.readStateChunk (stored.filterState.getData(), (int) stored.filterState.getSize()))
                    fuzzed.requireReadsBack();
                else
                    fuzzed.requireUnchanged ("a refused effect state changes nothing");
            }

            streamer.setFileOption (stored.fileOption);
            streamer.setBitsOption (stored.bitsOption);
            streamer.setSplitFiles (stored.splitFiles);
            streamer.setSampleRateMode (stored.srMode, false);
            streamer.setSampleRateQuality (stored.srQuality);

            if (stored.currentFile.isNotEmpty())
                playStoredFile (streamer, stored);

            streamer.setGain (stored.gain);
            effect.setPlayerGain (streamer.getGain());
            fuzzRequire (streamer.getGain() >= 0.0f && streamer.getGain() <= 1.0f, "the streamer's gain lies within the slider's");

            player.setGainDisplay (streamer.getGain());
            player.setSpeedDisplay ((float) streamer.getSpeed());
            fuzzRequire (player.gainSlider.getValue() == (double) streamer.getGain(), "the player shows the gain");
        }

        player.waveform.showTimeAtCursor = stored.timeOnCursor;
        player.waveform.showTimeAtMouse = stored.timeOnMouse;

        juce::RecentlyOpenedFilesList recent;
        recent.setMaxNumberOfItems (10);
        recent.restoreFromString (stored.recentFiles);
        fuzzRequire (recent.getNumFiles() <= 10, "the recent files are at most ten");
    }

private:
    void playStoredFile (AudioFilterStreamer& streamer, const StoredWindowSettings& stored)
    {
        fuzzRequire (streamer.openFile (sound), "the stored sound file opens");
        streamer.ready = true;
        streamer.setSampleRateMode (stored.srMode, false);
        streamer.setPlayMode (stored.playMode);

        if (stored.playMode == 2)
            streamer.setSpeed (stored.variableSpeed);

        auto& view = player.waveform;
        view.setLoop (stored.beginLoop, stored.endLoop);

        double begin = 0.0, end = 0.0;
        view.getLoop (begin, end);
        fuzzRequire (begin >= 0.0 && end >= 0.0 && begin <= view.totalLength && end <= view.totalLength, "the view's loop lies within the file");

        // The loop as the view sends it, then as a message could give it.
        for (const auto& [b, e] : { std::pair { begin, end }, std::pair { stored.beginLoop, stored.endLoop } })
        {
            streamer.setLoopRange (b, e);
            const auto* reader = streamer.getReader();
            fuzzRequire (reader->getLoopBegin() >= 0 && reader->getLoopBegin() <= reader->getLoopEnd() && reader->getLoopEnd() <= reader->getLengthInSamples(),
                         "the reader's loop lies within the file");
            fuzzRequire (std::isfinite (reader->getLastPosition()), "the reader's position is a number");
        }

        player.setPlayMode (streamer.getPlayMode());
    }

    juce::File folder { juce::File::createTempFile ("settings") };
    juce::File settingsFile { folder.getChildFile (product + ".settings") };
    juce::File sound { folder.getChildFile ("stored.wav") };

    FuzzedEffect fuzzed { makeEffect, 2, 2 };
    ComponentPlayer player;
};

void SettingsTarget::writeSeeds (FuzzSeeds& seeds)
{
    auto add = [&] (const juce::String& name, const juce::StringPairArray& values)
    {
        settingsFile.deleteFile();
        {
            juce::PropertiesFile file (settingsFile, StandaloneSettings::makeOptions (product));

            for (const auto& key : values.getAllKeys())
                file.setValue (key, values[key]);
        }

        juce::MemoryBlock bytes;
        fuzzRequire (settingsFile.loadFileAsData (bytes), "a seed's settings are written");
        seeds.add (name, bytes);
    };

    juce::AudioDeviceManager devices;
    const auto setup = openDevice (devices, nullptr).createStateXml();

    juce::MemoryBlock fresh, moved;
    Tessils().getStateInformation (fresh);
    {
        Tessils effect;
        effect.setParameterValue (Tessils::feedbackIndex, 0.9f);
        effect.savePreset (4, 1);
        effect.getStateInformation (moved);
    }

    // What the window writes at its first close, and after a run with a file.
    juce::StringPairArray first;

    for (const auto& [key, value] : { std::pair { "windowX", "412" }, std::pair { "windowY", "180" }, std::pair { "LiveInput", "0" }, std::pair { "Gain", "0.800000011920929" }, std::pair { "RecentFiles", "" }, std::pair { "CurrentFiles", "" }, std::pair { "fileOption", "2" }, std::pair { "bitsOption", "0" }, std::pair { "splitFiles", "0" }, std::pair { "srMode", "1" }, std::pair { "srQuality", "1" }, std::pair { "playMode", "0" }, std::pair { "variableSpeed", "0.0" }, std::pair { "TimeOnCursor", "0" }, std::pair { "TimeOnMouse", "1" } })
        first.set (key, value);

    first.set ("audioSetup", setup != nullptr ? setup->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : juce::String());
    first.set ("filterState", fresh.toBase64Encoding());
    add ("first-close", first);

    auto withFile = first;
    withFile.set ("CurrentFiles", sound.getFullPathName());
    withFile.set ("RecentFiles", sound.getFullPathName() + "\n/music/a.wav");
    withFile.set ("BeginLoop", "0.125");
    withFile.set ("EndLoop", "0.375");
    withFile.set ("playMode", "2");
    withFile.set ("variableSpeed", "-1.5");
    withFile.set ("Gain", "0.5");
    withFile.set ("srMode", "0");
    withFile.set ("filterState", moved.toBase64Encoding());
    add ("with-file", withFile);

    // Values no control gives: not numbers, far beyond, of the wrong kind.
    auto wild = withFile;

    for (const auto& [key, value] : { std::pair { "Gain", "nan" }, std::pair { "BeginLoop", "1e300" }, std::pair { "EndLoop", "-inf" }, std::pair { "variableSpeed", "1e9" }, std::pair { "windowX", "99999999" }, std::pair { "fileOption", "-7" }, std::pair { "bitsOption", "3" }, std::pair { "srQuality", "2" }, std::pair { "playMode", "nan" }, std::pair { "filterState", "-1.AAAA" } })
        wild.set (key, value);

    add ("not-numbers-and-beyond", wild);

    auto states = withFile;
    states.set ("filterState", "2000000000." + moved.toBase64Encoding().fromFirstOccurrenceOf (".", false, false));
    states.set ("audioSetup", "<DEVICESETUP deviceType=\"Virtual\" audioOutputDeviceName=\"Virtual Device\" audioDeviceRate=\"1e308\" audioDeviceBufferSize=\"-5\" audioDeviceInChans=\"1111111111111111111111111111111111111111\" audioDeviceOutChans=\"0\"/>");
    add ("states-beyond", states);
}
} // namespace

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<SettingsTarget>();
}
