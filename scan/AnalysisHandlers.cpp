/*
 * Chooses how a file's items are listed: the modern analysis gets a handler tried out on the whole
 * text first, others get the one from HandlerFactoryFor.
 */
#include "scan/AnalysisHandlers.h"

#include "Utils/CategoryFlags.h"
#include "Utils/Message.h"
#include "analysis/LanguageScanners.h"
#include "analysis/TextScanner.h"

namespace trovine {
namespace {

// Takes the words of a walk and keeps none.
class NoWords final : public WordSink {
public:
    void addWord(std::string_view, CategoryFlags) override {}
};

std::unique_ptr<SourceScanner> ModernListingHandler(std::string_view path, std::string_view text) {
    try {
        std::unique_ptr<SourceScanner> handler = createModernScanner(path, text);
        // The trial walk makes a MessageException from anywhere in the text surface inside this
        // try, where the handler can still be replaced, rather than during the caller's listing.
        NoWords none;
        handler->reset();
        handler->collectWords(none);
        // Rewinds after the walk, so the caller starts from the beginning.
        handler->reset();
        return handler;
    } catch (const MessageException&) {
        return TextFallbackHandler(text);
    }
}

}  // namespace

std::unique_ptr<SourceScanner> TextFallbackHandler(std::string_view text) {
    return std::make_unique<TextScanner>(text.data(), text.data() + text.size(),
                                         FlagCode | FlagLevel0);
}

HandlerFactory ListingHandlersFor(Analysis analysis) {
    if (analysis == Analysis::Modern) {
        return ModernListingHandler;
    }
    return HandlerFactoryFor(analysis);
}

}  // namespace trovine
