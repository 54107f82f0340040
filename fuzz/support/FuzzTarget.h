#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <juce_core/juce_core.h>

/*  What a fuzz target of the suite is. Each executable in fuzz/ holds one
    target: its source defines makeFuzzTarget(), and FuzzMain.cpp gives it to
    libFuzzer. The executable also writes the target's seeds:

        fuzz_<name> --write-seeds <folder>

    writes them as files into the folder and exits; a run then starts from
    that folder. Seeds are made by the code under test (an effect writes its
    own states), so no binary file is kept in the repository.

    Everything runs on the process's main thread, which is JUCE's message
    thread; messages posted during an input are delivered before the next.
*/

/** The seeds of a target, written as files into one folder. */
class FuzzSeeds
{
public:
    explicit FuzzSeeds (const juce::File& folderToFill) : folder (folderToFill) {}

    /** One seed; its name becomes the file name. */
    void add (const juce::String& name, const void* data, size_t size);
    void add (const juce::String& name, const juce::MemoryBlock& bytes) { add (name, bytes.getData(), bytes.getSize()); }

    int getCount() const noexcept { return count; }

private:
    juce::File folder;
    int count = 0;
};

class FuzzTarget
{
public:
    virtual ~FuzzTarget() = default;

    virtual void writeSeeds (FuzzSeeds& seeds) = 0;

    /** One input, in a heap block of exactly its size. A property that does
        not hold ends the process through fuzzRequire. */
    virtual void run (const uint8_t* data, size_t size) = 0;
};

/** The target of this executable; every target's source defines it. It is
    made once, after JUCE is initialised. */
std::unique_ptr<FuzzTarget> makeFuzzTarget();

/** Ends the process with the property's name when it does not hold:
    libFuzzer keeps the input as a finding. */
void fuzzRequire (bool condition, const char* property);

/** The bytes as a document's text, decoded as a file's text is (UTF-8, or
    UTF-16 after its byte-order mark). */
juce::String fuzzTextOf (const uint8_t* data, size_t size);

/** The document made exactly that many bytes long (in UTF-8) by a comment
    after its declaration; as it is when it is that long already. */
juce::String fuzzPaddedTo (const juce::String& document, size_t bytes);

/** Equal but for the rounding of a float written as text and read back
    (relative 1e-6, absolute below 1); NaN never. */
bool fuzzNear (float a, float b);
