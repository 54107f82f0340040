#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <juce_core/juce_core.h>

class MyEffect;

/** How often each statistics parameter of an effect was recorded and a
    histogram of its values, kept in an XML file per product and able to draw
    random values that follow a histogram. Loaded when constructed, written
    back when destroyed.
*/
class ParameterStats
{
public:
    /** Loads the statistics of the effect's product from
        <user application data>/Trevant/<product title>.stats. */
    explicit ParameterStats (MyEffect& effect);

    /** Loads from (and later saves to) the given file. */
    ParameterStats (MyEffect& effect, const juce::File& file);

    /** Saves the statistics, overwriting the file. */
    ~ParameterStats();

    /** The file of a product title. */
    static juce::File getDefaultFile (const juce::String& productTitle);

    /** Number of recorded values of a parameter; 0 without a record. */
    int getCount (int index) const;

    /** Adds the parameter's current value to its histogram. */
    void recordValue (int index);

    /** A random normalised value distributed like the parameter's histogram;
        0 without a record. */
    float drawValue (int index);

    /** Bin of a value: int (v × 9.99999999), so that 1.0 falls into bin 9. */
    static int binOf (float value) noexcept;

    struct Record
    {
        int32_t it = 0; // recorded values
        int32_t i = 0; // parameter index
        std::array<float, 10> bins {};
    };

    const std::vector<Record>& getRecords() const noexcept { return records; }

    /** The generator of drawValue; tests seed it. */
    juce::Random& getRandom() noexcept { return random; }

private:
    // A file of records for some hundred parameters is a few tens of
    // kilobytes, two levels deep.
    static constexpr size_t maxFileBytes = (size_t) 1 << 20;
    static constexpr int maxDepth = 4;

    void load();
    void save() const;
    Record* find (int index);
    const Record* find (int index) const;

    MyEffect& effect;
    juce::File file;
    std::vector<Record> records;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE (ParameterStats)
};
