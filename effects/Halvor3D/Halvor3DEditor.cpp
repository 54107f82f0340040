#include "Halvor3DEditor.h"

#include "Halvor3D.h"

Halvor3DEditor::Halvor3DEditor (Halvor3D& effect)
    : MyEditor (effect),
      halvor (effect),
      mainComponent (*this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent, mainComponent.view3D);

    mainComponent.attachTrajectoryStore (effect.getTrajectories());
    mainComponent.attachLayoutStore (effect.getLayouts());
    mainComponent.attachSourceSet (effect.getSources());

    // A record out of range (the effect's first) leaves the scene's defaults.
    mainComponent.view3D->setViewState (effect.viewState);
}

Halvor3DEditor::~Halvor3DEditor()
{
    // The scene's context goes first, while the window it draws into is
    // still whole.
    mainComponent.view3D->shutdownRendering();
    mainComponent.view3D->getViewState (halvor.viewState);
}

void Halvor3DEditor::resized()
{
    layOutMainComponent (mainComponent);

    // Laid out again even when its size stayed.
    mainComponent.resized();
}

int Halvor3DEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void Halvor3DEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void Halvor3DEditor::timerUpdate()
{
    const auto changed = halvor.takeTrajectoryChanged();
    mainComponent.timerUpdate (changed || ! curvesTaken);
    curvesTaken = true;
}

void Halvor3DEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
