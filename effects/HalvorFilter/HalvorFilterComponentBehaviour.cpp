// How the filter bank's main component follows the effect, turns the two
// views' messages into band edits and runs its dialogs.

#include "HalvorFilterComponent.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "HalvorFilter.h"
#include "HalvorFilterEditor.h"
#include "editors/EditLayoutComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MySelectAgitButton.h"

namespace
{
using H = HalvorFilter;

const juce::Colour greyCaption (0xff808080);

/** The Angle value of a point relative to the centre (y upward): 0.5
    straight above, 0.75 to the right, 0.25 to the left, 0 below. */
float angleValueOf (float x, float y)
{
    // Turns the mathematical angle into the Angle scale: subtracting a quarter turn puts straight
    // up at 0, and the last line maps a full turn to 1. The point (1, 0) gives d = -pi/2 and so
    // 0.5 + 0.25 = 0.75. The centre itself, (0, 0), also gives 0.75, because atan2 returns 0
    // there.
    const auto pi = juce::MathConstants<double>::pi;
    auto d = (float) (std::atan2 ((double) y, (double) x) - pi / 2.0);

    // Below the centre, and to its lower left, the difference reaches -pi or less. Adding a turn
    // keeps the result within 0 to 1: (-1, -1) gives -5pi/4, which becomes 3pi/4 and then 0.125
    // instead of 1.125.
    if ((double) d <= -pi)
        d = (float) ((double) d + 2.0 * pi);

    return (float) (0.5 - (double) d / (2.0 * pi));
}

// Compares only the length of the prefix, so a longer message also matches a shorter prefix.
// Callers have to test the longer of two overlapping prefixes first.
bool startsWith (const char* text, const char* prefix)
{
    return std::strncmp (text, prefix, std::strlen (prefix)) == 0;
}
} // namespace

//==============================================================================
void HalvorFilterComponent::selectBand (int band)
{
    // A drag names its band at every step: only a new band redraws the rows.
    if (band == filter.getSelectedBand())
        return;

    // The selection changes before the parameters are marked, because the rows look up their
    // parameters through the selected band and would otherwise be redrawn with the old one.
    filter.setSelectedBand (band);
    effect.setAllParametersChanged (true);
    effect.sendChangeMessage();
}

// Handles the band selector here and leaves other sources to the base class. selectBand() does not
// touch the placement view, so that view is told separately.
void HalvorFilterComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == bandSelector)
    {
        const auto band = bandSelector->getSelectedIndex();
        selectBand (band);
        placementView->selectBand (band);
        return;
    }

    MyMainComponent::changeListenerCallback (source);
}

// Decodes the views' text messages by prefix. Numbers are used only when sscanf has read every
// field, so an incomplete message changes nothing. "HalvorFilterSelection Begin" and
// "HalvorFilterSelection End" are tested before the bare "HalvorFilterSelection", which would
// match them too.
void HalvorFilterComponent::actionListenerCallback (const juce::String& message)
{
    char text[100] = {};
    message.copyToUTF8 (text, sizeof (text));
    // Maps at the moment of the call, not once at the top: after selectBand() the same index leads
    // to the parameter of the newly selected band.
    const auto map = [this] (int index)
    { return effect.mapParameterIndex (index); };
    int band = 0;
    float a = 0.0f, b = 0.0f;

    if (startsWith (text, "SelectedSelection"))
    {
        if (std::sscanf (text, "SelectedSelection %d", &band) == 1)
        {
            selectBand (band);
            placementView->selectBand (band);
        }
    }
    else if (startsWith (text, "HalvorFilterSelection Begin"))
    {
        effect.beginParameterGesture (map (H::centreIndex));
        effect.beginParameterGesture (map (H::widthIndex));
    }
    else if (startsWith (text, "HalvorFilterSelection End"))
    {
        effect.endParameterGesture (map (H::centreIndex));
        effect.endParameterGesture (map (H::widthIndex));
    }
    else if (startsWith (text, "HalvorFilterSelection"))
    {
        // The band named is the selected one: the view selects it first.
        if (std::sscanf (text, "HalvorFilterSelection %d %f %f", &band, &a, &b) == 3)
        {
            // The view sends the two edges, the parameters hold centre and width: edges 0.2 and
            // 0.6 become centre 0.4 and width 0.4.
            effect.setParameterFromEditor (map (H::centreIndex), (a + b) * 0.5f);
            effect.setParameterFromEditor (map (H::widthIndex), b - a);
        }
    }
    else if (startsWith (text, "HalvorFilterHalvor"))
    {
        if (std::sscanf (text, "HalvorFilterHalvor %d %f %f", &band, &a, &b) == 3)
        {
            // The point is relative to the centre, with y upward. The Radius parameter is twice
            // the distance: (0.3, 0.4) lies 0.5 away and sets Radius to 1.0 and Angle to about
            // 0.60.
            const auto angle = angleValueOf (a, b);
            const auto radius = std::sqrt (a * a + b * b);
            selectBand (band);
            effect.setParameterFromEditor (map (H::angleIndex), angle);
            effect.setParameterFromEditor (map (H::radiusIndex), 2.0f * radius);
        }
    }
    else if (startsWith (text, "ChangeAgitation"))
    {
        MyMainComponent::actionListenerCallback (message);
    }
    else if (startsWith (text, "beginChange"))
    {
        if (std::sscanf (text, "beginChange %d", &band) == 1)
        {
            // Selecting comes first so that both gestures open on the band being dragged. The end
            // message's band is not read, so the selection has to stay the same until then for the
            // gestures to close on the same parameters.
            selectBand (band);
            effect.beginParameterGesture (map (H::angleIndex));
            effect.beginParameterGesture (map (H::radiusIndex));
        }
    }
    else if (startsWith (text, "endChange"))
    {
        effect.endParameterGesture (map (H::angleIndex));
        effect.endParameterGesture (map (H::radiusIndex));
    }
}

void HalvorFilterComponent::buttonClicked (juce::Button* button)
{
    if (button == layoutButton)
        openLayoutEditor();
    else if (button == ioButton)
        openIOPanel();
    else
        MyMainComponent::buttonClicked (button);
}

//==============================================================================
void HalvorFilterComponent::openLayoutEditor()
{
    // A press and a triggered click both open it, once.
    if (layoutEditor != nullptr)
        return;

    auto& layouts = filter.getLayouts();
    layoutEditor = std::make_unique<EditLayoutComponent> (layouts.getDataFolder());
    // The editor works on its own copy of the layouts, made under the store's read hold so that
    // the slots cannot be replaced halfway through.
    filter.getStoreWork().read ([&]
                                { layoutEditor->copyLayoutsFrom (layouts); });
    layoutEditor->selectLayout (effect.getParameterValue (H::speakersLayoutIndex));

    juce::Component::SafePointer<HalvorFilterComponent> self (this);
    layoutEditor->showDialog (this, [self] (bool ok)
                              {
                                  if (self != nullptr)
                                      self->layoutEditorClosed (ok); });
}

void HalvorFilterComponent::layoutEditorClosed (bool ok)
{
    if (ok && layoutEditor != nullptr)
    {
        // Only the layout entry is filled; the null entries stand for stores this dialog did not
        // edit. The list is refilled afterwards because names and usability may have changed.
        filter.takeEditedStores ({ nullptr, &layoutEditor->getLayouts(), nullptr });
        refreshLayoutList();
    }

    // The panel goes once its window has finished closing.
    juce::Component::SafePointer<HalvorFilterComponent> self (this);
    // Until this call has run, layoutEditor is still set and openLayoutEditor() returns early. The
    // pointer check covers a component deleted while the call was waiting.
    juce::MessageManager::callAsync ([self]
                                     {
                                         if (self != nullptr)
                                             self->layoutEditor.reset(); });
}

void HalvorFilterComponent::openIOPanel()
{
    if (ioPanel != nullptr)
        return;

    // The panel edits a copy; OK hands it over.
    editedRouting = filter.getStoreWork().read ([this]
                                                { return std::make_unique<RoutingMatrix> (filter.getRouting()); });
    ioPanel = std::make_unique<IOConfigComponent>();
    // editedRouting stays a member while the dialog is open, because ioPanelClosed() reads the
    // result from it after OK. On cancel it is dropped and the effect's routing remains untouched.
    ioPanel->setRoutingMatrix (*editedRouting);

    juce::Component::SafePointer<HalvorFilterComponent> self (this);
    ioPanel->showDialog (this, [self] (bool ok)
                         {
                             if (self != nullptr)
                                 self->ioPanelClosed (ok); });
}

void HalvorFilterComponent::ioPanelClosed (bool ok)
{
    if (ok && editedRouting != nullptr)
        filter.takeEditedStores ({ nullptr, nullptr, editedRouting.get() });

    juce::Component::SafePointer<HalvorFilterComponent> self (this);
    juce::MessageManager::callAsync ([self]
                                     {
                                         if (self != nullptr)
                                         {
                                             // The panel goes before the matrix it was given, so
                                             // it cannot outlive that matrix.
                                             self->ioPanel.reset();
                                             self->editedRouting.reset();
                                         } });
}

//==============================================================================
void HalvorFilterComponent::refreshLayoutList()
{
    // Names and usable flags are gathered under one hold so that they describe the same state of
    // the store. The widget is filled after the hold ends, which keeps it short.
    auto& layouts = filter.getLayouts();
    juce::StringArray names;
    juce::Array<bool> usable;

    // A state read on a host's thread may be replacing the slots.
    filter.getStoreWork().read ([&]
                                {
                                    for (int slot = 0; slot < LayoutStore::numSlots; ++slot)
                                        names.add (layouts.getLayoutName (slot));

                                    usable = layouts.getUsableLayouts(); });

    outputList->setItems (names);
    outputList->setItemsEnabled (usable);
    outputList->setValue (effect.getParameterValue (H::speakersLayoutIndex), false);
}

void HalvorFilterComponent::followInputChannels()
{
    // Satellites only exist for a stereo input.
    const auto enabled = rowSliders[(size_t) stereoSizeRow]->isEnabled();
    const auto enable = effect.hasStereoInput();

    // The slider's enabled flag serves as the remembered state, so nothing is redone while the
    // input stays the same. With neither a stereo nor a mono input the rows keep their last state.
    if (enable == enabled || (! enable && ! effect.hasMonoInput()))
        return;

    for (auto row : { stereoSizeRow, stereoRotationRow })
    {
        const auto i = (size_t) row;
        rowSliders[i]->setEnabled (enable);
        rowValues[i]->setEnabled (enable);
        rowSelectors[i]->setEnabled (enable);
        rowCaptions[i]->setColour (juce::Label::textColourId, enable ? juce::Colours::black : greyCaption);
    }
}

void HalvorFilterComponent::refreshOwnControls()
{
    const auto selected = filter.getSelectedBand();
    // A selection outside 0 to 3 is shown as -1, no band.
    bandSelector->setValue ((float) (juce::isPositiveAndBelow (selected, 4) ? selected : -1), true);

    for (int b = 0; b < 4; ++b)
    {
        // The value at muteIndex works as an on switch: above 0.5 the band sounds. The four bands'
        // parameters lie side by side, so band 2's centre is at centreIndex + 2.
        const auto on = effect.getParameterValue (H::muteIndex + b) > 0.5f;
        spectrumView->setBand (b, effect.getParameterValue (H::centreIndex + b), effect.getParameterValue (H::widthIndex + b), on);
        placementView->bandOn[(size_t) b] = on;
    }

    // Refilling the list takes the store's hold, so it is done only when the output count changes.
    // lastOutputCount starts at -1, which makes the first pass fill it.
    if (const auto outputs = effect.getTotalNumOutputChannels(); outputs != lastOutputCount)
    {
        lastOutputCount = outputs;
        refreshLayoutList();
    }

    followInputChannels();
}

void HalvorFilterComponent::updateDisplays()
{
    auto& engine = filter.getEngine();
    constexpr auto count = HalvorFilterEngine::spectrumSize;
    spectra.resize ((size_t) (2 * count));

    // The buffer holds two spectra end to end, the second starting at count. When nothing was
    // read, the view keeps the spectra it has.
    if (engine.readSpectra (spectra.data(), (int) spectra.size()) > 0)
        spectrumView->setStereoSpectra (spectra.data(), spectra.data() + count, HalvorFilterEngine::bins);

    spectrumView->setCurrentBand (filter.getSelectedBand());
    // Before a sample rate is known, 44100 Hz stands in and the view gets 22050 Hz.
    spectrumView->nyquistHz = (float) (effect.getSampleRate() > 0.0 ? effect.getSampleRate() : 44100.0) * 0.5f;
    placementView->refresh();

    // A turning band changes its angle by itself, without a changed flag.
    const auto angle = effect.mapParameterIndex (H::angleIndex);
    rowSliders[(size_t) angleRow]->setSliderValue (effect.getParameterValue (angle), false, true);
    rowValues[(size_t) angleRow]->setTextIfChanged (effect.getParameterValueText (angle), juce::dontSendNotification);
}

//==============================================================================
int HalvorFilterComponent::getControlParameterIndex (const juce::Component& widget) const
{
    return MyMainComponent::getControlParameterIndex (widget);
}
