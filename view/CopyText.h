// The text "Copy" puts on the clipboard: the preview's selection, after a comment line
// that names the previewed file and the selection's first line ("// path(line)") when
// "AddCopyComment" is on. The comment's line ends in a line feed, as the selection's
// lines do in the preview.
#pragma once

#include <string>
#include <string_view>

namespace trovine {

std::string CopyText(std::string_view selection, std::string_view file, int line, bool addComment);

}  // namespace trovine
