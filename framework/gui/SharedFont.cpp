#include "SharedFont.h"

namespace
{
struct TypefaceHolder
{
    juce::Typeface::Ptr typeface;
};

// Acquire and release run on the message thread in practice; the lock
// keeps makeFont safe from any thread. Not a spin lock: the first
// acquire may scan the installed fonts.
juce::CriticalSection lock;
int users = 0;
TypefaceHolder* holder = nullptr;

// Chosen once per process: the requested face when the system has it,
// else an installed metric-compatible sans-serif, else JUCE's default.
const juce::String& resolvedName()
{
    static const juce::String name = []
    {
        const auto installed = juce::Font::findAllTypefaceNames();

        for (auto* candidate : { "Arial", "Liberation Sans", "Arimo", "DejaVu Sans" })
            if (installed.contains (candidate))
                return juce::String (candidate);

        return juce::Font::getDefaultSansSerifFontName();
    }();

    return name;
}
} // namespace

void SharedFont::acquire()
{
    const juce::ScopedLock sl (lock);

    if (users++ == 0)
    {
        holder = new TypefaceHolder();
        holder->typeface = juce::Font (resolvedName(), 12.0f, juce::Font::plain).getTypefacePtr();
    }
}

void SharedFont::release()
{
    const juce::ScopedLock sl (lock);

    // A release without a matching acquire leaves the count at 0.
    if (users == 0)
        return;

    if (--users == 0)
    {
        delete holder;
        holder = nullptr;
    }
}

juce::Font SharedFont::makeFont (float height, bool bold)
{
    juce::Font font;

    {
        const juce::ScopedLock sl (lock);
        font = holder != nullptr && holder->typeface != nullptr ? juce::Font (holder->typeface)
                                                                : juce::Font (resolvedName(), height, juce::Font::plain);
    }

    if (bold)
        font.setBold (true);

    font.setHeight (height);
    return font;
}

juce::Font SharedFont::getFont (float height, int styleFlags)
{
    auto font = makeFont (height, false);
    font.setStyleFlags (styleFlags);
    return font;
}

juce::Typeface::Ptr SharedFont::getTypeface()
{
    const juce::ScopedLock sl (lock);
    return holder != nullptr ? holder->typeface : nullptr;
}

juce::String SharedFont::getResolvedTypefaceName()
{
    return resolvedName();
}

int SharedFont::getUserCount()
{
    const juce::ScopedLock sl (lock);
    return users;
}
