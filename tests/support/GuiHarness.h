#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <string>
#include <vector>

#include "gui/WidgetMenu.h"
#include "platform/KeyState.h"

/** A top-level window on the display that holds the widgets of a test and
    records the keys that reach it. */
class TestWindow : public juce::Component
{
public:
    TestWindow (int width, int height);
    ~TestWindow() override;

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }
    bool keyPressed (const juce::KeyPress& key) override;

    juce::ComponentPeer& getPeerOrFail() const;

    std::vector<juce::KeyPress> keys;
};

/** The modifier keys a test holds down: through the framework's key state,
    and in JUCE's own modifier state so that mouse events carry them too. */
class HeldKeys
{
public:
    HeldKeys();
    ~HeldKeys();

    void hold (bool ctrl, bool alt, bool shift);
    void releaseAll() { hold (false, false, false); }

    /** Holds a character key ('M', 'W' …) down for the key state, or lets it go. */
    void holdKey (int keyCode, bool down) { state.holdKey (keyCode, down); }

private:
    ManualKeyState state;
};

/** Mouse and wheel events sent through the peer of a window (a TestWindow,
    or any component on the desktop), as the window system delivers them.
    Positions are in a component's own coordinates.
    While an event is being delivered, isDelivering() is true, so that
    listeners can tell calls made inside the event from later ones. */
class ScriptedMouse
{
public:
    explicit ScriptedMouse (juce::Component& window);

    void move (juce::Component& target, juce::Point<float> position);
    void press (juce::Component& target, juce::Point<float> position, bool rightButton = false);
    void drag (juce::Component& target, juce::Point<float> position);
    void release (juce::Component& target, juce::Point<float> position);
    void click (juce::Component& target, juce::Point<float> position, bool rightButton = false);

    /** Two clicks of the left button close enough in time to make a double click. */
    void doubleClick (juce::Component& target, juce::Point<float> position);
    void wheel (juce::Component& target, juce::Point<float> position, float deltaX, float deltaY, bool reversed = false);
    void key (const juce::KeyPress& key);

    static bool isDelivering() noexcept;

private:
    juce::Point<float> toWindow (juce::Component& target, juce::Point<float> position) const;
    void send (juce::Point<float> windowPosition, juce::ModifierKeys buttons);

    juce::ComponentPeer& getPeer() const;

    juce::Component& window;
    juce::int64 time;
    juce::ModifierKeys buttons;
};

/** A script step for the widget tables. */
struct Step
{
    enum Kind
    {
        press,
        rightPress,
        drag,
        release,
        click,
        wheel,
        wait,
        keys
    };

    Kind kind;
    float x = 0.0f, y = 0.0f;
    float deltaX = 0.0f, deltaY = 0.0f;
    bool reversed = false;
    int milliseconds = 0;
    bool ctrl = false, alt = false, shift = false;

    static Step pressAt (float x, float y) { return { press, x, y }; }
    static Step rightPressAt (float x, float y) { return { rightPress, x, y }; }
    static Step dragTo (float x, float y) { return { drag, x, y }; }
    static Step releaseAt (float x, float y) { return { release, x, y }; }
    static Step clickAt (float x, float y) { return { click, x, y }; }
    static Step wheelBy (float dy, float dx = 0.0f, bool reversed = false) { return { wheel, 5.0f, 5.0f, dx, dy, reversed }; }
    static Step waitFor (int ms)
    {
        Step s { wait };
        s.milliseconds = ms;
        return s;
    }
    static Step hold (bool ctrl, bool alt, bool shift)
    {
        Step s { keys };
        s.ctrl = ctrl;
        s.alt = alt;
        s.shift = shift;
        return s;
    }
};

/** Runs the steps on the target, letting the message loop run briefly after
    each one so that asynchronous deliveries keep their order. */
void runSteps (ScriptedMouse& mouse, HeldKeys& keys, juce::Component& target, const std::vector<Step>& steps);

/** Records the calls of a slider's or pad's own listener list: "started",
    "value", "ended"; a value call made after the event that caused it (through
    the message loop) is recorded as "value later". */
class SliderCalls : public juce::Slider::Listener
{
public:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { names.push_back ("started"); }
    void sliderDragEnded (juce::Slider*) override { names.push_back ("ended"); }

    std::vector<std::string> names;
};

/** Records the change messages of a broadcaster, running a probe at each. */
class ChangeRecorder : public juce::ChangeListener
{
public:
    explicit ChangeRecorder (std::function<void()> probeToRun = {}) : probe (std::move (probeToRun)) {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    int messages = 0;
    std::function<void()> probe;
};

/** Stands in for JUCE's menus: keeps the last menu shown so that a test can
    look at it and choose an item. */
class RecordingMenuPresenter : public WidgetMenu::Presenter
{
public:
    RecordingMenuPresenter();
    ~RecordingMenuPresenter() override;

    void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, WidgetMenu::ResultCallback onResult) override;

    /** Chooses an item of the open menu (0 dismisses it). */
    void choose (int itemId);

    struct Item
    {
        juce::String text;
        int id = 0;
        bool enabled = false, ticked = false, separator = false;
        juce::Image icon;
    };

    /** The items of the last menu, as they were when it was shown. */
    const std::vector<Item>& items() const noexcept { return lastItems; }
    bool isOpen() const noexcept { return pending != nullptr; }

    int menusShown = 0;
    juce::PopupMenu::Options lastOptions;

private:
    // The menu itself is not kept: it refers to its widget's look and feel.
    std::vector<Item> lastItems;
    WidgetMenu::ResultCallback pending;
};

/** The component painted into an image of its own size. */
juce::Image paintToImage (juce::Component& component);

/** Counts the paints of a component type, for the repaint-request tests. */
template <typename Base>
class PaintCounting : public Base
{
public:
    using Base::Base;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        Base::paint (g);
    }

    int paints = 0;
};

/** Runs the message loop until no paint has come for 200 ms (at most 3 s),
    so that a test starts from a window with nothing left to paint. */
void settlePaints (const int& counter);

/** Whether a paint comes within the time-out (a repaint was requested). */
bool paintArrives (const int& counter, int timeoutMilliseconds = 3000);
