/*
 * Runs a 3-D view across two threads that meet only under frameLock. On the message thread, mouse
 * input moves the camera or an item, and updateFrame stores the camera, the size and the derived
 * view's scene, then asks for a repaint. On the render thread, renderOpenGL takes that state, lets
 * the derived view draw it, projects the returned items to the screen and draws the labels. It
 * then leaves the positions in picture, which getPicture hands back to the message thread.
 */
#include "RoomView.h"

#include <algorithm>

#include "RoomGL.h"
#include "gui/SharedFont.h"
#include "platform/KeyState.h"

using namespace juce::gl;

RoomView::RoomView (const juce::String& componentName)
    : juce::Component (componentName)
{
    setWantsKeyboardFocus (true);
    setOpaque (false);
    // The renderer and the painting switch must be set before attachTo, because JUCE does not
    // accept them on an attached context.
    context.setRenderer (this);
    context.setComponentPaintingEnabled (false);
    context.attachTo (*this);
}

RoomView::~RoomView()
{
    // A derived view has to call shutdownRendering in its own destructor: frames call its
    // overrides, and those are gone by the time this destructor runs.
    shutdownRendering();
}

void RoomView::shutdownRendering()
{
    context.detach();
}

void RoomView::applyPreset (RoomViewCamera::Preset preset)
{
    camera = RoomViewCamera::preset (preset);
    updateFrame();
}

RoomView::Picture RoomView::getPicture() const
{
    // Returns a copy, since the render thread replaces the picture after each frame.
    const std::lock_guard<std::mutex> lock (frameLock);
    return picture;
}

void RoomView::updateFrame()
{
    {
        // publishScene runs with the lock held, so an override must not call updateFrame or
        // getPicture: the mutex is not recursive and would deadlock.
        const std::lock_guard<std::mutex> lock (frameLock);
        pendingFrame = { camera, getWidth(), getHeight() };
        publishScene();
    }

    // Only requests a frame. If several updates arrive before it is drawn, the last one is shown.
    context.triggerRepaint();
}

juce::String RoomView::coordinateText (float v)
{
    // Maps the room's 0..1 to −1..1: 0 gives "-1.00", 0.5 gives "0.00" and 0.75 gives "0.50".
    return juce::String (2.0 * (double) v - 1.0, 2);
}

//==============================================================================
void RoomView::newOpenGLContextCreated()
{
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    glEnable (GL_LINE_SMOOTH);
    glHint (GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable (GL_CULL_FACE);
    glCullFace (GL_BACK);
    glEnable (GL_DEPTH_TEST);
    glDepthMask (GL_TRUE);
    glDepthFunc (GL_LESS);
    glEnable (GL_AUTO_NORMAL);
    // Keeps normals at unit length when a matrix scales; otherwise lit surfaces would change
    // brightness.
    glEnable (GL_NORMALIZE);
    glHint (GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint (GL_POINT_SMOOTH_HINT, GL_NICEST);
    // Lets glColor set the material, without which lit items would ignore their colour.
    glEnable (GL_COLOR_MATERIAL);
    glShadeModel (GL_SMOOTH);
    glEnable (GL_LIGHTING);
    glEnable (GL_LIGHT0);

    const GLfloat diffuse[] = { 1.0f, 1.0f, 1.0f, 1.0f };
    const GLfloat specular[] = { 0.5f, 0.5f, 0.5f, 1.0f };

    // All eight lights get these colours, but only light 0 is switched on above.
    for (int i = 0; i < 8; ++i)
    {
        glLightfv ((GLenum) (GL_LIGHT0 + i), GL_DIFFUSE, diffuse);
        glLightfv ((GLenum) (GL_LIGHT0 + i), GL_SPECULAR, specular);
    }

    if (juce::OpenGLContext::getCurrentContext() != nullptr)
    {
        Frame frame;

        {
            const std::lock_guard<std::mutex> lock (frameLock);
            frame = pendingFrame;
        }

        // Gives the context a projection from the start; setUpFrame replaces it with the camera's
        // field of view in each frame.
        glMatrixMode (GL_PROJECTION);
        glLoadIdentity();
        gluPerspective (50.0, frame.height > 0 ? (double) frame.width / (double) frame.height : 1.0, 0.01, 100.0);
        glMatrixMode (GL_MODELVIEW);
    }
}

void RoomView::openGLContextClosing() {}

void RoomView::setUpFrame (const Frame& frame, float scale)
{
    // JUCE's 2-D renderer of the last frame's labels leaves its own program
    // and buffers bound; the fixed-function pipeline needs none.
    if (glUseProgram != nullptr)
        glUseProgram (0);

    if (glBindBuffer != nullptr)
    {
        glBindBuffer (GL_ARRAY_BUFFER, 0);
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    if (glDisableVertexAttribArray != nullptr)
        for (GLuint attribute = 0; attribute < 4; ++attribute)
            glDisableVertexAttribArray (attribute);

    glBindTexture (GL_TEXTURE_2D, 0);
    glDisable (GL_TEXTURE_2D);
    // glClear obeys the scissor box and the depth mask, so both are reset before it; a leftover
    // box would leave part of the old frame standing.
    glDisable (GL_SCISSOR_TEST);

    glEnable (GL_CULL_FACE);
    glEnable (GL_DEPTH_TEST);
    glDepthMask (GL_TRUE);
    glEnable (GL_LINE_SMOOTH);
    glHint (GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glLineWidth (getFrameLineWidth() * scale);

    glMatrixMode (GL_PROJECTION);
    glLoadIdentity();
    gluPerspective ((double) frame.camera.fieldOfView, frame.height > 0 ? (double) frame.width / (double) frame.height : 1.0, 0.01, 100.0);
    // The viewport is in physical pixels: a view of 400 × 300 at scale 1.5 gets 600 × 450.
    glViewport (0, 0, juce::roundToInt ((float) frame.width * scale), juce::roundToInt ((float) frame.height * scale));

    glMatrixMode (GL_MODELVIEW);
    glLoadIdentity();
    const auto& c = frame.camera;
    gluLookAt (c.eyeX, c.eyeY, c.eyeZ, c.centreX, c.centreY, c.centreZ, 0.0, 0.0, 1.0);
    glRotatef (c.rotationX, 1.0f, 0.0f, 0.0f);
    glRotatef (c.rotationZ, 0.0f, 0.0f, 1.0f);
    // Acts first on each vertex: the room's centre moves to the origin, so that the rotations
    // above turn the room about its middle.
    glTranslatef (-0.5f, -0.5f, -0.5f);

    const GLfloat lightPosition[] = { 2.0f, -2.0f, 2.0f, 1.0f };
    // OpenGL transforms the position by the current matrix. Set here, after the camera, the light
    // stays fixed to the room and turns with it.
    glLightfv (GL_LIGHT0, GL_POSITION, lightPosition);
}

void RoomView::renderOpenGL()
{
    // Without a current context (a call from elsewhere) there is nothing to
    // draw into, and the last screen positions stay as they were.
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;

    Frame frame;

    {
        const std::lock_guard<std::mutex> lock (frameLock);
        frame = pendingFrame;
        // Frame and scene are taken under one lock, so they belong to the same update. Drawing
        // then works on the copies and does not hold up the message thread.
        takeScene();
    }

    const auto scale = (float) context.getRenderingScale();
    setUpFrame (frame, scale);

    std::vector<juce::Vector3D<float>> items;
    drawScene (scale, items);
    // Held to the number of items, so that pickable never runs past the end of the positions.
    const auto pickable = std::min (countPickableItems (items.size()), items.size());

    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    // Read after drawScene, which must therefore leave the matrices as setUpFrame made them.
    glGetDoublev (GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev (GL_PROJECTION_MATRIX, projection);
    glGetIntegerv (GL_VIEWPORT, viewport);

    std::vector<juce::Point<double>> positions;
    positions.reserve (items.size());
    const auto surfaceHeight = (double) frame.height * (double) scale;

    for (const auto& item : items)
    {
        GLdouble x = 0, y = 0, z = 0;
        gluProject (item.x, item.y, item.z, modelView, projection, viewport, &x, &y, &z);
        // gluProject counts y from the bottom, the labels from the top: on a surface 600 high, 150
        // becomes 450. Positions are in physical pixels, so the scale is stored beside them.
        positions.push_back ({ x, surfaceHeight - y });
    }

    // The 2-D labels would otherwise be tested against the scene's depth and could be culled;
    // setUpFrame turns both tests on again.
    glDisable (GL_CULL_FACE);
    glDisable (GL_DEPTH_TEST);
    drawLabelsOver (frame, scale, positions);

    // Stored together, so a reader gets positions, scale and count from one frame. The move comes
    // last because the labels still need the positions.
    const std::lock_guard<std::mutex> lock (frameLock);
    picture.scale = scale;
    picture.positions = std::move (positions);
    picture.pickable = pickable;
}

void RoomView::drawLabelsOver (const Frame& frame, float scale, const std::vector<juce::Point<double>>& positions)
{
    std::unique_ptr<juce::LowLevelGraphicsContext> renderer (juce::createOpenGLGraphicsContext (context, (int) ((float) frame.width * scale), (int) ((float) frame.height * scale)));

    if (renderer == nullptr)
        return;

    // Declared after the renderer, so it is destroyed before the renderer it draws into.
    juce::Graphics g (*renderer);
    g.setFont (SharedFont::makeFont (labelHeight * scale, false));
    drawLabels (g, scale, positions);
}

void RoomView::drawLabel (juce::Graphics& g, const juce::String& text, juce::Point<double> screen)
{
    g.drawMultiLineText (text, (int) (screen.x + 15.0), (int) (screen.y + 5.0), 200, juce::Justification::left, 0.0f);
}

//==============================================================================
void RoomView::resized()
{
    // The frame's size is read in updateFrame, so without this call the picture would keep the old
    // proportions.
    updateFrame();
}

void RoomView::mouseDown (const juce::MouseEvent& e)
{
    // The first drag step is measured from here; an override that skips this method would make the
    // item or camera jump.
    lastMouse = e.getPosition().toFloat();

    if (e.mods.isRightButtonDown() && ! e.mods.isCtrlDown())
        showPopupMenu();
}

void RoomView::mouseDrag (const juce::MouseEvent& e)
{
    const auto position = e.getPosition().toFloat();
    const auto dx = (double) (position.x - lastMouse.x);
    const auto dy = (double) (position.y - lastMouse.y);
    lastMouse = position;

    const auto& keys = KeyState::current();

    // The camera has first claim on a drag and returns true if it used it. Otherwise the item gets
    // the movement, and dragItem itself has to ask for a new frame.
    if (camera.drag (dx, dy, keys.isAltDown(), keys.isCtrlDown(), keys.isShiftDown()))
        updateFrame();
    else
        dragItem (dx, dy, keys.isShiftDown() || e.mods.isRightButtonDown());
}

void RoomView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! camera.wheel ((double) wheel.deltaY, e.mods.isAltDown(), e.mods.isCtrlDown()))
        wheelItem (wheel);

    // Unlike in mouseDrag, a frame is requested whether the camera or the item took the wheel.
    updateFrame();
}

//==============================================================================
void RoomView::showMenu (juce::PopupMenu menu, std::function<void (int)> onItem)
{
    menu.setLookAndFeel (&menuLookAndFeel);
    // The choice may arrive after the view has been deleted; the pointer is then null and onItem
    // is not called. Item 0 means the menu was dismissed.
    juce::Component::SafePointer<RoomView> view (this);

    WidgetMenu::show (menu, WidgetMenu::optionsFor (*this, 1, 15).withMinimumWidth (0), [view, onItem = std::move (onItem)] (int item)
                      {
        if (view != nullptr && item != 0)
            onItem (item); });
}

void RoomView::addPresetItems (juce::PopupMenu& menu, int topItem, int frontItem, int threeDItem)
{
    // The caller supplies the item numbers, so they can be kept apart from its own items; its
    // onItem has to turn them into presets.
    menu.addItem (topItem, "Top view");
    menu.addItem (frontItem, "Front view");
    menu.addItem (threeDItem, "3D view");
}
