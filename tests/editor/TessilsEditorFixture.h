#pragma once

#include "EditorFixture.h"
#include "Tessils.h"
#include "TessilsEditor.h"

/** The multi-tap delay's editor in a window, over an effect that records its calls. */
struct TessilsEditorFixture : EditorFixture<RecordingEffect<Tessils>, TessilsEditor>
{
    TessilComponent& main() { return editor->getMainComponent(); }
};
