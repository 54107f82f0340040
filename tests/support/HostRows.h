#pragma once

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "effect/MyEffect.h"

/*  An effect's parameter table as a host sees it, for the table tests of
    every effect: each row of a new instance through its TrevantParameter,
    the answers for indices outside the table, and tables of the texts of
    values and the values of texts.
*/

/** A row of a new instance: its name, steps, flags, default and the text of
    its current value (null: not checked), and its value where a new
    instance reads back another than its default (below 0: the default). */
struct HostRow
{
    const char* name;
    int steps;
    bool discrete, meta;
    float defaultValue;
    const char* text;
    float value = -1.0f;
};

/** The rows of a table, joined from its parts in index order. */
inline std::vector<HostRow> hostRowsOf (std::initializer_list<std::vector<HostRow>> parts)
{
    std::vector<HostRow> rows;

    for (const auto& part : parts)
        rows.insert (rows.end(), part.begin(), part.end());

    return rows;
}

/** "Preset", "SuperSlider" (its text checked when given) and "InterSpeed"
    of a new instance: the rows that begin every table. */
inline std::vector<HostRow> firstFrameworkHostRows (float interSpeedDefault, const char* superSliderText = nullptr)
{
    return { { "Preset", 16, true, true, 0.0f, " 1" },
             { "SuperSlider", 1024, false, true, 0.0f, superSliderText },
             { "InterSpeed", 1024, false, false, interSpeedDefault, "1.3 s" } };
}

/** "LoadSpeed", "Agitation 1 Ampl", "Agitation 1 Speed" and "Agitation" of
    a new instance, in that order; the last three meta or not. */
inline std::vector<HostRow> loadSpeedAndFirstGeneratorHostRows (bool meta = false)
{
    return { { "LoadSpeed", 2, true, false, 0.0f, "off" },
             { "Agitation 1 Ampl", 1024, false, meta, 0.0f, "0.0 %" },
             { "Agitation 1 Speed", 1024, false, meta, 0.0f, "0.00 s" },
             { "Agitation", 2, true, meta, 0.0f, "off" } };
}

/** The agitation selectors of a new instance, by name. */
inline std::vector<HostRow> selectorHostRows (std::initializer_list<const char*> names)
{
    std::vector<HostRow> rows;

    for (const auto* name : names)
        rows.push_back ({ name, 8, true, false, 0.0f, "1 off" });

    return rows;
}

/** "Agitation 2 Ampl" to "Agitation 4 Ampl", then "Agitation 2 Speed" to
    "Agitation 4 Speed", of a new instance. */
inline std::vector<HostRow> laterGeneratorHostRows()
{
    return { { "Agitation 2 Ampl", 1024, false, false, 0.0f, "0.0 %" },
             { "Agitation 3 Ampl", 1024, false, false, 0.0f, "0.0 %" },
             { "Agitation 4 Ampl", 1024, false, false, 0.0f, "0.0 %" },
             { "Agitation 2 Speed", 1024, false, false, 0.0f, "0.00 s" },
             { "Agitation 3 Speed", 1024, false, false, 0.0f, "0.00 s" },
             { "Agitation 4 Speed", 1024, false, false, 0.0f, "0.00 s" } };
}

/** Every row as the host sees it (none automatable, each holding its
    default or the value given), and outside the table an empty name, 1024 steps, the value and
    default 0, the texts " " and the value 0 of any text. */
inline void expectRowsAsTheHostSeesThem (MyEffect& effect, const std::vector<HostRow>& rows)
{
    const auto& parameters = effect.getParameters();
    ASSERT_EQ (parameters.size(), (int) rows.size());

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = rows[(size_t) i];
        const auto* p = parameters[i];
        SCOPED_TRACE (testing::Message() << "row " << i << " \"" << row.name << "\"");

        EXPECT_EQ (p->getName (4), row.name);
        EXPECT_EQ (p->getNumSteps(), row.steps);
        EXPECT_EQ (p->isDiscrete(), row.discrete);
        EXPECT_EQ (p->isMetaParameter(), row.meta);
        EXPECT_FALSE (p->isAutomatable());
        EXPECT_NEAR (p->getDefaultValue(), row.defaultValue, 1.0e-6f);
        EXPECT_NEAR (p->getValue(), row.value < 0.0f ? row.defaultValue : row.value, 1.0e-6f) << "a new instance holds it";

        if (row.text != nullptr)
        {
            EXPECT_EQ (p->getCurrentValueAsText(), row.text);
        }
    }

    for (const auto index : { (int) rows.size(), -1 })
    {
        SCOPED_TRACE (testing::Message() << "index " << index);
        EXPECT_EQ (effect.getParameterDisplayName (index), "");
        EXPECT_EQ (effect.getNumStepsOfParameter (index), 1024);
        EXPECT_EQ (effect.getParameterValue (index), 0.0f);
        EXPECT_EQ (effect.getParameterDefault (index), 0.0f);
        EXPECT_EQ (effect.getParameterValueText (index), " ");
        EXPECT_EQ (effect.getTextForParameterValue (index, 0.5f, 64), " ");
        EXPECT_EQ (effect.getParameterValueFromText (index, "12"), 0.0f);
    }
}

/** The text a row gives for a value, at the host's length. */
struct ValueText
{
    int index;
    float value;
    const char* text;
    int maxLength = 64;
};

inline void expectTextsOfValues (MyEffect& effect, const std::vector<ValueText>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, c.maxLength), c.text) << "row " << c.index << " at " << c.value;
}

/** The value a row reads from a text. */
struct TextValue
{
    int index;
    const char* text;
    float value;
};

inline void expectValuesOfTexts (MyEffect& effect, const std::vector<TextValue>& cases, float tolerance = 1.0e-6f)
{
    for (const auto& c : cases)
        EXPECT_NEAR (effect.getParameterValueFromText (c.index, c.text), c.value, tolerance) << "row " << c.index << " from \"" << c.text << "\"";
}
