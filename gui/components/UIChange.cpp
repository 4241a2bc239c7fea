#include <gui/components/UIChange.h>

#include <optional>

namespace {

std::optional<TXMLProductionType>& skinDocument()
{
    static std::optional<TXMLProductionType> document;
    return document;
}

} // namespace

void LoadSkin(const String& file_name)
{
    skinDocument() = LoadProductionDocument(file_name);
}

const TXMLProductionType* SkinDocument()
{
    const std::optional<TXMLProductionType>& document = skinDocument();
    return document ? &*document : nullptr;
}
