/*
 * Turns a comma-separated text, read from an environment variable, into settings for the virtual
 * audio device and adds that device's type to a device manager. Parsing starts from the defaults
 * and changes only what an accepted item names, so unknown items such as "1" leave them as they
 * are.
 */
#include "VirtualAudioEnvironment.h"

VirtualAudioSettings virtualAudioSettingsFromText (const juce::String& text)
{
    VirtualAudioSettings settings;

    for (const auto& item : juce::StringArray::fromTokens (text, ",", {}))
    {
        // Without a "=", the whole item becomes the key and the value is empty, which is how a
        // bare "unavailable" matches below.
        const auto key = item.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = item.fromFirstOccurrenceOf ("=", false, false).trim();

        if (key == "rate" && value.getDoubleValue() > 0.0)
        {
            // The only rate offered, so that the device manager cannot choose another.
            settings.defaultSampleRate = value.getDoubleValue();
            settings.sampleRates = { settings.defaultSampleRate };
        }
        else if (key == "block" && value.getIntValue() > 0)
        {
            settings.defaultBufferSize = value.getIntValue();
        }
        else if (key == "inputs" && value.getIntValue() >= 0)
        {
            settings.numInputs = value.getIntValue();
        }
        else if (key == "outputs" && value.getIntValue() >= 0)
        {
            settings.numOutputs = value.getIntValue();
        }
        else if (key == "speed" && value.getDoubleValue() >= 0.0)
        {
            settings.speed = value.getDoubleValue();
        }
        else if (key == "unavailable")
        {
            settings.opens = false;
        }
    }

    return settings;
}

bool addVirtualAudioDeviceFromEnvironment (juce::AudioDeviceManager& manager)
{
    // Trimmed first, so that " 0 " counts as "0" too.
    const auto text = juce::SystemStats::getEnvironmentVariable ("TREVANT_VIRTUAL_AUDIO", {}).trim();

    if (text.isEmpty() || text == "0")
        return false;

    VirtualAudioDeviceType::addTo (manager, virtualAudioSettingsFromText (text));
    return true;
}
