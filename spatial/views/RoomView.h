#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include <juce_opengl/juce_opengl.h>

#include "RoomViewCamera.h"
#include "gui/WidgetMenu.h"

/*  What the OpenGL room views share: the room in perspective through the
    fixed-function pipeline and GLU, the camera with its presets and its
    mouse and wheel controls, screen positions for picking, labels drawn with
    JUCE's 2-D graphics over the picture, and the popup menu's look.

    Room coordinates: the unit cube, z up, its centre at (0.5, 0.5, 0.5).
    Labels and fields show a coordinate v as 2v − 1.

    Threads. Mouse, wheel, keys and every setter run on the message thread;
    the context set-up, frames and labels on the context's render thread.
    The two never share the view's fields: updateFrame hands the camera, the
    size and a copy of the view's scene (publishScene) to the render thread
    under a small lock of the view's own, the frame takes them under it
    (takeScene) and draws from its copies, and hands the screen positions it
    computed back the same way (getPicture). No other thread takes the lock.

    A frame is drawn when asked for, by updateFrame; there is no continuous
    repainting. The view paints nothing of its own, so the context does not
    compose component paints over the picture.

    A subclass calls shutdownRendering first in its destructor, so that no
    frame runs while its members go.
*/
class RoomView : public juce::Component,
                 public juce::ActionBroadcaster,
                 public juce::OpenGLRenderer
{
public:
    explicit RoomView (const juce::String& componentName);
    ~RoomView() override;

    /** Detaches the context; a frame under way ends first. */
    void shutdownRendering();

    /** The camera; message thread. A change shows at the next updateFrame. */
    RoomViewCamera camera = RoomViewCamera::preset (RoomViewCamera::Preset::threeD);

    /** Sets the camera to a preset and draws a frame. */
    void applyPreset (RoomViewCamera::Preset preset);

    /** What the last frame drawn saw: its rendering scale and the screen
        positions of the view's items in physical pixels of the GL surface, y
        counted down from the top edge, of which the first pickable ones are
        those the mouse may pick. Empty before the first frame. */
    struct Picture
    {
        float scale = 1.0f;
        std::vector<juce::Point<double>> positions;
        size_t pickable = 0;
    };

    Picture getPicture() const;

    /** Hands the camera, the size and the scene to the render thread and asks for a frame. */
    void updateFrame();

    juce::OpenGLContext& getContext() noexcept { return context; }

    /** The height of the labels' font at a rendering scale of 1. */
    static constexpr float labelHeight = 12.0f;

    /** A coordinate v as its label and fields show it: 2v − 1, two decimals. */
    static juce::String coordinateText (float v);

    //==============================================================================
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    /** Copies the view's scene for the next frame; message thread, under the frame lock. */
    virtual void publishScene() = 0;

    /** Takes the copy for the frame under way; render thread, under the frame lock. */
    virtual void takeScene() = 0;

    /** Draws the scene after the frame's set-up and adds the room positions
        of the items to pick, in the order of the screen positions; render
        thread. The model-view matrix must be as it was found. */
    virtual void drawScene (float scale, std::vector<juce::Vector3D<float>>& itemsToProject) = 0;

    /** How many of the items that drawScene added, from the first, the mouse
        may pick; all of them here. Render thread, after drawScene. */
    virtual size_t countPickableItems (size_t projected) const { return projected; }

    /** Draws the labels over the picture; render thread. */
    virtual void drawLabels (juce::Graphics& g, float scale, const std::vector<juce::Point<double>>& positions) = 0;

    /** Moves the view's selected item by a mouse drag the camera left alone:
        x by dx / 400 and, by −dy / 400, z when verticalMovesZ (Shift or the
        right button) else y. Message thread. */
    virtual void dragItem (double dx, double dy, bool verticalMovesZ) = 0;

    /** A wheel move the camera left alone; nothing here. */
    virtual void wheelItem (const juce::MouseWheelDetails&) {}

    /** Opens the view's popup menu (right button without Ctrl); nothing here. */
    virtual void showPopupMenu() {}

    /** The line width of the frame's set-up, times the scale. */
    virtual float getFrameLineWidth() const { return 1.5f; }

    /** Shows a view menu, with the views' look, and calls back with the
        chosen item while the view lives. */
    void showMenu (juce::PopupMenu menu, std::function<void (int)> onItem);

    /** Adds "Top view", "Front view" and "3D view" under the given items. */
    static void addPresetItems (juce::PopupMenu& menu, int topItem, int frontItem, int threeDItem);

    /** One label at an item's screen position: multi-line, left-justified,
        starting 15 pixels right of it with its first baseline 5 below. */
    static void drawLabel (juce::Graphics& g, const juce::String& text, juce::Point<double> screen);

    /** The last mouse position, in logical pixels. */
    juce::Point<float> lastMouse;

private:
    struct Frame
    {
        RoomViewCamera camera;
        int width = 0, height = 0;
    };

    void setUpFrame (const Frame& frame, float scale);
    void drawLabelsOver (const Frame& frame, float scale, const std::vector<juce::Point<double>>& positions);

    juce::OpenGLContext context;
    WidgetMenuLookAndFeel menuLookAndFeel;

    mutable std::mutex frameLock;
    Frame pendingFrame; // message thread → render thread
    Picture picture; // render thread → message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomView)
};
