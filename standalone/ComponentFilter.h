#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "ComponentPlayer.h"

class MyEffect;
class StandaloneFilterWindow;

/** The content of the application's window: the player strip on top and the
    effect's editor below it. The player's messages are passed on unchanged
    to the window; its play-mode and speed changes go to the window's
    handlers. */
class ComponentFilter : public juce::Component,
                        public juce::ActionListener,
                        public juce::ActionBroadcaster,
                        public myComponentPlayerListener
{
public:
    explicit ComponentFilter (MyEffect& effect);
    ~ComponentFilter() override;

    void setWindow (StandaloneFilterWindow* owner) noexcept { window = owner; }

    void setPlayerHeight (int height);
    int getPlayerHeight() const noexcept { return playerHeight; }

    /** The editor's minimum size, and that size with the player above it. */
    int getMinimumWidth() const noexcept { return minimumWidth; }
    int getMinimumHeight() const noexcept { return minimumHeight + playerHeight; }

    void setFile (const juce::File& file) { player.setFile (file); }

    ComponentPlayer& getPlayer() noexcept { return player; }
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    //==============================================================================
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void actionListenerCallback (const juce::String& message) override;
    void playModeChanged (int mode) override;
    void variableSpeedChanged (float value) override;

private:
    void layOut();

    ComponentPlayer player;
    MyEffect& effect;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    int playerHeight = 60;
    int minimumWidth = 0, minimumHeight = 0;
    StandaloneFilterWindow* window = nullptr;
    bool resizingFromEditor = false;
    bool resizingEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentFilter)
};
