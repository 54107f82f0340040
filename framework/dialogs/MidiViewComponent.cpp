/*
 * Shows and edits an effect's MIDI bindings as a table. The records stay in the effect and are
 * looked up by row for each paint, click and choice, so no copy here can go stale. A click builds
 * a menu for the cell's column, and the chosen item's id travels through a callback to
 * applyChoice, which decodes it by the same column. Ids built in cellClicked and read in
 * applyChoice must therefore change together.
 */
#include "MidiViewComponent.h"

#include "../effect/MyEffect.h"
#include "../gui/WidgetMenu.h"

namespace
{
const char* kindName (int kind)
{
    switch (kind)
    {
        case MidiBinding::controlChange:
            return "Control Change";
        case MidiBinding::keyboard:
            return "Keyboard";
        case MidiBinding::pitchWheel:
            return "Pitch Wheel";
        case MidiBinding::programChange:
            return "Program Change";
        default:
            // Reached by an unbound record, whose kind cell then shows a dash.
            return "-";
    }
}

bool hasNumber (const MidiBinding& binding)
{
    // The other kinds have nothing to choose: their number cell shows a dash and opens no menu.
    return binding.kind == MidiBinding::controlChange || binding.kind == MidiBinding::keyboard;
}

// Keyboard bindings keep their value in note, the others in number. Ask hasNumber first, as the
// result means something only for those two kinds.
int numberOf (const MidiBinding& binding)
{
    return binding.kind == MidiBinding::keyboard ? binding.note : binding.number;
}
} // namespace

MidiViewComponent::MidiViewComponent (MyEffect& effectToShow)
    : effect (effectToShow),
      rowCount (effectToShow.getParameterCount())
{
    auto& header = table.getHeader();
    const auto flags = juce::TableHeaderComponent::defaultFlags;
    header.addColumn ("Parameter", parameterColumn, 150, 30, -1, flags);
    header.addColumn ("Channel", channelColumn, 60, 30, -1, flags);
    header.addColumn ("Controler", kindColumn, 100, 30, -1, flags);
    // The widths add up to 380, which fits the 402 left by a 418 wide window and the two margins
    // of 8. The -1 sets no upper limit.
    header.addColumn ("Parameter", numberColumn, 70, 30, -1, flags);

    table.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff808080));
    table.setOutlineThickness (1);
    addAndMakeVisible (table);
}

MidiViewComponent::~MidiViewComponent() = default;

juce::String MidiViewComponent::getCellText (int row, int column)
{
    // A keyboard binding on channel 3 with note 60 reads "3", "Keyboard" and "60"; an unbound row
    // shows its name and three dashes.
    const auto* binding = effect.getMidiBinding (row);

    if (binding == nullptr)
        return {};

    const auto bound = binding->kind != MidiBinding::none;

    switch (column)
    {
        case parameterColumn:
            return effect.getParameterDisplayName (row);
        case channelColumn:
            return bound ? juce::String (binding->channel) : "-";
        case kindColumn:
            return kindName (binding->kind);
        case numberColumn:
            return hasNumber (*binding) ? juce::String (numberOf (*binding)) : "-";
        default:
            return {};
    }
}

void MidiViewComponent::paintRowBackground (juce::Graphics& g, int, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (juce::Colour (0xffd3d3d3));
}

void MidiViewComponent::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    const auto text = getCellText (row, column);

    if (text.isEmpty())
        return;

    g.setColour (juce::Colours::black);
    g.drawText (text, 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void MidiViewComponent::cellClicked (int row, int column, const juce::MouseEvent&)
{
    const auto* binding = effect.getMidiBinding (row);

    if (binding == nullptr)
        return;

    juce::PopupMenu menu;
    auto itemToShow = 0;

    switch (column)
    {
        case channelColumn:
            // Ids equal the channels, 1 to 16. An unbound row gets no tick, whatever channel its
            // record holds.
            for (int channel = 1; channel <= 16; ++channel)
                menu.addItem (channel, juce::String (channel), true, binding->kind != MidiBinding::none && binding->channel == channel);

            itemToShow = binding->channel;
            break;

        case kindColumn:
            menu.addItem (noControllerItem, "No Controler", true, binding->kind == MidiBinding::none);

            for (auto kind : { MidiBinding::controlChange, MidiBinding::keyboard, MidiBinding::pitchWheel, MidiBinding::programChange })
                menu.addItem ((int) kind, kindName (kind), true, binding->kind == kind);

            break;

        case numberColumn:
            if (! hasNumber (*binding))
                return;

            for (int number = 0; number <= 127; ++number)
                menu.addItem (number + 1, juce::String (number), true, numberOf (*binding) == number);

            itemToShow = numberOf (*binding) + 1;
            break;

        default:
            return;
    }

    // The table may be deleted while the menu is open; the pointer is then null and the choice is
    // dropped.
    juce::Component::SafePointer<MidiViewComponent> safeThis (this);

    WidgetMenu::show (menu, WidgetMenu::optionsFor (table, itemToShow, 16), [safeThis, row, column] (int itemId)
                      {
                          if (safeThis != nullptr && itemId > 0)
                              safeThis->applyChoice (row, column, itemId); });
}

void MidiViewComponent::applyChoice (int row, int column, int itemId)
{
    // Looked up again: the menu ran while the table could change.
    auto* binding = effect.getMidiBinding (row);

    if (binding == nullptr)
        return;

    switch (column)
    {
        case channelColumn:
            if (itemId >= 1 && itemId <= 16)
                binding->channel = itemId;
            break;

        case kindColumn:
            if (itemId == noControllerItem)
            {
                // Channel, note and number stay in the record, so choosing a kind later starts
                // from the old channel.
                binding->kind = MidiBinding::none;
            }
            else if (itemId >= MidiBinding::controlChange && itemId <= MidiBinding::programChange)
            {
                // The range test above relies on the four kinds having consecutive values from
                // controlChange to programChange.
                binding->kind = itemId;

                // Messages of these kinds carry number 0, and bindings match
                // on the number too: any other number would never match.
                if (itemId != MidiBinding::controlChange)
                    binding->number = 0;
            }
            break;

        case numberColumn:
            // The kind is tested again because it decides which field is written, and it may have
            // changed since the click.
            if (itemId < 1 || itemId > 128 || ! hasNumber (*binding))
                break;

            if (binding->kind == MidiBinding::keyboard)
                binding->note = itemId - 1;
            else
                binding->number = itemId - 1;
            break;

        default:
            break;
    }

    // Edits send no change message, so the table has to be redrawn from here.
    table.repaint();
}

void MidiViewComponent::resized()
{
    table.setBounds (getLocalBounds().reduced (8));
}
