/*
 * Drives widgets through the peer of a desktop window with scripted mouse, wheel and key events,
 * and records the keys, listener calls, change messages and menus that result. Mouse gestures are
 * built from send, which moves a private clock on and raises a shared flag while the peer handles
 * the event; SliderCalls reads that flag to tell immediate calls from later ones. HeldKeys and
 * RecordingMenuPresenter install themselves globally and their destructors set the global back to
 * null, not to a predecessor, so only one of each should live at a time.
 */
#include "GuiHarness.h"

#include "MessagePump.h"

namespace
{
bool delivering = false;

// Lowers the flag on every way out, exceptions included. Scopes do not nest: the end of an inner
// one clears the flag for the outer one too.
struct DeliveryScope
{
    DeliveryScope() { delivering = true; }
    ~DeliveryScope() { delivering = false; }
};
} // namespace

//==============================================================================
TestWindow::TestWindow (int width, int height)
{
    // The display's own pointer waits in the far corner, outside the window:
    // a crossing event of its own arriving late would end a scripted press.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        juce::Desktop::setMousePosition (display->totalArea.getBottomRight() - juce::Point<int> (1, 1));

    setOpaque (true);
    setBounds (0, 0, width, height);
    addToDesktop (juce::ComponentPeer::windowIsTemporary);
    setVisible (true);
    pumpMessages (20);
}

TestWindow::~TestWindow()
{
    // The peer goes while keys and the overrides still exist, so a late event cannot reach a
    // half-destroyed window.
    removeFromDesktop();
}

bool TestWindow::keyPressed (const juce::KeyPress& key)
{
    keys.push_back (key);
    // Returning true consumes the key, so it travels no further.
    return true;
}

juce::ComponentPeer& TestWindow::getPeerOrFail() const
{
    auto* peer = getPeer();
    jassert (peer != nullptr);
    return *peer;
}

//==============================================================================
HeldKeys::HeldKeys()
{
    KeyState::setOverride (&state);
}

HeldKeys::~HeldKeys()
{
    KeyState::setOverride (nullptr);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
}

void HeldKeys::hold (bool ctrl, bool alt, bool shift)
{
    state.ctrl = ctrl;
    state.alt = alt;
    state.shift = shift;

    const auto flags = (ctrl ? juce::ModifierKeys::ctrlModifier : 0) | (alt ? juce::ModifierKeys::altModifier : 0)
                       | (shift ? juce::ModifierKeys::shiftModifier : 0);
    // Only the keyboard bits are replaced, so a mouse button held in mid-drag stays set. hold
    // (true, false, true) sets ctrl and shift and clears alt.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutFlags (juce::ModifierKeys::allKeyboardModifiers)
                                               .withFlags (flags);
}

//==============================================================================
ScriptedMouse::ScriptedMouse (juce::Component& w)
    : window (w),
      time (juce::Time::currentTimeMillis())
{
}

juce::ComponentPeer& ScriptedMouse::getPeer() const
{
    auto* peer = window.getPeer();
    jassert (peer != nullptr);
    return *peer;
}

bool ScriptedMouse::isDelivering() noexcept
{
    return delivering;
}

juce::Point<float> ScriptedMouse::toWindow (juce::Component& target, juce::Point<float> position) const
{
    return window.getLocalPoint (&target, position);
}

// Remembers the buttons so that drag can repeat them. Each event is 10 ms after the last on the
// mouse's own clock, which starts at the wall clock and is never read from it again.
void ScriptedMouse::send (juce::Point<float> windowPosition, juce::ModifierKeys newButtons)
{
    buttons = newButtons;
    time += 10;

    const DeliveryScope scope;
    getPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, windowPosition, juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons.getRawFlags()), juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void ScriptedMouse::move (juce::Component& target, juce::Point<float> position)
{
    send (toWindow (target, position), juce::ModifierKeys());
}

void ScriptedMouse::press (juce::Component& target, juce::Point<float> position, bool rightButton)
{
    // Far enough apart from the last press that no two presses make a double click.
    time += 1000;
    const auto p = toWindow (target, position);
    // The pointer arrives with no button down first, so the target sees it enter or move before
    // the press.
    send (p, juce::ModifierKeys());
    send (p, juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier));
}

void ScriptedMouse::drag (juce::Component& target, juce::Point<float> position)
{
    // Repeats the buttons of the last event: a right press drags as a right drag, and after a
    // release this is a plain move.
    send (toWindow (target, position), buttons);
}

void ScriptedMouse::release (juce::Component& target, juce::Point<float> position)
{
    send (toWindow (target, position), juce::ModifierKeys());
}

void ScriptedMouse::click (juce::Component& target, juce::Point<float> position, bool rightButton)
{
    press (target, position, rightButton);
    release (target, position);
}

void ScriptedMouse::doubleClick (juce::Component& target, juce::Point<float> position)
{
    click (target, position);
    // Sent directly because press would add its 1000 ms. With the first press at time T, the
    // release is at T + 10 and this second press at T + 20.
    send (toWindow (target, position), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    release (target, position);
}

void ScriptedMouse::wheel (juce::Component& target, juce::Point<float> position, float deltaX, float deltaY, bool reversed)
{
    time += 10;
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;

    const DeliveryScope scope;
    getPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toWindow (target, position), time, details);
}

void ScriptedMouse::key (const juce::KeyPress& keyPress)
{
    const DeliveryScope scope;
    getPeer().handleKeyPress (keyPress);
}

//==============================================================================
void runSteps (ScriptedMouse& mouse, HeldKeys& keys, juce::Component& target, const std::vector<Step>& steps)
{
    for (const auto& step : steps)
    {
        const juce::Point<float> at (step.x, step.y);

        switch (step.kind)
        {
            case Step::press:
                mouse.press (target, at);
                break;
            case Step::rightPress:
                mouse.press (target, at, true);
                break;
            case Step::drag:
                mouse.drag (target, at);
                break;
            case Step::release:
                mouse.release (target, at);
                break;
            case Step::click:
                mouse.click (target, at);
                break;
            case Step::wheel:
                mouse.wheel (target, at, step.deltaX, step.deltaY, step.reversed);
                break;
            case Step::wait:
                // Real time passes here, but the mouse's clock stands still.
                pumpMessages (step.milliseconds);
                break;
            case Step::keys:
                keys.hold (step.ctrl, step.alt, step.shift);
                break;
        }

        // Asynchronous updates run here with the delivery flag down, before the next step can
        // overtake them.
        pumpMessages (2);
    }
}

//==============================================================================
void SliderCalls::sliderValueChanged (juce::Slider*)
{
    // A synchronous change made by the test itself, outside any event, also counts as "value
    // later".
    names.push_back (ScriptedMouse::isDelivering() ? "value" : "value later");
}

void ChangeRecorder::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Counted before the probe runs, so the probe sees its own message included.
    ++messages;

    if (probe)
        probe();
}

//==============================================================================
RecordingMenuPresenter::RecordingMenuPresenter()
{
    WidgetMenu::setPresenter (this);
}

RecordingMenuPresenter::~RecordingMenuPresenter()
{
    WidgetMenu::setPresenter (nullptr);
}

// A menu still open is replaced and its callback dropped uncalled. Only top-level items are
// listed, not the contents of submenus.
void RecordingMenuPresenter::show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, WidgetMenu::ResultCallback onResult)
{
    ++menusShown;
    lastOptions = options;
    pending = std::move (onResult);
    lastItems.clear();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        Item info;
        info.text = item.text;
        info.id = item.itemID;
        info.enabled = item.isEnabled;
        info.ticked = item.isTicked;
        info.separator = item.isSeparator;

        if (auto* image = dynamic_cast<juce::DrawableImage*> (item.image.get()))
            info.icon = image->getImage().createCopy();

        lastItems.push_back (info);
    }
}

void RecordingMenuPresenter::choose (int itemId)
{
    // The callback is taken out first because it may open another menu, whose own callback must
    // survive in pending. With no menu open, nothing happens.
    auto callback = std::move (pending);
    pending = nullptr;

    if (callback)
        callback (itemId);
}

//==============================================================================
juce::Image paintToImage (juce::Component& component)
{
    // At scale 1 a component coordinate is also the pixel coordinate in the image.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

void settlePaints (const int& counter)
{
    // The deadline is checked only between 200 ms windows. Paints at 50 and 150 ms spoil the first
    // window, and a quiet second one returns at about 400 ms.
    const auto end = juce::Time::getMillisecondCounter() + 3000;

    while (juce::Time::getMillisecondCounter() < end)
    {
        const auto before = counter;
        pumpMessages (200);

        if (counter == before)
            return;
    }
}

bool paintArrives (const int& counter, int timeoutMilliseconds)
{
    // Paints before this call do not count, so settle the window first, then cause the change,
    // then wait here.
    const auto before = counter;
    return pumpMessagesUntil ([&]
                              { return counter != before; },
                              timeoutMilliseconds);
}
