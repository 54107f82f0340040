#pragma once

#include <set>

/** The modifier and character keys as they are at the moment of the call,
    not as the last mouse or key message saw them. Widgets ask this instead
    of the operating system, so that tests can hold a key down without a
    window manager.
*/
class KeyState
{
public:
    virtual ~KeyState() = default;

    virtual bool isAltDown() const = 0;
    virtual bool isCtrlDown() const = 0;
    virtual bool isShiftDown() const = 0;

    /** Whether the key of a character is held, by its key code as
        juce::KeyPress gives it (a letter key by its capital, 'M'). */
    virtual bool isKeyDown (int keyCode) const = 0;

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
    bool isKeyDown (int keyCode) const override { return keys.count (capital (keyCode)) != 0; }

    /** Holds a character key down, or lets it go. */
    void holdKey (int keyCode, bool down)
    {
        if (down)
            keys.insert (capital (keyCode));
        else
            keys.erase (capital (keyCode));
    }

    bool alt = false, ctrl = false, shift = false;

private:
    static int capital (int keyCode) noexcept { return keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode; }

    std::set<int> keys;
};

/** True while Alt is held. */
inline bool isAltKeyDown() { return KeyState::current().isAltDown(); }
