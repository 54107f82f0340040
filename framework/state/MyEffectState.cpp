// The state chunk and program files of MyEffect.

#include "../effect/MyEffect.h"

void MyEffect::writeProgramToStream (juce::OutputStream&) {}
bool MyEffect::readProgramFromStream (juce::InputStream&) { return false; }
