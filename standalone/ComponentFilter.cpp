/*
 * Stacks the player strip over the effect's editor and keeps the sizes of content, player and
 * editor in step. A change can start on either side: layOut and childBoundsChanged fit the content
 * round the editor, while resized pushes an outside size into the editor. Two flags, each held for
 * the length of such a pass, stop one direction from setting off the other.
 */
#include "ComponentFilter.h"

#include "StandaloneFilterWindow.h"
#include "effect/MyEffect.h"
#include "gui/MyEditor.h"

namespace
{
// The width the player takes when the effect shows no editor.
constexpr int widthWithoutEditor = 600;
} // namespace

ComponentFilter::ComponentFilter (MyEffect& e)
    : effect (e)
{
    player.setPlayerListener (this);
    player.addActionListener (this);
    addAndMakeVisible (player);

    editor.reset (effect.createEditorIfNeeded());

    if (editor != nullptr)
    {
        // An effect editor's design size is its minimum; any other editor's is its size now.
        if (auto* myEditor = dynamic_cast<MyEditor*> (editor.get()); myEditor != nullptr && myEditor->designWidth > 0)
        {
            minimumWidth = myEditor->designWidth;
            minimumHeight = myEditor->designHeight;
        }
        else
        {
            minimumWidth = editor->getWidth();
            minimumHeight = editor->getHeight();
        }

        addAndMakeVisible (*editor);
    }
    else
    {
        // minimumHeight stays 0, so getMinimumHeight gives the player's height alone.
        minimumWidth = widthWithoutEditor;
    }

    layOut();
}

ComponentFilter::~ComponentFilter()
{
    player.removeActionListener (this);
    player.setPlayerListener (nullptr);

    if (editor != nullptr)
    {
        removeChildComponent (editor.get());

        // The effect must not keep a pointer to an editor that is gone.
        effect.editorBeingDeleted (editor.get());
        editor.reset();
    }
}

// The editor's size wins here: an editor of 800 by 500 under a player 60 high makes a content of
// 800 by 560.
void ComponentFilter::layOut()
{
    const auto width = editor != nullptr ? editor->getWidth() : widthWithoutEditor;
    const auto height = editor != nullptr ? editor->getHeight() : 0;

    const juce::ScopedValueSetter<bool> fromEditor (resizingFromEditor, true);
    player.setBounds (0, 0, width, playerHeight);

    if (editor != nullptr)
        editor->setTopLeftPosition (0, playerHeight);

    // A changed size calls resized at once, so resizingFromEditor must still be set here.
    setSize (width, height + playerHeight);
}

void ComponentFilter::setPlayerHeight (int height)
{
    playerHeight = height;
    layOut();
    effect.requestChangeNotification();
}

void ComponentFilter::childBoundsChanged (juce::Component* child)
{
    // A change that resized itself began is ignored, or the two would answer each other.
    if (child != editor.get() || editor == nullptr || resizingEditor)
        return;

    const juce::ScopedValueSetter<bool> fromEditor (resizingFromEditor, true);
    editor->setTopLeftPosition (0, playerHeight);
    setSize (editor->getWidth(), editor->getHeight() + playerHeight);
}

void ComponentFilter::resized()
{
    if (! resizingFromEditor && editor != nullptr)
    {
        const juce::ScopedValueSetter<bool> inResize (resizingEditor, true);
        const auto width = getWidth();
        // A content lower than the player leaves the editor no height: 40 - 60 is held to 0.
        const auto height = juce::jmax (0, getHeight() - playerHeight);

        if (auto* myEditor = dynamic_cast<MyEditor*> (editor.get()))
            myEditor->setEditorSize (width, height);
        else
            editor->setSize (width, height);
    }

    // Also needed on editor-led changes, as childBoundsChanged does not set the player's width.
    player.setSize (getWidth(), playerHeight);
}

void ComponentFilter::actionListenerCallback (const juce::String& message)
{
    sendActionMessage (message);
}

void ComponentFilter::playModeChanged (int mode)
{
    // Changes are dropped until setWindow has given an owner.
    if (window != nullptr)
        window->setPlayMode (mode);
}

void ComponentFilter::variableSpeedChanged (float value)
{
    if (window != nullptr)
        window->setVariableSpeed (value);
}
