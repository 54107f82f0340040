/*
 * Compares an OSC address pattern with an address, symbol by symbol. oscPatternMatches checks the
 * leading slashes, splits both texts with splitSymbols and compares the counts; symbolMatches then
 * has tokenise turn a pattern symbol into tokens and runs them over the address symbol. As the
 * split comes before the wildcards are read, a wildcard cannot reach across a '/'. A malformed
 * symbol counts as no match rather than as an error.
 */
#include "OscPattern.h"

#include <bitset>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
// One step of a pattern symbol. Only the field that belongs to kind is filled: character for a
// literal, characters for a charSet, strings for a stringSet.
struct Token
{
    enum class Kind
    {
        literal,
        anyChar,
        anyRun,
        charSet,
        stringSet
    };

    Kind kind = Kind::literal;
    char character = 0;
    std::bitset<256> characters;
    std::vector<std::string> strings;
};

bool tokenise (std::string_view pattern, std::vector<Token>& tokens)
{
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const auto c = pattern[i];
        Token token;

        if (c == '?')
        {
            token.kind = Token::Kind::anyChar;
        }
        else if (c == '*')
        {
            // A run of stars means the same as one, so "**" gives a single token and saves a pass.
            if (! tokens.empty() && tokens.back().kind == Token::Kind::anyRun)
                continue;

            token.kind = Token::Kind::anyRun;
        }
        else if (c == '[')
        {
            token.kind = Token::Kind::charSet;
            auto j = i + 1;
            const auto negated = j < pattern.size() && pattern[j] == '!';

            if (negated)
                ++j;

            for (; j < pattern.size() && pattern[j] != ']'; ++j)
            {
                const auto low = (unsigned char) pattern[j];

                // "a-z" is a range; a '-' before the closing bracket is itself.
                if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']')
                {
                    // The counter is wider than a char, so a range that ends at 255 still stops.
                    // "a-c" sets the bits 97 to 99; a range written backwards sets none.
                    for (unsigned k = low; k <= (unsigned char) pattern[j + 2]; ++k)
                        token.characters.set (k);

                    j += 2;
                }
                else
                {
                    token.characters.set (low);
                }
            }

            if (j >= pattern.size())
                return false;

            // Flips all 256 bits, so "[!a]" accepts bytes other than 'a', while an empty "[]"
            // accepts none.
            if (negated)
                token.characters.flip();

            i = j;
        }
        else if (c == '{')
        {
            token.kind = Token::Kind::stringSet;
            std::string current;
            auto j = i + 1;

            for (; j < pattern.size() && pattern[j] != '}'; ++j)
            {
                if (pattern[j] == ',')
                    token.strings.push_back (std::exchange (current, {}));
                else
                    current += pattern[j];
            }

            if (j >= pattern.size())
                return false;

            // The last alternative has no comma after it and is added here. "{a,}" gives "a" and
            // an empty string, which matches without using up a character.
            token.strings.push_back (current);
            i = j;
        }
        else if (c == ']' || c == '}')
        {
            return false;
        }
        else
        {
            token.character = c;
        }

        tokens.push_back (std::move (token));
    }

    return true;
}

// Walks the pattern's tokens once, keeping the set of address positions
// reachable so far, so that no combination of wildcards can backtrack.
bool symbolMatches (std::string_view pattern, std::string_view target)
{
    std::vector<Token> tokens;

    if (! tokenise (pattern, tokens))
        return false;

    // Entry j says that the tokens so far can account for the first j characters, hence n + 1
    // entries. For "a*c" and "abc" the set goes from 0 to 1, then to 1, 2, 3 and after 'c' to 3,
    // which is n, so the symbols match.
    const auto n = target.size();
    std::vector<char> reachable (n + 1, 0), next (n + 1, 0);
    reachable[0] = 1;

    for (const auto& token : tokens)
    {
        std::fill (next.begin(), next.end(), 0);
        auto anyReached = false;

        for (size_t j = 0; j <= n; ++j)
        {
            if (! reachable[j])
                continue;

            switch (token.kind)
            {
                case Token::Kind::literal:
                    if (j < n && target[j] == token.character)
                        next[j + 1] = 1;
                    break;

                case Token::Kind::anyChar:
                    if (j < n)
                        next[j + 1] = 1;
                    break;

                case Token::Kind::charSet:
                    if (j < n && token.characters.test ((unsigned char) target[j]))
                        next[j + 1] = 1;
                    break;

                case Token::Kind::stringSet:
                    // An alternative longer than the rest of the target compares unequal, so the
                    // index stays within next.
                    for (const auto& s : token.strings)
                        if (target.substr (j).substr (0, s.size()) == s)
                            next[j + s.size()] = 1;
                    break;

                case Token::Kind::anyRun:
                    std::fill (next.begin() + (std::ptrdiff_t) j, next.end(), 1);
                    break;
            }
        }

        for (auto r : next)
            anyReached = anyReached || r != 0;

        if (! anyReached)
            return false;

        std::swap (reachable, next);
    }

    return reachable[n] != 0;
}

std::vector<std::string_view> splitSymbols (std::string_view address)
{
    // The views point into the caller's text, which must outlive them. The leading slash is
    // skipped, so "/a/b" gives "a" and "b", and "/a/" gives "a" and an empty symbol.
    std::vector<std::string_view> symbols;
    size_t start = 1;

    for (;;)
    {
        const auto end = address.find ('/', start);
        symbols.push_back (address.substr (start, end == std::string_view::npos ? std::string_view::npos : end - start));

        if (end == std::string_view::npos)
            return symbols;

        start = end + 1;
    }
}
} // namespace

bool oscPatternMatches (const juce::String& pattern, const juce::String& address)
{
    const std::string patternText = pattern.toStdString(), addressText = address.toStdString();

    if (patternText.empty() || addressText.empty() || patternText[0] != '/' || addressText[0] != '/')
        return false;

    const auto patternSymbols = splitSymbols (patternText);
    const auto addressSymbols = splitSymbols (addressText);

    if (patternSymbols.size() != addressSymbols.size())
        return false;

    for (size_t i = 0; i < patternSymbols.size(); ++i)
        if (! symbolMatches (patternSymbols[i], addressSymbols[i]))
            return false;

    return true;
}
