// CallFinder: where a function or method is called, on what receiver, and of which
// class that receiver is; and where a class is defined. A heuristic over the C/C++
// token stream and its contexts, with no parser and no symbol table: every question is
// answered by a fresh scan of a bounded stretch of text (the statement, the enclosing
// function before it, a class's body, the files of a global name). Every file is read
// with the C/C++ tokenizer, whatever its extension, through the FileTextCache; within
// one finder a file is read at most once. Worker threads, below the calling thread's
// priority, walk the files of the word ahead of the one whose calls are recorded, each
// up to the last place the word can be in it, working out each call's receiver and
// searching the call's function for the receiver's name; the rest of each call's
// record (its receiver's type) is worked out in file order on the calling thread. The
// files of a global name are read and searched for their top-level declarations by
// the workers and the calling thread together, a batch of files ahead of the one
// looked at (a file whose bytes show that it cannot declare the name is read but not
// analysed for it: see MayDeclare); what they find, raise and report is taken in file
// order, as if it happened there. A file's top-level declarations are kept,
// process-wide, with the file's status, so a later request of the window finds them
// made while the file is unchanged; the text of a global's file is not kept.
//
// A call record is an Anything array with the named slots, in this order:
//   "file"              path of the file, as the database lists it
//   "line"              line of the called name
//   "context"           context text of the call, or ""
//   "contextLine"       the context's line (1 when there is no context)
//   "text"              the whole statement holding the call, normalised
//   "memberName"        the searched word
//   "receiver"          the receiver expression, "this", "class " and a class name,
//                       "global scope", or "$$$NULL$$$" (no context, or in a class body)
//   "typeReceiver"      the receiver's type text ("CView*", "const CString& "), or
//                       "$$$NULL$$$" when unknown
//   "typeNameReceiver"  the type's bare class name ("CView"), or "" when unknown
// Normalised text is contextText with leading blanks dropped.
//
// In the modern analysis the finder reads today's C++ (see TypeText.h and
// ModernContexts.h): namespaces and linkage blocks are transparent, so a call in a
// function of a namespace has that function as its context, and its parameters and
// locals are looked up from that function's start; a member function defined in its
// class's body is the context of its calls, whose "this" is of that class; types may be qualified
// and templated, and "auto" variables take the type their initializer names. For such a type,
// "typeReceiver" holds the type text as written ("const ns::Foo& ", "std::vector<ns::Foo> ",
// "ns::Foo" for "auto x = ns::Foo(1)") and "typeNameReceiver" the bare class name that the class
// locator looks for ("Foo"). The receiver of "this" is the class of a member function's qualified
// name as written ("ns::Foo*" in "void ns::Foo::Run()"). Globals are also looked up at the top
// level of namespaces, in every code file that holds the name.
//
// A finder serves one request: create it, call findCalls or locateClassDefinition,
// discard it. It answers from the files as they are when it first reads them.
// Failures: a tokenizer error in the part of a file analysed ("unexpected end of file",
// "newline in constant at line %d") or "invalid internal state" raises a
// MessageException with that text; the records appended so far stay, and failedFile()
// names the file. Unreadable files are analysed as empty (see FileTextCache). What the
// heuristics cannot resolve is "$$$NULL$$$" or "" in the record, never an error.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/StatementStream.h"
#include "anything/Anything.h"
#include "index/WordDatabase.h"
#include "scan/WorkerPool.h"
#include "search/ClassFileLocator.h"
#include "search/FileTextCache.h"

namespace trovine {

// The marker for an unknown receiver or type.
inline constexpr const char* kUnknownValue = "$$$NULL$$$";

struct ClassLocation {
    std::string path;  // "" when the class is not found
    int line = 0;      // line of the keyword "class"; 0 when not found
};

// Orders call records as the "Only Calls" view lists them: by "typeNameReceiver", then
// "context", then "file" (texts byte-wise), then "line". Equal records keep their order.
void SortCallRecords(Anything& records);

class CallFinder {
public:
    // REQUIRES: database and locator outlive the finder. analysis is the database's.
    CallFinder(WordDatabase& database, ClassFileLocator& locator,
               Analysis analysis = Analysis::Classic);
    CallFinder(const CallFinder&) = delete;
    CallFinder& operator=(const CallFinder&) = delete;

    // Appends one call record to results (an Array, or Null, which becomes one) for
    // every call of word in the files that ListCodeFilesOf gives for word, in that
    // order, and in text order within a file. Returns results.
    Anything& findCalls(Anything& results, std::string_view word);

    // The file that defines className (from the locator) and the line of its keyword
    // "class" there; an empty path and line 0 when it is not found. In the modern
    // analysis a qualified name ("ns::Foo") is looked for by its last name.
    ClassLocation locateClassDefinition(std::string_view className);

    // The file whose text was being analysed when the last call raised; "" otherwise.
    const std::string& failedFile() const { return failedFile_; }

private:
    struct Occurrence;
    // The first declared type of each name in a stretch of text.
    using Declarations = std::unordered_map<std::string, std::string>;
    // A file's top-level declarations as a worker found them, with what its analysis
    // raised (if anything) and the error reports made while it was read. A file whose
    // bytes show that it cannot declare the name looked up (MayDeclare) is not analysed:
    // it has no declarations, for that name only.
    struct FileGlobals {
        std::string name;  // the name looked up
        std::shared_ptr<const Declarations> declarations;
        std::exception_ptr failure;
        std::string reports;

        // Whether this answers the lookup of name: analysed ones answer every lookup.
        bool answers(const std::string& lookedUp) const {
            return declarations != nullptr || name == lookedUp;
        }
    };
    // The local names of one function: where each name asked for first occurs as an
    // identifier from the function's context start on, as (declaration start, name
    // start). A name first found at or after a call's statement start is no local of
    // it. Each name is searched for on its own, passing nested tokens, and only as far
    // as the calls that ask for it need.
    class LocalNames {
    public:
        LocalNames(const char* contextStart, const char* textEnd, Analysis analysis);
        const char* contextStart() const { return contextStart_; }
        // The declared type of name where it first occurs, when that is before until.
        // Raises the tokenizer's errors met on the way.
        std::optional<std::string> typeBefore(const std::string& name, const char* until);

    private:
        struct Search {
            StatementStream stream;  // at the name's first occurrence once found
            bool found = false;
        };

        const char* contextStart_;
        Analysis analysis_;
        StatementStream start_;  // at the context start
        std::unordered_map<std::string, Search> searches_;
    };

    std::string_view textOf(const std::string& path);
    WorkerPool& workers();
    template <class Action>
    auto inFile(const std::string& path, Action action);

    // What a worker finds in one file for findCalls: the calls of the word in the file's
    // text, up to its end or to the tokenizer error that ended the walk (failure), with
    // the error reports of the file's reading.
    struct FileCalls {
        SharedText text;
        std::vector<Occurrence> calls;
        std::exception_ptr failure;
        std::string reports;
    };
    static FileCalls WalkCalls(SharedText text, std::string_view word, Analysis analysis);
    // The receiver of the call at occurrence: "$$$NULL$$$" without a context or in a
    // class body. Raises the tokenizer's errors.
    static std::string ReceiverAt(const Occurrence& occurrence);
    // Works out, for the call at occurrence, its receiver and the local lookup its
    // record will make, with locals (begun anew for another function). What raises is
    // left for the record step, which does it again and raises there.
    static void PrepareRecord(Occurrence& occurrence, std::shared_ptr<LocalNames>& locals);
    // The local names of the function of occurrence: the walk's, or this thread's own.
    static LocalNames& LocalsOf(std::shared_ptr<LocalNames>& locals, const Occurrence& occurrence);
    // Has the workers walk the files of findCalls a few ahead of the one recorded.
    class CallWalks;

    // Appends the records of the calls found in path, then raises what ended the walk.
    void recordCalls(Anything& results, const std::string& path, std::string_view word,
                     FileCalls& found);
    Anything callRecord(const std::string& path, std::string_view word, Occurrence& occurrence);
    std::string receiverTypeOf(const std::string& receiver, Occurrence& occurrence);
    std::optional<std::string> declaredTypeOf(const std::string& name, Occurrence& occurrence);
    std::optional<std::string> localTypeOf(const std::string& name, Occurrence& occurrence);
    std::optional<std::string> memberTypeOf(const std::string& className,
                                            const std::string& member);
    std::optional<std::string> globalTypeOf(const std::string& name);
    const Declarations* classMembers(const std::string& className);
    // The globals of path, or null when it cannot declare the name it was last
    // prefetched for. REQUIRES: prefetchGlobals was given path.
    const Declarations* globalsOf(const std::string& path);
    // Has the workers find the globals of files[from, to) not known yet for the lookup
    // of name, and waits.
    void prefetchGlobals(const std::vector<std::string>& files, std::size_t from, std::size_t to,
                         const std::string& name);

    WordDatabase& database_;
    ClassFileLocator& locator_;
    Analysis analysis_;
    std::unordered_map<std::string, SharedText> texts_;
    // What one request has learnt; the files do not change within it.
    std::shared_ptr<LocalNames> locals_;  // read here for a call whose walk did not
    std::unordered_map<std::string, std::optional<Declarations>> classMembers_;
    std::unordered_map<std::string, std::shared_ptr<const Declarations>> fileGlobals_;
    std::unordered_map<std::string, FileGlobals> prefetched_;  // not looked at yet
    std::unordered_map<std::string, std::optional<std::string>> globalTypes_;
    std::string failedFile_;
    std::optional<WorkerPool> workers_;  // last, so its threads stop before the rest goes
};

}  // namespace trovine
