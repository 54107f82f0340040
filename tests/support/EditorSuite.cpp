// The cases of the editor suite, which every effect with a table of rows
// joins with its facts (EditorSuite.h).

#include "EditorSuite.h"

#include <algorithm>

#include "HighlightProbe.h"
#include "MessagePump.h"
#include "Snapshots.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MySelectAgitButton.h"
#include "parameters/ParameterRows.h"

namespace
{
using Bounds = juce::Rectangle<int>;

/** Every widget that can carry a mark: the shared ones, then the bound ones
    as "bound <k>" (the k-th bound widget) but the pads. */
HighlightProbe probeOf (MyMainComponent& c)
{
    // The shared widgets come with the probe's construction; the loop adds the bound ones after
    // them.
    HighlightProbe probe (c);
    const auto bound = c.getBoundWidgets();

    for (size_t k = 0; k < bound.size(); ++k)
    {
        // The number is the position in getBoundWidgets, and the marking test builds its expected
        // names from the same position. A widget that no cast below matches still uses up its
        // number, so the later names stay in step.
        const auto name = "bound " + std::to_string (k);
        auto* widget = bound[k].first;

        if (auto* slider = dynamic_cast<MyJuceSlider*> (widget))
            probe.add (name, slider);
        else if (auto* label = dynamic_cast<MyJuceLabel*> (widget))
            probe.add (name, label);
        else if (auto* button = dynamic_cast<MyJuceSimpleTextButton*> (widget))
            probe.add (name, button);
        else if (auto* popup = dynamic_cast<MyJucePopup*> (widget))
            probe.add (name, popup);
        else if (auto* selector = dynamic_cast<MySelectAgitButton*> (widget))
            probe.add (name, selector);
    }

    return probe;
}
} // namespace

//==============================================================================
TEST_P (EditorSuite, OpensAtTheDesignSizeOrAtAStoredSizeWithinItsBounds)
{
    const auto w = facts().design.x, h = facts().design.y, top = facts().maxStoredHeight;

    struct Case
    {
        int storedWidth, storedHeight, width, height;
    };

    // A height or width beyond its upper limit, or a width of zero or less, discards the stored
    // pair as a whole: 4001 by h + 100 opens at w by h, not at w by h + 100. A value that is
    // merely too low is raised by itself, so 4000 by 10 becomes 4000 by h.
    const Case cases[] = {
        { 0, 0, w, h },
        { -3, h + 100, w, h },
        { 4001, h + 100, w, h },
        { 4000, 10, 4000, h }, // a width of 4000 is kept, a low height raised
        { w + 100, h + 50, w + 100, h + 50 },
        { w - 50, h - 50, w, h },
        { w + 10, top, w + 10, top },
        { w + 10, top + 1, w, h },
    };

    auto effect = facts().make();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "stored " << c.storedWidth << " x " << c.storedHeight);
        // One effect serves every case and opening an editor writes its size back, so both fields
        // are set afresh each time.
        effect->editorWidth = c.storedWidth;
        effect->editorHeight = c.storedHeight;
        // The editor is closed at the end of each round. While one is open, createEditorIfNeeded
        // returns that same editor, and the next stored size would not be tried.
        auto editor = openEditor<MyEditor> (*effect);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getBounds(), Bounds (0, 0, c.width, c.height));
        EXPECT_EQ (effect->editorWidth, c.width) << "written back";
        EXPECT_EQ (effect->editorHeight, c.height);
    }

    // A fixed size has no corner.
    effect->setFixedEditorSize (true);
    auto fixed = openEditor<MyEditor> (*effect);
    ASSERT_NE (fixed, nullptr);
    EXPECT_EQ (fixed->resizeCorner, nullptr);
}

TEST_P (EditorSuite, ItsSizeIsStoredAndTheCornerResizesItWithinTheDesignSize)
{
    const auto w = facts().design.x, h = facts().design.y;
    auto effect = facts().make();
    auto editor = openEditor<MyEditor> (*effect);
    ASSERT_NE (editor, nullptr);
    auto& c = mainComponentOf (*editor);

    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, w, h)) << "a new instance opens at the design size";
    EXPECT_EQ (c.getBounds(), editor->getLocalBounds());
    ASSERT_NE (editor->resizeCorner, nullptr);
    EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (w - 12, h - 12, 12, 12));

    // The host may resize the plug-in within the corner's limits, with no proportions kept.
    EXPECT_TRUE (editor->isResizable());
    // Hosts read the size limits through getConstrainer, so it has to return the editor's own
    // constrainer, whose limits are checked next.
    EXPECT_EQ (editor->getConstrainer(), &editor->constrainer);
    EXPECT_EQ (editor->constrainer.getMinimumWidth(), w);
    EXPECT_EQ (editor->constrainer.getMinimumHeight(), h);
    // In JUCE a ratio of 0 means that no proportion is enforced.
    EXPECT_EQ (editor->constrainer.getFixedAspectRatio(), 0.0);

    editor->setSize (w + 150, h + 120);
    EXPECT_EQ (c.getBounds(), Bounds (0, 0, w + 150, h + 120));
    // The corner keeps to the bottom right: w + 150 - 12 = w + 138 and h + 120 - 12 = h + 108.
    EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (w + 138, h + 108, 12, 12));
    EXPECT_EQ (effect->editorWidth, w + 150);
    EXPECT_EQ (effect->editorHeight, h + 120);

    // The old editor must go before the new one is asked for. Otherwise createEditorIfNeeded would
    // return the same object, and the assignment would then delete it while still pointing to it.
    // Closing it also proves that the size lives in the effect.
    editor.reset();
    editor = openEditor<MyEditor> (*effect);
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, w + 150, h + 120)) << "the next editor opens at the stored size";

    // Dragged by its corner: smaller than the design size is refused.
    editor->setSize (w, h);
    // The window is 100 pixels larger each way than the largest size the drag below reaches.
    TestWindow window (w + 250, h + 220);
    window.addAndMakeVisible (*editor);
    ScriptedMouse mouse (window);
    auto& corner = *editor->resizeCorner;
    // The grip is the middle of the 12 by 12 corner.
    const juce::Point<float> grip (6.0f, 6.0f);

    // Starting from the design size matters here: from w + 150 by h + 120, an inward drag of 150
    // by 100 would end at w by h + 20, which is allowed, and would prove nothing about the
    // minimum.
    mouse.press (corner, grip);
    mouse.drag (corner, grip + juce::Point<float> (-60.0f, -40.0f));
    mouse.drag (corner, grip + juce::Point<float> (-150.0f, -100.0f));
    mouse.release (corner, grip + juce::Point<float> (-150.0f, -100.0f));
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, w, h));

    // Outward the same corner must follow the mouse in full, and a size reached by dragging must
    // be stored just like one set by setSize.
    mouse.press (corner, grip);
    mouse.drag (corner, grip + juce::Point<float> (150.0f, 120.0f));
    mouse.release (corner, grip + juce::Point<float> (150.0f, 120.0f));
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, w + 150, h + 120));
    EXPECT_EQ (effect->editorWidth, w + 150);
    EXPECT_EQ (effect->editorHeight, h + 120);
}

TEST_P (EditorSuite, EachWidgetIsReportedAsItsParameterAndMarkedWithIt)
{
    auto effect = facts().make();
    auto editor = openEditor<MyEditor> (*effect);
    ASSERT_NE (editor, nullptr);
    auto& c = mainComponentOf (*editor);
    const auto shared = MyMainComponent::sharedRowsOf (*effect);
    const auto count = effect->getParameterCount();
    const auto bound = c.getBoundWidgets();

    // What the host is told, with generator 1 and with generator 3 shown.
    for (const auto generator : { 0, 2 })
    {
        SCOPED_TRACE (testing::Message() << "generator " << generator + 1);
        // The index is zero-based, so 0 and 2 are generators 1 and 3. The depth and speed widgets
        // are shared by the generators and must report the row of the selected one. No messages
        // are pumped after the change, so the answer has to follow the selection at once.
        effect->selectedAgitation = generator;

        // An index of -1 tells the host that no parameter lies under the widget, which also holds
        // for the main component itself. Whether the glide time's slider and label report their
        // row differs between effects, so the facts decide it.
        const std::vector<std::pair<juce::Component*, int>> cases {
            { c.presetGrid, MyEffect::presetParameter },
            { c.superSlider, MyEffect::superSliderParameter },
            { c.interSpeedSlider, facts().interSpeedSliderReported ? MyEffect::interSpeedParameter : -1 },
            { c.interSpeedLabel, facts().interSpeedLabelReported ? MyEffect::interSpeedParameter : -1 },
            { c.loadSpeedButton, shared.loadSpeed },
            { c.agitationButton, shared.agitation },
            { c.depthKnob, shared.amplitudes[(size_t) generator] },
            { c.depthLabel, shared.amplitudes[(size_t) generator] },
            { c.speedKnob, shared.speeds[(size_t) generator] },
            { c.speedLabel, shared.speeds[(size_t) generator] },
            { c.generatorSelector, -1 },
            { c.superPreset, -1 },
            { c.aboutButton, -1 },
            { c.saveButton, -1 },
            { c.oscButton, -1 },
            { &c, -1 },
        };

        for (const auto& [widget, index] : cases)
            EXPECT_EQ (editor->getControlParameterIndex (*widget), index) << widget->getName();
    }

    // Every selector row has its widget; rows between them that are none
    // have none, and neither have the rows that a bound selector shows.
    for (int index = 0; index < count; ++index)
    {
        // The callback is optional, and calling an empty std::function throws, so it is tested
        // before it is called.
        const auto ownWidget = effect->getParameterRows()->roleOf (index) == RowRole::agitationSelector && ! (facts().selectorShownByBinding && facts().selectorShownByBinding (index));
        EXPECT_EQ (c.getSelector (index) != nullptr, ownWidget) << "parameter " << index;
    }

    const auto unreported = facts().unreportedWidgets ? facts().unreportedWidgets (c) : std::vector<const juce::Component*> {};
    // Widgets that the effect's facts list as unreported must answer -1 even though they have a
    // row; the others must answer that row.
    const auto reportedAs = [&unreported] (const juce::Component* widget, int index)
    { return std::find (unreported.begin(), unreported.end(), widget) != unreported.end() ? -1 : index; };

    for (int k = 0; k < shared.numSelectors; ++k)
    {
        // A slot stands for the row firstSelector + k and is null where that row has no selector
        // widget of its own, so empty slots are passed over.
        if (auto* selector = c.selectors[(size_t) k])
        {
            EXPECT_EQ (editor->getControlParameterIndex (*selector), reportedAs (selector, shared.firstSelector + k)) << "selector " << k;
        }
    }

    for (const auto& [widget, index] : bound)
        EXPECT_EQ (editor->getControlParameterIndex (*widget), reportedAs (widget, index)) << "a bound widget, " << effect->getParameterDisplayName (index);

    // A highlight marks the shared widgets of its row and every bound one
    // but the pads; nothing outside the table.
    const auto has = [] (const std::array<int, 4>& rows, int index)
    { return std::find (rows.begin(), rows.end(), index) != rows.end(); };

    // The loop runs one step past each end of the table, to -1 and to count, to cover indices that
    // belong to no row.
    for (int index = -1; index <= count; ++index)
    {
        // The list is compared whole and in order, so a missing mark, an extra one or a wrong
        // sequence fails. The shared widget's name comes first and the bound ones follow by rising
        // number, as probeOf adds them.
        std::vector<std::string> expected;

        // The first match wins. The selection is still generator 3 from the loop above, yet an
        // amplitude or speed row of any generator is expected to mark the one depth or speed
        // label.
        if (index == MyEffect::presetParameter)
            expected = { "preset grid" };
        else if (index == MyEffect::superSliderParameter)
            expected = { "SuperSlider slider" };
        else if (index == MyEffect::interSpeedParameter && facts().interSpeedMarked)
            expected = { "InterSpeed slider", "InterSpeed label" };
        else if (index == shared.loadSpeed)
            expected = { "LoadSpeed button" };
        else if (has (shared.amplitudes, index))
            expected = { "depth label" };
        else if (has (shared.speeds, index))
            expected = { "speed label" };
        else if (index == shared.agitation)
            expected = { "Agitation button" };
        else if (c.getSelector (index) != nullptr)
            expected = { "selector " + std::to_string (index) };

        // Several bound widgets may show the same row, and each of them is expected to carry the
        // mark.
        for (size_t k = 0; k < bound.size(); ++k)
            if (bound[k].second == index && dynamic_cast<MyJuceSlider2D*> (bound[k].first) == nullptr)
                expected.push_back ("bound " + std::to_string (k));

        editor->setControlHighlight ({ index, true, juce::Colours::green });
        EXPECT_EQ (probeOf (c).marked(), expected) << "parameter " << index;
        // The mark is taken off before the next index, or it would turn up in that index's list.
        editor->setControlHighlight ({ index, false, juce::Colours::green });
        EXPECT_TRUE (probeOf (c).marked().empty()) << "parameter " << index << " unmarked";
    }

    // Exactly red, blue, green and yellow are colours 0 to 3; any other is 0.
    struct Colour
    {
        juce::uint32 host;
        int index;
    };

    // Shown on the glide time's label, or on the depth label where the glide time takes no mark.
    const auto marked = facts().interSpeedMarked ? MyEffect::interSpeedParameter : shared.amplitudes[0];
    auto& label = facts().interSpeedMarked ? *c.interSpeedLabel : *c.depthLabel;
    // The loop above left generator 3 selected, while amplitudes[0] is the row of generator 1, so
    // the depth label is put back to that one.
    effect->selectedAgitation = 0;

    // Green is 0xff008000, the value of juce::Colours::green, not the full 0xff00ff00. Orange and
    // magenta stand for the colours with no number of their own, which share 0 with red.
    for (const auto colour : { Colour { 0xffff0000, 0 }, Colour { 0xff0000ff, 1 }, Colour { 0xff008000, 2 }, Colour { 0xffffff00, 3 }, Colour { 0xffffa500, 0 }, Colour { 0xffff00ff, 0 } })
    {
        // The mark stays on between colours, so each new colour has to replace the one before it
        // on a label that is already marked.
        editor->setControlHighlight ({ marked, true, juce::Colour (colour.host) });
        EXPECT_EQ (HighlightProbe::colourOf (label), colour.index) << juce::String::toHexString ((int) colour.host);
    }
}

TEST_P (EditorSuite, TheButtonsOfTheBottomRowEachHaveTheirPlace)
{
    auto effect = facts().make();
    auto editor = openEditor<MyEditor> (*effect);
    ASSERT_NE (editor, nullptr);
    auto& c = mainComponentOf (*editor);

    for (const auto size : { facts().design, facts().design + juce::Point<int> (150, 120) })
    {
        SCOPED_TRACE (testing::Message() << size.x << " x " << size.y);
        editor->setSize (size.x, size.y);
        const std::vector<juce::Button*> buttons { c.saveButton, c.loadButton, c.midiButton, c.oscButton };

        for (size_t i = 0; i < buttons.size(); ++i)
        {
            // Starting at i + 1 compares each pair once: four buttons make six pairs.
            for (size_t j = i + 1; j < buttons.size(); ++j)
            {
                // A hidden button may share its place with a visible one, so a pair counts when
                // both are shown.
                if (buttons[i]->isVisible() && buttons[j]->isVisible())
                {
                    EXPECT_FALSE (buttons[i]->getBounds().intersects (buttons[j]->getBounds())) << buttons[i]->getButtonText() << " and " << buttons[j]->getButtonText();
                }
            }
        }
    }
}

TEST_P (EditorSuite, AnIdentifyRequestMarksTheOscButtonForTwoSeconds)
{
    auto effect = facts().make();
    auto editor = openEditor<MyEditor> (*effect);
    ASSERT_NE (editor, nullptr);
    auto& c = mainComponentOf (*editor);

    const auto oscMarked = [&c]
    {
        bool on = false;
        int index = 0;
        // getHighlight fills in both values; the colour index is not needed here.
        c.oscButton->getHighlight (on, index);
        return on;
    };

    EXPECT_FALSE (oscMarked());
    effect->setIdentifyRequested (true);
    // The change is delivered by a direct call, so the mark can be checked at once without waiting
    // for a timer.
    editor->processorChanged (nullptr);
    // The clock is read just after the mark went on, so the measured span may come out slightly
    // under 2 s. The check below therefore allows 10 ms, with 1990 as its limit.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (oscMarked());
    EXPECT_FALSE (effect->identifyRequested.load()) << "the request is taken";

    pumpMessages (1500);
    EXPECT_TRUE (oscMarked()) << "still on after 1.5 s";
    // The wait gives up after 5 s, so a mark that never goes off fails the test instead of hanging
    // it.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! oscMarked(); },
                                    5000));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 1990.0) << "off after 2 s, not before";

    // A pending un-mark outlives the editor harmlessly.
    effect->setIdentifyRequested (true);
    editor->processorChanged (nullptr);
    EXPECT_TRUE (oscMarked());
    editor.reset();
    // Pumping for 2100 ms carries the test past the moment when the mark would have gone off, so a
    // callback that still used the deleted editor would run here.
    pumpMessages (2100);
}

TEST_P (EditorSuite, TheLinkToANewerVersionLiesHiddenInTheBottomRow)
{
    if (! facts().hasNewVersionLink)
        GTEST_SKIP() << "no link to a newer version";

    auto effect = facts().make();
    auto editor = openEditor<MyEditor> (*effect);
    ASSERT_NE (editor, nullptr);
    auto& c = mainComponentOf (*editor);

    // The version check finds nothing newer to show; the link keeps its
    // place, about the middle of the bottom row, at every size.
    ASSERT_NE (c.newVersionLink, nullptr);
    EXPECT_EQ (c.newVersionLink->getParentComponent(), &c);
    EXPECT_FALSE (c.newVersionLink->isVisible());
    EXPECT_EQ (c.newVersionLink->getButtonText(), "new version");

    for (const auto size : { facts().design, facts().design + juce::Point<int> (151, 120) })
    {
        SCOPED_TRACE (testing::Message() << size.x << " x " << size.y);
        editor->setSize (size.x, size.y);
        const auto bounds = c.newVersionLink->getBounds();
        // The x position is blanked out because it is checked by the centre on the next line. The
        // link is 17 high and starts 14 above the bottom edge, so its box reaches 3 pixels below
        // the panel.
        EXPECT_EQ (bounds.withX (0), Bounds (0, size.y - 14, 200, 17));
        // The tolerance grows with the width, in whole pixels: at a width of 600 the centre may be
        // 600 / 50 + 1 = 13 pixels off.
        EXPECT_NEAR (bounds.getCentreX(), size.x / 2, size.x / 50 + 1);
    }
}

TEST_P (EditorSuite, SnapshotsShowThePanelAtEverySize)
{
    auto effect = facts().make();
    auto editor = openEditor<MyEditor> (*effect);
    ASSERT_NE (editor, nullptr);

    // An effect may bring the panel into a state worth showing first; the call after this one lets
    // the editor take up what was changed.
    if (facts().prepareSnapshot)
        facts().prepareSnapshot (*effect, *editor);

    editor->processorChanged (nullptr);

    for (const auto size : facts().snapshotSizes)
    {
        SCOPED_TRACE (testing::Message() << size.x << " x " << size.y);

        // The views take what they show at the editor's tick.
        editor->setSize (size.x, size.y);
        // The tick is called by hand after each resize, because no messages are pumped before the
        // picture is taken.
        editor->timerUpdate();
        const auto image = snapshotComponent (*editor, size.x, size.y, juce::String (facts().snapshotName) + "-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png");
        // The size is asserted first, since the pixel positions below are worked out from it.
        ASSERT_EQ (image.getBounds(), Bounds (0, 0, size.x, size.y));
        // Both fixed points are measured from the bottom edge, as the bottom row keeps its
        // distance to it at every size.
        EXPECT_EQ (image.getPixelAt (30, size.y - 51), juce::Colour (0xff8996a0)) << "the shared panel's stripe above the bottom row";
        EXPECT_EQ (image.getPixelAt (size.x / 2, size.y - 48), juce::Colour (0xff4e4e56)) << "the panel in the stripe's gap";

        for (const auto& pixel : facts().snapshotPixels)
        {
            // The position is a function of the size, so one entry can be checked in every
            // snapshot.
            const auto at = pixel.at (size.x, size.y);
            EXPECT_EQ (image.getPixelAt (at.x, at.y), juce::Colour (pixel.colour)) << pixel.what;
        }
    }
}
