#pragma once

#include <juce_core/juce_core.h>
#include <optional>

/** The host an instance runs in, told by name rather than by JUCE's host
    numbers. JUCE's own detection is asked first; the hosts whose behaviour
    the suite adapts to are also recognised by their executable names, which
    JUCE does not do on every platform. Tests install the host they need.
*/
class HostType
{
public:
    enum class Host
    {
        unknown,
        abletonLive,
        adobeAudition,
        ardour,
        bitwig,
        cubase,
        digitalPerformer,
        fruityLoops,
        izotopeRX7,
        juceHost,
        magixSamplitude,
        max,
        pluginval,
        proTools,
        reaper,
        studioOne,
        tracktion,
        other
    };

    HostType() = default;
    HostType (Host knownHost, juce::String hostDescription);

    /** The host of this process: the one a test installed, else the detected one. */
    static HostType current();

    /** The host that an executable path names, by the suite's rules on top of
        JUCE's own detection. */
    static HostType fromExecutable (const juce::String& executablePath);

    /** Installs a host for tests while it exists. */
    class ScopedOverride;

    Host getHost() const noexcept { return host; }
    juce::String getDescription() const { return description; }

    bool isAbletonLive() const noexcept { return host == Host::abletonLive; }
    bool isAdobeAudition() const noexcept { return host == Host::adobeAudition; }
    bool isDigitalPerformer() const noexcept { return host == Host::digitalPerformer; }
    bool isFruityLoops() const noexcept { return host == Host::fruityLoops; }
    bool isIzotopeRX7() const noexcept { return host == Host::izotopeRX7; }
    bool isMagixSamplitude() const noexcept { return host == Host::magixSamplitude; }
    bool isMax() const noexcept { return host == Host::max; }
    bool isProTools() const noexcept { return host == Host::proTools; }
    bool isReaper() const noexcept { return host == Host::reaper; }
    bool isStudioOne() const noexcept { return host == Host::studioOne; }

    /** Hosts that route eight outputs of a plug-in (Reaper and Max): the
        effects that can feed them start with eight. */
    bool routesEightOutputs() const noexcept { return isReaper() || isMax(); }

    /** Hosts that are audio editors and render offline: agitation and glides
        then advance with the rendered audio. */
    bool isOfflineAudioEditor() const noexcept { return isAdobeAudition() || isIzotopeRX7(); }

private:
    Host host = Host::unknown;
    juce::String description { "Unknown" };
};

class HostType::ScopedOverride
{
public:
    explicit ScopedOverride (const HostType& host);
    ~ScopedOverride();

private:
    std::optional<HostType> previous;
};
