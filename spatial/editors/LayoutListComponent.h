#pragma once

#include "SlotListComponent.h"

/** The layout editors' list of the 32 slot names, with the clipboard texts
    "One Layout" and "All Layouts". Its owner is the panel of either editor. */
class LayoutListComponent : public SlotListComponent
{
public:
    LayoutListComponent();
};
