#include "analysis/ContextTracker.h"

#include "Utils/Message.h"
#include "analysis/EndContextWords.h"

namespace trovine {

namespace {

bool IsEndContextIdentifier(const Token& token) {
    if (token.kind != kIdentifier) {
        return false;
    }
    if (token.continued) {
        return IsEndContextWord(RemoveLineContinuations(token.bytes()));
    }
    return IsEndContextWord(token.bytes());
}

}  // namespace

template <Language L>
void ContextTracker<L>::follow(const Token& token) {
    constexpr bool kDirectives = L == Language::Cpp;
    if (kDirectives && inDirectiveBody() && token.kind == kWhiteSpaceWithNewline) {
        reset();  // the preprocessor line has ended
    }
    if (contextStart_ && !contextEnd_) {  // a header is being read
        switch (token.kind) {
            case kLeftBrace:
                if (token.depth == 2) {
                    contextEnd_ = token.start;
                    closed_ = true;
                }
                break;
            case kLeftParenthesis:
                if (token.depth == 1) {
                    contextEnd_ = token.start;  // the parameter list follows
                }
                break;
            case kColon:
                if (token.depth == 0) {
                    contextEnd_ = token.start;
                    closed_ = true;
                }
                break;
            case kSemicolon:
                if (token.depth == 0) {
                    reset();  // a declaration, not a definition
                }
                break;
            default:
                break;
        }
        return;
    }
    if (token.depth != 0) {
        return;
    }
    if (!contextStart_ && !inDirective_) {
        if (kDirectives && token.kind == kHash) {
            inDirective_ = true;
            hashPosition_ = token.start;
        } else if (token.kind == kIdentifier) {
            contextStart_ = token.start;
            contextEnd_ = nullptr;
            contextLine_ = token.line;
        }
        return;
    }
    if (inDirective_) {
        if (hashPosition_) {
            if (token.kind == kWhiteSpace) {
                return;
            }
            if (token.kind == kIdentifier) {  // the directive's name
                contextStart_ = hashPosition_;
                contextEnd_ = token.end;
                contextLine_ = token.line;
            }
            hashPosition_ = nullptr;
        } else if (token.kind == kWhiteSpaceWithNewline) {
            reset();
        }
        return;
    }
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
    if (token.kind == kRightBrace || token.kind == kSemicolon || IsEndContextIdentifier(token)) {
        reset();  // the definition is over
    }
}

template class ContextTracker<Language::Cpp>;
template class ContextTracker<Language::Java>;

}  // namespace trovine
