#include "search/CallFinder.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <latch>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "Utils/ErrorReport.h"
#include "Utils/Message.h"
#include "Utils/ResultSlot.h"
#include "Utils/SourceText.h"
#include "Utils/TextUtil.h"
#include "analysis/StatementStream.h"
#include "analysis/TypeText.h"
#include "search/FileTextCache.h"
#include "search/ModernContexts.h"

namespace trovine {

namespace {

constexpr std::string_view kGlobalScope = "global scope";
constexpr std::string_view kClassPrefix = "class ";

// The current token is the identifier word (line continuations removed).
bool IsIdentifier(const StatementStream& stream, std::string_view word) {
    if (stream.kind() != kIdentifier) {
        return false;
    }
    const Token& token = stream.token();
    return token.continued ? stream.text() == word : token.bytes() == word;
}

// Where the last identifier word can start in text: at the last occurrence of its
// bytes, or, broken by a line continuation, before the last one; the text's begin when
// there is neither.
const char* LastPlaceOf(std::string_view text, std::string_view word) {
    std::size_t last = 0;
    // A line continuation is a backslash before either line-end byte.
    for (std::size_t at : {FindLast(text, word), FindLast(text, "\\\n"), FindLast(text, "\\\r")}) {
        if (at != std::string_view::npos) {
            last = std::max(last, at);
        }
    }
    return text.data() + last;
}

// Moves the stream to the next identifier word, from its current token on. The walk
// ends after the token that holds last (LastPlaceOf): no later one can be the word.
bool AdvanceTo(StatementStream& stream, std::string_view word, const char* last) {
    while (stream.hasToken()) {
        if (IsIdentifier(stream, word)) {
            return true;
        }
        if (stream.tokenEnd() > last) {
            return false;
        }
        stream.nextPassingNested(word, last);
    }
    return false;
}

// The stream stands on "(": moves it past the matching ")" (the first ")" that takes
// the depth below the depth after the "("). A list opened inside a preprocessor line
// ends with that line at the latest, since a macro's text stops there; the stream then
// stays on the line's end.
void SkipArgumentList(StatementStream& stream) {
    const bool inDirective = stream.inDirectiveBody();
    int depth = 1;  // relative to the depth before the "("
    for (stream.next(); stream.hasToken(); stream.next()) {
        const TokenKind kind = stream.kind();
        if (inDirective && kind == kWhiteSpaceWithNewline) {
            return;
        }
        depth += DepthChange(kind);
        if (kind == kRightParenthesis && depth < 1) {
            stream.next();
            return;
        }
    }
}

// Whether the name the stream stands on is called, and if so where the call's statement
// ends (after the separator that ends it, or at the end of the text). Not a call: a
// declared name, a name without "(" after it, a member function's declaration ("const"
// after the argument list) and a function's definition ("{" after it).
std::optional<const char*> CallStatementEnd(const StatementStream& atName, Analysis analysis) {
    if (DeclaredTypeAt(atName, analysis)) {
        return std::nullopt;
    }
    StatementStream scan = atName;
    scan.next();
    scan.skipBlanks();
    if (!scan.hasToken() || scan.kind() != kLeftParenthesis) {
        return std::nullopt;
    }
    SkipArgumentList(scan);
    scan.skipBlanks();
    if (!scan.hasToken()) {
        return scan.textEnd();
    }
    if (IsIdentifier(scan, "const") || scan.kind() == kLeftBrace) {
        return std::nullopt;
    }
    while (scan.hasToken() && !scan.endsStatement()) {
        scan.next();
    }
    return scan.hasToken() ? scan.tokenEnd() : scan.textEnd();
}

// The significant tokens of a stretch of text, with the depth after each (relative to
// the stretch's start) and, for identifiers, their text.
struct SignificantToken {
    TokenKind kind;
    const char* start;
    const char* end;
    int depth;
    std::string text;  // identifiers only
};

std::vector<SignificantToken> TokensOf(const char* begin, const char* end, bool keepComments) {
    std::vector<SignificantToken> tokens;
    for (CppTokenStream stream(begin, end); stream.hasToken(); stream.next()) {
        const TokenKind kind = stream.kind();
        if (kind == kWhiteSpace || kind == kWhiteSpaceWithNewline || kind == kEOF ||
            (kind == kComment && !keepComments)) {
            continue;
        }
        tokens.push_back({kind, stream.tokenStart(), stream.tokenEnd(), stream.depth(),
                          kind == kIdentifier ? stream.text() : std::string()});
    }
    return tokens;
}

std::vector<SignificantToken> TokensOf(std::string_view text) {
    return TokensOf(text.data(), text.data() + text.size(), false);
}

bool IsMemberSelection(TokenKind kind) {
    return kind == kPeriod || kind == kArrow;
}

// The index of the ")" that closes the "(" at open; none when the text ends first.
std::optional<std::size_t> ClosingParenthesis(const std::vector<SignificantToken>& tokens,
                                              std::size_t open) {
    for (std::size_t i = open + 1; i < tokens.size(); ++i) {
        if (tokens[i].kind == kRightParenthesis && tokens[i].depth < tokens[open].depth) {
            return i;
        }
    }
    return std::nullopt;
}

// The index after the argument list at i, or i itself when there is none there; none
// when the list is not closed.
std::optional<std::size_t> SkipArguments(const std::vector<SignificantToken>& tokens,
                                         std::size_t i) {
    if (i >= tokens.size() || tokens[i].kind != kLeftParenthesis) {
        return i;
    }
    const std::optional<std::size_t> close = ClosingParenthesis(tokens, i);
    if (!close) {
        return std::nullopt;
    }
    return *close + 1;
}

// A context that is a class's header: the call lies in the class body.
bool IsClassContext(std::string_view context) {
    return context.size() > 5 && context.substr(0, 5) == "class" &&
           std::string_view(" \t\n\v\f\r").find(context[5]) != std::string_view::npos;
}

// The receiver named by the tokens between the statement start and the called name:
// for "." and "->" the expression before it, walking back to the first token at the
// operator's depth that does not continue a member selection; "class X" for "X::";
// "global scope" for a lone "::"; "this" for anything else.
std::string ReceiverOf(const char* statementStart, const char* nameStart) {
    const std::vector<SignificantToken> tokens = TokensOf(statementStart, nameStart, true);
    if (tokens.empty()) {
        return "this";
    }
    const std::size_t last = tokens.size() - 1;
    const SignificantToken& op = tokens[last];
    if (IsMemberSelection(op.kind)) {
        const char* from = statementStart;
        bool identifierPassed = false;
        bool identifierSelected = false;  // the last identifier passed follows "." or "->"
        for (std::size_t i = last; i-- > 0;) {
            const SignificantToken& token = tokens[i];
            if (token.kind == kIdentifier) {
                identifierPassed = true;
                identifierSelected = i > 0 && IsMemberSelection(tokens[i - 1].kind);
            }
            if (token.depth == op.depth && identifierPassed && !identifierSelected) {
                from = token.kind == kIdentifier ? token.start : token.end;
                break;
            }
        }
        return contextText(from, op.start, true);
    }
    if (op.kind == kColonColon) {
        if (last > 0 && tokens[last - 1].kind == kIdentifier) {
            return std::string(kClassPrefix) + tokens[last - 1].text;
        }
        return std::string(kGlobalScope);
    }
    return "this";
}

// Whether the receiver is an expression whose type is looked up: not unknown, the
// global scope or a class.
bool IsLookedUpReceiver(std::string_view receiver) {
    return receiver != kUnknownValue && receiver != kGlobalScope &&
           !receiver.starts_with(kClassPrefix);
}

// The type of a receiver that is a cast: "((CView*)pWnd)" has the type "CView*".
std::optional<std::string> CastTypeOf(const std::vector<SignificantToken>& tokens) {
    const std::size_t count = tokens.size();
    if (count >= 2 && tokens[0].kind == kLeftParenthesis &&
        ClosingParenthesis(tokens, 0) == count - 1 && tokens[1].kind == kLeftParenthesis) {
        const std::optional<std::size_t> close = ClosingParenthesis(tokens, 1);
        if (close && *close + 1 < count - 1 && tokens[*close + 1].kind == kIdentifier) {
            return contextText(tokens[1].end, tokens[*close].start, true);
        }
    }
    return std::nullopt;
}

// The index of the name whose declared type starts a receiver's lookup: its first
// token, or the one after a parenthesised group there; none when that is no identifier
// or the group is not closed.
std::optional<std::size_t> LeadingNameOf(const std::vector<SignificantToken>& tokens) {
    std::size_t i = 0;
    if (!tokens.empty() && tokens[0].kind == kLeftParenthesis) {
        const std::optional<std::size_t> close = ClosingParenthesis(tokens, 0);
        if (!close) {
            return std::nullopt;
        }
        i = *close + 1;
    }
    if (i >= tokens.size() || tokens[i].kind != kIdentifier) {
        return std::nullopt;
    }
    return i;
}

// Moves the stream to the definition of className: the keyword "class", the name, and
// ":" or "{" (white space and comments between them). Gives the keyword's line and
// leaves the stream on the ":" or "{"; none when the text has no such definition.
std::optional<int> FindClassDefinition(StatementStream& stream, std::string_view className) {
    while (stream.hasToken()) {
        if (!IsIdentifier(stream, "class")) {
            stream.nextPassingNested("class", stream.textEnd());
            continue;
        }
        const int line = stream.line();
        stream.next();
        stream.skipBlanks();
        if (!stream.hasToken() || stream.kind() != kIdentifier) {
            continue;  // the current token is examined again
        }
        const bool named = IsIdentifier(stream, className);
        stream.next();
        stream.skipBlanks();
        if (named && stream.hasToken() &&
            (stream.kind() == kColon || stream.kind() == kLeftBrace)) {
            return line;
        }
    }
    return std::nullopt;
}

// An identifier the type lookups see. Words in preprocessor lines are left out: a macro's
// text declares nothing, though "#define M(r, data) F(r, TUPLE data)" reads like a
// declaration of data.
bool IsCodeIdentifier(const StatementStream& stream) {
    return stream.kind() == kIdentifier && !stream.inDirectiveBody();
}

// Adds the identifier the stream stands on to declarations when it is that name's first
// declaration there.
void RecordDeclaration(const StatementStream& stream,
                       std::unordered_map<std::string, std::string>& declarations,
                       Analysis analysis = Analysis::Classic) {
    if (!IsCodeIdentifier(stream)) {
        return;
    }
    std::string name = stream.text();
    if (declarations.contains(name)) {
        return;
    }
    if (std::optional<std::string> type = DeclaredTypeAt(stream, analysis)) {
        declarations.emplace(std::move(name), std::move(*type));
    }
}

// The namespaces and linkage blocks around a walk's token, for the modern analysis's
// top level: the depths of their bodies.
class OpenBlocks {
public:
    // The depth of the top level: that of the innermost body, 0 outside every block.
    int level() const { return bodies_.empty() ? 0 : bodies_.back(); }
    bool any() const { return !bodies_.empty(); }

    // Follows the walk to its current token, a top-level one when atTopLevel: a block's
    // header there is read ahead to its "{", where the block's body begins; a token that
    // leaves the innermost body's depth ends it.
    void follow(const StatementStream& stream, bool atTopLevel) {
        if (stream.tokenStart() == pendingBrace_) {
            bodies_.push_back(stream.depth());
            pendingBrace_ = nullptr;
            return;
        }
        if (any() && stream.depth() < level()) {
            bodies_.pop_back();
        }
        if (atTopLevel && IsBlockKeyword(stream) && bodies_.size() < kMaxNesting) {
            pendingBrace_ = BraceOfBlock(stream);
        }
    }

private:
    static constexpr std::size_t kMaxNesting = 64;  // deeper blocks are not entered

    static bool IsBlockKeyword(const StatementStream& stream) {
        return IsIdentifier(stream, "namespace") || IsIdentifier(stream, "inline") ||
               IsIdentifier(stream, "extern");
    }

    // The "{" of the block whose header starts at the stream's token; null when the
    // header is no block's.
    static const char* BraceOfBlock(StatementStream header) {
        const char* start = header.tokenStart();
        for (header.next(); header.hasToken(); header.next()) {
            const TokenKind kind = header.kind();
            if (kind == kLeftBrace) {
                return IsBlockHeader(start, header.tokenStart()) ? header.tokenStart() : nullptr;
            }
            if (kind != kIdentifier && kind != kColonColon && kind != kStringLiteral &&
                !IsBlankOrComment(kind)) {
                return nullptr;
            }
        }
        return nullptr;
    }

    std::vector<int> bodies_;
    const char* pendingBrace_ = nullptr;
};

// The first declaration at depth 0 of each name in text; in the modern analysis also
// those at the top level of the namespaces and linkage blocks there.
std::unordered_map<std::string, std::string> TopLevelDeclarations(std::string_view text,
                                                                  Analysis analysis) {
    std::unordered_map<std::string, std::string> globals;
    StatementStream stream(text.data(), text.data() + text.size());
    stream.passWhiteSpace();
    OpenBlocks blocks;
    const bool modern = analysis == Analysis::Modern;
    // Only top-level tokens are looked at: nested ones are passed at once, outside blocks.
    for (; stream.hasToken();
         blocks.any() ? stream.next() : stream.nextPassingNested({}, stream.textEnd())) {
        const bool atTopLevel = stream.depth() == blocks.level();
        if (atTopLevel) {
            RecordDeclaration(stream, globals, analysis);
        }
        if (modern) {
            blocks.follow(stream, atTopLevel);
        }
    }
    return globals;
}

// The top-level declarations of the files analysed so far, each kept for as long as the
// file's status (size, modification time, identity) stays the same, as the
// FileTextCache keeps texts.
class TopLevelDeclarationCache {
public:
    using Declarations = std::unordered_map<std::string, std::string>;

    // The cache of analysis's declarations.
    static TopLevelDeclarationCache& Instance(Analysis analysis) {
        static TopLevelDeclarationCache classic(Analysis::Classic);
        static TopLevelDeclarationCache modern(Analysis::Modern);
        return analysis == Analysis::Modern ? modern : classic;
    }

    // The declarations of the file at path; null when they are not known and the file's
    // bytes show that it cannot declare name (MayDeclare). Raises the tokenizer's
    // errors. A file not read before is read into a buffer of the thread's and not kept:
    // a global's lookup passes many files, and fresh memory for each costs more than
    // reading it again.
    std::shared_ptr<const Declarations> Of(const std::string& path, std::string_view name) {
        if (std::shared_ptr<const Declarations> known = Current(path)) {
            return known;
        }
        std::string& buffer = ThreadTextBuffer();
        const ReleaseWhenLarge release(buffer);
        const FileTextCache::Glance glance = FileTextCache::Instance().GlanceAt(path, buffer);
        std::shared_ptr<const Declarations> declarations;
        if (MayDeclare(glance.text, name, analysis_)) {
            declarations =
                std::make_shared<const Declarations>(TopLevelDeclarations(glance.text, analysis_));
            const std::lock_guard lock(mutex_);
            entries_[path] = Entry{glance.signature, declarations};
        }
        return declarations;
    }

private:
    explicit TopLevelDeclarationCache(Analysis analysis) : analysis_(analysis) {}

    struct Entry {
        FileSignature signature;
        std::shared_ptr<const Declarations> declarations;
    };

    // The declarations found in the file at path while it is unchanged; null when there
    // are none. A path never analysed costs no status call.
    std::shared_ptr<const Declarations> Current(const std::string& path) {
        Entry known;
        {
            const std::lock_guard lock(mutex_);
            const auto found = entries_.find(path);
            if (found == entries_.end()) {
                return nullptr;
            }
            known = found->second;
        }
        return SignatureOf(path) == known.signature ? known.declarations : nullptr;
    }
    Analysis analysis_;
    std::mutex mutex_;  // guards entries_; declarations are found outside it
    std::unordered_map<std::string, Entry> entries_;
};

// The files a global lookup has the workers read at once: a few at first, since the
// declaration is often in one of the first files, more while it is not found.
constexpr std::size_t kFirstPrefetch = 4;
constexpr std::size_t kMaxPrefetch = 64;

// The slot of that name, Null when the record has none (without adding it).
Anything SlotOf(Anything record, std::string_view name) {
    const int index = record.findIndex(name);
    return record.isDefined(index) ? record.at(index) : Anything();
}

}  // namespace

// What findCalls notes about a call while its stream stands on the called name.
struct CallFinder::Occurrence {
    int line = 0;
    const char* contextStart = nullptr;  // null when there is no context
    const char* contextEnd = nullptr;
    int contextLine = 1;
    std::string context;
    std::optional<std::string> contextClass;
    const char* statementStart = nullptr;
    const char* nameStart = nullptr;
    const char* statementEnd = nullptr;  // after the separator that ends the statement
    const char* textEnd = nullptr;       // of the file
    Analysis analysis = Analysis::Classic;
    // Worked out by the walk (see PrepareRecord): the receiver, and the local names
    // of the function that looked up the receiver's name; none when the record step
    // works them out.
    std::optional<std::string> receiver;
    std::shared_ptr<LocalNames> locals;
};

std::string CallFinder::ReceiverAt(const Occurrence& occurrence) {
    if (!occurrence.contextEnd || IsClassContext(occurrence.context)) {
        return kUnknownValue;
    }
    return ReceiverOf(occurrence.statementStart, occurrence.nameStart);
}

void SortCallRecords(Anything& records) {
    // The keys are read once per record, not once per comparison.
    struct Key {
        std::string typeName;
        std::string context;
        std::string file;
        std::int32_t line;
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        const Anything record = records.at(i);
        keys.push_back({SlotOf(record, "typeNameReceiver").asString(),
                        SlotOf(record, "context").asString(), SlotOf(record, "file").asString(),
                        SlotOf(record, "line").asLong(), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::tie(a.typeName, a.context, a.file, a.line) <
               std::tie(b.typeName, b.context, b.file, b.line);
    });
    Anything sorted;
    for (const Key& key : keys) {
        sorted.append(records.at(key.index));
    }
    records = std::move(sorted);
}

CallFinder::CallFinder(WordDatabase& database, ClassFileLocator& locator, Analysis analysis)
    : database_(database), locator_(locator), analysis_(analysis) {}

WorkerPool& CallFinder::workers() {
    if (!workers_) {
        // The workers read ahead; this thread alone records the calls and looks up the
        // database, and the request waits for it most.
        workers_.emplace(std::max(1u, std::thread::hardware_concurrency()),
                         WorkerPool::Priority::kBelowCaller);
    }
    return *workers_;
}

std::string_view CallFinder::textOf(const std::string& path) {
    SharedText& text = texts_[path];
    if (!text) {
        text = FileTextCache::Instance().Text(path);
    }
    return text.view();
}

template <class Action>
auto CallFinder::inFile(const std::string& path, Action action) {
    try {
        return action();
    } catch (const MessageException&) {
        if (failedFile_.empty()) {
            failedFile_ = path;  // the innermost file, where the error arose
        }
        throw;
    }
}

// The walks of one findCalls, in file order: each file is walked by a worker (here when
// no thread is to be had), up to kAhead files beyond the one taken. A walk owns what it
// reads, so one still running when the request ends harms nothing.
class CallFinder::CallWalks {
public:
    static constexpr std::size_t kAhead = 64;

    // Starts the walks of the first files.
    CallWalks(WorkerPool& workers, const std::vector<std::string>& files, std::string_view word,
              Analysis analysis)
        : workers_(workers), files_(files), word_(word), analysis_(analysis) {
        startUpTo(0);
    }

    // The walk of files[i]. REQUIRES: i counts up from 0 by one.
    FileCalls take(std::size_t i) {
        startUpTo(i);
        FileCalls found = walks_.front()->Take();
        walks_.pop_front();
        return found;
    }

private:
    // Starts the walks up to kAhead files past files[i].
    void startUpTo(std::size_t i) {
        for (; started_ < files_.size() && started_ <= i + kAhead; ++started_) {
            start(files_[started_]);
        }
    }

    void start(const std::string& path) {
        auto result = std::make_shared<ResultSlot<FileCalls>>();
        walks_.push_back(result);
        auto work = [result, path, word = word_, analysis = analysis_] {
            result->Fill([&] {
                FileCalls found = WalkCalls(FileTextCache::Instance().Text(path), word, analysis);
                found.reports = TakePendingErrors();
                return found;
            });
        };
        try {
            workers_.Submit(work);
        } catch (const std::system_error&) {
            work();  // no thread to be had: here, then
        }
    }

    WorkerPool& workers_;
    const std::vector<std::string>& files_;
    std::string word_;
    Analysis analysis_;
    std::size_t started_ = 0;
    std::deque<std::shared_ptr<ResultSlot<FileCalls>>> walks_;
};

Anything& CallFinder::findCalls(Anything& results, std::string_view word) {
    failedFile_.clear();
    std::vector<std::string> files;
    database_.ListCodeFilesOf(files, word, false);
    CallWalks walks(workers(), files, word, analysis_);
    // The names of receivers are looked up: the items are read into memory at once,
    // while the workers walk the first files.
    database_.ExpectManyLookups();
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileCalls found = walks.take(i);
        inFile(files[i], [&] { recordCalls(results, files[i], word, found); });
    }
    return results;
}

CallFinder::LocalNames::LocalNames(const char* contextStart, const char* textEnd, Analysis analysis)
    : contextStart_(contextStart), analysis_(analysis), start_(contextStart, textEnd) {
    start_.passWhiteSpace();
}

std::optional<std::string> CallFinder::LocalNames::typeBefore(const std::string& name,
                                                              const char* until) {
    Search& search = searches_.try_emplace(name, Search{start_}).first->second;
    StatementStream& stream = search.stream;
    while (!search.found && stream.hasToken() && stream.tokenStart() < until) {
        if (IsCodeIdentifier(stream) && IsIdentifier(stream, name)) {
            search.found = true;
            break;
        }
        stream.nextPassingNested(name, until);
    }
    if (!search.found || stream.tokenStart() >= until) {
        return std::nullopt;
    }
    return DeclaredTypeAt(stream, analysis_);
}

CallFinder::LocalNames& CallFinder::LocalsOf(std::shared_ptr<LocalNames>& locals,
                                             const Occurrence& occurrence) {
    if (!locals || locals->contextStart() != occurrence.contextStart) {
        locals = std::make_shared<LocalNames>(occurrence.contextStart, occurrence.textEnd,
                                              occurrence.analysis);
    }
    return *locals;
}

void CallFinder::PrepareRecord(Occurrence& occurrence, std::shared_ptr<LocalNames>& locals) {
    try {
        occurrence.receiver = ReceiverAt(occurrence);
        if (!IsLookedUpReceiver(*occurrence.receiver) ||
            occurrence.contextStart >= occurrence.statementStart) {
            return;
        }
        const std::vector<SignificantToken> tokens = TokensOf(*occurrence.receiver);
        const std::optional<std::size_t> name = LeadingNameOf(tokens);
        if (CastTypeOf(tokens) || !name || tokens[*name].text == "this") {
            return;
        }
        LocalsOf(locals, occurrence).typeBefore(tokens[*name].text, occurrence.statementStart);
        occurrence.locals = locals;
    } catch (const MessageException&) {
        occurrence.receiver.reset();
        locals.reset();
    }
}

CallFinder::FileCalls CallFinder::WalkCalls(SharedText text, std::string_view word,
                                            Analysis analysis) {
    FileCalls found;
    found.text = std::move(text);
    const std::string_view bytes = found.text.view();
    const char* end = bytes.data() + bytes.size();
    Occurrence occurrence;
    occurrence.textEnd = end;
    occurrence.analysis = analysis;
    std::shared_ptr<LocalNames> locals;   // of the current function
    std::optional<ModernContexts> inner;  // the modern analysis's contexts
    if (analysis == Analysis::Modern) {
        inner.emplace(end);
    }
    try {
        const char* last = LastPlaceOf(bytes, word);
        StatementStream stream(bytes.data(), end);
        stream.passWhiteSpace();
        for (; AdvanceTo(stream, word, last); stream.next()) {
            const std::optional<const char*> statementEnd = CallStatementEnd(stream, analysis);
            if (!statementEnd) {
                continue;
            }
            ModernContexts::Context context{
                stream.contextStart(), stream.contextEnd(), stream.contextLine(), {}};
            if (inner) {
                context = inner->at(context, stream.tokenStart());
            }
            if (context.start != occurrence.contextStart || context.end != occurrence.contextEnd) {
                occurrence.contextStart = context.start;
                occurrence.contextEnd = context.end;
                occurrence.context =
                    context.end ? contextText(context.start, context.end, false) : std::string();
                occurrence.contextClass = ContextClassName(occurrence.context, analysis);
                if (!occurrence.contextClass && !context.className.empty()) {
                    occurrence.contextClass = std::move(context.className);  // a class body's
                }
            }
            occurrence.line = stream.line();
            occurrence.contextLine = context.line;
            occurrence.statementStart = stream.statementStart();
            occurrence.nameStart = stream.tokenStart();
            occurrence.statementEnd = *statementEnd;
            occurrence.locals.reset();
            PrepareRecord(occurrence, locals);
            found.calls.push_back(occurrence);
        }
    } catch (...) {
        found.failure = std::current_exception();
    }
    return found;
}

void CallFinder::recordCalls(Anything& results, const std::string& path, std::string_view word,
                             FileCalls& found) {
    AppendPendingErrors(found.reports);
    SharedText& text = texts_[path];
    if (!text) {
        text = found.text;
    } else if (text != found.text) {
        found =
            WalkCalls(text, word, analysis_);  // this request read the file before, as it was then
    }
    locals_.reset();
    for (Occurrence& occurrence : found.calls) {
        results.append(callRecord(path, word, occurrence));
    }
    if (found.failure) {
        std::rethrow_exception(found.failure);
    }
}

Anything CallFinder::callRecord(const std::string& path, std::string_view word,
                                Occurrence& occurrence) {
    const std::string receiver =
        occurrence.receiver ? *occurrence.receiver : ReceiverAt(occurrence);
    const std::string type = receiverTypeOf(receiver, occurrence);
    const std::optional<std::string> typeName =
        type == kUnknownValue ? std::nullopt : TypeNameOf(type, analysis_);

    Anything record;
    record["file"] = Anything(path);
    record["line"] = Anything(occurrence.line);
    record["context"] = Anything(occurrence.context);
    record["contextLine"] = Anything(occurrence.contextLine);
    record["text"] =
        Anything(contextText(occurrence.statementStart, occurrence.statementEnd, true));
    record["memberName"] = Anything(std::string(word));
    record["receiver"] = Anything(receiver);
    record["typeReceiver"] = Anything(type);
    record["typeNameReceiver"] = Anything(typeName.value_or(std::string()));
    return record;
}

std::string CallFinder::receiverTypeOf(const std::string& receiver, Occurrence& occurrence) {
    const std::string unknown(kUnknownValue);
    if (!IsLookedUpReceiver(receiver)) {
        return receiver.starts_with(kClassPrefix) ? receiver.substr(kClassPrefix.size()) : unknown;
    }
    const std::vector<SignificantToken> tokens = TokensOf(receiver);
    const std::size_t count = tokens.size();
    if (std::optional<std::string> cast = CastTypeOf(tokens)) {
        return *cast;
    }
    if (!occurrence.contextEnd) {
        return unknown;
    }
    const std::optional<std::size_t> name = LeadingNameOf(tokens);
    if (!name) {
        return unknown;
    }
    std::optional<std::string> type = declaredTypeOf(tokens[*name].text, occurrence);
    std::optional<std::size_t> rest = SkipArguments(tokens, *name + 1);
    // Member selections: each member is looked up in the class the current type names.
    while (type && rest && *rest < count) {
        const std::size_t at = *rest;
        if (!IsMemberSelection(tokens[at].kind) || at + 1 >= count ||
            tokens[at + 1].kind != kIdentifier) {
            return unknown;
        }
        const std::optional<std::string> className = TypeNameOf(*type, analysis_);
        if (!className) {
            return unknown;
        }
        type = memberTypeOf(*className, tokens[at + 1].text);
        rest = SkipArguments(tokens, at + 2);
    }
    return type && rest ? *type : unknown;
}

std::optional<std::string> CallFinder::declaredTypeOf(const std::string& name,
                                                      Occurrence& occurrence) {
    if (name == "this") {
        if (!occurrence.contextClass) {
            return std::nullopt;
        }
        return *occurrence.contextClass + "*";
    }
    if (std::optional<std::string> type = localTypeOf(name, occurrence)) {
        return type;
    }
    if (occurrence.contextClass) {
        if (std::optional<std::string> type = memberTypeOf(*occurrence.contextClass, name)) {
            return type;
        }
    }
    return globalTypeOf(name);
}

// A parameter, or a local declared before its first use: the first occurrence of the
// name in the text from the context start to the statement start, if it is a
// declaration. The walk has usually searched for it already.
std::optional<std::string> CallFinder::localTypeOf(const std::string& name,
                                                   Occurrence& occurrence) {
    if (occurrence.contextStart >= occurrence.statementStart) {
        return std::nullopt;
    }
    LocalNames& locals = occurrence.locals ? *occurrence.locals : LocalsOf(locals_, occurrence);
    return locals.typeBefore(name, occurrence.statementStart);
}

std::optional<std::string> CallFinder::memberTypeOf(const std::string& className,
                                                    const std::string& member) {
    const Declarations* members = classMembers(className);
    if (members == nullptr) {
        return std::nullopt;
    }
    const auto found = members->find(member);
    if (found == members->end()) {
        return std::nullopt;
    }
    return found->second;
}

// The members declared in the body of className's definition, the first declaration of
// each: the identifiers at exactly the depth after the body's "{" that pass the
// declaration test, up to the body's end. Base classes are not searched. Null when the
// definition is not found.
const CallFinder::Declarations* CallFinder::classMembers(const std::string& className) {
    if (const auto known = classMembers_.find(className); known != classMembers_.end()) {
        return known->second ? &*known->second : nullptr;
    }
    std::optional<Declarations>& members = classMembers_[className];
    const std::string path = locator_.fileOfClass(className);
    if (path.empty()) {
        return nullptr;
    }
    inFile(path, [&] {
        const std::string_view text = textOf(path);
        StatementStream stream(text.data(), text.data() + text.size());
        stream.passWhiteSpace();
        if (!FindClassDefinition(stream, className)) {
            return;
        }
        while (stream.hasToken() && stream.kind() != kLeftBrace) {
            stream.next();
        }
        if (!stream.hasToken()) {
            return;
        }
        Declarations& found = members.emplace();
        const int bodyDepth = stream.depth();
        for (stream.next(); stream.hasToken() && stream.depth() >= bodyDepth; stream.next()) {
            if (stream.depth() == bodyDepth) {
                RecordDeclaration(stream, found, analysis_);
            }
        }
    });
    return members ? &*members : nullptr;
}

// A global: the first declaration at depth 0 in the files that ListCodeFilesOf gives for
// the name with the top-level restriction, file by file in that order.
std::optional<std::string> CallFinder::globalTypeOf(const std::string& name) {
    if (const auto known = globalTypes_.find(name); known != globalTypes_.end()) {
        return known->second;
    }
    std::optional<std::string> type;
    std::vector<std::string> files;
    // The modern analysis reads the files where the name is nested too: the classic
    // index records the names of a namespace's top level as nested.
    database_.ListCodeFilesOf(files, name, analysis_ == Analysis::Classic);
    std::size_t batch = kFirstPrefetch;
    for (std::size_t from = 0; from < files.size() && !type;
         batch = std::min(2 * batch, kMaxPrefetch)) {
        const std::size_t to = std::min(files.size(), from + batch);
        prefetchGlobals(files, from, to, name);
        for (; from < to; ++from) {
            const Declarations* globals = globalsOf(files[from]);
            if (globals == nullptr) {
                continue;
            }
            if (const auto found = globals->find(name); found != globals->end()) {
                type = found->second;
                break;
            }
        }
    }
    globalTypes_.emplace(name, type);
    return type;
}

void CallFinder::prefetchGlobals(const std::vector<std::string>& files, std::size_t from,
                                 std::size_t to, const std::string& name) {
    std::vector<std::pair<const std::string*, FileGlobals*>> jobs;
    for (std::size_t i = from; i < to; ++i) {
        const std::string& path = files[i];
        if (fileGlobals_.contains(path)) {
            continue;
        }
        const auto [waiting, added] = prefetched_.try_emplace(path);
        FileGlobals& entry = waiting->second;
        if (!added && entry.answers(name)) {
            continue;
        }
        // Judged for another name: judged again, keeping the reports of its reading.
        std::string reports = std::move(entry.reports);
        entry = FileGlobals{name, nullptr, nullptr, std::move(reports)};
        jobs.emplace_back(&path, &entry);
    }
    if (jobs.empty()) {
        return;
    }
    // The workers and this thread take the jobs one by one until none is left; a task
    // that starts after that finds nothing to do.
    struct Batch {
        std::vector<std::pair<const std::string*, FileGlobals*>> jobs;
        std::string name;
        std::atomic<std::size_t> next = 0;
        std::latch done;
        Batch(std::vector<std::pair<const std::string*, FileGlobals*>> taken, std::string lookedUp)
            : jobs(std::move(taken)),
              name(std::move(lookedUp)),
              done(static_cast<std::ptrdiff_t>(jobs.size())) {}
    };
    auto batch = std::make_shared<Batch>(std::move(jobs), name);
    auto work = [batch, analysis = analysis_] {
        // Each job takes the reports made while it ran; this thread's own earlier ones
        // (it may be the one that waits) are set aside and put back after.
        const std::string earlier = TakePendingErrors();
        for (std::size_t i; (i = batch->next++) < batch->jobs.size();) {
            const auto [path, result] = batch->jobs[i];
            try {
                result->declarations =
                    TopLevelDeclarationCache::Instance(analysis).Of(*path, batch->name);
            } catch (...) {
                result->failure = std::current_exception();
            }
            result->reports += TakePendingErrors();
            batch->done.count_down();
        }
        AppendPendingErrors(earlier);
    };
    const std::size_t helpers =
        std::min<std::size_t>(batch->jobs.size() - 1, workers().maxThreads());
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            workers().SubmitFirst(work);
        } catch (const std::system_error&) {
            break;  // no thread to be had: this thread does them all
        }
    }
    work();
    batch->done.wait();
}

// The first declaration at depth 0 of each name in the file, read once per request: what
// the workers found, with its reports and failure taken here. A file that cannot declare
// the name stays, to be judged again for another name.
const CallFinder::Declarations* CallFinder::globalsOf(const std::string& path) {
    if (const auto known = fileGlobals_.find(path); known != fileGlobals_.end()) {
        return known->second.get();
    }
    FileGlobals& found = prefetched_.at(path);
    AppendPendingErrors(found.reports);
    found.reports.clear();
    if (found.failure) {
        inFile(path, [&] { std::rethrow_exception(found.failure); });
    }
    if (!found.declarations) {
        return nullptr;
    }
    const Declarations* globals =
        fileGlobals_.emplace(path, std::move(found.declarations)).first->second.get();
    prefetched_.erase(path);
    return globals;
}

ClassLocation CallFinder::locateClassDefinition(std::string_view className) {
    failedFile_.clear();
    if (const std::size_t scope = className.rfind("::");
        analysis_ == Analysis::Modern && scope != std::string_view::npos) {
        className.remove_prefix(scope + 2);  // "ns::Foo" is defined as "class Foo"
    }
    const std::string path = locator_.fileOfClass(className);
    if (path.empty()) {
        return {};
    }
    return inFile(path, [&]() -> ClassLocation {
        const std::string_view text = textOf(path);
        StatementStream stream(text.data(), text.data() + text.size());
        stream.passWhiteSpace();
        if (const std::optional<int> line = FindClassDefinition(stream, className)) {
            return {path, *line};
        }
        return {};
    });
}

}  // namespace trovine
