#include "FrameEffect.h"

int FrameEffect::prepareChannelsAndLatency (MyEffect& effect, int maximumBlockSize)
{
    effect.numInputs = effect.getBusCount (true) > 0 ? effect.getChannelCountOfBus (true, 0) : 0;
    effect.numOutputs = effect.getBusCount (false) > 0 ? effect.getChannelCountOfBus (false, 0) : 0;

    // The engine's latency follows the block size; without one, Reaper's
    // largest block (at most 1024) stands for it.
    if (effect.getHostType().isReaper())
        effect.minimumLatency = juce::jmin (maximumBlockSize, 1024);

    if (effect.getBlockSize() > 1)
        effect.setMinimumLatency (effect.getBlockSize());

    return effect.getBlockSize() > 1 ? effect.getBlockSize() : effect.minimumLatency;
}
