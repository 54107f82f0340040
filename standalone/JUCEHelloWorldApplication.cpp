/*
 * Opens the settings store before it builds the window and lets go of them in reverse, so that the
 * store is there for the window's whole life.
 */
#include "JUCEHelloWorldApplication.h"

#include "StandaloneFilterWindow.h"
#include "StandaloneSettings.h"

JUCEHelloWorldApplication::JUCEHelloWorldApplication (const StandaloneProduct& p)
    : product (p)
{
}

JUCEHelloWorldApplication::~JUCEHelloWorldApplication() = default;

void JUCEHelloWorldApplication::initialise (const juce::String&)
{
    StandaloneSettings::getInstance()->open (product.name);
    window = std::make_unique<StandaloneFilterWindow> (juce::String(), product);
}

void JUCEHelloWorldApplication::shutdown()
{
    window.reset();
    StandaloneSettings::deleteInstance();
}
