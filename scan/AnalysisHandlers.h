// The handlers a database's analysis reads its files with, besides the language
// handlers of HandlerFactoryFor: the text handler that the modern analysis falls back
// to for a file its tokenizer cannot read, and the handlers that list a file's items
// as the scan indexed it.
#pragma once

#include <memory>
#include <string_view>

#include "analysis/Analysis.h"
#include "analysis/SourceScanner.h"

namespace trovine {

// A TextScanner over the whole of text, giving every word FlagCode and FlagLevel0 (as
// createScanner reads a file that is no source), standing on its first word.
std::unique_ptr<SourceScanner> TextFallbackHandler(std::string_view text);

// The handlers that list items: HandlerFactoryFor(analysis), except that in the modern
// analysis a file whose handler raises anywhere in its text is read by
// TextFallbackHandler, as the scan indexed it. That handler walks the file once to find
// out before it is handed over.
HandlerFactory ListingHandlersFor(Analysis analysis);

}  // namespace trovine
