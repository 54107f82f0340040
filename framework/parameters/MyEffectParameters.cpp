// The setter chain of MyEffect: the parameter table, changed flags,
// gestures, the undo history and the hand-shake with the audio block.

#include <cmath>

#include "../effect/HeldEdits.h"
#include "../effect/MyEffect.h"
#include "TrevantParameter.h"

//==============================================================================
void MyEffect::createParameterTable (int count)
{
    jassert (numParameters == 0 && count > 0);

    for (int i = 0; i < count; ++i)
        addParameter (new TrevantParameter (*this, i));

    numParameters = count;

    // Atomics cannot be copied or moved, so the vectors are built at their full size and moved in
    // rather than resized.
    parameterChanged = std::vector<std::atomic<uint8_t>> ((size_t) count);
    interpolationEdits = std::vector<std::atomic<uint8_t>> ((size_t) count);
    setAllParametersChanged (true);
    clearInterpolationEdits();

    parameterIndicators.assign ((size_t) count, { 0, 0 });
    midiBindings.assign ((size_t) count, MidiBinding());
    syncRecords.assign ((size_t) count, SyncRecord::reset());

    for (auto& list : agitationLists)
        list.reserve ((size_t) count);

    agitationWrites.reserve ((size_t) count);
    audioRequests.setNumParameters (count);

    heldEdits = std::make_unique<HeldEdits> (*this);
}

TrevantParameter* MyEffect::getTrevantParameter (int index) const
{
    if (! isValidIndex (index))
        return nullptr;

    // The cast holds because createParameterTable adds TrevantParameter objects; a parameter of
    // another class in the list would break it.
    return static_cast<TrevantParameter*> (getParameters()[index]);
}

int MyEffect::getParameterCount()
{
    return getParameters().size();
}

//==============================================================================
void MyEffect::setParameterChanged (int index, bool changed)
{
    if (isValidIndex (index))
        parameterChanged[(size_t) index].store (changed ? 1 : 0);
}

bool MyEffect::takeParameterChanged (int index)
{
    if (! isValidIndex (index))
        return false;

    // Reads and clears in one step, so a change flagged by another thread in between is not lost.
    // The first caller to see a flag uses it up.
    return parameterChanged[(size_t) index].exchange (0) != 0;
}

void MyEffect::setAllParametersChanged (bool changed)
{
    for (auto& flag : parameterChanged)
        flag.store (changed ? 1 : 0);
}

void MyEffect::markParameterEdited (int index, bool edited)
{
    if (! isValidIndex (index))
        return;

    // The changed flag is set for any valid index; what follows records the edit only while a
    // glide runs, that is below a progress of 1, and not while preset values are applied.
    parameterChanged[(size_t) index].store (1);

    if (suppressEditRecording || isApplyingPresetValues())
        return;

    if (interpolationProgress.load() < 1.0f)
    {
        interpolationEdits[(size_t) index].store (edited ? 1 : 0);
        interpolationEdited = true;
    }
}

void MyEffect::clearInterpolationEdits()
{
    for (auto& flag : interpolationEdits)
        flag.store (0);

    interpolationEdited = false;
}

//==============================================================================
void MyEffect::copyBindingToLastMessage (int index)
{
    midiLearnParameter = index;

    if (auto* binding = getMidiBinding (index); binding != nullptr && binding->kind != MidiBinding::none)
    {
        lastMidiMessage.kind = binding->kind;
        lastMidiMessage.channel = binding->channel;
        lastMidiMessage.number = binding->number;
    }
}

void MyEffect::applyOrHoldEdit (int index, float value)
{
    // An edit must never be lost because a block happened to be running:
    // it is held and applied right after the block.
    if (heldEdits != nullptr && (! isBlockFinished() || ! heldEdits->isEmpty()))
    {
        // Edits already waiting also send a new one here, even between blocks, or an older held
        // value could land on top of it.
        heldEdits->hold (index, value);
        heldEdits->flush();
        return;
    }

    setParameterValue (index, value);
}

float MyEffect::getValueForUndo (int index)
{
    // A held edit is the value the parameter takes as soon as the block ends.
    float held = 0.0f;

    if (heldEdits != nullptr && heldEdits->findLatest (index, held))
        return held;

    return getParameterValue (index);
}

void MyEffect::setParameterFromEditor (int index, float value)
{
    if (! isValidIndex (index))
        return;

    copyBindingToLastMessage (index);
    applyOrHoldEdit (index, TrevantParameter::sanitise (value));
}

//==============================================================================
void MyEffect::beginParameterGesture (int index)
{
    auto* parameter = getTrevantParameter (index);

    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();

    if (isPresetParameter (index) || isSuperSliderParameter (index))
    {
        // Empties the history, so undo cannot go back past such a gesture; endParameterGesture
        // adds nothing for it either.
        undoHistory.clear();
        undoPosition = -1;
        return;
    }

    if (isExcludedFromUndo (index))
        return;

    // Cuts off the entries that could still be redone: with four entries and undoPosition 1, two
    // stay and the new one gets index 2. A gesture is stored as a start entry with the old value
    // and an end entry with the new one, and undoPosition is the index of the latest entry in
    // effect.
    undoHistory.resize ((size_t) (undoPosition + 1));
    undoHistory.push_back ({ index, getValueForUndo (index), true });
    ++undoPosition;
}

void MyEffect::endParameterGesture (int index)
{
    auto* parameter = getTrevantParameter (index);

    if (parameter == nullptr)
        return;

    parameter->endChangeGesture();

    if (isPresetParameter (index) || isSuperSliderParameter (index) || isExcludedFromUndo (index))
        return;

    undoHistory.push_back ({ index, getValueForUndo (index), false });
    ++undoPosition;
}

bool MyEffect::canUndo() const
{
    return undoPosition >= 0 && ! undoHistory.empty();
}

bool MyEffect::canRedo() const
{
    return ! undoHistory.empty() && undoPosition < (int) undoHistory.size() - 1;
}

void MyEffect::applyUndoEntry (const UndoEntry& entry)
{
    auto* parameter = getTrevantParameter (entry.parameter);

    if (parameter == nullptr)
        return;

    // Opens the gesture on the parameter itself and not through beginParameterGesture, which would
    // record the undo as a new edit and cut off the redo entries.
    parameter->beginChangeGesture();
    copyBindingToLastMessage (entry.parameter);
    applyOrHoldEdit (entry.parameter, entry.value);
    parameter->endChangeGesture();
}

bool MyEffect::undo()
{
    if (undoPosition < 0 || undoHistory.empty())
        return false;

    auto position = juce::jmin (undoPosition, (int) undoHistory.size() - 1);

    // Skips back over end entries to the latest start, as the old values are in the starts. With
    // start A, end A, start B, end B and position 3 this stops at 2.
    while (position >= 0 && ! undoHistory[(size_t) position].gestureStart)
        --position;

    if (position < 0)
        return false;

    // Applies neighbouring starts together, so gestures that overlapped (start A, start B, end A,
    // end B) go back as one step. In the plain sequence it stops at end A and leaves undoPosition
    // at 1.
    do
    {
        applyUndoEntry (undoHistory[(size_t) position]);
        --position;
    } while (position >= 0 && undoHistory[(size_t) position].gestureStart);

    undoPosition = position;
    return true;
}

bool MyEffect::redo()
{
    const auto size = (int) undoHistory.size();
    auto position = undoPosition + 1;

    // The mirror of undo: new values are in the end entries, so the starts are passed over. After
    // the undo of B, position goes from 2 to 3, B's new value is applied and undoPosition becomes
    // 3.
    while (position < size && undoHistory[(size_t) position].gestureStart)
        ++position;

    if (position >= size)
    {
        undoPosition = size - 1;
        return false;
    }

    int lastApplied;

    do
    {
        applyUndoEntry (undoHistory[(size_t) position]);
        lastApplied = position;
        ++position;
    } while (position < size && ! undoHistory[(size_t) position].gestureStart);

    undoPosition = lastApplied;
    return true;
}

//==============================================================================
void MyEffect::resetToDefaults()
{
    for (int i = 0; i < numParameters; ++i)
        setParameterValue (i, getParameterDefault (i));

    initialiseAllPresets();
}

bool MyEffect::isSoundParameter (int index)
{
    // Decided by the displayed name: the listed names must match exactly, case included, while
    // "Agit" counts anywhere and in any case. Renaming a row can therefore change the answer.
    const auto name = getParameterDisplayName (index).trim();

    for (auto* framework : { "Preset", "Super Slider", "SuperSlider", "InterSpeed", "LoadSpeed", "Load Speed" })
        if (name == framework)
            return false;

    return ! name.containsIgnoreCase ("Agit");
}
