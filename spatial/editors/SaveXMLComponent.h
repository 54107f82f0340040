#pragma once

#include "XmlChoicePanel.h"

/*  "Export Trajectory" (kind 0) or "Export Speaker Layout" (kind 1): the
    choice of the slot to write and of the XML file to write it to (".xml"
    appended to a name without an extension). The message names the slot's
    item and number and the file; it shows once both are chosen, in either
    order.

    Message thread only.
*/
class SaveXMLComponent : public XmlFilePanel
{
public:
    explicit SaveXMLComponent (int kind);

    /** The chosen file's name with its extension; empty until one is chosen. */
    juce::String getFileName() const { return fileName; }

protected:
    void slotChosen() override;
    bool fileChosen (const juce::File& chosen) override;

private:
    void composeMessage();

    juce::String fileName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveXMLComponent)
};
