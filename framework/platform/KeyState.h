#pragma once

/** The modifier keys as they are at the moment of the call, not as the last
    mouse or key message saw them. Widgets ask this instead of the operating
    system, so that tests can hold a key down without a window manager.
*/
class KeyState
{
public:
    virtual ~KeyState() = default;

    virtual bool isAltDown() const = 0;
    virtual bool isCtrlDown() const = 0;
    virtual bool isShiftDown() const = 0;

    /** The key state in force: the real keyboard unless a test installed its own. */
    static const KeyState& current();

    /** Installs a key state for tests; nullptr restores the real keyboard. */
    static void setOverride (const KeyState* replacement);
};

/** A key state that a test sets by hand. */
class ManualKeyState : public KeyState
{
public:
    bool isAltDown() const override { return alt; }
    bool isCtrlDown() const override { return ctrl; }
    bool isShiftDown() const override { return shift; }

    bool alt = false, ctrl = false, shift = false;
};

/** True while Alt is held. */
inline bool isAltKeyDown() { return KeyState::current().isAltDown(); }
