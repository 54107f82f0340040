/*
 * Works out which audio host the process runs in, and lets a scope replace that answer for a
 * while. A query returns the installed replacement if there is one, else a result detected once
 * and then kept. Detection trusts JUCE first when the path is this process's own, then falls back
 * on the executable's file name.
 */
#include "HostType.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    // Held for each read and write of overrideHost, which contains a string and so cannot be
    // swapped atomically.
    juce::SpinLock overrideLock;
    std::optional<HostType> overrideHost;

    HostType fromJuce (const juce::PluginHostType& juceHost)
    {
        using H = HostType::Host;
        const auto description = juce::String (juceHost.getHostDescription());

        if (juceHost.isAbletonLive())    return { H::abletonLive, description };
        if (juceHost.isAdobeAudition())  return { H::adobeAudition, description };
        if (juceHost.isArdour())         return { H::ardour, description };
        if (juceHost.isBitwigStudio())   return { H::bitwig, description };
        if (juceHost.isCubase())         return { H::cubase, description };
        if (juceHost.isDigitalPerformer()) return { H::digitalPerformer, description };
        if (juceHost.isFruityLoops())    return { H::fruityLoops, description };
        if (juceHost.isJUCEPluginHost()) return { H::juceHost, description };
        if (juceHost.isSamplitude())     return { H::magixSamplitude, description };
        if (juceHost.isPluginval())      return { H::pluginval, description };
        if (juceHost.isProTools())       return { H::proTools, description };
        if (juceHost.isReaper())         return { H::reaper, description };
        if (juceHost.isStudioOne())      return { H::studioOne, description };
        if (juceHost.isTracktion())      return { H::tracktion, description };

        // A host that JUCE knows but this list lacks also ends up unknown, which sends
        // fromExecutable on to the file name.
        return {};
    }

    // Names of the hosts the suite adapts to, for platforms on which JUCE
    // does not recognise them.
    HostType fromName (const juce::String& fileName)
    {
        using H = HostType::Host;

        if (fileName.containsIgnoreCase ("reaper"))    return { H::reaper, "Reaper" };
        // Matched only at the start, in either case: "max.exe" passes, "Climax.exe" does not.
        if (fileName.startsWithIgnoreCase ("Max"))     return { H::max, "Max" };
        if (fileName.containsIgnoreCase ("Audition"))  return { H::adobeAudition, "Adobe Audition" };
        if (fileName.containsIgnoreCase ("Digital Performer")) return { H::digitalPerformer, "Digital Performer" };
        if (fileName.startsWithIgnoreCase ("Live") || fileName.containsIgnoreCase ("Ableton"))
            return { H::abletonLive, "Ableton Live" };
        // Unlike the tests above, these respect case: "FL64.exe" matches, "Flow.exe" does not.
        if (fileName.startsWith ("FL") || fileName.contains ("ilbridge."))
            return { H::fruityLoops, "FruityLoops" };

        return {};
    }
}

HostType::HostType (Host knownHost, juce::String hostDescription)
    : host (knownHost), description (std::move (hostDescription))
{
}

HostType HostType::fromExecutable (const juce::String& executablePath)
{
    // JUCE's own detection speaks only for the executable of this process.
    if (juce::PluginHostType::getHostPath() == executablePath)
        if (auto known = fromJuce (juce::PluginHostType()); known.host != Host::unknown)
            return known;

    // Only the last path component is matched, so a folder name never decides the host.
    const auto fileName = juce::File::createFileWithoutCheckingPath (executablePath).getFileName();
    auto named = fromName (fileName);

    // iZotope RX7 is recognised right after FruityLoops.
    if (named.host != Host::fruityLoops && fileName.containsIgnoreCase ("RX 7"))
        return { Host::izotopeRX7, "iZotope RX7" };

    return named;
}

HostType HostType::current()
{
    {
        // The result is copied before the lock is released, and detection below runs outside it.
        const juce::SpinLock::ScopedLockType sl (overrideLock);

        if (overrideHost.has_value())
            return *overrideHost;
    }

    // Initialised once, even with several threads calling. An override never enters this value, so
    // detection is intact when the override ends.
    static const HostType detected = fromExecutable (juce::PluginHostType::getHostPath());
    return detected;
}

HostType::ScopedOverride::ScopedOverride (const HostType& replacement)
{
    const juce::SpinLock::ScopedLockType sl (overrideLock);
    // Keeping the earlier value lets overrides nest, provided they end in reverse order: with A,
    // then B, ending B brings back A, and ending A brings back none.
    previous = overrideHost;
    overrideHost = replacement;
}

HostType::ScopedOverride::~ScopedOverride()
{
    const juce::SpinLock::ScopedLockType sl (overrideLock);
    overrideHost = previous;
}
