// The parameter table of the frequency remapper: its rows as data, the
// setter and the value of each row of its own, and the frequency texts of
// the selected point.

#include <cstddef>

#include "FrameSizeSteps.h"
#include "Tindral.h"
#include "TindralParams.h"
#include "values/ValueHelpers.h"

namespace
{
using R = ParameterRow;
using P = TindralParams;
using Bank = TindralPresetBank;

// Goes through the Gain row's own text conversion, so the default is exactly the position that
// typing 0 would give.
float gainDefault()
{
    return textToStraightGain ("0");
}
} // namespace

//==============================================================================
ParameterRows Tindral::makeParameterRows()
{
    // The order of the add calls sets the row numbers, and the index constants used below and in
    // the switches must agree with it. A row inserted in the middle shifts all the later ones.
    ParameterRows rows;

    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().meta().readBy (ParameterRows::numberFromText).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (R::interSpeed (1.0f / 15.0f).syncTextForEveryValue().storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    // From here to Output Frequency the rows name no bank offset, because setOwnParameterValue
    // writes their values into the bank itself.
    rows.add (R::multiway ("Bands", FrameSizeSteps::count, FrameSizeSteps::toText).defaultsTo (0.1f));
    rows.add (R::continuous ("Mix", percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (1.0f));
    rows.add (R::continuous ("Gain", straightGainToText, textToStraightGain).steppedBy (stepStraightGainUp, stepStraightGainDown).defaultsTo (gainDefault));
    rows.add (R::continuous ("Smooth", percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (0.0f));
    rows.add (R::multiway ("Scale", 3, P::scaleToText).defaultsTo (0.0f));
    rows.add (R::multiway ("Quality", 2, P::qualityToText).defaultsTo (1.0f));
    rows.add (R::multiway ("Interpolation", 2, P::interpolationToText).defaultsTo (0.0f));

    // Their texts are the effect's (getTextForParameterValue).
    rows.add (R::continuous ("Input Frequency", nullptr, nullptr));
    rows.add (R::continuous ("Output Frequency", nullptr, nullptr));
    rows.add (R::continuous ("Not Used", ParameterRows::blankText, nullptr));

    const auto first = rows.addFirstGenerator (offsetof (Bank, agitationAmplitude1), offsetof (Bank, agitationSpeed1));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (offsetof (Bank, agitationSwitch)));

    // Each selector names the row that its agitation moves; Curve Agit moves the output of the
    // selected point. The loop below runs over exactly these four entries, so its bound must
    // follow any change to the list.
    const auto selectors = rows.addSelectors ({ { "Gain Agit", gainIndex },
                                                { "Mix Agit", mixIndex },
                                                { "Smooth Agit", smoothIndex },
                                                { "Curve Agit", outputFrequencyIndex } },
                                              offsetof (Bank, selectors));

    const auto later = rows.addLaterGenerators (offsetof (Bank, agitationAmplitudes), offsetof (Bank, agitationSpeeds));

    // The selectors show only whether they are on.
    for (int k = 0; k < 4; ++k)
        rows.at (selectors + k).shownAsSwitch ("off", "on", SwitchTextRule::onAboveHalf);

    // Every synchronisable row shows its note length for any value.
    rows.at (first + 1).syncTextForEveryValue();

    // These offsets, like first + 1 above, rely on the order in which the generator rows are
    // added.
    for (int k = 3; k < 6; ++k)
        rows.at (later + k).syncTextForEveryValue();

    // Catches a missing or surplus row in debug builds, but not two rows that have changed places.
    jassert (rows.size() == numParameters);
    return rows;
}

//==============================================================================
void Tindral::setParameterValue (int index, float value)
{
    // Samplitude recalls a preset of its own while it opens an instance:
    // that recall is not the user's.
    if (index == presetIndex && getHostType().isMagixSamplitude() && juce::Time::getMillisecondCounter() < constructionTime + 1000)
        return;

    // Reached by every other row at any time, and by the preset row in other hosts or once the
    // first second after construction has passed.
    MyEffect::setParameterValue (index, value);
}

// Stores the raw value in the member and the current bank, then passes a converted form to the
// engine or the live curve. The two frequency rows have no member here: the live curve holds their
// values.
void Tindral::setOwnParameterValue (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    // Most rows keep the value, copy it into the current bank and restart its agitation.
    auto keep = [this, index] (std::atomic<float>& member, float& field, float v)
    {
        member = v;
        field = v;
        restartAgitationOf (index);
    };

    switch (index)
    {
        case bandsIndex:
            // Set directly rather than through keep, since no selector targets this row and it has
            // no agitation to restart; the same goes for scale, quality and interpolation. A value
            // that maps to no frame size is still stored, but leaves the engine's request as it
            // was.
            bands = x;
            bank.bands = x;

            // The tick builds the frame size's tables, then asks the pipeline for it.
            if (const auto order = FrameSizeSteps::order (x); order >= 0)
                engine.requestFrameOrder (order);
            break;

        case mixIndex:
            keep (mix, bank.mix, x);
            engine.setMix (x);
            break;

        case gainIndex:
            keep (gain, bank.gain, x);
            // The engine wants a linear factor, so the row's position is converted first; mix and
            // smoothing are already 0 to 1 and go in unchanged.
            engine.setGainFactor (unitToStraightGain (x));
            break;

        case smoothIndex:
            keep (smooth, bank.smooth, x);
            engine.setSmoothing (x);
            break;

        case scaleIndex:
            // setAxis takes no bank, so the bank's field is written here. The raw value is kept
            // even if it maps to no axis.
            scale = x;
            bank.scale = x;

            if (const auto axis = P::valueToScale (x); axis >= 0)
                liveCurve.setAxis (axis);
            break;

        case qualityIndex:
            quality = x;
            bank.quality = x;

            if (const auto overlap = P::valueToOverlap (x); overlap > 0)
                engine.requestOverlap (overlap);
            break;

        case interpolationIndex:
            interpolation = x;
            bank.interpolation = x;
            liveCurve.setSpline (P::valueToSpline (x));
            break;

        case inputFrequencyIndex:
            // The live curve limits the input and writes the bank's point, so the value read back
            // can differ from x: with point 0 selected and the next point at 0.3, setting 0.4
            // reads back 0.299. If the write had to be owed, x itself is read back until the tick
            // applies it.
            liveCurve.setSelectedInput (x, bank);
            break;

        case outputFrequencyIndex:
            // Unlike the input, the output has no neighbour limit, so the curve may rise and fall
            // freely.
            liveCurve.setSelectedOutput (x, bank);
            break;

        default:
            break;
    }
}

float Tindral::getOwnParameterValue (int index)
{
    switch (index)
    {
        case bandsIndex:
            return bands;
        case mixIndex:
            return mix;
        case gainIndex:
            return gain;
        case smoothIndex:
            return smooth;
        case scaleIndex:
            return scale;
        case qualityIndex:
            return quality;
        case interpolationIndex:
            return interpolation;
        case inputFrequencyIndex:
            // Read from the live curve because the value also changes when another point is
            // selected or a whole new curve is set, without this row being touched.
            return liveCurve.getSelectedInput();
        case outputFrequencyIndex:
            return liveCurve.getSelectedOutput();
        default:
            return 0.0f;
    }
}

//==============================================================================
juce::String Tindral::frequencyText (float position)
{
    // The frame size that "Bands" asks for, which the engine may not run yet.
    const auto order = FrameSizeSteps::order (bands);
    char text[32];
    // An order of 12 gives 4096 samples; a negative order means that the row's value maps to no
    // size, and the running frame size is used. The axis comes from the live curve, so the same
    // position can read as another frequency after a change of scale.
    P::axisPositionToText (position, order >= 0 ? 1 << order : engine.getFrameSize(), getEffectSampleRate(), getCurve().scale, text, sizeof (text));
    return text;
}

juce::String Tindral::getTextForParameterValue (int index, float value, int maxLength)
{
    // These two texts depend on the instance's sample rate, axis and frame size, which a row's
    // plain conversion function doesn't receive.
    if (index == inputFrequencyIndex || index == outputFrequencyIndex)
        return frequencyText (value);

    return MyEffect::getTextForParameterValue (index, value, maxLength);
}

float Tindral::getParameterValueFromText (int index, const juce::String& text)
{
    // The same conversion as the editor's frequency stepping uses, so a typed frequency and a
    // stepped one land on the same position. It needs no frame size, unlike the way to text.
    if (index == inputFrequencyIndex || index == outputFrequencyIndex)
        return P::axisPositionFromFrequencyText (text.toRawUTF8(), getEffectSampleRate(), getCurve().scale);

    return MyEffect::getParameterValueFromText (index, text);
}

float Tindral::getParameterDefault (int index)
{
    // The current value serves as the default, so resetting either row leaves the selected point
    // where it is.
    if (index == inputFrequencyIndex || index == outputFrequencyIndex)
        return getOwnParameterValue (index);

    return MyEffect::getParameterDefault (index);
}
