#include "search/ClassFileLocator.h"

namespace trovine {

std::string DatabaseClassFileLocator::fileOfClass(std::string_view className) {
    constexpr CategoryFlags kDefinition = FlagClassName | FlagClassDefinition;
    ItemQuery code;  // as ListCodeItemsOf: code, top level and nested
    code.word = std::string(className);
    std::string found;  // listed paths are never empty
    database_.VisitItems(code, [&found](std::string_view path, CategoryFlags flags) {
        if (found.empty() && (flags & kDefinition) == kDefinition) {
            found = path;
        }
    });
    return found;
}

}  // namespace trovine
