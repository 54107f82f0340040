/*
 * Joins the picked slot and the chosen file into the export message, recomposed after either
 * choice.
 */
#include "SaveXMLComponent.h"

#include "EditorPrompts.h"

SaveXMLComponent::SaveXMLComponent (int kind)
    : XmlFilePanel (textForKind (kind, "Export Trajectory", "Export Speaker Layout"),
                    textForKind (kind, "Select a Trajectory XML File", "Select a Speaker Layout XML File"),
                    true,
                    false)
{
}

void SaveXMLComponent::composeMessage()
{
    // slot starts at 0 in this panel, so only a non-empty slotText shows that a slot was picked.
    setMessage ("Export \"" + slotText + "\" (#" + juce::String (slot + 1) + ") in " + fileName, fileName.isNotEmpty() && slotText.isNotEmpty());
}

void SaveXMLComponent::slotChosen()
{
    composeMessage();
}

bool SaveXMLComponent::fileChosen (const juce::File& chosen)
{
    // The browse callback reads the button's text from this field after true is returned.
    file = EditorPrompts::withExtension (chosen, ".xml");
    fileName = file.getFileName();
    composeMessage();
    return true;
}
