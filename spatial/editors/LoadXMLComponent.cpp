/*
 * Builds the import message: choosing a file or a slot leads to composeMessage, which shows the
 * text once both are known.
 */
#include "LoadXMLComponent.h"

#include "xml/SpatialXml.h"

LoadXMLComponent::LoadXMLComponent (int kind)
    : XmlFilePanel (textForKind (kind, "Import Trajectory", "Import Speaker Layout"),
                    textForKind (kind, "Select a Trajectory XML File", "Select a Speaker Layout XML File"),
                    false,
                    true)
{
}

void LoadXMLComponent::composeMessage()
{
    // Slots count from 0 inside and from 1 in the text, so slot 4 reads #5.
    setMessage ("Import " + fileRoot + " in \"" + slotText + "\" (#" + juce::String (slot + 1) + ")", fileRoot.isNotEmpty() && slotText.isNotEmpty());
}

void LoadXMLComponent::slotChosen()
{
    composeMessage();
}

bool LoadXMLComponent::fileChosen (const juce::File& chosen)
{
    file = chosen;

    // Read with the caps of the spatial documents; the root's tag is all the panel takes.
    const auto root = SpatialXml::parseFile (chosen);

    // The earlier root and message stay when parsing fails.
    if (root == nullptr)
        return false;

    fileRoot = root->getTagName();
    composeMessage();
    return true;
}
