#pragma once

#include <gtest/gtest.h>

#include "osc/CodecOSC.h"

/** A port for the current test case to search from, spread by its name so
    that test cases running in parallel rarely meet. */
inline int portBaseForThisTest()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto name = juce::String (info->test_suite_name()) + "." + info->name();
    return 20000 + (int) ((uint32_t) name.hashCode() % 35000u);
}

/** Opens the endpoint on the first free port from portBaseForThisTest(). */
inline bool openOnTestPort (CodecOSC& endpoint)
{
    endpoint.setPortSearchBase (portBaseForThisTest());
    return endpoint.openLocalPort (0);
}
