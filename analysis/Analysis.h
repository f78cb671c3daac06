// Analysis: how a database reads its source files. "classic" is the analysis every
// database made before the choice existed keeps, word for word; "modern" (the default of
// new databases) reads today's C++ and Java: namespaces that add no depth, member
// functions as contexts of their own, numbers as single words, and files the tokenizer
// cannot read indexed as text. The choice is the database's; the handlers, the scan and
// the call finder follow it.
#pragma once

#include <optional>
#include <string_view>

namespace trovine {

enum class Analysis { Classic, Modern };

// "classic" or "modern".
std::string_view AnalysisName(Analysis analysis);
// The analysis named name (exactly "classic" or "modern"); nothing for any other text.
std::optional<Analysis> ParseAnalysis(std::string_view name);

}  // namespace trovine
