// The document parser that the layout and trajectory readers share
// (SpatialXml::parse), on any text. After every input:
// - a document it takes is within the cap, holds no DOCTYPE and nests no
//   deeper than the limit, whatever the text did to fool the count made
//   before parsing;
// - every attribute reads as a finite number, or as its fallback, and as a
//   room coordinate that is a finite float;
// - the document written again parses to an equal one (the same elements,
//   attributes and text, however the text is split and spaced), when what
//   the writer gives stays within the cap: its declaration and its
//   references can take a document near the cap beyond it, and the stores
//   never write near it.

#include "FuzzTarget.h"
#include "layouts/LayoutStore.h"
#include "trajectories/TrajectoryStore.h"
#include "xml/SpatialXml.h"

namespace
{
/** The levels of elements, the document element being 1; text counts none. */
int depthOf (const juce::XmlElement& element)
{
    if (element.isTextElement())
        return 0;

    int deepest = 0;

    for (auto* child : element.getChildIterator())
        deepest = std::max (deepest, depthOf (*child));

    return deepest + 1;
}

void requireNumbersRead (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto name = element.getAttributeName (i);
        const auto number = SpatialXml::readNumber (element, name.toRawUTF8(), -2.5);
        fuzzRequire (std::isfinite (number), "every attribute reads as a finite number");
        fuzzRequire (std::isfinite (SpatialXml::readCoordinate (element, name.toRawUTF8())), "every attribute reads as a finite coordinate");
    }

    for (auto* child : element.getChildIterator())
        requireNumbersRead (*child);
}

/** Direct text of an element, its spaces left out: how a writer splits and
    spaces text is its own. */
juce::String textOf (const juce::XmlElement& element)
{
    juce::String text;

    for (auto* child : element.getChildIterator())
        if (child->isTextElement())
            text << child->getText();

    return text.removeCharacters (" \t\r\n");
}

/** The same elements with the same attributes in the same order, and the
    same text in each. */
bool sameDocument (const juce::XmlElement& a, const juce::XmlElement& b)
{
    if (a.getTagName() != b.getTagName() || a.getNumAttributes() != b.getNumAttributes() || textOf (a) != textOf (b))
        return false;

    for (int i = 0; i < a.getNumAttributes(); ++i)
        if (a.getAttributeName (i) != b.getAttributeName (i) || a.getAttributeValue (i) != b.getAttributeValue (i))
            return false;

    auto* x = a.getFirstChildElement();
    auto* y = b.getFirstChildElement();

    for (;; x = x->getNextElement(), y = y->getNextElement())
    {
        while (x != nullptr && x->isTextElement())
            x = x->getNextElement();

        while (y != nullptr && y->isTextElement())
            y = y->getNextElement();

        if (x == nullptr || y == nullptr)
            return x == y;

        if (! sameDocument (*x, *y))
            return false;
    }
}

class SpatialXmlTarget : public FuzzTarget
{
public:
    void writeSeeds (FuzzSeeds& seeds) override;

    void run (const uint8_t* data, size_t size) override
    {
        const auto text = fuzzTextOf (data, size);
        const auto document = SpatialXml::parse (text);

        if (document == nullptr)
            return;

        fuzzRequire (text.getNumBytesAsUTF8() <= SpatialXml::maxDocumentBytes, "a document above the cap is refused");
        fuzzRequire (! text.containsIgnoreCase ("<!DOCTYPE"), "a document with a DOCTYPE is refused");
        fuzzRequire (depthOf (*document) <= SpatialXml::maxDepth, "a document nests no deeper than the limit");

        requireNumbersRead (*document);

        const auto written = document->toString();

        if (written.getNumBytesAsUTF8() > SpatialXml::maxDocumentBytes)
            return;

        const auto again = SpatialXml::parse (written);
        fuzzRequire (again != nullptr, "a document written again parses");
        fuzzRequire (sameDocument (*again, *document), "a document written again parses as it was");
    }
};

void SpatialXmlTarget::writeSeeds (FuzzSeeds& seeds)
{
    auto add = [&seeds] (const juce::String& name, const juce::String& text)
    { seeds.add (name, text.toRawUTF8(), text.getNumBytesAsUTF8()); };

    const LayoutStore layouts { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-fuzz-no-layouts") };
    const TrajectoryStore trajectories;

    add ("layout-five", layouts.getLayoutXml (3));
    add ("layout-octo", layouts.getLayoutXml (4));
    add ("trajectory-star", trajectories.trajectoryToText (3));
    add ("trajectory-spiral", trajectories.trajectoryToText (4));

    // Nested to the limit, and one beyond it; the same hidden from a plain
    // count in comments, CDATA, quoted values and processing instructions.
    juce::String open, close;

    for (int level = 0; level < SpatialXml::maxDepth; ++level)
    {
        open << "<e" << level << " a='>' b=\"/>\">";
        close = "</e" + juce::String (level) + ">" + close;
    }

    add ("nested-limit", open + close);
    add ("nested-beyond", open + "<f/><g><h/></g>" + close);
    add ("nested-hidden", "<a><!-- <b> --><![CDATA[<c>]]><?p <d> ?><e x='<f>'>text &amp; &#60;g&#62;</e></a>");
    add ("nested-behind-broken-attribute", "<a><b c\">" + open + close + "</a>");
    add ("instruction-before-text", "<a><?p?>x<b/></a>");

    // At the cap, which the writer's declaration takes a document of text
    // beyond, and one byte past it.
    const auto letters = [] (size_t bytes)
    { return "<a>" + juce::String::repeatedString ("x", (int) bytes - 7) + "</a>"; };

    add ("text-at-cap", letters (SpatialXml::maxDocumentBytes));
    add ("text-past-cap", letters (SpatialXml::maxDocumentBytes + 1));
    add ("layout-at-cap", fuzzPaddedTo (layouts.getLayoutXml (4), SpatialXml::maxDocumentBytes));
    add ("doctype", "<!DOCTYPE a [<!ENTITY b \"<c><c/></c>\">]><a>&b;</a>");
}
} // namespace

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<SpatialXmlTarget>();
}
