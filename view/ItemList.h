// ItemListModel: the item list of the main window without a window system. It holds the
// lines (view/ItemLines.h) and the list's state: the selection, the build counter,
// the "Globals first" flag with Next's search phase, the "Expand All" button, the
// default button and the file view's tab title. Its operations are the file view
// (one header per file, expanded into the occurrences found by scanning the file
// again), the logical view (the same occurrences regrouped: declarations first, then
// members of classes, then uses inside functions), the calls view, Next, the filter
// of Find in result and the "+" and "-" keys.
//
// Binding: the window draws lines() and shows the state it reads back after each
// call; it sets options() from its check boxes and the profile before a rebuild. Two
// hooks call back into the window while an operation runs: the preview hook shows the
// selected line in the preview pane (Next and the rebuilds select and preview lines),
// and the focus hook gives the item list the keyboard focus after a fill (the window
// skips it while the timer-driven listing runs). Operations that may step with Next
// return true when the end-of-list sound is due; the window plays it.
//
// (The database's own ItemList is the listing of a word's stored items; this model
// is what the window shows of it.)
//
// Dependencies are not owned and must outlive the list: the database (the files of a
// word), the handler factory (the language handler of a file) and the call lookup
// (the calls view and the receivers' classes). Everything runs on the window's
// thread. Database and call finder failures (MessageException) reach the caller; a
// scanner failure while expanding a file is logged as an error and leaves the header
// expanded without occurrences.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/SourceScanner.h"
#include "anything/Anything.h"
#include "app/Settings.h"
#include "index/WordDatabase.h"
#include "search/CallFinder.h"
#include "view/ItemLines.h"
#include "view/KoListBoxRules.h"

namespace trovine {

// The check boxes and profile values the item list reads.
struct ItemListOptions {
    CategoryFlags mask = FlagCode | FlagStrings | FlagComments;  // CategoryMaskOf the boxes
    std::string wildcards = "*.*";    // the active wildcard list (see ActiveWildcards)
    bool autoExpand = true;           // "AutoExpand": a fill expands short lists
    bool imports = true;              // "Imports": Java import lines are shown
    bool onlyCalls = false;           // "Only Calls": the logical view is the calls view
    int autoExpandLimit = 50;         // "AutoExpandLimit": the longest list expanded by a fill
    bool displayLineNumbers = false;  // "DisplayLineNumbers": "<line>: " before the text
    bool publicFirst = true;          // "PublicFirst": the logical view lifts declarations
    // Worker threads reading and scanning the files when several headers expand at once
    // (0: none); the handler factory must then be safe to call from several threads.
    unsigned expandThreads = 0;
};

// Sets the profile values of options ("AutoExpandLimit", "DisplayLineNumbers",
// "PublicFirst"); the check boxes stay as they are.
void ReadItemListSettings(ItemListOptions& options);

// The wildcard list a listing filters files with: altWildCards (the database parameter
// "AltWildCards") when "Alt. Files" is checked, else the database's own.
std::string ActiveWildcards(bool altFiles, std::string_view altWildCards,
                            const WordDatabase& database);

// The calls view's questions. Each call is one request to a fresh call finder.
class CallLookup {
public:
    virtual ~CallLookup() = default;
    // The call records of word (see search/CallFinder.h), an Array or Null.
    virtual Anything findCalls(std::string_view word) = 0;
    virtual ClassLocation locateClassDefinition(std::string_view className) = 0;
};

// Answers from a database through CallFinder and DatabaseClassFileLocator, with the
// database's analysis.
class DatabaseCallLookup final : public CallLookup {
public:
    // REQUIRES: database outlives the lookup.
    explicit DatabaseCallLookup(WordDatabase& database) : database_(database) {}
    Anything findCalls(std::string_view word) override;
    ClassLocation locateClassDefinition(std::string_view className) override;

private:
    WordDatabase& database_;
};

enum class ItemListButton { kNone, kPreview, kNext };

// The file view's tab title without a count of files.
inline constexpr std::string_view kFileViewTitle = "File View";

struct ExpandAllButton {
    bool enabled = false;
    std::string caption = "Expand &All";  // or "Collapse &All"

    bool operator==(const ExpandAllButton&) const = default;
};

class ItemListModel {
public:
    using Hook = std::function<void()>;

    // Lists the items of a file with handlers.
    ItemListModel(WordDatabase& database, HandlerFactory handlers, CallLookup& calls);
    // Lists the items of a file with the handlers of the database's analysis, as it
    // was scanned (ListingHandlersFor), read at each listing.
    ItemListModel(WordDatabase& database, CallLookup& calls);
    ItemListModel(const ItemListModel&) = delete;
    ItemListModel& operator=(const ItemListModel&) = delete;

    void SetDatabase(WordDatabase& database) { database_ = &database; }
    void SetCallLookup(CallLookup& calls) { calls_ = &calls; }
    // Shows the selected line in the preview pane.
    void SetPreviewHook(Hook hook) { preview_ = std::move(hook); }
    // Gives the item list the keyboard focus.
    void SetFocusHook(Hook hook) { focus_ = std::move(hook); }
    // Told each time a button becomes the default one, in the order it happens among
    // the other hooks' calls.
    void SetDefaultButtonHook(std::function<void(ItemListButton)> hook) {
        defaultButtonHook_ = std::move(hook);
    }
    ItemListOptions& options() { return options_; }
    const ItemListOptions& options() const { return options_; }

    // --- building ---
    // Lists word in view: its files (FileList with the options' mask and wildcards),
    // then the file view or the logical view of them. Returns true when the sound is due.
    [[nodiscard]] bool Rebuild(const std::string& word, ItemView view);
    // The file view of files for word: one collapsed header per file and the tab
    // title; when the list is not empty line 0 is selected, "Preview" becomes the
    // default button and the focus hook runs; Next's phase restarts at the Globals
    // first flag; with "AutoExpand" and at most "AutoExpandLimit" files every file is
    // expanded and Next runs.
    [[nodiscard]] bool FillFileView(const std::string& word, const std::vector<std::string>& files);
    // The logical view of files for word (the calls view with "Only Calls"): the file
    // view expanded, regrouped with declarations at the top, then the lines inside
    // classes, then the rest; the first line is selected and previewed.
    [[nodiscard]] bool BuildLogicalView(const std::string& word,
                                        const std::vector<std::string>& files);
    // The calls of word sorted by receiver class, context, file and line, with a
    // receiver line before each class's calls. The tab title is "File View": no file
    // list is made.
    [[nodiscard]] bool BuildCallsView(const std::string& word);

    // Shows nothing: no word, no lines, the tab title "File View" (another database
    // was opened).
    void Clear();
    // Replaces the lines with lines built elsewhere (a restored list); the selection
    // goes.
    void SetLines(ItemLines lines);

    // --- expanding ---
    // Expands header n into its file's occurrences (a collapsed header; others are
    // left alone). The "Expand All" button is not updated.
    void ExpandHeader(std::size_t n);
    // Collapses header n: its occurrence lines go.
    void CollapseHeader(std::size_t n);
    // Expands a collapsed header and collapses an expanded one, then updates the
    // button (a mouse click on a header).
    void ToggleHeader(std::size_t n);
    void ExpandAll();
    void CollapseAll();
    // The "Expand All" button: collapses all when line 0 is an expanded header, else
    // expands all; nothing without lines.
    void ClickExpandAll();
    void UpdateExpandAllButton();
    // "AutoExpand" was clicked: checking it expands all.
    void SetAutoExpand(bool checked);
    // "+" and "-" (KeyActionOf): expand or collapse the selected header, then update
    // the button. Other actions change nothing.
    void ApplyKey(ListKeyAction action);

    // --- selecting and stepping ---
    // The user selected line n (none when out of range); nothing is previewed.
    void Select(std::size_t n);
    // Selects line n and previews it.
    void SelectAndPreview(std::size_t n);
    // "Globals first": turning it on restarts Next's phase and, with lines, selects
    // line 0 and runs Next.
    [[nodiscard]] bool SetGlobalsFirst(bool on);
    // Next (F3): the next occurrence line after the selection, wrapping; with Globals
    // first the occurrences without context first, then the others.
    [[nodiscard]] bool Next();

    // --- Find in result ---
    // Some line's display text contains term (ASCII case ignored, "*" a wildcard).
    bool FindInResultAccepts(std::string_view term) const;
    static std::string TermNotFoundMessage(std::string_view term);
    // Keeps the occurrence lines containing term and the lines directly above them that
    // lead to one; selects and previews the first line (the second when the first is a
    // context line).
    void FilterByTerm(std::string_view term);

    // --- state ---
    const ItemLines& lines() const { return lines_; }
    const std::string& word() const { return word_; }
    std::optional<std::size_t> selection() const { return selection_; }
    // Non-zero while the list is being rebuilt or filled: the editor is not started then.
    int buildCounter() const { return buildCounter_; }
    bool globalsFirst() const { return globalsFirst_; }
    // Next's search phase: on while looking for occurrences without context.
    bool searchPhase() const { return searchPhase_; }
    const std::string& fileTabTitle() const { return fileTabTitle_; }
    const ExpandAllButton& expandAllButton() const { return expandAllButton_; }
    ItemListButton defaultButton() const { return defaultButton_; }

private:
    struct Building;

    // Expands the collapsed headers among headers (given from the last to the first).
    void ExpandHeaders(const std::vector<std::size_t>& headers);
    // The lines of items as the list shows them, in their order.
    ItemLines LinesOfItems(const std::vector<Anything>& items);
    // Selects line 0 or, when it is a context line, line 1, and previews it.
    void SelectFirstLine();
    // Next's selection: selects and previews line n, "Next" becomes the default button.
    void StepTo(std::size_t n);
    void MakeDefault(ItemListButton button);
    void RemoveAll();
    // Removes lines [first, last) or those keep marks false; the selection follows its
    // line and is gone when its line goes.
    void Erase(std::size_t first, std::size_t last);
    void Keep(const std::vector<bool>& keep);
    // The next occurrence line after start, wrapping, whose has-no-context state is
    // wanted (any when none); none when only start itself would do.
    std::optional<std::size_t> FindOccurrence(std::size_t start,
                                              std::optional<bool> wantedNoContext) const;

    WordDatabase* database_;
    HandlerFactory handlers_;  // empty: those of the database's analysis
    CallLookup* calls_;
    Hook preview_;
    Hook focus_;
    std::function<void(ItemListButton)> defaultButtonHook_;
    ItemListOptions options_;

    ItemLines lines_;
    std::string word_;
    std::optional<std::size_t> selection_;
    int buildCounter_ = 0;
    bool globalsFirst_ = false;
    bool searchPhase_ = false;
    std::string fileTabTitle_{kFileViewTitle};
    ExpandAllButton expandAllButton_;
    ItemListButton defaultButton_ = ItemListButton::kNone;
};

// Regroups an expanded file view into the logical view, walking from the last line up:
// declarations of word (with publicFirst) and occurrences outside any context go to
// the top region, enum declarations to its very top; headers of files with lifted
// lines go there too and the rest are deleted; the occurrences and context lines
// inside classes go to the class region below it; a context whose group lost lines is
// copied (or moved, when none stay) to the top region. A separator follows each of
// the two regions; then, in the top region, the lines between a header and the next
// context line go to the very top and the header is deleted. A line whose enum test
// fails gets " Error: " and the message appended. withLineNumbers tells that the
// occurrence lines carry "<line>: " prefixes.
void ArrangeLogicalView(ItemLines& lines, std::string_view word, bool publicFirst,
                        bool withLineNumbers);

// The logical view's tests on an occurrence line's text (OccurrenceText).
// A declaration of word: beginning with "public", "private" or "protected", word
// outside parentheses, followed by nothing, "(", ";", "=", "[", "{", "extends" or
// "implements".
bool IsPublicDeclaration(std::string_view text, std::string_view word);
// "enum" and a name, read as C/C++ tokens past blanks and comments, not directly
// followed by ";". Raises the tokenizer's MessageException for text that does not lex.
bool IsEnumDeclaration(std::string_view text);

}  // namespace trovine
