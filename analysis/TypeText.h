// The small type heuristics of the call finder, over C/C++ tokens with white space and
// comments ignored. No parser and no symbol table: a "type" is a text of the form
//     qualifier* NAME ("*" | "&")?
// where the qualifiers are "const", "virtual", "volatile", "static" and "MUTABLE", and
// NAME is one identifier that is not a statement keyword ("return", "else", "throw",
// "new", "delete", "case", "goto", "do"). So "CString", "const CString&" and "CView*"
// are types with the names CString, CString and CView; "CView**", "std::string",
// "unsigned int", "CList<int>" and "return x" are not types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/StatementStream.h"

namespace trovine {

// The type name of the text [begin, end) when it is a type, else nothing.
// Raises the tokenizer's errors for bytes that do not lex.
std::optional<std::string> TypeNameOf(const char* begin, const char* end);
std::optional<std::string> TypeNameOf(std::string_view typeText);

// The declaration test for the identifier the stream stands on: when the text from the
// stream's declaration start to the identifier is a type, the identifier is declared
// with that type. Gives the type text, normalised (contextText without leading blanks),
// so it keeps the blank before the identifier: "CView* pView" and
// "void f(int a, CView* pView)" both declare pView as "CView* ". Nothing for
// "pView = GetView()" or "return pView". REQUIRES: stream.hasToken().
std::optional<std::string> DeclaredTypeAt(const StatementStream& stream);
// The same for the identifier at nameStart whose declaration start is begin.
std::optional<std::string> DeclaredTypeOf(const char* begin, const char* nameStart);

// A look at the raw bytes that saves the global lookups a scan: false only when no
// identifier name in text can pass the declaration test, because every occurrence of
// name's bytes as a whole word lies surely in a comment, or follows, past blanks, a
// byte that cannot end a type (nor a block comment). True whenever the bytes leave a
// doubt: a 0x01 byte (skipped before a token), a line continuation right after an
// identifier byte or a comment mark's byte (an identifier or a mark may run on across
// it), a line before the name holding "/" or "\\" (a comment or a continuation may hide
// what ends it), a quote before a comment mark on its line.
bool MayDeclare(std::string_view text, std::string_view name);

// The class a context belongs to: the identifier just before the first "::" of the
// context text ("CMyView" for "void CMyView::OnDraw(CDC* pDC)"); nothing when the text
// has no "::" or begins with it.
std::optional<std::string> ContextClassName(std::string_view contextText);

}  // namespace trovine
