// The small type heuristics of the call finder, over C/C++ tokens with white space and
// comments ignored. No parser and no symbol table: a "type" is a text of the form
//     qualifier* NAME ("*" | "&")?
// where the qualifiers are "const", "virtual", "volatile", "static" and "MUTABLE", and
// NAME is one identifier that is not a statement keyword ("return", "else", "throw",
// "new", "delete", "case", "goto", "do"). So "CString", "const CString&" and "CView*"
// are types with the names CString, CString and CView; "CView**", "std::string",
// "unsigned int", "CList<int>" and "return x" are not types.
//
// The modern analysis reads today's C++ as well: a type is
//     qualifier* "::"? NAME TEMPLATE? ("::" NAME TEMPLATE?)* ("*" | "&" | "&&")?
// where TEMPLATE is a "<" ... ">" group with anything but braces and ";" in it, and the
// qualifiers add "constexpr", "inline", "mutable" and "typename". The type text stays
// as written ("const ns::Foo& ", "std::vector<ns::Foo> "); its type name is the class
// the class locator can look for: the last NAME ("Foo" for "ns::Foo*"), or, when that
// names a standard smart pointer, optional or container of one element type
// ("std::unique_ptr", "std::vector", ...), the type name of its first template argument
// unless that is a fundamental type ("Foo" for "std::vector<ns::Foo>", "vector" for
// "std::vector<int>"). A variable declared "auto" takes the type of its initializer
// when that names one: "auto x = ns::Foo(1)" and "auto x = ns::Foo{1}" give "ns::Foo",
// "auto p = new ns::Foo(1)" gives "ns::Foo*", and
// "auto p = std::make_unique<ns::Foo>(1)" (or make_shared) gives "ns::Foo".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/Analysis.h"
#include "analysis/StatementStream.h"

namespace trovine {

// The type name of the text [begin, end) when it is a type, else nothing.
// Raises the tokenizer's errors for bytes that do not lex.
std::optional<std::string> TypeNameOf(const char* begin, const char* end,
                                      Analysis analysis = Analysis::Classic);
std::optional<std::string> TypeNameOf(std::string_view typeText,
                                      Analysis analysis = Analysis::Classic);

// The declaration test for the identifier the stream stands on: when the text from the
// stream's declaration start to the identifier is a type, the identifier is declared
// with that type. Gives the type text, normalised (contextText without leading blanks),
// so it keeps the blank before the identifier: "CView* pView" and
// "void f(int a, CView* pView)" both declare pView as "CView* ". Nothing for
// "pView = GetView()" or "return pView". REQUIRES: stream.hasToken().
std::optional<std::string> DeclaredTypeAt(const StatementStream& stream,
                                          Analysis analysis = Analysis::Classic);
// The same for the identifier at nameStart whose declaration start is begin; the modern
// analysis reads an "auto" declaration's initializer, up to textEnd at most.
std::optional<std::string> DeclaredTypeOf(const char* begin, const char* nameStart,
                                          const char* textEnd,
                                          Analysis analysis = Analysis::Classic);

// A look at the raw bytes that saves the global lookups a scan: false only when no
// identifier name in text can pass the declaration test, because every occurrence of
// name's bytes as a whole word lies surely in a comment, or follows, past blanks, a
// byte that cannot end a type (nor a block comment). True whenever the bytes leave a
// doubt: a 0x01 byte (skipped before a token), a line continuation right after an
// identifier byte or a comment mark's byte (an identifier or a mark may run on across
// it), a line before the name holding "/" or "\\" (a comment or a continuation may hide
// what ends it), a quote before a comment mark on its line.
// In the modern analysis a ">" may end a type too.
bool MayDeclare(std::string_view text, std::string_view name,
                Analysis analysis = Analysis::Classic);

// The class a context belongs to: the identifier just before the first "::" of the
// context text ("CMyView" for "void CMyView::OnDraw(CDC* pDC)"); nothing when the text
// has no "::" or begins with it. The modern analysis takes the qualified name before the
// last "::" of the defined name, without template arguments: "ns::Foo" for
// "void ns::Foo::Run(int n)" and "Foo" for "void Foo<T>::Run()".
std::optional<std::string> ContextClassName(std::string_view contextText,
                                            Analysis analysis = Analysis::Classic);

}  // namespace trovine
