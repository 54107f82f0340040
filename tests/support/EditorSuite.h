#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "EffectTestSupport.h"
#include "effect/MyEffect.h"
#include "gui/MyEditor.h"
#include "gui/MyMainComponent.h"

/*  The editor suite every effect with a table of rows joins: the editor's
    sizes (the design size, the stored size within its bounds, the resize
    corner, none for a fixed size, and the host's resizing), what the shared
    widgets and the bound ones are reported and marked as, the OSC button's
    identify flash, the hidden link to a newer version, and the snapshots at
    the effect's sizes. GUI tests: the effect's editor test
    binary (a GUI one) compiles EditorSuite.cpp among its sources, and one
    of its files says

        INSTANTIATE_TEST_SUITE_P (Tessils, EditorSuite, testing::Values (tessilsEditorFacts()), EditorFacts::nameOf);
*/

/** A pixel that every snapshot shows, at a place that follows the size. */
struct SnapshotPixel
{
    std::function<juce::Point<int> (int width, int height)> at;
    juce::uint32 colour;
    const char* what;

    /** A pixel at x from the left edge (or x from the right edge, for a
        negative x) and y from the top. */
    static SnapshotPixel placed (int x, int y, juce::uint32 colour, const char* what)
    {
        return { [x, y] (int w, int)
                 { return juce::Point<int> (x >= 0 ? x : w + x, y); },
                 colour,
                 what };
    }
};

/** The pixels of the panel that MyMainComponent::paintSharedPanel paints
    with filled frames, at every size: the stripe above the bottom row, the
    gap in it and the preset panel. */
inline std::vector<SnapshotPixel> sharedPanelPixels()
{
    return {
        { [] (int, int h)
          { return juce::Point<int> (30, h - 51); },
          0xff8996a0,
          "the stripe above the bottom row" },
        { [] (int w, int h)
          { return juce::Point<int> (w / 2, h - 48); },
          0xff4e4e56,
          "the gap in the stripe" },
        { [] (int w, int)
          { return juce::Point<int> (w - 84, 100); },
          0xffbcbcc2,
          "the preset panel" },
    };
}

/** An effect's own facts for the editor suite. */
struct EditorFacts
{
    std::string name;

    /** A new instance whose timer is stopped (QuietEffect). */
    std::function<std::unique_ptr<MyEffect>()> make;

    juce::Point<int> design;

    /** The tallest stored height taken back (MyEditor::initialiseEditorSize). */
    int maxStoredHeight = 10000;

    /** Whether the glide time's value label is reported as InterSpeed. */
    bool interSpeedLabelReported = false;

    /** Whether the glide time's slider is reported as InterSpeed, and
        whether a highlight of InterSpeed marks the slider and the label. */
    bool interSpeedSliderReported = true;
    bool interSpeedMarked = true;

    /** Whether the main component holds the hidden link to a newer version. */
    bool hasNewVersionLink = false;

    /** Selectors and bound widgets that the host is told stand for no
        parameter although they set one (none unless given). */
    std::function<std::vector<const juce::Component*> (MyMainComponent& component)> unreportedWidgets;

    /** Selector rows without a shared selector widget: a bound selector that
        follows a selection shows them (none unless given). */
    std::function<bool (int index)> selectorShownByBinding;

    /** The snapshots: the effect prepared for them, their sizes, the name
        of their files (<snapshotName>-<w>x<h>.png) and the pixels that
        every one of them shows besides the shared panel's stripe and its gap. */
    std::function<void (MyEffect& effect, MyEditor& editor)> prepareSnapshot;
    std::vector<juce::Point<int>> snapshotSizes;
    std::string snapshotName;
    std::vector<SnapshotPixel> snapshotPixels;

    static std::string nameOf (const testing::TestParamInfo<EditorFacts>& info) { return info.param.name; }
};

inline void PrintTo (const EditorFacts& facts, std::ostream* out) { *out << facts.name; }

/** The facts that every effect gives alike: its name, a new instance of its
    quiet form Quiet and the editor's design size. */
template <typename Quiet>
EditorFacts editorFactsOf (std::string name, juce::Point<int> design)
{
    EditorFacts f;
    f.name = std::move (name);
    f.make = []
    { return std::make_unique<Quiet>(); };
    f.design = design;
    return f;
}

class EditorSuite : public testing::TestWithParam<EditorFacts>
{
protected:
    const EditorFacts& facts() const { return GetParam(); }

    static MyMainComponent& mainComponentOf (MyEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* main = dynamic_cast<MyMainComponent*> (child))
                return *main;

        throw std::runtime_error ("an editor without a main component");
    }
};
