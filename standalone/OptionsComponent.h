#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "FilesOptionsComponent.h"
#include "ResamplingOptionsComponent.h"

/** The "Options" dialog of an application: the device panel, the record
    options and the sample-rate options in three tabs, with typed accessors
    for the five choices. The dialog stores nothing itself. */
class OptionsComponent : public juce::Component
{
public:
    /** The device panel is not owned. */
    explicit OptionsComponent (juce::Component* devicePanel);
    ~OptionsComponent() override;

    /** 0 overwrite, 1 append, 2 rename; any other number selects overwrite. */
    void setFileOption (int option);
    int getFileOption() const;

    /** 0 integer 16 bits, 1 integer 24 bits, 2 floating point 32 bits; any other number selects 16 bits. */
    void setBitsOption (int option);
    int getBitsOption() const;

    void setSplitFiles (bool on);
    bool getSplitFiles() const;

    /** 0 the input file's rate, 1 the sound card's. */
    void setSrMode (bool fromDevice);
    int getSrMode() const;

    /** 0 normal, 1 high. */
    void setSrQuality (bool high);
    int getSrQuality() const;

    /** Shows the tabs in a dialog titled "Options" that keeps the rest of
        the application from input while it is open. It returns at once;
        onClose runs when the user has closed the dialog. */
    void showDialog (std::function<void()> onClose);

    /** The open dialog, or null. */
    juce::DialogWindow* getDialog() const noexcept { return dialog.get(); }

    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    FilesOptionsComponent recordTab;
    ResamplingOptionsComponent sampleRateTab;

private:
    juce::LookAndFeel_V3 tabsLookAndFeel;
    std::unique_ptr<juce::DialogWindow> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsComponent)
};
