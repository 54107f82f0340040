#pragma once

#include "EditorTestSupport.h"
#include "editors/EditLayoutComponent.h"

/** The small layouts of the plane editor's cases: five speakers about the
    square (a front centre, two fronts, two rears) and a pair. */
inline SpeakerLayout fiveSpeakers()
{
    return makeLayout ({ { 0.5f, 0.9f, 0.5f }, { 0.15f, 0.7f, 0.5f }, { 0.85f, 0.7f, 0.5f }, { 0.2f, 0.15f, 0.5f }, { 0.8f, 0.15f, 0.5f } });
}

inline SpeakerLayout twoSpeakers()
{
    return makeLayout ({ { 0.25f, 0.5f, 0.5f }, { 0.75f, 0.5f, 0.5f } });
}

/** The effect's bank for the plane editor: the built-in one with the pair in
    slot 2 ("Pair") and the five in slot 5 ("Five"). */
inline void putPlaneFixtures (LayoutStore& store)
{
    putLayout (store, 2, twoSpeakers());
    store.setLayoutName (2, "Pair");
    putLayout (store, 5, fiveSpeakers());
    store.setLayoutName (5, "Five");
}

/** A button's click as a press (isDown) or as the release that follows it. */
inline void clickAs (juce::Button& button, juce::Button::Listener& listener, bool press)
{
    button.setState (press ? juce::Button::buttonDown : juce::Button::buttonNormal);
    listener.buttonClicked (&button);
    button.setState (juce::Button::buttonNormal);
}
