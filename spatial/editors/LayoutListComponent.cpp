/*
 * Gives the shared slot list its menu texts, closing tag and size limit for speaker layouts.
 */
#include "LayoutListComponent.h"

#include "xml/SpatialXml.h"

namespace
{
const SlotListComponent::ClipboardKind clipboardKind { "One Layout", "All Layouts", "Copy all layouts", "Paste All Layouts", "</Speakers>", SpatialXml::maxDocumentBytes };
} // namespace

LayoutListComponent::LayoutListComponent()
    : SlotListComponent ("layout list", clipboardKind)
{
}
