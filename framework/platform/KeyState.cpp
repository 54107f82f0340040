/*
 * Answers key queries from the real keyboard through JUCE, unless a replacement state is
 * installed.
 */
#include "KeyState.h"

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class RealKeyState final : public KeyState
    {
    public:
        bool isAltDown() const override { return now().isAltDown(); }
        bool isCtrlDown() const override { return now().isCtrlDown(); }
        bool isShiftDown() const override { return now().isShiftDown(); }
        bool isKeyDown (int keyCode) const override { return juce::KeyPress::isKeyCurrentlyDown (keyCode); }

    private:
        static juce::ModifierKeys now() { return juce::ModifierKeys::getCurrentModifiersRealtime(); }
    };

    std::atomic<const KeyState*> overrideState { nullptr };
}

const KeyState& KeyState::current()
{
    static const RealKeyState real;

    // Loaded once, so a concurrent reset to nullptr cannot fall between the test and the
    // dereference.
    if (auto* replacement = overrideState.load())
        return *replacement;

    return real;
}

void KeyState::setOverride (const KeyState* replacement)
{
    // Only the pointer is kept: the caller owns the object and must uninstall it before destroying
    // it.
    overrideState.store (replacement);
}
