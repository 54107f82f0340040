// How the moving-source effect's main component follows the effect: the
// source markers, and its keys.

#include "DravikComponent.h"

#include "Dravik.h"

//==============================================================================
bool DravikComponent::keyPressed (const juce::KeyPress& key)
{
    // Undo and redo in both builds; the standalone program also keeps Ctrl
    // with plus or minus.
    return handleSharedKeys (key);
}

void DravikComponent::updateSourceMarkers()
{
    float x1, y1, x2, y2;
    dravik.getSourcePositions (x1, y1, x2, y2);
    pad->setSourcePositions (x1, y1, x2, y2);
}
