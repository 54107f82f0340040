#pragma once

#include "EditorFixture.h"
#include "Kelvane.h"
#include "KelvaneEditor.h"

/** The resonant filter bank's editor in a window, over an effect that records its calls. */
struct KelvaneEditorFixture : EditorFixture<RecordingEffect<Kelvane>, KelvaneEditor>
{
    KelvaneComponent& main() { return editor->getMainComponent(); }
};
