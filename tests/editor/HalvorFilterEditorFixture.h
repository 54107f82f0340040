#pragma once

#include "EditorFixture.h"
#include "EffectTestSupport.h"
#include "HalvorFilter.h"
#include "HalvorFilterEditor.h"
#include "values/ValueHelpers.h"

/** The filter bank as the editor tests hold it: stereo in, six outputs,
    playing the "5 Channels" layout; InputChannels 1 gives the mono form. */
template <int InputChannels = 2>
struct FilterOnFiveChannels : HalvorFilter
{
    FilterOnFiveChannels() : HalvorFilter (InputChannels, 6)
    {
        setParameterValue (speakersLayoutIndex, stepIndexToValue (5, 32));
    }
};

/** The filter bank's editor in a window, over an effect that records its calls. */
template <int InputChannels = 2>
struct HalvorFilterEditorFixtureOf : EditorFixture<RecordingEffect<FilterOnFiveChannels<InputChannels>>, HalvorFilterEditor>
{
    HalvorFilterComponent& main() { return this->editor->getMainComponent(); }
};

using HalvorFilterEditorFixture = HalvorFilterEditorFixtureOf<2>;
