#include "search/ClassFileLocator.h"

namespace trovine {

std::string DatabaseClassFileLocator::fileOfClass(std::string_view className) {
    constexpr CategoryFlags kDefinition = FlagClassName | FlagClassDefinition;
    const std::unique_ptr<ItemList> items = database_.ListCodeItemsOf(className, false);
    for (ItemListEntry& entry : *items) {
        if ((entry.flags & kDefinition) == kDefinition) {
            return std::move(entry.path);
        }
    }
    return {};
}

}  // namespace trovine
