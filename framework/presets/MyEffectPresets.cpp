// Presets and the super-preset of MyEffect: recall with a glide, the glide
// step, super-slider mixing, program changes, the checks that records from
// outside pass, and the clipboard text of a preset.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../effect/MyEffect.h"
#include "../parameters/TrevantParameter.h"
#include "../values/ValueHelpers.h"
#include "PresetMixing.h"

namespace
{
// The instance whose preset values this thread is applying: those writes
// are not edits. Per thread, so that a glide step on one thread never
// hides a user's edit made on another at the same moment.
thread_local const MyEffect* presetApplier = nullptr;

// The instance whose glide step is applying its mixed record on this thread.
thread_local const MyEffect* glideStepApplier = nullptr;

// The instance whose glide step is recalling a running random preset again
// on this thread: that recall happens only while the run still goes on.
thread_local const MyEffect* randomRunContinuer = nullptr;

/** Names an instance in one of the marks above for a scope, then gives
    the mark back its earlier instance. */
struct ScopedThreadMark
{
    ScopedThreadMark (const MyEffect*& markToSet, const MyEffect* e) : mark (markToSet), previous (markToSet) { mark = e; }
    ~ScopedThreadMark() { mark = previous; }

    const MyEffect*& mark;
    const MyEffect* const previous;
};

constexpr int numPresets = 16;

// Presets 14 and 15 of layouts with random presets.
constexpr int randomPresets[] = { 14, 15 };
constexpr int maxEditorSize = 10000;

float unitOrZero (float v) noexcept
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

// A switch byte and the three zero bytes of its word.
void writeSwitchByte (uint8_t* record, int offset, bool on) noexcept
{
    const uint8_t word[4] = { (uint8_t) (on ? 1 : 0), 0, 0, 0 };
    std::memcpy (record + offset, word, sizeof (word));
}

bool fits (int offset, int extent, int total) noexcept
{
    return offset >= 0 && offset % 4 == 0 && (int64_t) offset + extent <= total;
}

/** Cuts a zero-terminated name at its first byte that is not valid UTF-8. */
void keepValidUtf8 (char* name, int size) noexcept
{
    name[size - 1] = 0;
    auto* bytes = reinterpret_cast<uint8_t*> (name);
    int i = 0;

    while (i < size && bytes[i] != 0)
    {
        const auto c = bytes[i];
        const int length = c < 0x80 ? 1 : (c >= 0xc2 && c <= 0xdf) ? 2
                                      : (c >= 0xe0 && c <= 0xef)   ? 3
                                      : (c >= 0xf0 && c <= 0xf4)   ? 4
                                                                   : 0;
        bool valid = length > 0 && i + length <= size;

        for (int k = 1; valid && k < length; ++k)
            valid = (bytes[i + k] & 0xc0) == 0x80;

        if (! valid)
            break;

        i += length;
    }

    std::fill (name + i, name + size, 0);
}
} // namespace

//==============================================================================
void MyEffect::setPresetLayout (PresetLayout layout)
{
    const auto presetSize = getPresetDataSize();
    const auto presetsOffset = getBankPresetsOffset();
    const auto syncBytes = 12 * numParameters;
    jassert (presetSize >= 4 && presetsOffset >= 0);

    // A layout that does not fit its records is a programming error: it is
    // flagged here and the offending entries are dropped, so that nothing
    // ever reads outside a record.
    auto parameterOrNone = [&] (int p)
    {
        // "Preset" and "SuperSlider" are never applied from a record: both
        // would start a recall or a mix of their own.
        return isValidIndex (p) && p != presetParameter && p != superSliderParameter ? p : -1;
    };

    // Keeps the fields that fit their record, with parameters the framework
    // may apply.
    auto keepFitting = [&] (auto& fields, int total)
    {
        auto kept = fields;
        kept.clear();

        for (auto field : fields)
        {
            jassert (fits (field.offset, 4, total));

            if (fits (field.offset, 4, total))
            {
                field.parameter = parameterOrNone (field.parameter);
                kept.push_back (field);
            }
        }

        fields = std::move (kept);
    };

    keepFitting (layout.presetFields, presetSize);
    keepFitting (layout.bankFields, presetsOffset);

    for (auto& field : layout.presetFields)
    {
        for (auto& p : field.alsoEditedBy)
            p = isValidIndex (p) ? p : -1;

        // A byte is never mixed as a float.
        field.switchLike = field.switchLike || (field.byteSwitch && ! field.linkLike);
    }

    auto checkOffset = [] (int& offset, int extent, int total)
    {
        jassert (offset == -1 || fits (offset, extent, total));

        if (! fits (offset, extent, total))
            offset = -1;
    };

    checkOffset (layout.presetSyncOffset, syncBytes, presetSize);
    checkOffset (layout.presetInterSpeedOffset, 4, presetSize);
    checkOffset (layout.bankSlotsOffset, 32, presetsOffset);
    checkOffset (layout.bankSuperSliderOffset, 4, presetsOffset);
    checkOffset (layout.bankSyncOffset, syncBytes, presetsOffset);
    checkOffset (layout.bankLoadSpeedOffset, 4, presetsOffset);

    auto keepValid = [this] (std::vector<int>& indices)
    {
        indices.erase (std::remove_if (indices.begin(), indices.end(), [this] (int p)
                                       { return ! isValidIndex (p); }),
                       indices.end());
    };

    keepValid (layout.syncableParameters);
    keepValid (layout.superSliderSyncParameters);
    keepValid (layout.glideEndingParameters);

    if (! isValidIndex (layout.loadSpeedParameter))
        layout.loadSpeedParameter = -1;

    presetLayout = std::move (layout);

    // Each word once, so that a conversion never reverses a word twice.
    auto unique = [] (std::vector<int>& offsets)
    {
        std::sort (offsets.begin(), offsets.end());
        offsets.erase (std::unique (offsets.begin(), offsets.end()), offsets.end());
    };

    presetWordOffsets = { 0 };
    bankWordOffsets.clear();

    for (const auto& field : presetLayout.presetFields)
        if (! field.byteSwitch)
            presetWordOffsets.push_back (field.offset);

    if (presetLayout.presetInterSpeedOffset >= 0)
        presetWordOffsets.push_back (presetLayout.presetInterSpeedOffset);

    for (const auto& field : presetLayout.bankFields)
        bankWordOffsets.push_back (field.offset);

    unique (presetWordOffsets);
    unique (bankWordOffsets);

    for (auto* record : { &glideFrom, &glideTo, &stepFrom, &stepTo, &stepMixed, &stepLive, &superSliderMixed })
        record->assign ((size_t) juce::jmax (0, presetSize), 0);
}

bool MyEffect::isApplyingPresetValues() const noexcept
{
    return presetApplier == this;
}

bool MyEffect::isKeptFromGlideStep (int index) const noexcept
{
    return glideStepApplier == this && juce::isPositiveAndBelow (index, (int) interpolationEdits.size())
           && interpolationEdits[(size_t) index].load() != 0;
}

int MyEffect::getBankPresetsOffset()
{
    const auto offset = getPresetBankSize() - 32 - numPresets * getPresetDataSize();
    return getPresetDataSize() > 0 && offset >= 0 ? offset : -1;
}

uint8_t* MyEffect::getStoredPresetData (int preset)
{
    const auto offset = getBankPresetsOffset();
    auto* bank = getPresetBankData (currentBank);

    if (preset < 0 || preset >= numPresets || offset < 0 || bank == nullptr)
        return nullptr;

    return bank + offset + preset * getPresetDataSize();
}

void MyEffect::getPresetStates (int states[16])
{
    for (int k = 0; k < numPresets; ++k)
    {
        const auto* live = getLivePresetData (k);
        states[k] = live != nullptr && getPresetDataSize() >= 4 ? readAt<int32_t> (live, 0) : 0;
    }
}

void MyEffect::copyPresetRecord (uint8_t* destination, const uint8_t* source)
{
    if (destination != nullptr && source != nullptr && destination != source)
        std::memmove (destination, source, (size_t) getPresetDataSize());
}

void MyEffect::writeCurrentInterSpeed (uint8_t* record)
{
    if (presetLayout.presetInterSpeedOffset >= 0)
        writeAt<float> (record, presetLayout.presetInterSpeedOffset, getParameterValue (interSpeedParameter));
}

//==============================================================================
void MyEffect::initialiseFactoryRecord (int preset, uint8_t* record, int32_t stateWord)
{
    if (record == nullptr)
        return;

    std::memset (record, 0, (size_t) getPresetDataSize());
    initialiseFactoryPreset (preset, record);
    writeAt<int32_t> (record, 0, stateWord);
}

void MyEffect::initialiseFactoryPresetsOf (uint8_t* bank, int32_t stateWord)
{
    const auto offset = getBankPresetsOffset();

    if (bank != nullptr && offset >= 0)
        for (int k = 0; k < numPresets; ++k)
            initialiseFactoryRecord (k, bank + offset + k * getPresetDataSize(), stateWord);
}

void MyEffect::initialiseAllPresets()
{
    for (int b = 0; b < numPresetBanks; ++b)
        initialiseFactoryPresetsOf (getPresetBankData (b), presetLayout.factoryStateWord);

    for (int k = 0; k < numPresets; ++k)
        initialiseFactoryRecord (k, getLivePresetData (k), presetLayout.factoryStateWord);

    interpolationProgress = 1.0f;
}

void MyEffect::savePreset (int preset, int mode)
{
    if (preset < 0 || preset >= numPresets)
        return;

    const HoldCount::ScopedHold busy (presetBusy);

    switch (mode)
    {
        case 0:
            recallPreset (preset, false);
            break;
        case 1:
            storePreset (preset);
            break;
        case 2:
            resetPreset (preset);
            break;
        case 3:
            recallPreset (preset, true);
            break;

        case 5:
            if (auto* live = getLivePresetData (preset))
            {
                writeAt<int32_t> (live, 0, 1);
                setParameterValue (presetParameter, (float) preset / 15.0f);
            }
            break;

        default:
            break;
    }
}

void MyEffect::selectPresetFromParameter (float value)
{
    presetLoaded = true;
    savePreset (juce::jlimit (0, numPresets - 1, (int) (TrevantParameter::sanitise (value) * 15.0f)), 0);
}

void MyEffect::recallPreset (int preset, bool mark)
{
    // An audio callback never waits for the records: the recall goes to the
    // next block or agitation tick instead.
    if (startGlide (preset, mark, randomRunContinuer == this) == GlideStart::busy)
        audioRequests.requestRecall (preset, mark);
}

MyEffect::GlideStart MyEffect::startGlide (int preset, bool mark, bool continuingRandomRun)
{
    auto* live = getLivePresetData (preset);

    if (preset < 0 || preset >= numPresets || live == nullptr || glideFrom.empty() || numParameters <= interSpeedParameter)
        return GlideStart::refused;

    const auto keptInterSpeedSync = syncRecords[(size_t) interSpeedParameter];
    const auto hasSyncTable = presetLayout.presetSyncOffset >= 0;
    auto interSpeed = getParameterValue (interSpeedParameter);

    {
        // The glide step copies these records under the same lock, so it
        // never sees half of one recall and half of another.
        const AudioCallbackLock::ScopedTryLock records (glideRecordLock);

        if (! records.isLocked())
            return continuingRandomRun ? GlideStart::refused : GlideStart::busy;

        // A run that a recall or a program change stopped after the glide
        // step saw it is not taken up again.
        if (continuingRandomRun && (targetPreset != preset || interpolationProgress.load() < 1.0f || readAt<int32_t> (live, 0) != 3))
            return GlideStart::refused;

        // A recall asked for earlier is older than this one.
        audioRequests.dropRecall();

        const auto now = (int32_t) (int64_t) getClockTicks();

        // Every recall ends a running random preset; mode 3 may start another.
        endRandomRun();

        capturePresetValues (glideFrom.data());
        writeCurrentInterSpeed (glideFrom.data());

        targetPreset = preset;
        makeGlideTarget (preset, glideFrom.data(), glideTo.data());

        // Factory presets carry no glide time of their own unless the layout says so.
        if (readAt<int32_t> (glideTo.data(), 0) == presetLayout.factoryStateWord && ! presetLayout.factoryPresetsHoldInterSpeed)
            writeCurrentInterSpeed (glideTo.data());

        if (hasSyncTable)
            setSyncRecords (reinterpret_cast<const SyncRecord*> (glideTo.data() + presetLayout.presetSyncOffset));

        if (presetLayout.presetInterSpeedOffset >= 0)
            interSpeed = unitOrZero (readAt<float> (glideTo.data(), presetLayout.presetInterSpeedOffset));

        clearInterpolationEdits();
        lastInterpolationTick = now;
        interpolationProgress = 0.0f;

        if (mark)
            writeAt<int32_t> (live, 0, 3);
    }

    const auto loadSpeed = presetLayout.loadSpeedParameter;

    if (loadSpeed >= 0 && getParameterValue (loadSpeed) > 0.5f)
    {
        const ScopedThreadMark applying (presetApplier, this);
        setParameterValue (interSpeedParameter, interSpeed);
    }
    else if (hasSyncTable)
    {
        syncRecords[(size_t) interSpeedParameter] = keptInterSpeedSync;
    }

    return GlideStart::started;
}

void MyEffect::storePreset (int preset)
{
    auto* live = getLivePresetData (preset);

    if (live == nullptr || getPresetDataSize() < 4)
        return;

    capturePresetValues (live);
    writeCurrentInterSpeed (live);
    writeAt<int32_t> (live, 0, 1);
    copyPresetRecord (getStoredPresetData (preset), live);
}

void MyEffect::resetPreset (int preset)
{
    auto* live = getLivePresetData (preset);

    if (live == nullptr || getPresetDataSize() < 4)
        return;

    std::memset (live, 0, (size_t) getPresetDataSize());
    initialiseFactoryPreset (preset, live);
    writeAt<int32_t> (live, 0, presetLayout.factoryStateWord);
    copyPresetRecord (getStoredPresetData (preset), live);
}

void MyEffect::finishInterpolation()
{
    // Under the records' lock, so that a glide step that read the progress
    // before never stores its own after it.
    const AudioCallbackLock::ScopedLock records (glideRecordLock);
    endGlideLocked();
}

void MyEffect::endGlideLocked()
{
    interpolationProgress = 1.0f;
    endRandomRun();
}

void MyEffect::endRandomRun()
{
    if (presetLayout.randomPresets)
        for (auto k : randomPresets)
            if (auto* live = getLivePresetData (k); live != nullptr && readAt<int32_t> (live, 0) == 3)
                writeAt<int32_t> (live, 0, 0);
}

bool MyEffect::isRandomPresetRecall (int preset)
{
    const auto* live = getLivePresetData (preset);
    return presetLayout.randomPresets && (preset == randomPresets[0] || preset == randomPresets[1])
           && live != nullptr && readAt<int32_t> (live, 0) != 1;
}

void MyEffect::onAgitationTick()
{
    stepPresetGlide();
}

bool MyEffect::stepPresetGlide()
{
    return stepGlideOnce (true);
}

//==============================================================================
bool MyEffect::stepGlide()
{
    return stepGlideOnce (false);
}

bool MyEffect::stepGlideOnce (bool continueRandomRuns)
{
    if (interpolationProgress.load() >= 1.0f || presetBusy.isHeld() || stepFrom.empty())
        return false;

    // Only tried: a step never waits, and a program change or a state read
    // holds it until its bank is applied, so that no step under way lands
    // in the bank after it.
    const AudioCallbackLock::ScopedTryLock stepping (glideStepLock, true);

    // A state being written or read keeps glides away.
    if (! stepping.isLocked() || agitationSuspended.isHeld())
        return false;

    const auto now = (int32_t) (int64_t) getClockTicks();
    float previous, progress;
    int32_t target;

    {
        const AudioCallbackLock::ScopedTryLock records (glideRecordLock, true);

        if (! records.isLocked())
            return false;

        // Differences of wrapping tick numbers, so a clock that runs for
        // years never overflows.
        const auto elapsed = (int32_t) ((uint32_t) now - (uint32_t) lastInterpolationTick.load());

        if (elapsed <= 2 || interpolationProgress.load() >= 1.0f)
            return false;

        previous = interpolationProgress.load();
        progress = juce::jmin (1.0f, previous + (float) elapsed * interpolationRate.load());
        interpolationProgress = progress;
        lastInterpolationTick = now;

        std::memcpy (stepFrom.data(), glideFrom.data(), stepFrom.size());
        std::memcpy (stepTo.data(), glideTo.data(), stepTo.size());
        target = targetPreset; // the preset of these records, not of a later recall
    }

    const auto finished = progress >= 1.0f;

    if (finished)
    {
        // The slider jumps to the preset just loaded without mixing; of
        // several slots holding it the last wins, and none of the jumps mixes.
        // A jump is the move that arms the slider again: when no slot holds
        // the preset, the next write of the slider (a host's or a widget's
        // echo of its value, often) only arms it and leaves the loaded
        // preset as it is.
        superSliderActive = false;

        for (int k = 0; k < 8; ++k)
        {
            if (superPresetSlots[k] == target)
            {
                superSliderActive = false;
                setParameterValue (superSliderParameter, superPresetPositions[k]);
            }
        }
    }

    const auto size = (int) stepMixed.size();
    mixPresetRecords (presetLayout, size, stepFrom.data(), stepTo.data(), progress, stepMixed.data());
    completeMixedPreset (stepFrom.data(), stepTo.data(), progress, stepMixed.data());

    if (interpolationEdited.load())
    {
        std::memcpy (stepLive.data(), stepMixed.data(), stepLive.size());
        capturePresetValues (stepLive.data());
        keepEditedFields (presetLayout, interpolationEdits.data(), (int) interpolationEdits.size(), stepLive.data(), stepMixed.data());
    }

    {
        const ScopedThreadMark applying (glideStepApplier, this);
        applyPresetRecord (stepMixed.data());
    }

    if (previous < 0.5f && progress >= 0.5f)
        glideCrossedMidpoint (stepFrom.data(), stepTo.data());

    const auto editedDuringGlide = [this] (int p)
    { return interpolationEdits[(size_t) p].load() != 0; };

    if (editedDuringGlide (superSliderParameter) || std::any_of (presetLayout.glideEndingParameters.begin(), presetLayout.glideEndingParameters.end(), editedDuringGlide))
    {
        // Busy records mean a recall under way, which starts a glide of its
        // own and clears the edits.
        const AudioCallbackLock::ScopedTryLock records (glideRecordLock, true);

        if (records.isLocked())
            endGlideLocked();
    }

    // The next glide of a running random preset, 15 asked first; with the
    // step still held, so that no program change comes between.
    if (finished && continueRandomRuns && presetLayout.randomPresets)
    {
        for (auto k : { randomPresets[1], randomPresets[0] })
        {
            if (const auto* live = getLivePresetData (k); targetPreset == k && live != nullptr && readAt<int32_t> (live, 0) == 3)
            {
                const ScopedThreadMark continuing (randomRunContinuer, this);
                savePreset (k, 3);
            }
        }
    }

    return finished;
}

void MyEffect::moveSuperSlider (float position)
{
    if (! superSliderActive.exchange (true) || superSliderMixed.empty())
        return;

    const juce::SpinLock::ScopedTryLockType sl (superSliderLock);

    if (! sl.isLocked())
    {
        // Another thread is mixing (the editor, while a host or MIDI moves
        // the slider on the audio thread): nobody waits for it. The latest
        // position is mixed at the next block or tick.
        deferredSuperSliderPosition.store (position);
        superSliderMoveDeferred.store (true, std::memory_order_release);
        return;
    }

    const auto where = findSuperSliderPosition (superPresetSlots, superPresetPositions, position);

    if (where.upper < 0)
        return;

    const auto* upper = getLivePresetData (superPresetSlots[where.upper]);
    const auto* lower = getLivePresetData (superPresetSlots[where.lower]);

    if (upper == nullptr || lower == nullptr)
        return;

    const auto c = where.weight < 0.01f ? 0.0f : where.weight;
    mixPresetRecords (presetLayout, (int) superSliderMixed.size(), upper, lower, c, superSliderMixed.data());
    completeMixedPreset (upper, lower, c, superSliderMixed.data());

    if (presetLayout.presetSyncOffset >= 0)
    {
        const auto* nearer = (c < 0.5f ? upper : lower) + presetLayout.presetSyncOffset;

        for (auto p : presetLayout.superSliderSyncParameters)
            std::memcpy (&syncRecords[(size_t) p], nearer + 12 * p, sizeof (SyncRecord));
    }

    applyPresetRecord (superSliderMixed.data());
}

void MyEffect::applyDeferredSuperSliderMove()
{
    if (superSliderMoveDeferred.exchange (false, std::memory_order_acquire))
        moveSuperSlider (deferredSuperSliderPosition.load());
}

float MyEffect::setInterSpeed (float value)
{
    const auto x = quantiseToSync (interSpeedParameter, value);
    float rate = 1.0f;
    valueToInterpolationRate (x, rate);
    interpolationRate = rate;
    return x;
}

void MyEffect::applyPresetRecord (const uint8_t* record)
{
    const auto selected = selectedAgitation.load();

    {
        const ScopedThreadMark applying (presetApplier, this);
        applyPresetValues (record);
        selectedAgitation = selected;
        selectedAgitationChanged = true;
        requestChangeNotification();
    }

    setAllParametersChanged (true);
    requestChangeNotification();
}

//==============================================================================
void MyEffect::capturePresetValues (uint8_t* record)
{
    for (const auto& field : presetLayout.presetFields)
    {
        if (field.parameter < 0)
            continue;

        if (field.byteSwitch)
            writeSwitchByte (record, field.offset, getParameterValue (field.parameter) >= 0.5f);
        else
            writeAt<float> (record, field.offset, getParameterValue (field.parameter));
    }

    if (presetLayout.presetSyncOffset >= 0)
        std::memcpy (record + presetLayout.presetSyncOffset, syncRecords.data(), syncRecords.size() * sizeof (SyncRecord));
}

float MyEffect::presetFieldValue (const uint8_t* record, const PresetField& field) noexcept
{
    return field.byteSwitch ? (record[field.offset] != 0 ? 1.0f : 0.0f) : unitOrZero (readAt<float> (record, field.offset));
}

void MyEffect::applyPresetValues (const uint8_t* record)
{
    for (const auto& field : presetLayout.presetFields)
        if (field.parameter >= 0)
            setParameterValue (field.parameter, presetFieldValue (record, field));
}

void MyEffect::applyBankValues (const uint8_t* bank)
{
    for (const auto& field : presetLayout.bankFields)
        if (field.parameter >= 0)
            setParameterValue (field.parameter, unitOrZero (readAt<float> (bank, field.offset)));
}

void MyEffect::makeGlideTarget (int preset, const uint8_t* from, uint8_t* to)
{
    if (isRandomPresetRecall (preset))
    {
        copyPresetRecord (to, from);
        randomiseGlideTarget (preset, to);
        return;
    }

    const auto* live = getLivePresetData (preset);
    copyPresetRecord (to, live != nullptr ? live : from);
}

//==============================================================================
void MyEffect::setCurrentProgram (int bank)
{
    if (bank < 0 || bank >= numPresetBanks || getPresetBankData (bank) == nullptr)
        return;

    // A glide step under way ends before the bank changes, and none runs
    // until the new bank is applied: its values would land in the new bank.
    // A recall that an audio callback handed over is ended with the glide.
    const AudioCallbackLock::ScopedLock noGlideStep (glideStepLock);
    audioRequests.dropRecall();
    selectBank (bank);
}

void MyEffect::selectBank (int bank)
{
    auto* data = getPresetBankData (bank);

    if (bank < 0 || bank >= numPresetBanks || data == nullptr)
        return;

    // Ableton Live restores a program's synchronised values itself: they
    // are taken as stored, never snapped again.
    const HoldCount::ScopedHold heldSync (resyncing, hostType.isAbletonLive());

    finishInterpolation();
    updateHostTimeInfo();

    // The live slots go back into the bank being left; selecting the
    // current bank again reloads them. The live sync table goes back in
    // either case.
    if (bank != currentBank)
        storeLiveStateInBank (currentBank);
    else if (presetLayout.bankSyncOffset >= 0)
        std::memcpy (data + presetLayout.bankSyncOffset, syncRecords.data(), syncRecords.size() * sizeof (SyncRecord));

    currentBank = bank;

    const auto size = getPresetDataSize();

    if (const auto offset = getBankPresetsOffset(); offset >= 0)
        for (int k = 0; k < numPresets; ++k)
            copyPresetRecord (getLivePresetData (k), data + offset + k * size);

    if (presetLayout.bankSlotsOffset >= 0)
        for (int k = 0; k < 8; ++k)
            superPresetSlots[k] = readAt<int32_t> (data, presetLayout.bankSlotsOffset + 4 * k);

    if (presetLayout.bankSyncOffset >= 0)
        setSyncRecords (reinterpret_cast<const SyncRecord*> (data + presetLayout.bankSyncOffset));

    applyBankValues (data);
    restartAgitation();

    for (int i = 0; i < numParameters; ++i)
        if (isSyncable (i))
            setParameterSyncOn (i, isSyncOn (i));
}

void MyEffect::storeLiveStateInBank (int bank)
{
    auto* data = getPresetBankData (bank);

    if (data == nullptr)
        return;

    if (presetLayout.bankSlotsOffset >= 0)
        for (int k = 0; k < 8; ++k)
            writeAt<int32_t> (data, presetLayout.bankSlotsOffset + 4 * k, superPresetSlots[k]);

    // Where the slider stands now: a program change leaves it there.
    if (presetLayout.bankSuperSliderOffset >= 0 && numParameters > superSliderParameter)
        writeAt<float> (data, presetLayout.bankSuperSliderOffset, getParameterValue (superSliderParameter));

    if (presetLayout.bankSyncOffset >= 0)
        std::memcpy (data + presetLayout.bankSyncOffset, syncRecords.data(), syncRecords.size() * sizeof (SyncRecord));
}

//==============================================================================
void MyEffect::setSuperPresetSlot (int slot, int preset)
{
    if (slot < 0 || slot >= 8 || preset < -1 || preset >= numPresets)
        return;

    // The end slots always hold a preset, so every position has a filled
    // slot on either side.
    superPresetSlots[slot] = (preset < 0 && (slot == 0 || slot == 7)) ? 0 : preset;
}

int MyEffect::getSuperPresetSlot (int slot)
{
    return slot >= 0 && slot < 8 ? superPresetSlots[slot] : -1;
}

void MyEffect::getSuperSliderText (float position, char* text, size_t textSize)
{
    if (textSize == 0)
        return;

    text[0] = 0;
    const auto where = findSuperSliderPosition (superPresetSlots, superPresetPositions, position);

    if (where.upper < 0)
        return;

    const auto b = where.weight;
    const auto number = (float) (superPresetSlots[where.upper] + 1) * (1.0f - b) + (float) (superPresetSlots[where.lower] + 1) * b;
    printFloat (text, textSize, "%5.2f", number);
}

//==============================================================================
void MyEffect::checkSyncTable (uint8_t* records)
{
    const auto& syncable = presetLayout.syncableParameters;

    for (int i = 0; i < numParameters; ++i)
    {
        SyncRecord r;
        std::memcpy (&r, records + 12 * i, sizeof (r));

        if ((uint32_t) r.division > (uint32_t) 21)
            r.division = 5;

        if ((uint32_t) r.bars > (uint32_t) 101)
            r.bars = 0;

        r.syncOn = r.syncOn != 0 ? 1 : 0;
        r.syncable = syncable.empty() ? (r.syncable != 0 ? 1 : 0)
                                      : (std::find (syncable.begin(), syncable.end(), i) != syncable.end() ? 1 : 0);
        r.padding[0] = r.padding[1] = 0;
        std::memcpy (records + 12 * i, &r, sizeof (r));
    }
}

void MyEffect::checkPresetFields (uint8_t* record)
{
    const auto state = readAt<int32_t> (record, 0);

    if (state < 0 || state > 3)
        writeAt<int32_t> (record, 0, 1);

    for (const auto& field : presetLayout.presetFields)
    {
        if (field.byteSwitch)
            writeSwitchByte (record, field.offset, record[field.offset] != 0);
        else
            writeAt<float> (record, field.offset, unitOrZero (readAt<float> (record, field.offset)));
    }

    if (presetLayout.presetInterSpeedOffset >= 0)
        writeAt<float> (record, presetLayout.presetInterSpeedOffset, unitOrZero (readAt<float> (record, presetLayout.presetInterSpeedOffset)));

    if (presetLayout.presetSyncOffset >= 0)
        checkSyncTable (record + presetLayout.presetSyncOffset);
}

bool MyEffect::checkBank (uint8_t* bank)
{
    const auto bankSize = getPresetBankSize();
    const auto offset = getBankPresetsOffset();

    if (offset < 0)
        return false;

    for (const auto& field : presetLayout.bankFields)
        writeAt<float> (bank, field.offset, unitOrZero (readAt<float> (bank, field.offset)));

    if (presetLayout.bankSlotsOffset >= 0)
    {
        for (int k = 0; k < 8; ++k)
        {
            const auto at = presetLayout.bankSlotsOffset + 4 * k;
            auto slot = readAt<int32_t> (bank, at);

            if (slot < -1 || slot >= numPresets)
                slot = -1;

            if (slot < 0 && (k == 0 || k == 7))
                slot = 0;

            writeAt<int32_t> (bank, at, slot);
        }
    }

    if (presetLayout.bankSyncOffset >= 0)
        checkSyncTable (bank + presetLayout.bankSyncOffset);

    // The switch byte reads as on or off, whatever a chunk held.
    if (presetLayout.bankLoadSpeedOffset >= 0)
    {
        auto* loadSpeed = bank + presetLayout.bankLoadSpeedOffset;
        loadSpeed[0] = loadSpeed[0] != 0 ? 1 : 0;

        if (! presetLayout.bankLoadSpeedSharesItsWord)
            std::fill (loadSpeed + 1, loadSpeed + 4, 0);
    }

    keepValidUtf8 (reinterpret_cast<char*> (bank + bankSize - 32), 24);

    const auto width = readAt<int32_t> (bank, bankSize - 8);
    const auto height = readAt<int32_t> (bank, bankSize - 4);

    if (width < 0 || width > maxEditorSize || height < 0 || height > maxEditorSize)
    {
        writeAt<int32_t> (bank, bankSize - 8, 0);
        writeAt<int32_t> (bank, bankSize - 4, 0);
    }

    for (int k = 0; k < numPresets; ++k)
    {
        auto* preset = bank + offset + k * getPresetDataSize();
        checkPresetFields (preset);

        if (! checkPresetRecord (preset))
            return false;
    }

    return checkBankRecord (bank);
}

//==============================================================================
juce::String MyEffect::presetToText (int preset)
{
    const auto size = getPresetDataSize();
    const auto* data = getLivePresetData (preset);

    if (data == nullptr || size <= 0)
        return {};

    return getProductWord() + " " + juce::String (preset + 1) + " " + juce::String::toHexString (data, size, 1);
}

bool MyEffect::isPresetText (const juce::String& text)
{
    const auto size = getPresetDataSize();
    const auto first = text.indexOfChar (' ');

    if (size <= 0 || first < 0 || first >= 21 || text.substring (0, first) != getProductWord())
        return false;

    const auto second = text.indexOfChar (first + 1, ' ');

    return second >= 0 && second < 31 && text.length() - (second + 1) == 3 * size - 1;
}

juce::String MyEffect::presetTextTitle (const juce::String& text)
{
    const auto first = text.indexOfChar (' ');
    const auto second = first >= 0 ? text.indexOfChar (first + 1, ' ') : -1;

    return "preset " + (second > first ? text.substring (first + 1, second) : juce::String());
}

void MyEffect::pastePresetFromText (int preset, const juce::String& text)
{
    auto* live = getLivePresetData (preset);
    auto* stored = getStoredPresetData (preset);
    const auto size = getPresetDataSize();

    if (preset < 0 || preset >= numPresets || live == nullptr || stored == nullptr || ! isPresetText (text))
        return;

    const auto data = text.substring (text.indexOfChar (text.indexOfChar (' ') + 1, ' ') + 1);
    std::vector<uint8_t> decoded ((size_t) size);

    for (int i = 0; i < size; ++i)
    {
        const auto high = juce::CharacterFunctions::getHexDigitValue (data[3 * i]);
        const auto low = juce::CharacterFunctions::getHexDigitValue (data[3 * i + 1]);

        if (high < 0 || low < 0 || (i + 1 < size && data[3 * i + 2] != ' '))
            return;

        decoded[(size_t) i] = (uint8_t) (high * 16 + low);
    }

    // A pasted preset is outside input, like a chunk.
    checkPresetFields (decoded.data());

    if (! checkPresetRecord (decoded.data()))
        return;

    std::memcpy (live, decoded.data(), (size_t) size);
    std::memcpy (stored, decoded.data(), (size_t) size);
    savePreset (preset, 5);
}
