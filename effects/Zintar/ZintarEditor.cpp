#include "ZintarEditor.h"

#include "Zintar.h"

ZintarEditor::ZintarEditor (Zintar& effect)
    : MyEditor (effect)
{
    mainComponent.setSize (580, 377);
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

ZintarEditor::~ZintarEditor() = default;

void ZintarEditor::resized()
{
    layOutMainComponent (mainComponent);
}
