// Tempo synchronisation of MyEffect.

#include "../effect/MyEffect.h"

bool MyEffect::setParameterSyncOn (int, bool) { return false; }
void MyEffect::resyncAllParameters() {}
void MyEffect::resyncParameter (int) {}
float MyEffect::quantiseToSync (int, float value) { return value; }
int MyEffect::getMaxSyncBars (int) { return 1; }
bool MyEffect::updateHostTimeInfo() { return false; }
int MyEffect::getSyncBars (int) { return 1; }
int MyEffect::getSyncDivision (int) { return 4; }
bool MyEffect::isSyncOn (int) { return false; }
bool MyEffect::isSyncable (int) { return false; }
void MyEffect::setSyncBars (int, int) {}
void MyEffect::setSyncDivision (int, int) {}
void MyEffect::toggleSync (int) {}

void MyEffect::getSyncText (int, char* text, size_t textSize)
{
    if (textSize > 0)
        text[0] = 0;
}

void MyEffect::lengthenSync (int) {}
void MyEffect::shortenSync (int) {}
void MyEffect::switchSyncToDivision (int) {}
bool MyEffect::divisionReachesBar (int) { return true; }
void MyEffect::setSyncable (int, SyncRecord*, bool) {}
void MyEffect::resetSyncRecords (SyncRecord*) {}
void MyEffect::getSyncRecords (SyncRecord*) {}
void MyEffect::setSyncRecords (const SyncRecord*) {}
