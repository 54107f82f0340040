/*
 * Checks oscPatternMatches, first against a table of patterns and addresses with the expected
 * answer, then with patterns built to make a backtracking matcher run practically forever. The
 * first test fixes the meaning of each wildcard, the second that the answer comes quickly.
 */
#include <gtest/gtest.h>

#include "osc/OscPattern.h"

// A pattern has to cover the whole address, letter case included. A malformed pattern is no error
// of its own but simply matches nothing.
TEST (OscPattern, MatchesByTheOscRules)
{
    struct Case
    {
        const char* pattern;
        const char* address;
        bool matches;
    };

    const Case cases[] = {
        { "/TrevantTools/isAlive", "/TrevantTools/isAlive", true },
        { "/TrevantTools/isalive", "/TrevantTools/isAlive", false },
        { "/TrevantTools/isAlive", "/TrevantTools/isAliveX", false },
        { "/TrevantTools/*", "/TrevantTools/isAlive", true },
        { "/*", "/TrevantTools/isAlive", false },
        { "/*/isAlive", "/TrevantTools/isAlive", true },
        { "/TrevantTools/get*Values", "/TrevantTools/getAllParametersValues", true },
        { "/TrevantTools/get*Values", "/TrevantTools/getParameterValues", true },
        { "/TrevantTools/get*Values", "/TrevantTools/getParameterValue", false },
        { "/TrevantTools/is?live", "/TrevantTools/isAlive", true },
        { "/TrevantTools/is?Alive", "/TrevantTools/isAlive", false },
        { "/TrevantTools/is[A-Z]live", "/TrevantTools/isAlive", true },
        { "/TrevantTools/is[!A-Z]live", "/TrevantTools/isAlive", false },
        { "/TrevantTools/is[!a-z]live", "/TrevantTools/isAlive", true },
        { "/TrevantTools/is[xA]live", "/TrevantTools/isAlive", true },
        { "/TrevantTools/is[A-]live", "/TrevantTools/isAlive", true },
        { "/TrevantTools/is[-]Alive", "/TrevantTools/is-Alive", true },
        { "/TrevantTools/{isAlive,identify}", "/TrevantTools/identify", true },
        { "/TrevantTools/{is,get}Alive", "/TrevantTools/isAlive", true },
        { "/TrevantTools/{get,set}Alive", "/TrevantTools/isAlive", false },
        { "/TrevantTools/*{Alive}", "/TrevantTools/isAlive", true },
        { "/TrevantTools/{}isAlive", "/TrevantTools/isAlive", true },
        { "/TrevantTools/is[Alive", "/TrevantTools/isAlive", false },
        { "/TrevantTools/is{Alive", "/TrevantTools/isAlive", false },
        { "/TrevantTools/isAlive]", "/TrevantTools/isAlive]", false },
        { "//TrevantTools/isAlive", "/TrevantTools/isAlive", false },
        { "TrevantTools/isAlive", "TrevantTools/isAlive", false },
        { "", "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (oscPatternMatches (c.pattern, c.address), c.matches) << c.pattern << " against " << c.address;
}

TEST (OscPattern, WildcardsThatWouldBacktrackStillFinish)
{
    // Each of these takes exponential time in a matcher that tries every
    // split of the address; here they return at once.
    const juce::String address = "/TrevantTools/getAllParametersValuesXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

    // The address has no capital Y, so no split can succeed and a naive matcher would have to try
    // them all before giving up.
    EXPECT_FALSE (oscPatternMatches ("/TrevantTools/" + juce::String::repeatedString ("*X", 40) + "*Y", address));
    EXPECT_FALSE (oscPatternMatches ("/TrevantTools/" + juce::String::repeatedString ("[XX]", 60) + "Y", address));
    EXPECT_FALSE (oscPatternMatches ("/TrevantTools/getAllParametersValues" + juce::String::repeatedString ("{X,X,X}", 43) + "Y",
                                     address));
    // The matching counterpart: forty question marks take forty characters, the stars between them
    // may stay empty, and the last star takes the rest.
    EXPECT_TRUE (oscPatternMatches ("/TrevantTools/" + juce::String::repeatedString ("*?", 40) + "*", address));
}
