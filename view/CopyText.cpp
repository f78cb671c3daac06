/*
 * Builds the text to copy; without the comment line the selection is returned unchanged, with no
 * line feed added.
 */
#include "view/CopyText.h"

namespace trovine {

std::string CopyText(std::string_view selection, std::string_view file, int line, bool addComment) {
    if (!addComment) {
        return std::string(selection);
    }
    return "// " + std::string(file) + "(" + std::to_string(line) + ")\n" + std::string(selection) +
           "\n";
}

}  // namespace trovine
