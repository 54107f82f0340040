/*
 * Shows the speakers of a store's current layout in a room view and lets the mouse pick and move
 * them. Mouse handlers change the selection or write coordinates straight into the store, then
 * call updateFrame. publishScene copies layout and display flags into pendingScene, takeScene
 * copies that into drawnScene, and drawing reads drawnScene alone, so a frame never touches the
 * store. drawScene lists the speakers for projection in index order, and both drawLabels and
 * mouseMove rely on a screen position having the index of its speaker.
 */
#include "EditLayout3DControl.h"

#include "RoomDrawing.h"
#include "RoomGL.h"
#include "RoomSnapping.h"
#include "layouts/LayoutStore.h"

using namespace juce::gl;

namespace
{
// Ids that showPopupMenu gives to its menu items and gets back in its callback. None may be 0,
// because a JUCE popup menu reports 0 when it is dismissed.
enum MenuItem
{
    projectionItem = 4,
    topViewItem = 5,
    frontViewItem = 6,
    allInfosItem = 9,
    threeDViewItem = 10
};

/** How near the pointer must be to a speaker, in physical pixels. */
constexpr double pickDistance = 4.0;

const juce::Colour speakerColour (250, 180, 0);
} // namespace

EditLayout3DControl::EditLayout3DControl (const juce::String& componentName)
    : RoomView (componentName)
{
}

EditLayout3DControl::~EditLayout3DControl()
{
    // Has to happen in this destructor: once it has finished, drawnScene is destroyed and virtual
    // calls no longer reach this class's drawScene.
    shutdownRendering();
}

void EditLayout3DControl::setLayoutStore (LayoutStore* store)
{
    layoutStore = store;
    refresh();
}

void EditLayout3DControl::takeSpeakerCount()
{
    speakerCount = layoutStore != nullptr ? layoutStore->currentLayout.getCount() : 0;
}

void EditLayout3DControl::refresh()
{
    takeSpeakerCount();
    updateFrame();
}

int EditLayout3DControl::getCoordinateMode() const noexcept
{
    return coordinateModes.get();
}

void EditLayout3DControl::toggleCoordinateMode (int kind)
{
    coordinateModes.toggle (kind);
}

void EditLayout3DControl::setCoordinateModeTwo (bool on)
{
    coordinateModes.two = on;
}

juce::String EditLayout3DControl::labelText (const Speaker& speaker, int index, bool full)
{
    // Labels count from 1 while the index in the action messages counts from 0, so "Selected 0"
    // belongs to the speaker labelled 1.
    juce::String text (index + 1);

    if (full)
        text << ": " << speaker.getName() << "\n"
             << " x : " << coordinateText (speaker.x) << "\n y : " << coordinateText (speaker.y) << "\n z : " << coordinateText (speaker.z);

    return text;
}

juce::String EditLayout3DControl::getLabelText (int index) const
{
    if (layoutStore == nullptr || index < 0 || index >= layoutStore->currentLayout.getCount())
        return {};

    // Reads the live store and flags rather than drawnScene, so the answer can be ahead of the
    // picture on screen.
    return labelText (layoutStore->currentLayout.speakers[index], index, displayAllInfos || index == selectedSpeaker);
}

Speaker* EditLayout3DControl::findSelected()
{
    if (layoutStore == nullptr || selectedSpeaker < 0 || selectedSpeaker >= layoutStore->currentLayout.getCount())
        return nullptr;

    return &layoutStore->currentLayout.speakers[selectedSpeaker];
}

//==============================================================================
void EditLayout3DControl::publishScene()
{
    if (layoutStore != nullptr)
        pendingScene.layout = layoutStore->currentLayout;

    // Without a store the speakers copied earlier stay in pendingScene, and the count of 0 marks
    // the scene as empty.
    pendingScene.layout.count = layoutStore != nullptr ? layoutStore->currentLayout.getCount() : 0;
    pendingScene.selected = selectedSpeaker;
    pendingScene.allInfos = displayAllInfos;
    pendingScene.projection = projectionOnPlanes;
}

void EditLayout3DControl::takeScene()
{
    // A full copy by value, so that drawing can go on while the message thread fills pendingScene
    // again.
    drawnScene = pendingScene;
}

void EditLayout3DControl::drawScene (float scale, std::vector<juce::Vector3D<float>>& itemsToProject)
{
    const auto& scene = drawnScene;
    const auto count = scene.layout.getCount();
    glLineWidth (scale);

    for (int j = 0; j < count; ++j)
    {
        const auto& s = scene.layout.speakers[j];
        RoomDrawing::setColour (speakerColour);
        RoomDrawing::drawItemSphere (s.x, s.y, s.z);

        if (j == scene.selected && scene.projection)
            RoomDrawing::drawSelectionMarks (s.x, s.y, s.z, speakerColour);
    }

    RoomDrawing::drawRoomGrid (scale);

    // Index order matters here: position i must belong to speaker i for labels and hover picks to
    // hit the right one.
    for (int j = 0; j < count; ++j)
        itemsToProject.push_back ({ scene.layout.speakers[j].x, scene.layout.speakers[j].y, scene.layout.speakers[j].z });
}

void EditLayout3DControl::drawLabels (juce::Graphics& g, float, const std::vector<juce::Point<double>>& positions)
{
    const auto& scene = drawnScene;

    // The second bound covers a list of positions shorter than the layout; speakers beyond it get
    // no label.
    for (int i = 0; i < scene.layout.getCount() && i < (int) positions.size(); ++i)
    {
        const auto selected = i == scene.selected;
        g.setColour (juce::Colour (selected ? 0xffffffff : 0xff808080));
        drawLabel (g, labelText (scene.layout.speakers[i], i, scene.allInfos || selected), positions[(size_t) i]);
    }
}

//==============================================================================
bool EditLayout3DControl::keyPressed (const juce::KeyPress& key)
{
    // M is the magnet: it is read as held while dragging, so its press is used up here.
    return key.getKeyCode() == RoomSnapping::magnetKey;
}

void EditLayout3DControl::mouseMove (const juce::MouseEvent& e)
{
    const auto picture = getPicture();
    // Positions are in physical pixels and the mouse in logical ones. At scale 2 a mouse x of 100
    // becomes 200, and the pick distance of 4 then equals 2 logical pixels.
    const auto mouse = e.position.toDouble() * (double) picture.scale;
    // The layout may have gained or lost speakers since the last refresh.
    takeSpeakerCount();

    for (int i = 0; i < speakerCount && i < (int) picture.positions.size(); ++i)
    {
        const auto& screen = picture.positions[(size_t) i];

        // The pick area is a square around the speaker, edges excluded. Where several overlap, the
        // lowest index wins because the loop returns at the first hit.
        if (std::abs (screen.x - mouse.x) < pickDistance && std::abs (screen.y - mouse.y) < pickDistance)
        {
            selectedSpeaker = i;
            updateFrame();
            sendActionMessage ("Selected " + juce::String (i));
            return;
        }
    }
}

void EditLayout3DControl::mouseDown (const juce::MouseEvent& e)
{
    takeSpeakerCount();
    RoomView::mouseDown (e);
}

void EditLayout3DControl::mouseUp (const juce::MouseEvent&)
{
    // Sent on a release even if nothing was dragged, as long as a speaker is selected.
    if (selectedSpeaker != -1)
        sendActionMessage ("Speakers update");
}

void EditLayout3DControl::dragItem (double dx, double dy, bool verticalMovesZ)
{
    if (auto* speaker = findSelected())
    {
        // 400 pixels of drag cross the whole room, so 40 pixels move a speaker by 0.1. The clamp
        // comes before the snap: 0.95 dragged right by 40 pixels gives 1.05 and is cut to 1.0.
        auto move = [] (float& coordinate, double by)
        {
            coordinate = (float) juce::jlimit (0.0, 1.0, (double) coordinate + by);
            RoomSnapping::snapToTenth (coordinate);
        };

        move (speaker->x, dx / 400.0);
        // dy is negated because screen y grows downward while the coordinate grows upward or into
        // the room.
        move (verticalMovesZ ? speaker->z : speaker->y, -dy / 400.0);
        sendActionMessage ("Selected " + juce::String (selectedSpeaker));
    }

    updateFrame();
}

void EditLayout3DControl::showPopupMenu()
{
    juce::PopupMenu menu;
    menu.addItem (allInfosItem, "Display All Infos", true, displayAllInfos);
    menu.addItem (projectionItem, "Projection on planes", true, projectionOnPlanes);
    menu.addSeparator();
    addPresetItems (menu, topViewItem, frontViewItem, threeDViewItem);

    showMenu (menu, [this] (int item)
              {
        switch (item)
        {
            case allInfosItem:
                displayAllInfos = ! displayAllInfos;
                break;
            case projectionItem:
                projectionOnPlanes = ! projectionOnPlanes;
                break;
            case topViewItem:
                camera = RoomViewCamera::preset (RoomViewCamera::Preset::top);
                break;
            case frontViewItem:
                camera = RoomViewCamera::preset (RoomViewCamera::Preset::front);
                break;
            case threeDViewItem:
                camera = RoomViewCamera::preset (RoomViewCamera::Preset::threeD);
                break;
            default:
                // An unknown id leaves before updateFrame, so nothing changes and no frame is
                // requested.
                return;
        }

        updateFrame(); });
}
