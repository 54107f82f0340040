/*
 * Lays out and refreshes the trajectory controls, which live outside this class and are reached
 * through pointers that start null. The pointers have to be filled before adopt() runs, since it
 * parents the widgets, fills both name lists and places everything in one go. After that, the two
 * refresh methods pull names and position from the effect, and resized() recomputes the placement.
 */
#include "TrajectoriesTabComponent.h"

#include "Halvor.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MySelectAgitButton.h"

TrajectoriesTabComponent::TrajectoriesTabComponent (Halvor& effect)
    : HalvorTabComponent ("TrajectoriesTabComponent", effect)
{
}

TrajectoriesTabComponent::~TrajectoriesTabComponent() = default;

void TrajectoriesTabComponent::adopt()
{
    adoptAll ({ positionCaption, speedCaption, interpolationCaption, interpolationSlider, interpolationValue, speedSlider, speedValue, interpolationAgit, speedAgit, trajectoryAPopup, trajectoryBPopup, absRelButton, modePopup, startButton, positionSlider, positionValue, positionAgit, dynamicsButton });

    refreshTrajectoryLists();
    // A resize that came before the widgets were handed over could not place them, so the
    // placement runs again here.
    resized();
}

void TrajectoriesTabComponent::refreshTrajectoryLists()
{
    // Names are copied under the store's read and the popups filled after it, which keeps GUI work
    // out of the hand-over.
    juce::StringArray names;

    // A state read on a host's thread may be replacing the names.
    halvor.getStoreWork().read ([&]
                                {
                                    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
                                        names.add (halvor.getTrajectories().getTrajectoryName (i)); });

    for (auto* popup : { trajectoryAPopup, trajectoryBPopup })
        if (popup != nullptr)
        {
            // Taken before the items are replaced and put back afterwards, so a renamed list keeps
            // its selection.
            const auto value = popup->getValue (false);
            popup->setItems (names);
            popup->setValue (value, false);
        }
}

void TrajectoriesTabComponent::refreshPosition()
{
    if (positionSlider != nullptr)
        positionSlider->setSliderValue (halvor.getParameterValue (Halvor::positionIndex), false, true);

    // Without a notification, the label's listeners do not take the player's movement for a typed
    // edit.
    if (positionValue != nullptr)
        positionValue->setText (halvor.getParameterValueText (Halvor::positionIndex), juce::dontSendNotification);
}

void TrajectoriesTabComponent::resized()
{
    // Only the row positions scale with the height; offsets and sizes stay in pixels. At height
    // 124, r (0.2742f) is 34, so that row's caption sits at 22 and the trajectory popups at 6.
    const auto r = [this] (float k)
    { return proportionOfHeight (k); };

    place (positionCaption, 10, r (0.6613f) - 12, 110, 14);
    place (speedCaption, 9, r (0.4677f) - 12, 110, 14);
    place (interpolationCaption, 9, r (0.2742f) - 12, 110, 14);
    place (interpolationSlider, 11, r (0.2742f), 127, 14);
    place (interpolationValue, 144, r (0.2742f), 48, 14);
    place (speedSlider, 11, r (0.4677f), 127, 14);
    place (speedValue, 144, r (0.4677f), 48, 14);
    place (interpolationAgit, 192, r (0.2742f), 8, 14);
    place (speedAgit, 192, r (0.4677f), 8, 14);
    place (trajectoryAPopup, 9, r (0.2742f) - 28, 63, 14);
    place (trajectoryBPopup, 74, r (0.2742f) - 28, 63, 14);
    place (absRelButton, 3, r (0.8226f), 44, 14);
    place (modePopup, 142, r (0.8226f), 58, 14);
    place (startButton, 48, r (0.8226f), 44, 14);
    place (positionSlider, 12, r (0.6613f), 127, 14);
    place (positionValue, 144, r (0.6613f), 48, 14);
    place (positionAgit, 192, r (0.6613f), 8, 14);
    place (dynamicsButton, 93, r (0.8226f), 44, 14);
}
