#pragma once

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "StandaloneAlert.h"

/** A fresh home folder for the duration of a test, so that the user's
    configuration folder (~/.config) starts empty; the old HOME comes back
    afterwards. */
class ScopedHome
{
public:
    ScopedHome();
    ~ScopedHome();

    juce::File folder() const { return home; }

    /** Where the suite keeps a product's settings: ~/.config/Trevant/<product>.settings. */
    juce::File settingsFile (const juce::String& product) const;

    /** Where an older version kept them: ~/.config/<product>/<product>.settings. */
    juce::File olderSettingsFile (const juce::String& product) const;

private:
    juce::File home;
    std::string previousHome;
    bool hadHome = false;
};

/** Keeps the message boxes the shell shows instead of showing them. */
class RecordingAlerts : public StandaloneAlert::Presenter
{
public:
    RecordingAlerts();
    ~RecordingAlerts() override;

    void show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, std::function<void()> onDismissed) override;

    struct Alert
    {
        juce::String title, text;
        std::function<void()> dismiss; // what closing the box does
    };

    std::vector<Alert> alerts;
};

/** A properties file of JUCE's XML form with these values, written to the file. */
void writeSettings (const juce::File& file, const juce::StringPairArray& values);

/** The values of a properties file. */
juce::StringPairArray readSettings (const juce::File& file);
