#pragma once

#include <vector>

#include "MyEffect.h"

/** Edits from the message thread that arrived while an audio block ran.
    They are applied, in order, as soon as the block has finished. */
class MyEffect::HeldEdits : private juce::Timer
{
public:
    explicit HeldEdits (MyEffect& e) : effect (e) {}

    void hold (int index, float value)
    {
        edits.push_back ({ index, value });
        startTimer (1);
    }

    /** Applies what is held when no block runs; returns whether nothing is left. */
    bool flush()
    {
        if (! effect.isBlockFinished())
            return edits.empty();

        auto pending = std::move (edits);
        edits.clear();

        for (auto& [index, value] : pending)
            effect.setParameterValue (index, value);

        return edits.empty();
    }

    bool isEmpty() const noexcept { return edits.empty(); }

    /** The value of the last edit held for the parameter; false when none is held. */
    bool findLatest (int index, float& value) const noexcept
    {
        for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        {
            if (it->first == index)
            {
                value = it->second;
                return true;
            }
        }

        return false;
    }

private:
    void timerCallback() override
    {
        if (flush())
            stopTimer();
    }

    MyEffect& effect;
    std::vector<std::pair<int, float>> edits;
};
