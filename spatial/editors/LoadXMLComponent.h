#pragma once

#include "XmlChoicePanel.h"

/*  "Import Trajectory" (kind 0) or "Import Speaker Layout" (kind 1): the
    choice of an XML file and of the slot to read it into. The message
    names the file's root element, the slot's item and number; it shows
    once a file with a root element and a slot have been chosen, in either
    order. The panel does not check that the root fits the kind: the
    caller's store refuses a document of another kind.

    Message thread only.
*/
class LoadXMLComponent : public XmlFilePanel
{
public:
    explicit LoadXMLComponent (int kind);

    /** The tag of the chosen file's root element; empty until one is read. */
    juce::String getFileRoot() const { return fileRoot; }

protected:
    void slotChosen() override;
    bool fileChosen (const juce::File& chosen) override;

private:
    void composeMessage();

    juce::String fileRoot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadXMLComponent)
};
