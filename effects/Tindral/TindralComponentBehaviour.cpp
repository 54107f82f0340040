// How the frequency remapper's main component hands the curve editor's
// edits to the effect and follows the effect's curve and spectra.

#include "TindralComponent.h"

#include "Tindral.h"
#include "TindralParams.h"

namespace
{
using T = Tindral;
} // namespace

//==============================================================================
void TindralComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == curveEditor)
    {
        sendCurve();
        return;
    }

    MyMainComponent::changeListenerCallback (source);
}

void TindralComponent::sendCurve()
{
    const auto& c = *curveEditor;
    const auto before = tindral.getCurve();
    auto differed = before.count != c.pointCount;

    for (int i = 0; i < c.pointCount && ! differed; ++i)
    {
        const auto& a = c.points[(size_t) i];
        const auto& b = before.points[(size_t) i];
        differed = a.input != b.input || a.output != b.output || (a.flag & 0xff) != (b.flag & 0xff);
    }

    // The effect keeps the curve in order and spaced; the editor shows what
    // it kept at the next refresh.
    tindral.setCurve (c.points.data(), c.pointCount, c.selectedPoint);

    if (differed)
        effect.restartAgitationOf (T::outputFrequencyIndex);

    // The selected point's rows, without gestures: curve edits are neither
    // undone nor reported to the host as gestures.
    const auto kept = tindral.getCurve();
    const auto& selected = kept.points[(size_t) juce::jlimit (0, kept.count - 1, tindral.getSelectedPoint())];
    effect.setParameterFromEditor (T::inputFrequencyIndex, selected.input);
    effect.setParameterFromEditor (T::outputFrequencyIndex, selected.output);
    effect.requestChangeNotification();
}

void TindralComponent::refreshOwnControls()
{
    auto& c = *curveEditor;

    // An edit whose message has not come yet goes to the effect first, and
    // while a gesture runs the editor keeps its own points: a refresh
    // between an event and its message would put the older curve back, and
    // the steps of a group drag would be lost.
    c.dispatchPendingMessages();
    const auto curve = tindral.getCurve();

    c.interpolationMode = effect.getParameterValue (T::interpolationIndex);

    const auto rate = tindral.getEffectSampleRate();
    const char* gridTexts[] = { "100", "1000", "5000" };

    for (size_t i = 0; i < c.gridPositions.size(); ++i)
        c.gridPositions[i] = TindralParams::axisPositionFromFrequencyText (gridTexts[i], rate, curve.scale);

    if (! c.isGestureRunning())
    {
        c.pointCount = curve.count;
        std::copy (curve.points.begin(), curve.points.end(), c.points.begin());
        c.selectedPoint = juce::jlimit (0, juce::jmax (0, curve.count - 1), tindral.getSelectedPoint());
    }

    c.rebuildSpline();
    c.repaint();
}

void TindralComponent::updateSpectra()
{
    const auto bins = tindral.getEngine().readSpectra (inputPower.data(), outputPower.data(), (int) inputPower.size());

    if (bins <= 2)
        return;

    // The strips run along the curve's axes: on a logarithmic one each cell
    // shows the bin at the frequency of its axis position. The output strip
    // shows two bins fewer, the top two on the linear axis and the lowest
    // two on the logarithmic ones.
    const auto scale = tindral.getCurve().scale;
    TindralParams::mapSpectrumToAxis (inputPower.data(), bins, scale, inputSpectrum.data());
    TindralParams::mapSpectrumToAxis (outputPower.data(), bins, scale, outputSpectrum.data());
    inputStrip->setSpectrum (inputSpectrum.data(), bins);
    outputStrip->setSpectrum (outputSpectrum.data() + (scale == TindralParams::linearScale ? 0 : 2), bins - 2);
}
