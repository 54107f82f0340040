#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

/*  The highlight marks of a main component's widgets, by a name for the
    messages of the editor tests: the shared widgets of MyMainComponent
    ("preset grid", "SuperSlider slider", "InterSpeed slider", "InterSpeed
    label", "LoadSpeed button", "depth label", "speed label", "Agitation
    button", "generator selector", "selector <parameter>"), then the effect's
    own, added by name.
*/
class HighlightProbe
{
public:
    explicit HighlightProbe (MyMainComponent& c)
    {
        add ("preset grid", c.presetGrid);
        add ("SuperSlider slider", c.superSlider);
        add ("InterSpeed slider", c.interSpeedSlider);
        add ("InterSpeed label", c.interSpeedLabel);
        add ("LoadSpeed button", c.loadSpeedButton);
        add ("depth label", c.depthLabel);
        add ("speed label", c.speedLabel);
        add ("Agitation button", c.agitationButton);
        add ("generator selector", c.generatorSelector);

        // Rows between the selectors that are none have no widget.
        for (auto* selector : c.selectors)
            if (selector != nullptr)
                add ("selector " + std::to_string (selector->parameterIndex), selector);
    }

    template <typename Widget>
    void add (const std::string& name, Widget* widget)
    {
        widgets.emplace_back (name, [widget]
                              {
                                  bool on = false;
                                  int index = 0;
                                  widget->getHighlight (on, index);
                                  return on; });
    }

    /** The names of the widgets that carry a mark, in the order they were added. */
    std::vector<std::string> marked() const
    {
        std::vector<std::string> names;

        for (const auto& [name, isOn] : widgets)
            if (isOn())
                names.push_back (name);

        return names;
    }

    /** The colour index of a label's mark, -1 without one. */
    static int colourOf (MyJuceLabel& label)
    {
        bool on = false;
        int index = 0;
        label.getHighlight (on, index);
        return on ? index : -1;
    }

private:
    std::vector<std::pair<std::string, std::function<bool()>>> widgets;
};
