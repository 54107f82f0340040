// The framework's test effect as a VST3 bundle with a side-chain input,
// for the tests of the hosting fixtures. Not a deliverable.

#include "TestEffect.h"

namespace
{
/** The test effect (main input times the gain) plus its side-chain input,
    main and side chain each mono or stereo, the side chain also disabled. */
class SideChainTestEffect : public TestEffect
{
public:
    SideChainTestEffect()
        : TestEffect (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withInput ("SideChain", juce::AudioChannelSet::stereo(), false)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    bool hasEditor() const override { return false; }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        const auto mainIn = layouts.getMainInputChannels(), mainOut = layouts.getMainOutputChannels();
        const auto side = layouts.inputBuses.size() > 1 ? layouts.getNumChannels (true, 1) : 0;
        return mainIn == mainOut && mainOut >= 1 && mainOut <= 2 && side <= 2;
    }

    void processEffectBlock (juce::AudioBuffer<float>& buffer) override
    {
        TestEffect::processEffectBlock (buffer);
        const auto side = getBusBuffer (buffer, true, 1);
        const auto outputs = getMainBusNumOutputChannels();

        if (side.getNumChannels() > 0)
            for (int c = 0; c < outputs; ++c)
                buffer.addFrom (c, 0, side, juce::jmin (c, side.getNumChannels() - 1), 0, buffer.getNumSamples());
    }
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SideChainTestEffect();
}
