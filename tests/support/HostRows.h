#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "effect/MyEffect.h"

/*  An effect's parameter table as a host sees it, for the table tests of
    every effect: each row of a new instance through its TrevantParameter,
    and the answers for indices outside the table.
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
