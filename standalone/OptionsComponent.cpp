/*
 * Builds the tabs and maps option numbers to toggle buttons and back. The toggles are the only
 * store of the choices: setters switch one on silently and getters read the states again, so there
 * is no second copy to keep in step. The dialog borrows the tabs, so choices outlive each showing.
 */
#include "OptionsComponent.h"

namespace
{
// Switches on one toggle and relies on a shared radio group to turn the others off. An index
// outside the list falls back to the first: 7 among three toggles selects index 0.
void select (std::initializer_list<juce::ToggleButton*> toggles, int index)
{
    auto* chosen = juce::isPositiveAndBelow (index, (int) toggles.size()) ? toggles.begin()[index] : *toggles.begin();
    chosen->setToggleState (true, juce::dontSendNotification);
}

// With no toggle on, the result is 0, the same fallback as in select.
int firstOn (std::initializer_list<const juce::ToggleButton*> toggles)
{
    int index = 0;

    for (auto* toggle : toggles)
    {
        if (toggle->getToggleState())
            return index;

        ++index;
    }

    return 0;
}
} // namespace

OptionsComponent::OptionsComponent (juce::Component* devicePanel)
{
    setName ("OptionComponent");

    const juce::Colour tabColour (0xffededed);

    // Without a device panel the Audio tab is left out and Record becomes tab 0.
    if (devicePanel != nullptr)
        tabs.addTab ("Audio", tabColour, devicePanel, false);

    tabs.addTab ("Record", tabColour, &recordTab, false);
    tabs.addTab ("Sample Rate", tabColour, &sampleRateTab, false);
    tabs.setLookAndFeel (&tabsLookAndFeel);
    tabs.setSize (500, 450);
}

OptionsComponent::~OptionsComponent()
{
    // The dialog goes first because it shows the borrowed tabs. The tabs then let go of their
    // pages and of the look-and-feel, which is declared after them and so destroyed before them.
    dialog.reset();
    tabs.clearTabs();
    tabs.setLookAndFeel (nullptr);
}

void OptionsComponent::setFileOption (int option)
{
    select ({ &recordTab.overwrite, &recordTab.append, &recordTab.rename }, option);
}

int OptionsComponent::getFileOption() const
{
    return firstOn ({ &recordTab.overwrite, &recordTab.append, &recordTab.rename });
}

void OptionsComponent::setBitsOption (int option)
{
    select ({ &recordTab.bits16, &recordTab.bits24, &recordTab.bits32 }, option);
}

int OptionsComponent::getBitsOption() const
{
    return firstOn ({ &recordTab.bits16, &recordTab.bits24, &recordTab.bits32 });
}

void OptionsComponent::setSplitFiles (bool on)
{
    recordTab.split.setToggleState (on, juce::dontSendNotification);
}

bool OptionsComponent::getSplitFiles() const
{
    return recordTab.split.getToggleState();
}

void OptionsComponent::setSrMode (bool fromDevice)
{
    (fromDevice ? sampleRateTab.fromDevice : sampleRateTab.fromFile).setToggleState (true, juce::dontSendNotification);
}

int OptionsComponent::getSrMode() const
{
    return sampleRateTab.fromFile.getToggleState() ? 0 : 1;
}

void OptionsComponent::setSrQuality (bool high)
{
    (high ? sampleRateTab.high : sampleRateTab.normal).setToggleState (true, juce::dontSendNotification);
}

int OptionsComponent::getSrQuality() const
{
    return sampleRateTab.normal.getToggleState() ? 0 : 1;
}

void OptionsComponent::showDialog (std::function<void()> onClose)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Options";
    options.content.setNonOwned (&tabs);
    options.dialogBackgroundColour = juce::Colour (0xffd3d3d3);
    options.useNativeTitleBar = false;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
    options.escapeKeyTriggersCloseButton = true;
    options.componentToCentreAround = nullptr;

    dialog.reset (options.create());
    // The final false stops JUCE from deleting the window on dismissal, since the dialog pointer
    // owns it.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([onClose = std::move (onClose)] (int)
                                                                        {
                                                                            if (onClose)
                                                                                onClose(); }),
                             false);
}
