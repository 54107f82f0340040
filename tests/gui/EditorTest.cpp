/*
 * Tests the editor base class against a small effect and editor, together with the bounds
 * constrainer and the font that effects share. The effect creates its editor the way a host would
 * ask for it, and a custom deleter closes it in the host's order. The editor counts or records the
 * callbacks it gets, and the tests compare these with what they did to the effect. Change
 * notifications, timer ticks and tips need the message loop, so those tests pump it. Look and
 * feel, tooltip window and typeface are shared between instances, which is why their tests create
 * two and close them one at a time.
 */
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "TestEffect.h"
#include "gui/MyEditor.h"
#include "gui/SharedFont.h"
#include "values/ValueHelpers.h"

namespace
{
struct Highlight
{
    int index;
    bool on;
    int colour;
    // Lets the tests compare whole vectors of recorded calls, order included.
    bool operator== (const Highlight& other) const { return index == other.index && on == other.on && colour == other.colour; }
};

class TestEditor : public MyEditor
{
public:
    explicit TestEditor (MyEffect& effect, int maxStoredHeight = 0) : MyEditor (effect)
    {
        // Has to come before initialiseEditorSize: the size of main at that point becomes the
        // design size and the minimum.
        main.setSize (300, 200);
        addAndMakeVisible (main);

        // With 0 the shorter call is used, which leaves the height limit to the framework; the
        // size table expects that limit to be 10000.
        if (maxStoredHeight > 0)
            initialiseEditorSize (main, nullptr, maxStoredHeight);
        else
            initialiseEditorSize (main);
    }

    void resized() override { layOutMainComponent (main); }
    void processorChanged (juce::ChangeBroadcaster*) override { ++refreshes; }
    void timerUpdate() override { ++timerUpdates; }
    void highlightParameter (int index, bool on, int colour) override { highlights.push_back ({ index, on, colour }); }

    using MyEditor::stepParameterText;

    juce::Component main;
    int refreshes = 0, timerUpdates = 0;
    std::vector<Highlight> highlights;
};

/** Reads typed numbers unclamped, has one tempo-synchronised parameter and opens a TestEditor. */
class EditorEffect : public TestEffect
{
public:
    juce::AudioProcessorEditor* createEditor() override { return new TestEditor (*this, maxStoredHeight); }
    // Does not limit the number, so the clamping to 0..1 that the tests expect must happen after
    // this call.
    float getParameterValueFromText (int, const juce::String& text) override { return parseFloat (text.toRawUTF8()); }
    // Stepping this one parameter goes to lengthenSync and shortenSync instead of changing its
    // value.
    bool isSyncOn (int index) override { return index == timeIndex; }
    void lengthenSync (int) override { ++lengthened; }
    void shortenSync (int) override { ++shortened; }

    /** Closes the editor as a host does: the effect is told before the editor goes. */
    struct EditorCloser
    {
        void operator() (TestEditor* editor) const
        {
            // JUCE's processor keeps a pointer to its active editor. Deleting the editor first
            // would leave that pointer dangling.
            editor->processor.editorBeingDeleted (editor);
            delete editor;
        }
    };

    using EditorPtr = std::unique_ptr<TestEditor, EditorCloser>;

    // JUCE returns the existing editor if one is open, so a second call before the first pointer
    // is gone would give one editor two owners.
    EditorPtr openEditor() { return EditorPtr (dynamic_cast<TestEditor*> (createEditorIfNeeded())); }

    int lengthened = 0, shortened = 0;
    int maxStoredHeight = 0; // the editor's own bound; 0 for the framework's
};

void upStepper (char* text, size_t size, bool coarse)
{
    // Fine steps are 0.01 and coarse ones 0.1, up to 1.
    stepTextUp (text, size, coarse, 0.1f, 0.01f, 1.0f, "%5.3f");
}
} // namespace

TEST (MyEditor, OpensAtTheStoredSizeNeverBelowTheDesignSize)
{
    struct Case
    {
        int storedWidth, storedHeight, width, height;
        int maxStoredHeight = 0;
    };

    // A stored size beyond a limit is dropped as a whole: 640 × 10001 opens at 300 × 200, not at
    // 640 wide. A size that is merely too small is raised in the dimension concerned: 250 × 400
    // becomes 300 × 400. The last two rows do the same check with the editor's own height limit of
    // 4000.
    const Case cases[] = {
        { 0, 0, 300, 200 },
        { 4001, 500, 300, 200 },
        { 250, 400, 300, 400 },
        { 500, 150, 500, 200 },
        { 640, 480, 640, 480 },
        { 640, 10000, 640, 10000 },
        { 640, 10001, 300, 200 },
        { 640, 4000, 640, 4000, 4000 },
        { 640, 4001, 300, 200, 4000 },
    };

    for (const auto& c : cases)
    {
        EditorEffect effect;
        effect.maxStoredHeight = c.maxStoredHeight;
        // The stored size is read when the editor opens, so it has to be set before that.
        effect.editorWidth = c.storedWidth;
        effect.editorHeight = c.storedHeight;
        auto editor = effect.openEditor();
        ASSERT_NE (editor, nullptr);

        EXPECT_EQ (editor->getWidth(), c.width) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_EQ (effect.editorWidth, c.width) << "written back into the effect";
        EXPECT_EQ (effect.editorHeight, c.height);
        EXPECT_EQ (editor->designWidth, 300);
        EXPECT_EQ (editor->constrainer.getMinimumHeight(), 200);
    }
}

TEST (MyEditor, ResizingStoresTheSizeAndMovesTheCorner)
{
    EditorEffect effect;
    auto editor = effect.openEditor();
    ASSERT_NE (editor->resizeCorner, nullptr);

    editor->setSize (700, 500);
    EXPECT_EQ (effect.editorWidth, 700);
    EXPECT_EQ (effect.editorHeight, 500);
    EXPECT_EQ (editor->main.getBounds(), juce::Rectangle<int> (0, 0, 700, 500));
    // The corner is 12 pixels square and sits at the bottom right: 700 - 12 = 688 and 500 - 12 =
    // 488.
    EXPECT_EQ (editor->resizeCorner->getBounds(), juce::Rectangle<int> (688, 488, 12, 12));

    editor->setEditorSize (0, 300);
    EXPECT_EQ (editor->getWidth(), 700) << "a zero size is not applied";

    EditorEffect fixed;
    // Set before opening, because the corner is created with the editor. The temporary editor
    // below is closed as soon as the comparison is done.
    fixed.setFixedEditorSize (true);
    EXPECT_EQ (fixed.openEditor()->resizeCorner, nullptr);
}

TEST (MyEditor, ReceivesTheEffectsRefreshTimerAndHighlights)
{
    EditorEffect effect;

    // Takes the flags that are already pending, so those found after opening can only come from
    // the opening itself.
    for (int i = 0; i < effect.getParameterCount(); ++i)
        effect.takeParameterChanged (i);

    auto editor = effect.openEditor();

    for (int i = 0; i < effect.getParameterCount(); ++i)
        EXPECT_TRUE (effect.takeParameterChanged (i)) << "the first refresh sets every control, " << i;

    effect.requestChangeNotification();
    // More than one timer update is required, to show that the timer repeats.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return editor->refreshes > 0 && editor->timerUpdates > 1; },
                                    2000));

    // Indicators reach the editor within the call, so the message loop need not run before the
    // check.
    effect.setParameterIndicator (5, 1, 2);
    effect.setParameterIndicator (6, 0, 0);
    EXPECT_EQ (editor->highlights, (std::vector<Highlight> { { 5, true, 2 }, { 6, false, 0 } }));

    // A closed editor no longer listens: the next change message must not reach it.
    editor.reset();
    effect.requestChangeNotification();
    // Gives a notification that is still on its way the time to arrive while the editor is gone.
    pumpMessages (150);
}

TEST (MyEditor, TypedAndSteppedValuesReachTheEffect)
{
    EditorEffect effect;
    auto editor = effect.openEditor();
    HeldKeys keys;

    struct Case
    {
        const char* text;
        float value;
    };

    // Typed numbers outside the range end at its limits: 1.7 becomes 1 and -3 becomes 0.
    for (auto c : { Case { "0.25", 0.25f }, Case { "1.7", 1.0f }, Case { "-3", 0.0f } })
    {
        editor->setParameterFromText (TestEffect::mixIndex, c.text);
        EXPECT_FLOAT_EQ (effect.getParameterValue (TestEffect::mixIndex), c.value) << c.text;
    }

    editor->setParameterFromText (TestEffect::mixIndex, "0.25");
    editor->stepParameterText (TestEffect::mixIndex, true, upStepper, textToUnit);
    // One fine step from 0.25. The coarse step below starts from this result: 0.26 + 0.1 = 0.36.
    EXPECT_NEAR (effect.getParameterValue (TestEffect::mixIndex), 0.26f, 1e-5f);

    keys.hold (true, false, false);
    editor->stepParameterText (TestEffect::mixIndex, true, upStepper, textToUnit);
    EXPECT_NEAR (effect.getParameterValue (TestEffect::mixIndex), 0.36f, 1e-5f) << "coarse while Ctrl is held";

    // One step up and one down must each reach the sync, and the value has to stay exactly the
    // same, hence EXPECT_EQ on floats.
    const auto time = effect.getParameterValue (TestEffect::timeIndex);
    editor->stepParameterText (TestEffect::timeIndex, true, upStepper, textToUnit);
    editor->stepParameterText (TestEffect::timeIndex, false, upStepper, textToUnit);
    EXPECT_EQ (effect.lengthened, 1);
    EXPECT_EQ (effect.shortened, 1);
    EXPECT_EQ (effect.getParameterValue (TestEffect::timeIndex), time) << "a synchronised parameter is stepped by the sync";
}

TEST (MyEditor, OpenEditorsShareOneDefaultLookAndFeel)
{
    EditorEffect first, second;
    auto a = first.openEditor();
    auto b = second.openEditor();

    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    // Both casts are needed: LookAndFeel_V4 derives from LookAndFeel_V3, so the first would
    // succeed for JUCE's own default as well.
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V3*> (&look), nullptr);
    EXPECT_EQ (dynamic_cast<juce::LookAndFeel_V4*> (&look), nullptr);

    a.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &look) << "closing one editor keeps the look of the other";

    b.reset();
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the last one gives JUCE's default back";
}

TEST (MyEditor, OpenEditorsShowEachTipOnce)
{
    const auto visibleTips = []
    {
        auto& desktop = juce::Desktop::getInstance();
        int count = 0;

        // Counts the tooltip windows that sit directly on the desktop. Hidden ones are left out,
        // since a tooltip window can exist without showing a tip.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* tip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)); tip != nullptr && tip->isVisible())
                ++count;

        return count;
    };

    EditorEffect first, second;
    auto a = first.openEditor();
    auto b = second.openEditor();

    // A SafePointer turns null when its component is deleted, so it can be asked about the window
    // after the editors are closed.
    juce::Component::SafePointer<juce::TooltipWindow> tipWindow (&b->getTooltipWindow());

    // The short delay keeps the test quick. It is set through both editors, so it holds whichever
    // of them shows the tip.
    for (auto* editor : { a.get(), b.get() })
        editor->getTooltipWindow().setMillisecondsBeforeTipAppears (50);

    TestWindow window { 600, 200 };
    window.addAndMakeVisible (*a);
    window.addAndMakeVisible (*b);
    // Places the editors side by side, each 300 wide in a window of 600, so that b does not cover
    // the label in a.
    b->setTopLeftPosition (300, 0);

    juce::Label tipped ("tipped", "tipped");
    tipped.setTooltip ("a tip");
    tipped.setBounds (20, 20, 100, 20);
    // The label stays owned by the test. A JUCE parent does not delete its children, so closing
    // editor a leaves it intact.
    a->main.addAndMakeVisible (tipped);

    // Tips show only while the process is in the foreground.
    window.getPeerOrFail().grabFocus();
    pumpMessages (20);

    ScriptedMouse mouse { window };
    mouse.move (tipped, { 50, 10 });
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return visibleTips() > 0; },
                                    3000));
    // Well beyond the 50 ms delay, so a second tip from the other editor would have appeared by
    // now.
    pumpMessages (400);
    EXPECT_EQ (visibleTips(), 1) << "two open editors show the tip once";

    a.reset();
    EXPECT_NE (tipWindow, nullptr) << "closing one editor keeps the tips of the other";

    b.reset();
    EXPECT_EQ (tipWindow, nullptr) << "the last one takes the tooltip window away";
}

//==============================================================================
TEST (MyBoundsConstrainer, KeepsProportionsOnlyWithShiftAtTheCorner)
{
    struct Case
    {
        const char* name;
        bool shift, lock;
        juce::Rectangle<int> content; // inside the 400 × 300 container; empty = the container itself
        int extraHeight;
        juce::Rectangle<int> proposed, previous;
        bool corner;
        double contentRatio; // expected content width ÷ height after the check, 0 = free
        // When empty, the exact bounds are not checked and the ratio and minimum size decide.
        juce::Rectangle<int> exact;
    };

    // The rows with a content view have 100 pixels of fixed width and 150 of fixed height around
    // the 300 × 150 view. A result of 700 × 450 would leave 600 × 300 and so keep the ratio of 2.
    // With an extra height of 10 the same content needs 460.
    const std::vector<Case> cases {
        { "Shift keeps the window's ratio", true, false, {}, 0, { 0, 0, 800, 500 }, { 0, 0, 400, 300 }, true, 4.0 / 3.0, {} },
        { "without Shift the size is free", false, false, {}, 0, { 0, 0, 800, 500 }, { 0, 0, 400, 300 }, true, 0, { 0, 0, 800, 500 } },
        { "the lock keeps it without Shift", false, true, {}, 0, { 0, 0, 800, 500 }, { 0, 0, 400, 300 }, true, 4.0 / 3.0, {} },
        { "other edges are free", true, false, {}, 0, { 0, 0, 800, 500 }, { 0, 0, 400, 300 }, false, 0, { 0, 0, 800, 500 } },
        { "below the minimum width the previous height returns", true, false, {}, 0, { 0, 0, 350, 420 }, { 0, 0, 400, 300 }, true, 4.0 / 3.0, { 0, 0, 400, 300 } },
        { "a content view keeps its own ratio", true, false, { 50, 25, 300, 150 }, 0, { 0, 0, 700, 330 }, { 0, 0, 400, 300 }, true, 2.0, {} },
        { "extra height counts as fixed height", true, false, { 50, 25, 300, 150 }, 10, { 0, 0, 700, 330 }, { 0, 0, 400, 300 }, true, 2.0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HeldKeys keys;
        keys.hold (false, false, c.shift);

        juce::Component container, view;
        container.setSize (400, 300);
        // Without a content rectangle the container stands for both, so nothing is fixed and the
        // ratio is that of the whole window.
        auto* content = &container;

        if (! c.content.isEmpty())
        {
            container.addChildComponent (view);
            view.setBounds (c.content);
            content = &view;
        }

        MyBoundsConstrainer constrainer;
        constrainer.setMinimumSize (400, 300);
        constrainer.setComponents (content, &container);
        constrainer.setProportionLock (c.lock);
        constrainer.extraHeight = c.extraHeight;
        constrainer.resizeStart();

        auto bounds = c.proposed;
        // The four flags are top, left, bottom and right. A corner drag sets the last two
        // together, and the rows without a corner set none.
        constrainer.checkBounds (bounds, c.previous, {}, false, false, c.corner, c.corner);

        EXPECT_GE (bounds.getWidth(), 400);
        EXPECT_GE (bounds.getHeight(), 300);

        if (! c.exact.isEmpty())
        {
            EXPECT_EQ (bounds, c.exact);
        }

        if (c.contentRatio > 0)
        {
            // The container and view are not resized by the check, so their sizes still give the
            // fixed margins to take off the new bounds.
            const auto fixedWidth = container.getWidth() - content->getWidth();
            const auto fixedHeight = container.getHeight() - content->getHeight() + c.extraHeight;
            const auto ratio = (double) (bounds.getWidth() - fixedWidth) / (double) (bounds.getHeight() - fixedHeight);
            // Bounds are whole pixels, so the ratio can be met only approximately.
            EXPECT_NEAR (ratio, c.contentRatio, 0.02) << bounds.toString();
        }
    }
}

//==============================================================================
TEST (SharedFont, OneTypefaceWhileAnyEffectLives)
{
    // Effects from elsewhere in the process may be alive, so the counts are compared with this
    // starting value.
    const auto before = SharedFont::getUserCount();
    // Holds a reference to the typeface, so its address cannot be reused by a new one and the
    // equality checks below mean the same object.
    juce::Typeface::Ptr shared;

    {
        TestEffect first;
        EXPECT_EQ (SharedFont::getUserCount(), before + 1);
        shared = SharedFont::getTypeface();
        ASSERT_NE (shared, nullptr);

        {
            TestEffect second;
            EXPECT_EQ (SharedFont::getTypeface(), shared) << "a second instance makes no second typeface";
        }

        EXPECT_EQ (SharedFont::getTypeface(), shared) << "deleting one of two keeps it";

        const auto font = SharedFont::makeFont (11.0f, false);
        EXPECT_FLOAT_EQ (font.getHeight(), 11.0f);
        EXPECT_FALSE (font.isBold());
        EXPECT_EQ (font.getTypefaceName(), SharedFont::getResolvedTypefaceName());
        EXPECT_TRUE (SharedFont::makeFont (15.0f, true).isBold());
    }

    // The typeface is freed only when the last user goes, which can be tested only if there was
    // none at the start.
    if (before == 0)
    {
        EXPECT_EQ (SharedFont::getTypeface(), nullptr) << "the last one frees it";
        // Releasing with no user left must not make the count negative, or the next effect would
        // bring it just to 0 and not to 1.
        SharedFont::release();
        EXPECT_EQ (SharedFont::getUserCount(), 0) << "an unmatched release keeps the count at 0";

        TestEffect again;
        EXPECT_NE (SharedFont::getTypeface(), nullptr) << "and a later one creates it again";
    }

    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (SharedFont::getResolvedTypefaceName()))
        << "the face is one that is installed";
}
