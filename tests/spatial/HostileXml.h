#pragma once

#include <string>
#include <vector>

#include <juce_core/juce_core.h>

/** Built as a std::string: juce::String appends one reallocation at a time. */
inline juce::String repeated (const juce::String& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text.toStdString();

    return result;
}

struct Hostile
{
    const char* name;
    juce::String text;
};

/** Documents that no reader of layouts or trajectories may take, made from a
    good one (with a declaration and a "name") and its root and child tags:
    cut short, too long, with references to no character, with entities, with an instruction the parser loops on, nested beyond reason (in
    the open or where a plain count loses its place). */
inline std::vector<Hostile> hostileDocuments (const juce::String& good, const juce::String& root, const juce::String& child)
{
    const auto entities = juce::String ("<!DOCTYPE lolz [<!ENTITY lol \"lol\">")
                          + "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                          + "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>";
    const auto body = good.fromFirstOccurrenceOf ("?>", false, false);
    const auto open = "<" + child + " a='>'>", close = "</" + child + ">";

    return {
        { "empty", {} },
        { "not XML", "points everywhere" },
        { "cut in half", good.substring (0, good.length() / 2) },
        { "a DOCTYPE", "<?xml version=\"1.0\"?>" + entities + body.replace ("name=\"", "name=\"&lol3;") },
        { "above 1 MiB", good + repeated ("<!-- padding padding padding padding padding padding -->", 20000) },
        { "nested without end", "<" + root + ">" + repeated ("<" + child + ">", 200000) },
        { "a reference to NUL", good.replace ("name=\"", "name=\"&#0;") },
        { "a reference beyond Unicode", good.replace ("name=\"", "name=\"&#x110000;") },
        { "a reference cut short", good.replace ("name=\"", "name=\"&#2.0") },
        { "an instruction before text", good.replaceFirstOccurrenceOf ("<" + child + " ", "<?pi?>x<" + child + " ") },
        { "nested behind an attribute without its value", "<" + root + "><" + child + " b\">" + repeated ("<" + child + ">", 200000) + "</" + root + ">" },
        { "nested in quotes and comments", "<" + root + " a=\"/>/>/>\"><!-- " + close + close + " -->" + repeated (open, 100) + repeated (close, 100) + "</" + root + ">" },
    };
}
