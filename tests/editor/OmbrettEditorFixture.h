#pragma once

#include "EditorFixture.h"
#include "OmbrettEditor.h"
#include "OmbrettStereo.h"

/** The spectral drift effect's editor in a window, over an effect that records its calls. */
struct OmbrettEditorFixture : EditorFixture<RecordingEffect<OmbrettStereo>, OmbrettEditor>
{
    OmbrettComponent& main() { return editor->getMainComponent(); }
};
