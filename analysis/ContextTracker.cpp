/*
 * Follows the tokens of a C++ or Java text and keeps the start, end and line of the context they
 * stand in, such as a function, a class or a preprocessor line. A header starts at an identifier
 * on the current level; later tokens set its end, and a closing brace, a semicolon or an end word
 * on that level clears it. With modern_ set, the kind of header is tracked too, so class bodies
 * raise the level and namespace braces open no context. takesBrace must be asked about a brace
 * before follow sees it, since follow would set the context's end there.
 */
#include "analysis/ContextTracker.h"

#include "Utils/Message.h"
#include "analysis/EndContextWords.h"
#include "analysis/TokenStream.h"

namespace trovine {

namespace {

bool IsEndContextIdentifier(const Token& token) {
    if (token.kind != kIdentifier) {
        return false;
    }
    // A word split by a line continuation is joined first, since its raw bytes would not match the
    // word list.
    if (token.continued) {
        return IsEndContextWord(RemoveLineContinuations(token.bytes()));
    }
    return IsEndContextWord(token.bytes());
}

bool IsIdentifier(const Token& token, std::string_view text) {
    return token.kind == kIdentifier && token.bytes() == text;
}

}  // namespace

// Forgets only the context being read. level_, the scopes and transparentBlocks_ stay, so
// enclosing class bodies and namespaces remain open.
template <Language L>
void ContextTracker<L>::clearContext() {
    inDirective_ = false;
    hashPosition_ = nullptr;
    contextStart_ = nullptr;
    contextEnd_ = nullptr;
    contextLine_ = 0;
    closed_ = false;
    header_ = Header::Other;
}

template <Language L>
typename ContextTracker<L>::Header ContextTracker<L>::classHeader(std::string_view word) {
    // Most identifiers are told apart by their first byte.
    switch (word.empty() ? '\0' : word[0]) {
        case 'c':
            return word == "class" ? Header::Class : Header::Other;
        case 's':
            return L == Language::Cpp && word == "struct" ? Header::Class : Header::Other;
        case 'u':
            return L == Language::Cpp && word == "union" ? Header::Class : Header::Other;
        case 'i':
            return L == Language::Java && word == "interface" ? Header::Class : Header::Other;
        case 'e':
            if (word != "enum") {
                return Header::Other;
            }
            // In C++ an enum has a kind of its own, so that the "class" in "enum class E" does not
            // make its body a scope. A Java enum can hold methods and is treated as a class.
            return L == Language::Cpp ? Header::Enum : Header::Class;
        default:
            return Header::Other;
    }
}

// "namespace", "inline" and "extern" count only as a header's first token and outside class
// bodies; any other start is judged by classHeader.
template <Language L>
typename ContextTracker<L>::Header ContextTracker<L>::startingHeader(const Token& token) const {
    if constexpr (L == Language::Cpp) {
        if (level_ == 0) {
            if (IsIdentifier(token, "namespace")) {
                return Header::Namespace;
            }
            if (IsIdentifier(token, "inline")) {
                return Header::Inline;
            }
            if (IsIdentifier(token, "extern")) {
                return Header::Extern;
            }
        }
    }
    return classHeader(token.bytes());
}

// Moves the kind on with each token that is not blank or comment. "inline namespace v1" goes from
// Inline to Namespace, and 'extern "C"' from Extern to Linkage. Linkage falls back to Other at the
// next token, so a single declaration after the string is read as usual.
template <Language L>
void ContextTracker<L>::noteHeaderToken(const Token& token) {
    if (IsBlankOrComment(token.kind)) {
        return;
    }
    switch (header_) {
        case Header::Inline:
            header_ = IsIdentifier(token, "namespace") ? Header::Namespace : Header::Other;
            break;
        case Header::Extern:
            header_ = token.kind == kStringLiteral ? Header::Linkage : Header::Other;
            break;
        case Header::Namespace:
            if (token.kind != kIdentifier && token.kind != kColonColon) {
                // A namespace header holds only names and "::", so "namespace a = b;" stops being
                // one at the "=".
                header_ = Header::Other;
            }
            break;
        case Header::Linkage:
            header_ = Header::Other;
            break;
        case Header::Other:
            if (token.kind == kIdentifier) {
                header_ = classHeader(token.bytes());
            }
            break;
        case Header::Class:
        case Header::Enum:
            if (token.kind == kLeftParenthesis) {
                header_ = Header::Other;  // a function's parameter list: no class body follows
            }
            break;
    }
}

// Saves the class's header as a scope and raises level_ by 2, the depth one brace adds, so members
// are then read as contexts of their own. When the scopes are full it changes nothing, and the
// caller keeps the whole class as one context.
template <Language L>
bool ContextTracker<L>::enterScope(const char* end) {
    if (scopeCount_ == kMaxScopes) {
        return false;
    }
    scopes_[scopeCount_++] = Scope{contextStart_, end, contextLine_};
    level_ += 2;
    clearContext();
    return true;
}

// Tells whether a brace belongs to a namespace or linkage block and counts the open ones. No depth
// is passed in, so a "}" that closes a function body must not be offered here: it would be taken
// for the end of the block.
template <Language L>
bool ContextTracker<L>::takesBrace(TokenKind kind) {
    if (level_ != 0) {
        return false;
    }
    if (kind == kLeftBrace) {
        if (!contextStart_ || contextEnd_ ||
            (header_ != Header::Namespace && header_ != Header::Linkage)) {
            return false;
        }
        ++transparentBlocks_;
    } else {
        if (transparentBlocks_ == 0) {
            return false;
        }
        --transparentBlocks_;
    }
    clearContext();  // the block opens no context, and what it holds ends with it
    return true;
}

template <Language L>
void ContextTracker<L>::follow(const Token& token) {
    constexpr bool kDirectives = L == Language::Cpp;
    if (kDirectives && inDirectiveBody() && token.kind == kWhiteSpaceWithNewline) {
        clearContext();  // the preprocessor line has ended
    }
    // A closing brace carries the depth outside it: in a class at depth 0 level_ is 2, and the
    // class's "}" comes with depth 0.
    if (level_ > 0 && token.depth < level_) {  // the class body has ended
        --scopeCount_;
        level_ -= 2;
        clearContext();
        return;
    }
    if (contextStart_ && !contextEnd_) {  // a header is being read
        // Opening tokens already include their own step, 1 for "(" and 2 for "{". In "int f(int a)
        // {" the "(" sets a first end, and the ")" back at depth 0 moves it behind the parameter
        // list and closes the header.
        const int depth = token.depth - level_;
        switch (token.kind) {
            case kLeftBrace:
                if (depth == 2) {
                    if (header_ == Header::Class && enterScope(token.start)) {
                        return;
                    }
                    contextEnd_ = token.start;
                    closed_ = true;
                }
                break;
            case kLeftParenthesis:
                if (depth == 1) {
                    contextEnd_ = token.start;  // the parameter list follows
                }
                break;
            case kColon:
                if (depth == 0) {
                    // A nested "class B : A" is exempt, because its ":" ends the header and the
                    // body is still to come.
                    if (level_ > 0 && header_ != Header::Class) {
                        clearContext();  // an access specifier or a bit field in a class body
                        return;
                    }
                    contextEnd_ = token.start;
                    closed_ = true;
                }
                break;
            case kSemicolon:
                if (depth == 0) {
                    clearContext();  // a declaration, not a definition
                    return;
                }
                break;
            default:
                break;
        }
        // Only an identifier can tell what a header of no known kind opens.
        if (modern_ && (header_ != Header::Other || token.kind == kIdentifier)) {
            noteHeaderToken(token);
        }
        return;
    }
    if (header_ == Header::Class && token.kind == kLeftBrace && token.depth == level_ + 2 &&
        enterScope(contextEnd_)) {
        return;  // the body of a class whose header ended at a ":"
    }
    if (token.depth != level_) {
        return;
    }
    if (!contextStart_ && !inDirective_) {
        if (kDirectives && token.kind == kHash) {
            inDirective_ = true;
            hashPosition_ = token.start;
        } else if (token.kind == kIdentifier || (level_ > 0 && token.kind == kTilde)) {
            // In a class body a destructor's header starts at its "~".
            contextStart_ = token.start;
            contextEnd_ = nullptr;
            contextLine_ = token.line;
            if (modern_) {
                header_ = startingHeader(token);
            }
        }
        return;
    }
    if (inDirective_) {
        if (hashPosition_) {
            if (token.kind == kWhiteSpace) {
                return;
            }
            if (token.kind == kIdentifier) {  // the directive's name
                // Both ends are set together, so the header branch above does not take the
                // directive for an open header. For "# define" the context runs from the "#" to
                // the end of the name.
                contextStart_ = hashPosition_;
                contextEnd_ = token.end;
                contextLine_ = token.line;
            }
            hashPosition_ = nullptr;
        } else if (token.kind == kWhiteSpaceWithNewline) {
            clearContext();
        }
        return;
    }
    // The branches above have returned for no context, an open header and a directive, so both
    // ends must be set here.
    if (!contextStart_ || !contextEnd_) {
        RaiseMessage("invalid internal state");
    }
    if (!closed_) {
        if (token.kind == kRightParenthesis) {  // the parameter list is complete
            contextEnd_ = token.end;
            closed_ = true;
        }
        return;
    }
    // Only tokens on the current level get this far, so semicolons and braces inside the body do
    // not end the definition.
    if (token.kind == kRightBrace || token.kind == kSemicolon || IsEndContextIdentifier(token)) {
        clearContext();  // the definition is over
    }
}

// The member templates are defined in this source file, so each language that other files use has
// to be instantiated here to link.
template class ContextTracker<Language::Cpp>;
template class ContextTracker<Language::Java>;

}  // namespace trovine
