// How every effect's first bank is taken when the effect is constructed.

#include "../effect/MyEffect.h"

void MyEffect::startWithFirstBank()
{
    initialiseAllPresets();
    interpolationRate = 1.0f;

    for (int k = 0; k < 8; ++k)
        superPresetPositions[k] = (float) k / 7.0f;

    superSliderActive = true;
    resetMidiBindings();

    if (const auto* bank = getPresetBankData (0); bank != nullptr && presetLayout.bankSyncOffset >= 0)
        setSyncRecords (reinterpret_cast<const SyncRecord*> (bank + presetLayout.bankSyncOffset));

    setCurrentProgram (0);
}
