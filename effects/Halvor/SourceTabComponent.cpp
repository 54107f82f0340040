/*
 * Fills and arranges one tab page: sliders with their captions, values and agitation buttons, and
 * two popups listing the layout slots. The widget pointers must be set before adopt, which adds
 * them, loads the popups and places everything. Later, refreshChannelCounts reloads the popups
 * when the number of inputs or outputs has changed and then sets their selections again.
 */
#include "SourceTabComponent.h"

#include "Halvor.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSlider.h"
#include "gui/MySelectAgitButton.h"

SourceTabComponent::SourceTabComponent (Halvor& effect)
    : HalvorTabComponent ("SourceTabComponent", effect)
{
}

SourceTabComponent::~SourceTabComponent() = default;

void SourceTabComponent::adopt()
{
    adoptAll ({ followingCaption, backFrontCaption, leftRightCaption, leftRightSlider, leftRightValue, backFrontSlider, backFrontValue, leftRightAgit, backFrontAgit, speakersPopup, speakersCaption, sourcesPopup, sourcesCaption, followingSlider, followingValue, followingAgit });

    refreshLayoutLists();
    // The size was already set in the base constructor, where this class's resized can't be
    // reached, so the placing is asked for here.
    resized();
}

void SourceTabComponent::refreshLayoutLists()
{
    // Filled inside the read and used after it, so no popup is touched while the stores are held.
    juce::StringArray names;
    juce::Array<bool> speakersUsable, sourcesUsable;

    // A state read on a host's thread may be replacing the slots.
    halvor.getStoreWork().read ([&]
                                {
                                    for (int i = 0; i < LayoutStore::numSlots; ++i)
                                        names.add (halvor.getLayouts().getLayoutName (i));

                                    speakersUsable = halvor.getLayouts().getUsableLayouts();
                                    // Both popups show the same names, but what can be picked in
                                    // the second depends on the sources' store.
                                    sourcesUsable = halvor.getSources().getUsableLayouts(); });

    for (auto* popup : { speakersPopup, sourcesPopup })
        if (popup != nullptr)
            popup->setItems (names);

    if (speakersPopup != nullptr)
        speakersPopup->setItemsEnabled (speakersUsable);

    if (sourcesPopup != nullptr)
        sourcesPopup->setItemsEnabled (sourcesUsable);
}

void SourceTabComponent::refreshChannelCounts()
{
    const auto outputs = halvor.getTotalNumOutputChannels(), inputs = halvor.getTotalNumInputChannels();

    // Repeated calls with unchanged counts leave the popups alone.
    if (outputs == lastOutputs && inputs == lastInputs)
        return;

    lastOutputs = outputs;
    lastInputs = inputs;
    refreshLayoutLists();

    // The selection's text follows the new items.
    if (speakersPopup != nullptr)
        speakersPopup->setValue (halvor.getParameterValue (Halvor::speakersLayoutIndex), false);

    if (sourcesPopup != nullptr)
        sourcesPopup->setValue (halvor.getParameterValue (Halvor::sourcesLayoutIndex), false);
}

void SourceTabComponent::resized()
{
    // Turns a fraction of the height into a rounded pixel row: at height 124, 0.371 gives 46, so
    // the Left/Right slider sits at 46 and its caption at 37.
    const auto r = [this] (float k)
    { return proportionOfHeight (k); };

    place (followingCaption, 9, r (0.7984f) - 10, 110, 14);
    place (backFrontCaption, 9, r (0.5807f) - 9, 110, 11);
    place (leftRightCaption, 9, r (0.371f) - 9, 110, 11);
    place (leftRightSlider, 11, r (0.371f), 127, 14);
    place (leftRightValue, 144, r (0.371f), 48, 14);
    place (backFrontSlider, 11, r (0.5807f), 127, 14);
    place (backFrontValue, 144, r (0.5807f), 48, 14);
    place (leftRightAgit, 192, r (0.371f), 8, 14);
    place (backFrontAgit, 192, r (0.5807f), 8, 14);
    place (speakersPopup, 140, 3, 60, 14);
    place (speakersCaption, 8, 5, 128, 11);
    place (sourcesPopup, 140, 19, 60, 14);
    place (sourcesCaption, 8, 21, 128, 11);
    place (followingSlider, 8, r (0.7984f) + 3, 127, 14);
    place (followingValue, 144, r (0.7984f), 48, 14);
    place (followingAgit, 192, r (0.7984f), 8, 14);
}
