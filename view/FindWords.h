// FindWords: the words that "Find selection" (F2) and "Find context" (Shift+F2) list,
// taken from the preview pane's selection and from the selected item-list line's
// context. Pure text functions; the window lists the items of the word returned when
// it is not empty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trovine {

// The word of Find selection: the first identifier (from the first letter or "_", then
// letters, digits and "_") of selectedText. When selectedText is empty, the caret's
// word is used instead: the run of letters, digits and "_" in lineText (the caret's
// line, UTF-8) on which the caret stands, caretColumn being the caret's character
// index in that line as the widget counts it (UTF-16 code units). "" when there is no
// identifier, or the caret stands on no word character.
std::string FindSelectionWord(std::string_view selectedText, std::string_view lineText,
                              std::size_t caretColumn);

// The word of Find context: the last identifier before the first "(" of a context
// text, read as C++ tokens (so names in comments and strings do not count), or before
// its end when it has no "(" (a text cut inside a literal or comment ends there).
// "int CFoo::Bar(int x)" gives "Bar". "" when none.
std::string ContextName(std::string_view context);

}  // namespace trovine
