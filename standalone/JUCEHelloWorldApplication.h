#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "StandaloneProduct.h"

class StandaloneFilterWindow;

/** The application of every standalone deliverable: it opens the settings
    store for the product, shows the main window, and at the end deletes the
    window and then the store, which saves the settings file. */
class JUCEHelloWorldApplication : public juce::JUCEApplication
{
public:
    explicit JUCEHelloWorldApplication (const StandaloneProduct& product);
    ~JUCEHelloWorldApplication() override;

    const juce::String getApplicationName() override { return product.name; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override { quit(); }

    void anotherInstanceStarted (const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void memoryWarningReceived() override {}

private:
    StandaloneProduct product;
    std::unique_ptr<StandaloneFilterWindow> window;
};

/** The program's entry point for a deliverable: its product name, its
    factory function and the channel limits of its device panel. */
#define TREVANT_START_STANDALONE_APPLICATION(productName, factory, maxDeviceInputs, maxDeviceOutputs)                         \
    juce::JUCEApplicationBase* juce_CreateApplication();                                                                      \
    juce::JUCEApplicationBase* juce_CreateApplication()                                                                       \
    {                                                                                                                         \
        return new JUCEHelloWorldApplication (StandaloneProduct { productName, factory, maxDeviceInputs, maxDeviceOutputs }); \
    }                                                                                                                         \
    JUCE_MAIN_FUNCTION_DEFINITION
