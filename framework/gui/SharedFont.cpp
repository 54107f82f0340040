#include "SharedFont.h"

namespace
{
    juce::SpinLock lock;
    int users = 0;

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
}

void SharedFont::acquire()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    ++users;
}

void SharedFont::release()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    users = juce::jmax (0, users - 1);
}

int SharedFont::getUserCount()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return users;
}

juce::String SharedFont::getResolvedTypefaceName()
{
    return resolvedName();
}

juce::Font SharedFont::getFont (float height, int styleFlags)
{
    return juce::Font (resolvedName(), height, styleFlags);
}
