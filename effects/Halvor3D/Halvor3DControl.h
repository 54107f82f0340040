#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Halvor3DRecords.h"
#include "layouts/SpeakerLayout.h"
#include "rendering/SpatialRenderer.h"
#include "trajectories/TrajectoryStore.h"
#include "views/RoomView.h"

class Halvor3D;
class LayoutStore;
class SourceSet;

/*  The 3-D scene of the spatialiser's editor: the room with the speakers of
    the current layout, the virtual sources, the current source position
    and, in trajectory mode, the current curve (with curves A and B fading
    out after a change of trajectories); on request each speaker's gain or
    level as a sphere, labels, wall projections, fog and a starfield.

    The mouse moves the source position; the main component turns these
    action messages into parameter changes:

        "beginChange"       a press (not one that opens the menu), once per press
        "setPosition %f"    a plain press in trajectory mode, before "beginChange":
                            the nearest curve point's index / 1024
        "setX %f"           every drag step of the point
        "setY %f"           a drag step without Shift or the right button
        "setZ %f"           a drag step with Shift or the right button; a plain wheel step
        "endChange"         the release that ends a press's change

    Frames draw the effect's published copies (the layout and source points
    the last block played, its speaker levels and peaks), taken with the
    curves and the player's point on the message thread at each refresh
    (refreshLevels) and handed to the render thread by RoomView. Message
    thread, except for the frames.
*/
class Halvor3DControl : public RoomView
{
public:
    Halvor3DControl();
    ~Halvor3DControl() override;

    /** The effect whose published copies and levels the frames show; not owned. */
    void setEffect (Halvor3D* owner) noexcept { effect = owner; }
    void setTrajectoryStore (TrajectoryStore* store) noexcept;
    void setLayoutStore (LayoutStore* store) noexcept { layoutStore = store; }
    void setSourceSet (SourceSet* set) noexcept { sourceSet = set; }
    SourceSet* getSourceSet() const noexcept { return sourceSet; }

    /** 0 trajectory mode (the curve shows and a click picks a position on it), 1 edit mode. */
    void setEditMode (int mode) noexcept { editMode = mode; }
    int getEditMode() const noexcept { return editMode; }

    /** Takes the effect's newest copies and levels and draws a frame. */
    void refreshLevels();

    /** Curves A and B show again, fading from 0.6 to 0.1 in 2.5 seconds of trajectory mode. */
    void startCurveFade();
    float getCurveFade() const noexcept { return curveFade; }

    /** The camera and the eight switches (1 on, 0 off). */
    void getViewState (Halvor3DViewState& state) const noexcept;

    /** Takes a record whose camera lies within its limits (eye and centre
        strictly within ±10, both turns strictly within ±91, the field of
        view strictly between 15 and 120), a switch being on from 1 up;
        false, with nothing changed, for any other record. */
    bool setViewState (const Halvor3DViewState& state) noexcept;

    // The display switches, in the order of the view record; gains and
    // levels are never on together.
    bool displayGains = true, displayLevels = false, displayBox = true, displayInfos = true;
    bool displayAllInfos = false, fadeOut = false, projectionOnPlanes = false, starfield = false;

    /** The popup menu's items. */
    enum MenuItem
    {
        gainsItem = 1,
        levelsItem = 2,
        infosItem = 3,
        openEditorItem = 4,
        projectionItem = 5,
        boxItem = 6,
        fadeItem = 7,
        starfieldItem = 8,
        topItem = 9,
        frontItem = 10,
        threeDItem = 11,
        allInfosItem = 12
    };

    /** What a menu item does. */
    void chooseMenuItem (int item);

    /** Asked for by the menu's "Open Layout Editor" / "Open Trajectory Editor". */
    std::function<void()> onOpenEditor;

    /** The colour and radius of a speaker's level sphere for a linear level. */
    struct Sphere
    {
        juce::Colour colour;
        float radius;
    };

    static Sphere levelSphere (float level) noexcept;

    /** The lights of the gain and level spheres: one per source, up to
        eight, each dimmed by the square root of the source count; none
        without a source. */
    struct GainLights
    {
        int count;
        float level;
    };

    static GainLights gainLightsFor (int sourceCount) noexcept;

    /** The radius of a speaker's gain sphere. */
    static float gainSphereRadius (float gain) noexcept;

    /** The speakers' gains or levels in dB, as the labels show them (−120 for silence). */
    const std::array<float, SpeakerLayout::maxSpeakers>& getSpeakerLevelsDb() const noexcept { return speakerLevelsDb; }

    static constexpr int numStars = 4000;

    /** Positions then colours (0..255), three floats each per star. */
    struct Stars
    {
        std::array<float, numStars * 3> positions, colours;
    };

    const Stars& getStars() const noexcept { return *stars; }

    /** The current point as the last refresh or drag left it. */
    TrajectoryPoint getCurrentPoint() const noexcept { return currentPoint; }

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void publishScene() override;
    void takeScene() override;
    void drawScene (float scale, std::vector<juce::Vector3D<float>>& itemsToProject) override;
    size_t countPickableItems (size_t) const override { return 0; }
    void drawLabels (juce::Graphics& g, float scale, const std::vector<juce::Point<double>>& positions) override;
    void dragItem (double dx, double dy, bool verticalMovesZ) override;
    void wheelItem (const juce::MouseWheelDetails& wheel) override;
    void showPopupMenu() override;

private:
    struct Scene
    {
        SpeakerLayout speakers {};
        SpatialRenderer::SourceFrame sources {};
        std::array<TrajectoryPoint, TrajectoryStore::curveSize> curve {}, curveA {}, curveB {};
        std::array<float, SpeakerLayout::maxSpeakers> values {}; // gains or levels, linear
        std::array<float, SpeakerLayout::maxSpeakers> valuesDb {};
        std::array<int, SpeakerLayout::maxSpeakers> outputs {};
        std::shared_ptr<const Stars> stars;
        TrajectoryPoint point {};
        RoomViewCamera camera {};
        float curveFade = 0.0f;
        int editMode = 0;
        bool hasCurves = false, hasValues = false;
        bool gains = true, levels = false, box = true, infos = true, allInfos = false, fog = false, projections = false, starfield = false;
    };

    void makeStarfield();
    void send (const char* format, double value);
    void drawGainsOrLevels (const Scene& scene);

    Halvor3D* effect = nullptr;
    TrajectoryStore* trajectoryStore = nullptr;
    LayoutStore* layoutStore = nullptr;
    SourceSet* sourceSet = nullptr;

    int editMode = 0;
    bool changeOpen = false;
    float curveFade = 0.0f;
    juce::uint32 lastTrajectoryFrameMs = 0;
    TrajectoryPoint currentPoint {};
    std::array<float, SpeakerLayout::maxSpeakers> speakerLevelsDb {};
    std::shared_ptr<const Stars> stars;

    std::unique_ptr<Scene> pendingScene, drawnScene; // under the frame lock; render thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Halvor3DControl)
};
