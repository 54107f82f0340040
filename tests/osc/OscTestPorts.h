#pragma once

#include <gtest/gtest.h>

#include "osc/CodecOSC.h"

/** A port for the current test case to search from, spread by its name so
    that test cases running in parallel rarely meet. A case and its
    sanitised twin, which share a name and may well run at once, search
    halves of their own. The bases stay below the system's ephemeral ports
    (32768 up), where the test clients bind: an endpoint's probes, which go
    to a hundred ports from its own, would otherwise land on a client of
    another test and be taken for replies. */
inline int portBaseForThisTest()
{
#if TREVANT_SANITIZED
    constexpr int half = 6000;
#else
    constexpr int half = 0;
#endif

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto name = juce::String (info->test_suite_name()) + "." + info->name();
    return 20000 + half + (int) ((uint32_t) name.hashCode() % 6000u);
}

/** Opens the endpoint on the first free port from portBaseForThisTest(). */
inline bool openOnTestPort (CodecOSC& endpoint)
{
    endpoint.setPortSearchBase (portBaseForThisTest());
    return endpoint.openLocalPort (0);
}
