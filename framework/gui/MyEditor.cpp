#include "MyEditor.h"

#include "../effect/MyEffect.h"

MyEditor::MyEditor (MyEffect& owner)
    : juce::AudioProcessorEditor (owner), effect (owner)
{
    effect.addChangeListener (this);
}

MyEditor::~MyEditor()
{
    effect.removeChangeListener (this);
}

void MyEditor::setEditorSize (int width, int height)
{
    setSize (width, height);
}
