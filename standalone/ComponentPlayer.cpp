/*
 * Turns the user's actions on the player strip into text messages such as "Start", "Loop 1.5 4 "
 * or "Open " and a path, sent to the action listeners; play mode and speed go to playerListener
 * instead. In the other direction the setters show the state they are given without sending it
 * back, except setPlayMode, which reports a change. Speed has two scales: the slider and
 * playerListener use 0 to 1, the label shows the factor from -2 to 2. The waveform view borrows
 * the thumbnail, so it is detached before each thumbnail is deleted.
 */
#include "ComponentPlayer.h"

#include <locale>
#include <sstream>

#include "PlayerImages.h"
#include "SoundFileLength.h"
#include "gui/SharedFont.h"
#include "platform/KeyState.h"
#include "values/ValueHelpers.h"

namespace
{
// Six significant digits, always with a decimal point.
juce::String generalNumber (double value)
{
    std::ostringstream stream;
    // The classic locale keeps the separator a point whatever the global locale is: 12.3456789
    // gives 12.3457, and 2.0 gives 2.
    stream.imbue (std::locale::classic());
    stream << value;
    return stream.str();
}

juce::String printed (const char* format, float value)
{
    // The room includes the terminator; "Gain 0.800000" takes 13 characters of it.
    char text[32] = {};
    printFloat (text, sizeof (text), format, value);
    return text;
}

const juce::Colour black { 0xff000000 };
const juce::Colour blue { 0xff0000ff };
const juce::Colour red { 0xffff0000 };
} // namespace

ComponentPlayer::ComponentPlayer()
{
    addAndMakeVisible (waveform);
    addAndMakeVisible (zoomBar);
    // The waveform reports in two ways: a change message means a new loop range, an action message
    // can carry a position.
    waveform.addChangeListener (this);
    waveform.addActionListener (this);
    zoomBar.addChangeListener (this);

    setUpImageButton (beginButton, PlayerImages::skipToStart (black), PlayerImages::skipToStart (blue), false, 1.0f);
    setUpImageButton (startButton, PlayerImages::play (black), PlayerImages::play (blue), true, 0.9414f);
    setUpImageButton (loopButton, PlayerImages::loop (black), PlayerImages::loop (blue), true, 0.9414f);
    setUpImageButton (recordButton, PlayerImages::record (black), PlayerImages::record (red), true, 1.0f);

    bypassButton.setup ("bypass", "bypass", true, true);
    bypassButton.offColour = juce::Colour::fromRGB (178, 187, 194);
    bypassButton.onColour = juce::Colour (0xff555555);
    bypassButton.setTextColours (juce::Colours::white, juce::Colours::black);
    bypassButton.textInset = 0;
    bypassButton.addListener (this);
    addAndMakeVisible (bypassButton);

    gainSlider.setSliderStyle (juce::Slider::LinearBar);
    // An interval of 0 leaves the value continuous. The range is the normalised gain, not
    // decibels.
    gainSlider.setRange (0.0, 1.0, 0.0);
    gainSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    gainSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0x91202020));
    gainSlider.addListener (this);
    addAndMakeVisible (gainSlider);

    for (auto* label : { &gainLabel, &fileNameLabel })
    {
        label->setFont (SharedFont::getFont (12.0f));
        addAndMakeVisible (label);
    }

    gainLabel.setJustificationType (juce::Justification::bottomRight);
    fileNameLabel.setJustificationType (juce::Justification::bottomLeft);

    cpuMeter.setTextToDisplay ("Cpu Usage");
    addAndMakeVisible (cpuMeter);

    const auto meterImage = PlayerImages::meter();

    // All meters are made once, so setNumMeters only has to show or hide them and their indices
    // stay valid whatever the count.
    for (int i = 0; i < maxMeters; ++i)
    {
        auto* meter = meters.add (new MyJuceVuMeter ("meter " + juce::String (i)));
        meter->setImage (meterImage);
        addChildComponent (meter);
        meter->setVisible (i < numMeters);
    }

    modeSelector.addItem ("normal");
    modeSelector.addItem ("variable");
    modeSelector.setTooltip ("play mode: normal or variable speed");
    modeSelector.setJustificationType (juce::Justification::centredBottom);
    modeSelector.setEditable (false, true, false);
    modeSelector.setFont (SharedFont::makeFont (11.0f, true));
    modeSelector.setBackgroundColour (juce::Colour (0xff000000));
    modeSelector.setTextColour (juce::Colour (0xffffd79d));
    modeSelector.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    modeSelector.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff5c5c5c));
    modeSelector.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffc8c8c8));
    modeSelector.addChangeListener (this);
    addAndMakeVisible (modeSelector);

    speedSlider.setTooltip ("variable speed");
    speedSlider.setRange (0.0, 1.0, 0.0);
    speedSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    speedSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    speedSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffdcfdfd));
    // 0.75 is normal speed: 0.25 * 1 + 0.5.
    speedSlider.defaultValue = 0.75f;
    speedSlider.addListener (this);
    addAndMakeVisible (speedSlider);

    speedLabel.setTooltip ("variable speed");
    speedLabel.setFont (SharedFont::makeFont (11.0f, true));
    speedLabel.setJustificationType (juce::Justification::centredBottom);
    // A double click opens the text for editing, a single click does not, and losing the focus
    // keeps what was typed.
    speedLabel.setEditable (false, true, false);
    // Both registrations are needed: changeListenerCallback handles the label's step gestures,
    // labelTextChanged the typed values.
    speedLabel.addChangeListener (this);
    speedLabel.addListener (this);
    addAndMakeVisible (speedLabel);

    // The transport buttons and the mode selector stay hidden until setFile shows them.
    setTransportVisible (false);
    recordButton.setVisible (false);
    fileNameLabel.setVisible (false);
    modeSelector.setVisible (false);

    // Must come before the first file: both the reader made in setFile and the drag test rely on
    // the registered formats.
    formatManager.registerBasicFormats();
}

ComponentPlayer::~ComponentPlayer()
{
    // The view holds a plain pointer to the thumbnail, so it has to let go first.
    waveform.setThumbnail (nullptr);
    thumbnail.reset();
}

void ComponentPlayer::setUpImageButton (MyJuceTextButton& button, const juce::Image& off, const juce::Image& on, bool toggle, float offOpacity)
{
    button.setup ({}, {}, toggle, toggle);
    button.setImages (false, true, true, off, offOpacity, juce::Colours::transparentBlack, off, offOpacity, juce::Colours::transparentBlack, on, 1.0f, juce::Colours::transparentBlack);
    button.addListener (this);
    addAndMakeVisible (button);
}

void ComponentPlayer::setTransportVisible (bool visible)
{
    beginButton.setVisible (visible);
    startButton.setVisible (visible);
    loopButton.setVisible (visible);
}

//==============================================================================
void ComponentPlayer::setFile (const juce::File& file)
{
    // The same order as in the destructor: the view must not be left with a deleted thumbnail
    // while the new one is built.
    waveform.setThumbnail (nullptr);
    thumbnail.reset();
    thumbnail = std::make_unique<juce::AudioThumbnail> (1024, formatManager, thumbnailCache);

    // The waveform shows what the file holds, as the player plays it.
    if (auto* source = formatManager.createReaderFor (file))
    {
        // The length has to be corrected before setReader, which takes it over from the reader.
        // setReader also takes ownership of the reader, so it is not deleted here. The hash is
        // made from the file's path and serves as the key in the thumbnail cache. If no reader can
        // be made, the thumbnail stays empty but not null.
        source->lengthInSamples = countFramesHeld (file, *source);
        thumbnail->setReader (source, file.hashCode64());
    }

    waveform.setThumbnail (thumbnail.get());

    setTransportVisible (true);
    modeSelector.setVisible (true);
    resized();
    currentFile = file;
    repaint();
}

void ComponentPlayer::closeFile()
{
    waveform.setThumbnail (nullptr);
    thumbnail.reset();
    setTransportVisible (false);
    repaint();
}

void ComponentPlayer::setPlayPosition (float seconds)
{
    // Called with an unchanged position, this repaints nothing, so it can be called repeatedly at
    // little cost.
    if (waveform.cursorTime != (double) seconds)
    {
        waveform.cursorTime = seconds;
        waveform.repaint();
    }

    const auto length = thumbnail != nullptr ? thumbnail->getTotalLength() : 0.0;
    // The zoom bar wants a fraction of the file: 30 s of 120 s gives 0.25. Without a thumbnail, or
    // with an empty one, the length is 0 and the cursor stays at the start instead of dividing by
    // zero.
    const auto fraction = length > 0.0 ? seconds / length : 0.0;

    if (zoomBar.cursorPosition != fraction)
    {
        zoomBar.cursorPosition = fraction;
        zoomBar.repaint();
    }
}

void ComponentPlayer::setPlaying (bool playing)
{
    // A notifying change would come back through buttonClicked as a "Start" or "Pause" message, as
    // if the user had clicked.
    if (startButton.getToggleState() != playing)
        startButton.setToggleState (playing, juce::dontSendNotification);
}

void ComponentPlayer::setRecording (bool recording)
{
    if (recordButton.getToggleState() != recording)
        recordButton.setToggleState (recording, juce::dontSendNotification);
}

void ComponentPlayer::setGainDisplay (float gain)
{
    // A refresh only shows: it never sends, and it leaves a slider alone that
    // the user holds, so that a move still on its way to the streamer wins.
    if (! gainSlider.isMouseButtonDown())
        gainSlider.setValue (gain, juce::dontSendNotification);

    char text[18] = {};
    levelToText (gain, text, sizeof (text));
    gainLabel.setText (text, juce::dontSendNotification);
}

void ComponentPlayer::setSpeedDisplay (float speed)
{
    // Maps the factor to the slider: -2 gives 0, 0 gives 0.5, 1 gives 0.75 and 2 gives 1.
    // labelTextChanged uses the same formula for typed text, so the two must change together.
    const auto value = (float) (0.25 * speed + 0.5);

    if (! speedSlider.isMouseButtonDown() && ! speedSlider.isUpdatePending())
        speedSlider.setSliderValue (value, false, false);
    // The label follows the given speed even while the slider is held.
    speedLabel.setText (printed ("%6.3f", speed), juce::dontSendNotification);
}

void ComponentPlayer::setPlayMode (int streamerMode)
{
    // Streamer mode 2 is the selector's entry 1, "variable"; every other mode shows as entry 0,
    // "normal".
    const auto target = streamerMode == 2 ? 1 : 0;

    if ((int) modeSelector.getValue (true) == target)
        return;

    // Set before the listener is told, so that a listener calling back with the same mode returns
    // at the check above instead of looping.
    modeSelector.setValue ((float) target, true);

    if (playerListener != nullptr)
        playerListener->playModeChanged (target);
}

void ComponentPlayer::setFileNameText (const juce::String& text)
{
    fileNameLabel.setText (text, juce::dontSendNotification);
}

void ComponentPlayer::setNumMeters (int count)
{
    if (count == numMeters)
        return;

    numMeters = juce::jlimit (0, maxMeters, count);
    // Each meter takes 5 pixels and a gap of 1, plus 1 before the first: two meters need 13.
    // resized places them by the same step of 6.
    meterAreaWidth = 6 * numMeters + 1;

    for (int i = 0; i < maxMeters; ++i)
        meters[i]->setVisible (i < numMeters);

    resized();
}

void ComponentPlayer::setMeterLevel (int index, float level)
{
    // An index out of range is ignored. Hidden meters take levels too.
    if (juce::isPositiveAndBelow (index, maxMeters))
        meters[index]->setLevels (level, -1.0f);
}

//==============================================================================
void ComponentPlayer::resized()
{
    // The rows have fixed heights: waveform 0 to 35, zoom bar to 40, controls 42 to 58, speed from
    // 60 to 76. A strip 60 high therefore clips the speed row away, and a taller one uncovers it.
    const auto w = getWidth();
    const auto m = meterAreaWidth;

    waveform.setBounds (0, 0, w - m, 35);
    zoomBar.setBounds (0, 35, w - m, 5);

    modeSelector.setBounds (2, 42, 44, 16);
    auto x = 44;
    beginButton.setBounds (x + 4, 42, 16, 16);
    startButton.setBounds (beginButton.getRight() + 4, 42, 16, 16);
    loopButton.setBounds (startButton.getRight() + 4, 42, 24, 16);
    recordButton.setBounds (loopButton.getRight() + 4, 42, 24, 16);
    fileNameLabel.setBounds (x + 110, 42, 800, 16);

    // These four are chained from the right edge, each placed from the one before, so their order
    // matters. At a width of 600 they start at 558, 497, 457 and 417.
    cpuMeter.setBounds (w - 42, 44, 37, 12);
    gainSlider.setBounds (cpuMeter.getX() - 61, 44, 57, 12);
    gainLabel.setBounds (gainSlider.getX() - 40, 46, 40, 12);
    bypassButton.setBounds (gainLabel.getX() - 40, 42, 40, 16);

    // The meters fill the right edge: with two of them they start at w - 12 and w - 6, while the
    // waveform ends at w - 13.
    for (int i = 0; i < numMeters; ++i)
        meters[i]->setBoundsAndLayout (w + 6 * (i - numMeters), 0, 5, 40);

    speedLabel.setBounds (2, 60, 44, 16);
    speedSlider.setBounds (52, 60, w - 60, 16);
}

// Over the children: the empty waveform view covers the hint's place.
void ComponentPlayer::paintOverChildren (juce::Graphics& g)
{
    // The hint shows before the first setFile and again after closeFile.
    if (thumbnail != nullptr)
        return;

    g.setColour (juce::Colour (0xffffff00));
    g.setFont (SharedFont::makeFont (12.0f, true));
    g.drawSingleLineText ("Drop an audio file in this area", 50, 24, juce::Justification::left);
}

//==============================================================================
void ComponentPlayer::buttonClicked (juce::Button* button)
{
    // A toggling button has already changed when this runs, so the message names the new state.
    // The begin button does not toggle and reads as off.
    const auto on = button->getToggleState();

    if (button == &beginButton)
    {
        if (! on)
            sendActionMessage ("Begin");
    }
    else if (button == &startButton)
    {
        // Ctrl is read at the click and extends the request to recording.
        const auto withRecord = KeyState::current().isCtrlDown();
        sendActionMessage (on ? (withRecord ? "Start&Record" : "Start") : (withRecord ? "Pause&Record" : "Pause"));
    }
    else if (button == &loopButton)
    {
        sendActionMessage (on ? "LoopOn" : "LoopOff");
    }
    else if (button == &recordButton)
    {
        sendActionMessage (on ? "RecordOn" : "RecordOff");
    }
    else if (button == &bypassButton)
    {
        sendActionMessage (on ? "ByPassOn" : "ByPassOff");
    }
}

void ComponentPlayer::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &gainSlider)
        sendActionMessage (printed ("Gain %f", (float) gainSlider.getValue()));
    else if (slider == &speedSlider && playerListener != nullptr)
        playerListener->variableSpeedChanged ((float) speedSlider.getValue());
}

void ComponentPlayer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &waveform)
    {
        double begin = 0.0, end = 0.0;
        waveform.getLoop (begin, end);
        // Seconds with six significant digits, so 1234.567 is sent as 1234.57.
        sendActionMessage ("Loop " + generalNumber (begin) + " " + generalNumber (end) + " ");
    }
    else if (source == &zoomBar)
    {
        float start = 0.0f, end = 1.0f;
        zoomBar.getZoomRange (start, end);
        waveform.setViewRange (start, end);
    }
    else if (source == &modeSelector)
    {
        if (playerListener != nullptr)
            playerListener->playModeChanged ((int) modeSelector.getValue (true));
    }
    else if (source == &speedLabel)
    {
        // Steps are in slider units, a quarter of the factor: 0.005 changes the speed by 0.02, and
        // 0.05 with Ctrl by 0.2.
        const auto step = KeyState::current().isCtrlDown() ? 0.05f : 0.005f;
        auto value = (float) speedSlider.getValue();

        if (speedLabel.gestureCode == 1.0f)
            value += step;
        else if (speedLabel.gestureCode == -1.0f)
            value -= step;

        // The slider is not moved here; setSpeedDisplay shows the result once the new speed is
        // reported back. At the top, 0.98 + 0.05 is held to 1, a factor of 2.
        if (playerListener != nullptr)
            playerListener->variableSpeedChanged (juce::jlimit (0.0f, 1.0f, value));
    }
}

void ComponentPlayer::actionListenerCallback (const juce::String& message)
{
    // Other messages from the waveform stop here.
    if (message.startsWith ("Position"))
        sendActionMessage (message);
}

void ComponentPlayer::labelTextChanged (juce::Label* label)
{
    if (label != &speedLabel || playerListener == nullptr)
        return;

    // Typing 1.5 gives 0.875; 3 gives 1.25, held to 1. Text without a number reads as 0 and gives
    // 0.5, a speed of 0.
    const auto v = speedLabel.getText().getDoubleValue();
    playerListener->variableSpeedChanged (juce::jlimit (0.0f, 1.0f, (float) (0.25 * v + 0.5)));
}

bool ComponentPlayer::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.isEmpty())
        return false;

    // Only the first file's name decides, and the file is not opened. Case is ignored, so
    // "SONG.WAV" matches "*.wav".
    const auto name = juce::File::createFileWithoutCheckingPath (files[0]).getFileName();
    const auto tokens = juce::StringArray::fromTokens (formatManager.getWildcardForAllFormats(), ";", "\"");

    for (const auto& token : tokens)
        if (token.isNotEmpty() && name.matchesWildcard (token, true))
            return true;

    return false;
}

void ComponentPlayer::filesDropped (const juce::StringArray& files, int, int)
{
    // The path is everything after "Open ", spaces included and without quotes. Further files are
    // ignored, in line with the drag test.
    if (! files.isEmpty())
        sendActionMessage ("Open " + files[0]);
}
