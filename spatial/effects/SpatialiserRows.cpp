/*
 * Turns row values into calls on the trajectory, layout and source stores, and what the stores
 * hold back into texts, row values and record bytes. No state is kept here: the caller passes in
 * its row indices, stores, clock and atomics. A row dispatcher compares the index with the rows it
 * was given and returns false for a stranger, so a caller can go on to its other rows. A changed
 * channel count goes to the stores first and comes back as a new value of that side's layout row,
 * since the best layout is looked up for the new count.
 */
#include "SpatialiserRows.h"

#include <cstring>

#include "PublishedSources.h"
#include "StoreWork.h"
#include "effect/MyEffect.h"
#include "layouts/LayoutStore.h"
#include "sources/SourceSet.h"
#include "trajectories/TrajectoryStore.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace SpatialiserRows
{
bool currentSlotText (const SlotRows& rows, int index, const TrajectoryStore& trajectories, const LayoutStore& layouts, const SourceSet& sources, juce::String& text)
{
    // The sources row is named by the source set itself, while the speakers row is named through
    // the layout store's current slot. On false, text is left as it came in.
    if (index == rows.trajectoryA)
        text = trajectories.getTrajectoryName (trajectories.getTrajectoryA());
    else if (index == rows.trajectoryB)
        text = trajectories.getTrajectoryName (trajectories.getTrajectoryB());
    else if (index == rows.speakers)
        text = layouts.getLayoutName (layouts.getCurrentIndex());
    else if (index == rows.sources)
        text = sources.getLayoutName();
    else
        return false;

    return true;
}

bool slotTextFor (const SlotRows& rows, int index, float value, const TrajectoryStore& trajectories, const LayoutStore& layouts, juce::String& text)
{
    // Unlike in currentSlotText, the sources row reads the layout store here: a value only names a
    // slot, and speakers and sources choose from the same 32 layouts.
    if (index == rows.trajectoryA || index == rows.trajectoryB)
        text = trajectories.getTrajectoryName (valueToStepIndex (value, 32));
    else if (index == rows.speakers || index == rows.sources)
        text = layouts.getLayoutName (valueToStepIndex (value, 32));
    else
        return false;

    return true;
}

bool applyPlayerRow (const PlayerRows& rows, int index, float value, TrajectoryStore& trajectories, std::atomic<bool>& curvesChanged) noexcept
{
    // Step counts must match those the rows are shown with: 32 slots for a trajectory, 4 play
    // modes. The easing value carries two choices, curve and variant, so both are decoded from the
    // same number. A position of 1.0 reaches the player as 0.998, and 0.0 as 0.002.
    if (index == rows.interpolation)
        trajectories.setInterpolation (value);
    else if (index == rows.trajectoryA)
        trajectories.selectTrajectoryA (valueToStepIndex (value, 32), false);
    else if (index == rows.trajectoryB)
        trajectories.selectTrajectoryB (valueToStepIndex (value, 32), false);
    else if (index == rows.trajectoriesMode)
        trajectories.setPlayMode (valueToStepIndex (value, 4));
    else if (index == rows.easing)
        trajectories.setEasing (easingSelectorCurve (value), easingSelectorVariant (value));
    else if (index == rows.position)
        trajectories.setPosition (heldPosition (value));
    else if (index == rows.followingTime)
        trajectories.setFollowingTime (unitToTenSecondsMs (value));
    else
        return false;

    // Raised last, so that the flag never announces a value the player has not yet been given. The
    // other four rows leave it as it was.
    if (index == rows.interpolation || index == rows.trajectoryA || index == rows.trajectoryB)
        curvesChanged = true;

    return true;
}

float selectSpeakerLayout (LayoutStore& layouts, float value) noexcept
{
    if (layouts.selectLayout (valueToStepIndex (value, 32)))
        return value;

    // With no layout in play the index is negative and names no step, so the refused value is
    // handed back unchanged.
    return layouts.getCurrentIndex() >= 0 ? stepIndexToValue (layouts.getCurrentIndex(), 32) : value;
}

bool workOnShapeOrCurves (const SourceRows& sourceRows, const PlayerRows& playerRows, int row, float value, SourceSet& sources, PublishedSources& published, TrajectoryStore& trajectories, std::atomic<bool>& curvesChanged) noexcept
{
    // Size and aperture fall through to the publish below; a curve row returns from the last
    // branch without publishing. There rebuildsCurves is asked first, so a row such as easing
    // gives false here and is not applied, although applyPlayerRow would take it.
    if (row == sourceRows.size)
        sources.setZoom (value);
    else if (row == sourceRows.aperture)
        sources.setAperture (value);
    else
        return rebuildsCurves (playerRows, row) && applyPlayerRow (playerRows, row, value, trajectories, curvesChanged);

    published.publish (sources);
    return true;
}

NewCounts takeChannelCounts (MyEffect& effect, StoreWork& work, int inputs, int outputs, int32_t& numInputs, int32_t& numOutputs, SourceSet& sources, LayoutStore& layouts, int sourcesRow, int speakersRow, const std::function<float (int)>& bestValue)
{
    NewCounts changed;

    // The job writes to changed by reference, and the code below depends on it having run by the
    // time runNow returns. Both counts are in place before either layout row is set.
    work.runNow ([&]
                 {
                     if (inputs != numInputs)
                     {
                         numInputs = inputs;
                         sources.setNumSources (inputs);
                         changed.inputs = true;
                     }

                     if (outputs != numOutputs)
                     {
                         numOutputs = outputs;
                         layouts.setNumChannels (outputs);
                         changed.outputs = true;
                     } });

    // The argument is worked out in full before the setter is entered, so the setter does not run
    // inside the read. Going from 2 in and 8 out to 2 in and 6 out sets the speakers row alone.
    if (changed.inputs)
        effect.setParameterValue (sourcesRow, work.read ([&]
                                                         { return bestValue (inputs); }));

    if (changed.outputs)
        effect.setParameterValue (speakersRow, work.read ([&]
                                                          { return bestValue (outputs); }));

    return changed;
}

float advanceRotation (std::atomic<float>& angle, float speedValue, double elapsedMs) noexcept
{
    auto from = angle.load();
    // The new angle is stored only if the atomic still holds from. If 0.5 was loaded and 1.0 is
    // set meanwhile, the exchange fails, from becomes 1.0 and this block's advance is dropped. The
    // strong form matters: a spurious failure would lose a step though nobody had set the angle.
    const auto to = advanceRotationAngle (from, speedValue, elapsedMs);

    // On failure from holds the orientation just set: this block turns to it.
    return angle.compare_exchange_strong (from, to) ? to : from;
}

void applyPlayerSpeed (TrajectoryStore& trajectories, float speedValue, bool positionAgitated) noexcept
{
    trajectories.setSpeed (positionAgitated ? 0.0f : unitToSignedFrequency (speedValue));
}

float bestLayoutValue (const LayoutStore& layouts, int channels) noexcept
{
    return stepIndexToValue (layouts.findBestLayout (channels), 32);
}

void startOnBestLayout (float& field, float best) noexcept
{
    if (valueToStepIndex (field, 32) != valueToStepIndex (best, 32))
        field = best;
}

float bestLayoutValueForHost (const LayoutStore& layouts, int channels, const HostType& host, bool hostRule) noexcept
{
    // With 6 channels in Reaper, the search is for 2 when hostRule is true and for 6 when it is
    // false.
    const auto stereoLayouts = hostRule && (host.isAbletonLive() || host.isReaper() || host.isDigitalPerformer());
    return bestLayoutValue (layouts, stereoLayouts ? 2 : channels);
}

void copyHeadIntoPreset (uint8_t* record, const uint8_t* head, int numParameters, int (*presetOffset) (int), int (*headerOffset) (int)) noexcept
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto at = presetOffset (i);
        const auto from = headerOffset (i);

        // An offset of 0 is a real place, so only negative ones are skipped. Four bytes are copied
        // whatever the row, so a row kept as a single byte needs a negative offset on one side.
        if (at >= 0 && from >= 0)
            std::memcpy (record + at, head + from, sizeof (float));
    }
}

float findOwnTextValue (MyEffect& effect, int index, const juce::String& text)
{
    const auto steps = effect.getNumStepsOfParameter (index);
    const auto wanted = text.trim();

    // Steps are tried from 0 upwards, so the lowest wins where two show the same text. The
    // comparison is exact apart from outer spaces, and up to one text per step is formatted.
    for (int i = 0; i < steps; ++i)
    {
        const auto v = stepIndexToValue (i, steps);

        if (effect.getTextForParameterValue (index, v, 1024).trim() == wanted)
            return v;
    }

    return effect.getParameterValue (index);
}

bool supportsMainBuses (const juce::AudioProcessor::BusesLayout& buses, int maxInputs, int maxOutputs) noexcept
{
    const auto& input = buses.getMainInputChannelSet();
    const auto& output = buses.getMainOutputChannelSet();

    if (input.isDisabled() || output.isDisabled() || input.size() > maxInputs || output.size() > maxOutputs)
        return false;

    // JUCE gives −1 for a set that is not ambisonic, so a first-order set of 4 channels is refused
    // where a quadraphonic set of 4 passes.
    return input.getAmbisonicOrder() == -1 && output.getAmbisonicOrder() == -1;
}

// Each gives what its text round trip gives, so that tempo sync never formats text.
bool rateToSyncNumber (Rate rate, float value, float& number) noexcept
{
    // For Rate::none the output is not written, so the caller must look at the result before using
    // it.
    if (rate == Rate::speed)
        number = signedFrequencyPeriodShown (value);
    else if (rate == Rate::rotation)
        number = rotationSpeedShown (value);

    return rate != Rate::none;
}

bool syncNumberToRate (Rate rate, float number, float& value) noexcept
{
    if (rate == Rate::speed)
        value = periodToUnit ((double) number);
    else if (rate == Rate::rotation)
        value = rotationSpeedFromNumber ((double) number);

    return rate != Rate::none;
}

PlayerStep stepPlayer (TrajectoryStore& trajectories, std::atomic<float>& startRequest, double& lastClockMs, double nowMs) noexcept
{
    // The exchange reads and clears in one step, so a request arriving just afterwards stays for
    // the next block. Starting comes before the advance, so a restarted player already moves by
    // this block's time.
    if (startRequest.exchange (0.0f) != 0.0f)
        trajectories.start();

    // The clock is kept unclamped, so time beyond the limit is dropped rather than caught up: from
    // 1000 to 4500 the player moves by 1000 ms, and the next block counts from 4500. A clock that
    // runs backwards gives 0.
    const auto elapsed = juce::jlimit (0.0, 1000.0, nowMs - lastClockMs);
    lastClockMs = nowMs;
    return { trajectories.advance (elapsed), elapsed };
}

void writeDefaults (uint8_t* head, int numParameters, int (*headerOffset) (int), const std::function<float (int)>& defaultOf, int loadSpeedIndex)
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto at = headerOffset (i);

        if (at < 0)
            continue;

        const auto v = defaultOf (i);

        // This field is one byte, and a float written here would run over the three bytes after
        // it. A default of 0.5 already counts as on.
        if (i == loadSpeedIndex)
            head[at] = v >= 0.5f ? 1 : 0;
        else
            std::memcpy (head + at, &v, sizeof (v));
    }
}
} // namespace SpatialiserRows
