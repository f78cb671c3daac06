// The text "Copy" puts on the clipboard: the preview's selection, after a comment line
// that names the previewed file and the selection's first line ("// path(line)") when
// "AddCopyComment" is on. Lines end in CR LF, as other programs' pastes expect.
#pragma once

#include <string>
#include <string_view>

namespace trovine {

std::string CopyText(std::string_view selection, std::string_view file, int line, bool addComment);

}  // namespace trovine
