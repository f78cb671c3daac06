#include "search/ClassFileLocator.h"

namespace trovine {

std::string DatabaseClassFileLocator::fileOfClass(std::string_view className) {
    constexpr CategoryFlags kDefinition = FlagClassName | FlagClassDefinition;
    ItemQuery code;  // as ListCodeItemsOf: code, top level and nested
    code.word = std::string(className);
    std::string found;
    bool defined = false;
    database_.VisitItems(code, [&](std::string_view path, CategoryFlags flags) {
        if (!defined && (flags & kDefinition) == kDefinition) {
            found = path;
            defined = true;
        }
    });
    return found;
}

}  // namespace trovine
