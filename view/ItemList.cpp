/*
 * Keeps the item list as one flat vector, in which the lines of a file simply follow its header,
 * and fills, expands, rearranges, filters and steps through it. A fill turns the word's files into
 * collapsed headers; ExpandHeaders then searches those files and LinesOfItems turns the records
 * found into lines. The logical view rearranges a fully expanded file view, while the calls view
 * builds its lines from call records without headers. selection_ is an index into lines_, so code
 * that inserts, removes or moves lines has to carry it along or reset it.
 */
#include "view/ItemList.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Utils/Log.h"
#include "Utils/Message.h"
#include "analysis/TokenStream.h"
#include "app/DatabaseAnalysis.h"
#include "index/WordMatch.h"
#include "scan/AnalysisHandlers.h"
#include "search/ClassFileLocator.h"
#include "search/Search.h"

namespace trovine {
namespace {

constexpr std::string_view kBlanks = " \t";

// A slot's value; the handle is a copy, sharing the item's body, because reading a
// slot goes through the same accessor that may append one.
std::string SlotText(Anything item, std::string_view name) {
    return item.isDefined(name) ? item.at(name).asString() : std::string();
}

std::int32_t SlotNumber(Anything item, std::string_view name) {
    return item.isDefined(name) ? item.at(name).asLong() : 0;
}

std::string_view TrimLeft(std::string_view text, std::string_view blanks) {
    const std::size_t start = text.find_first_not_of(blanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Line n has no context: walking up over occurrence lines reaches a header, the top
// or an empty line (ContextOf gives ""), without copying anything.
bool HasNoContext(const ItemLines& lines, std::size_t n) {
    return ContextOf(lines, n).empty();
}

// Moves line n to position p (p <= n); the lines from p to n - 1 slide down one.
void MoveLine(ItemLines& lines, std::size_t n, std::size_t p) {
    const auto begin = lines.begin();
    // Rotating the range from p to n about line n brings that line to the front and keeps the
    // order of the others; with p == n nothing changes.
    std::rotate(begin + static_cast<std::ptrdiff_t>(p), begin + static_cast<std::ptrdiff_t>(n),
                begin + static_cast<std::ptrdiff_t>(n) + 1);
}

// Both regions lie at the start of the list, the top region first, so top is also the index at
// which the class region begins.
struct Regions {
    std::size_t top = 0;          // lines of the top region, enum lines included
    std::size_t classRegion = 0;  // lines of the class region
};

// The walk from the last line up (see ArrangeLogicalView); gives the two regions.
Regions RegroupLines(ItemLines& lines, std::string_view word, bool publicFirst,
                     bool withLineNumbers) {
    // Enum lines take positions 0 to enumCount - 1 and other lines for the top go in at enumCount,
    // right behind them. The walk goes upwards and each line lands in front of those moved before
    // it, so lines keep their order within a region.
    std::size_t enumCount = 0;
    Regions regions;
    std::size_t& top = regions.top;
    std::size_t& inClass = regions.classRegion;
    // Both counts cover the lines passed since the last context line: those that keep their
    // context and those that went to the top. The context line above them reads the counts to
    // decide whether it goes along, is copied or stays with its group.
    int groupOccurrences = 0;
    int groupMoves = 0;
    std::ptrdiff_t n = static_cast<std::ptrdiff_t>(lines.size()) - 1;
    // After a move the same index is examined again: the line above has slid down.
    while (n >= 0 && static_cast<std::size_t>(n) >= top + inClass) {
        const auto i = static_cast<std::size_t>(n);
        // This reference names the slot i, not the line: after MoveLine or erase it no longer
        // shows the text that was tested.
        std::string& display = lines[i].display;
        if (IsHeader(display)) {
            // A header is kept only when public declarations go first and lines of its group went
            // to the top. It then follows them there, above its own lines, so that TidyTopRegion
            // can tell where the group starts.
            if (!publicFirst || groupMoves == 0) {
                lines.erase(lines.begin() + n);
                --n;
            } else {
                MoveLine(lines, i, enumCount);
                ++top;
                groupOccurrences = 0;
                groupMoves = 0;
            }
        } else if (publicFirst && IsOccurrenceLine(display) &&
                   IsPublicDeclaration(OccurrenceText(display, withLineNumbers), word)) {
            // This line goes to the top even when it has a context; counting the move makes its
            // context line follow or be copied.
            MoveLine(lines, i, enumCount);
            ++top;
            ++groupMoves;
        } else if (HasNoContext(lines, i)) {
            bool isEnum = false;
            try {
                isEnum = IsEnumDeclaration(IsOccurrenceLine(display)
                                               ? OccurrenceText(display, withLineNumbers)
                                               : std::string_view(display));
            } catch (const MessageException& e) {
                // The line stays in the list with the tokenizer's message at its end and is placed
                // like any line without context that is no enum.
                display += " Error: ";
                display += e.text();
                ++groupMoves;
            }
            if (isEnum) {
                MoveLine(lines, i, 0);
                ++enumCount;
                ++groupMoves;
            } else {
                MoveLine(lines, i, enumCount);
            }
            ++top;
        } else if (!IsContextLine(display)) {
            if (LiesInClass(lines, i)) {
                // Position top is the start of the class region; lines placed there earlier stood
                // below this one.
                MoveLine(lines, i, top);
                ++inClass;
            } else {
                --n;
            }
            ++groupOccurrences;
        } else {
            std::size_t context = i;
            bool movedAway = false;
            if (groupMoves > 0) {
                if (groupOccurrences == 0) {
                    // Nothing of the group stays below it.
                    MoveLine(lines, i, enumCount);
                    movedAway = true;
                } else {
                    // Part of the group moved up and part stayed, so both places need the context
                    // line. The copy goes to the top; the original slides down one, which context
                    // and n follow, and is placed below with the rest of its group.
                    ItemLine copy = lines[i];
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(enumCount),
                                 std::move(copy));
                    ++context;
                    ++n;
                }
                ++top;
            }
            groupOccurrences = 0;
            groupMoves = 0;
            if (!movedAway) {
                // For a context line this tests its own text. The walk reaches it after its
                // occurrences, so at the start of the class region it lands directly above them.
                if (LiesInClass(lines, context)) {
                    MoveLine(lines, context, top);
                    ++inClass;
                } else {
                    --n;
                }
            }
        }
    }
    return regions;
}

// In the top region, walking up: the lines between a header and the nearest context
// line below it go to the very top in their order, and the header goes.
void TidyTopRegion(ItemLines& lines, std::size_t top) {
    // Without a context line below a header, the end of the top region bounds the lines to move.
    std::size_t nearestContext = top;
    for (std::size_t i = top; i-- > 0;) {
        if (IsContextLine(lines[i].display)) {
            nearestContext = i;
            continue;
        }
        if (!IsHeader(lines[i].display)) {
            continue;
        }
        // For header, x, context, y the values are i = 0 and nearestContext = 2, so one line
        // moves: the rotation gives x, header, context, y and the erase leaves x, context, y.
        const std::size_t moved = nearestContext - i - 1;
        const auto begin = lines.begin();
        std::rotate(begin, begin + static_cast<std::ptrdiff_t>(i) + 1,
                    begin + static_cast<std::ptrdiff_t>(nearestContext));
        lines.erase(begin + static_cast<std::ptrdiff_t>(i + moved));
        // The header's place is now the context line's; the walk goes on above it.
        nearestContext = i + moved;
        // The lines that stood above the header have slid down by moved, so the index has to
        // follow for the loop to go on with the one directly above it.
        i += moved;
    }
}

}  // namespace

void ReadItemListSettings(ItemListOptions& options) {
    options.autoExpandLimit = ReadSetting(setting::kAutoExpandLimit);
    options.displayLineNumbers = ReadSetting(setting::kDisplayLineNumbers);
    options.publicFirst = ReadSetting(setting::kPublicFirst);
}

std::string ActiveWildcards(bool altFiles, std::string_view altWildCards,
                            const WordDatabase& database) {
    return altFiles ? std::string(altWildCards) : database.GetWildcards();
}

Anything DatabaseCallLookup::findCalls(std::string_view word) {
    // Declared before the finder, so that it outlives the finder built on it.
    DatabaseClassFileLocator locator(database_);
    CallFinder finder(database_, locator, AnalysisOf(database_));
    Anything records;
    finder.findCalls(records, word);
    return records;
}

ClassLocation DatabaseCallLookup::locateClassDefinition(std::string_view className) {
    DatabaseClassFileLocator locator(database_);
    CallFinder finder(database_, locator, AnalysisOf(database_));
    return finder.locateClassDefinition(className);
}

// True when text starts with an access word, private and protected included, and declares word.
// For "Run", "public void Run() {" passes, while "public void Go(int Run)" fails because the name
// stands inside parentheses, and "public Run x" fails because of what follows the name.
bool IsPublicDeclaration(std::string_view text, std::string_view word) {
    text = TrimLeft(text, kBlanks);
    if (word.empty() || !(text.starts_with("public") || text.starts_with("private") ||
                          text.starts_with("protected"))) {
        return false;
    }
    const std::size_t at = text.find(word);
    if (at == std::string_view::npos) {
        return false;
    }
    // Only a parenthesis still open at the name rejects the line. A pair closed before it, as in
    // "public @A(1) void Run()", brings depth back to 0.
    int depth = 0;
    for (const char c : text.substr(0, at)) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth > 0) {
            return false;
        }
    }
    const std::string_view rest = TrimLeft(text.substr(at + word.size()), " \t\r\n\v\f");
    // The empty case comes first because front() needs a character; it covers a declaration that
    // goes on in the next source line.
    return rest.empty() || std::strchr("(;=[{", rest.front()) != nullptr ||
           rest.starts_with("extends") || rest.starts_with("implements");
}

// "enum Color {" passes; the forward declaration "enum Color;" and the nameless "enum {" do not.
// Reading tokens can throw MessageException, for instance on a literal cut off at the line's end,
// and RegroupLines handles that for each line.
bool IsEnumDeclaration(std::string_view text) {
    CppTokenStream tokens(text.data(), text.data() + text.size());
    const auto skipBlanks = [&] {
        while (tokens.hasToken() && IsBlankOrComment(tokens.kind())) {
            tokens.next();
        }
    };
    skipBlanks();
    if (!tokens.hasToken() || tokens.kind() != kIdentifier || tokens.word() != "enum") {
        return false;
    }
    tokens.next();
    skipBlanks();
    if (!tokens.hasToken() || tokens.kind() != kIdentifier) {
        return false;
    }
    tokens.next();
    // "enum E" at the line's end goes on with its body on the next line.
    return !tokens.hasToken() || tokens.kind() != kSemicolon;
}

void ArrangeLogicalView(ItemLines& lines, std::string_view word, bool publicFirst,
                        bool withLineNumbers) {
    const Regions regions = RegroupLines(lines, word, publicFirst, withLineNumbers);
    // The iterator is computed anew at each use, because an insert invalidates earlier ones.
    const auto at = [&](std::size_t position) {
        return lines.begin() + static_cast<std::ptrdiff_t>(position);
    };
    // The rear separator goes in first, while top + classRegion is still the right index;
    // inserting at top before it would shift that position by one.
    if (regions.classRegion > 0) {
        lines.insert(at(regions.top + regions.classRegion), SeparatorLine());
    }
    if (regions.top > 0) {
        lines.insert(at(regions.top), SeparatorLine());
    }
    // The separator at index top stays outside the range on purpose: it passes IsContextLine and
    // would be taken for a context.
    TidyTopRegion(lines, regions.top);
}

// Holds the build counter up while a rebuild or fill runs, also when it fails.
struct ItemListModel::Building {
    // A counter and not a flag, because the builders nest: a logical rebuild runs Rebuild,
    // BuildLogicalView and FillFileView inside each other and reaches 3, and the innermost one to
    // end must not report the whole build as finished.
    explicit Building(ItemListModel& list) : counter(list.buildCounter_) { ++counter; }
    ~Building() { --counter; }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    int& counter;
};

ItemListModel::ItemListModel(WordDatabase& database, HandlerFactory handlers, CallLookup& calls)
    : database_(&database), handlers_(std::move(handlers)), calls_(&calls) {}

// Without a factory, ExpandHeaders asks the database's analysis for the handlers at each
// expansion. The database and calls are kept as pointers and have to outlive the model.
ItemListModel::ItemListModel(WordDatabase& database, CallLookup& calls)
    : database_(&database), calls_(&calls) {}

// The result is the sound flag of the Next step that a fill may end with, passed up through the
// builders: true when that step came round to the beginning.
bool ItemListModel::Rebuild(const std::string& word, ItemView view) {
    const Building building(*this);
    // The calls view takes its lines from calls_, so no file list is read for it.
    if (view == ItemView::kLogical && options_.onlyCalls) {
        return BuildCallsView(word);
    }
    const std::vector<std::string> files =
        FileList(*database_, word, options_.mask, options_.wildcards);
    return view == ItemView::kFile ? FillFileView(word, files) : BuildLogicalView(word, files);
}

bool ItemListModel::FillFileView(const std::string& word, const std::vector<std::string>& files) {
    const Building building(*this);
    // Set before anything is expanded, because ExpandHeaders searches the files for word_.
    word_ = word;
    RemoveAll();
    fileTabTitle_ = kFileViewTitle;
    if (!files.empty()) {
        fileTabTitle_ +=
            FormatText(" [%zu %s]", files.size(), files.size() == 1 ? "file" : "files");
    }
    lines_.reserve(files.size());
    for (const std::string& file : files) {
        lines_.push_back(CollapsedHeaderLine(file));
    }
    if (!lines_.empty()) {
        selection_ = 0;
        MakeDefault(ItemListButton::kPreview);
        if (focus_) {
            focus_();
        }
    }
    // A new list begins with the occurrences without context when these are to come first.
    searchPhase_ = globalsFirst_;
    bool sound = false;
    // Both sides are widened to a signed type, so a negative limit expands nothing instead of
    // turning into a huge unsigned value. With a limit of 10, ten files are expanded and eleven
    // stay collapsed.
    if (options_.autoExpand &&
        static_cast<long long>(lines_.size()) <= static_cast<long long>(options_.autoExpandLimit)) {
        ExpandAll();
        sound = Next();
    }
    UpdateExpandAllButton();
    return sound;
}

bool ItemListModel::BuildLogicalView(const std::string& word,
                                     const std::vector<std::string>& files) {
    if (options_.onlyCalls) {
        return BuildCallsView(word);
    }
    const Building building(*this);
    const bool sound = FillFileView(word, files);
    // Headers that the fill has already expanded are skipped, so this opens just the remaining
    // ones.
    ExpandAll();
    // The rearrangement moves lines without tracking the selection, so the old index would point
    // at some other line.
    selection_.reset();
    ArrangeLogicalView(lines_, word_, options_.publicFirst, options_.displayLineNumbers);
    // The lines without context now stand in the top region, so Next can go through the list in
    // plain order.
    globalsFirst_ = false;
    SelectFirstLine();
    return sound;
}

bool ItemListModel::BuildCallsView(const std::string& word) {
    const Building building(*this);
    word_ = word;
    RemoveAll();
    fileTabTitle_ = kFileViewTitle;
    if (word.empty()) {
        return false;
    }
    Anything records = calls_->findCalls(word);
    if (records.size() > 0) {
        // LinesOfItems starts a new receiver or context line wherever the value changes from one
        // record to the next, so the order set here decides how often those lines appear.
        SortCallRecords(records);
    }
    std::vector<Anything> items;
    items.reserve(static_cast<std::size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        items.push_back(records.at(i));
    }
    lines_ = LinesOfItems(items);
    if (lines_.empty()) {
        return false;
    }
    SelectAndPreview(0);
    return !IsOccurrenceLine(lines_[0].display) && Next();
}

void ItemListModel::SetLines(ItemLines lines) {
    lines_ = std::move(lines);
    selection_.reset();
}

void ItemListModel::ExpandHeader(std::size_t n) {
    ExpandHeaders({n});
}

void ItemListModel::CollapseHeader(std::size_t n) {
    if (n >= lines_.size() || !IsHeader(lines_[n].display)) {
        return;
    }
    lines_[n].display[0] = '+';
    lines_[n].style = kCollapsedHeaderStyle;
    // Lines hold no link to their header, so its block runs to the next header or the end of the
    // list. With headers at 2 and 6, Erase(3, 6) removes three lines.
    std::size_t end = n + 1;
    while (end < lines_.size() && !IsHeader(lines_[end].display)) {
        ++end;
    }
    Erase(n + 1, end);
}

void ItemListModel::ToggleHeader(std::size_t n) {
    if (n >= lines_.size()) {
        return;
    }
    if (IsExpandedHeader(lines_[n].display)) {
        CollapseHeader(n);
    } else {
        // On a line that is no header this changes nothing, because ExpandHeaders takes only
        // collapsed headers.
        ExpandHeader(n);
    }
    UpdateExpandAllButton();
}

void ItemListModel::ExpandAll() {
    std::vector<std::size_t> headers;
    // Every index goes in, since ExpandHeaders picks out the collapsed headers itself, but they
    // must run from the last line up, as its merge expects.
    for (std::size_t n = lines_.size(); n-- > 0;) {
        headers.push_back(n);
    }
    ExpandHeaders(headers);
    UpdateExpandAllButton();
}

void ItemListModel::CollapseAll() {
    // One pass instead of collapsing header after header from the last: the same lines
    // remain, each expanded header's block of lines goes.
    std::vector<bool> keep(lines_.size(), true);
    bool inExpanded = false;
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        ItemLine& line = lines_[n];
        if (IsHeader(line.display)) {
            // Read before the mark is overwritten in the next statement. Lines above the first
            // header or below one that was already collapsed are kept.
            inExpanded = IsExpandedHeader(line.display);
            line.display[0] = '+';
            line.style = kCollapsedHeaderStyle;
        } else {
            keep[n] = !inExpanded;
        }
    }
    Keep(keep);
    UpdateExpandAllButton();
}

void ItemListModel::ClickExpandAll() {
    if (lines_.empty()) {
        return;
    }
    if (IsExpandedHeader(lines_[0].display)) {
        CollapseAll();
    } else {
        ExpandAll();
    }
}

void ItemListModel::UpdateExpandAllButton() {
    expandAllButton_.enabled = !lines_.empty();
    // On an empty list the button is only disabled and keeps its last caption.
    if (!lines_.empty()) {
        expandAllButton_.caption =
            IsExpandedHeader(lines_[0].display) ? "Collapse &All" : "Expand &All";
    }
}

void ItemListModel::SetAutoExpand(bool checked) {
    options_.autoExpand = checked;
    // Checking the box expands the present list whatever autoExpandLimit is; unchecking leaves the
    // list alone and matters for later fills.
    if (checked) {
        ExpandAll();
    }
}

void ItemListModel::ApplyKey(ListKeyAction action) {
    if (action != ListKeyAction::kExpand && action != ListKeyAction::kCollapse) {
        return;
    }
    if (selection_) {
        const std::string_view display = lines_[*selection_].display;
        if (action == ListKeyAction::kExpand && IsCollapsedHeader(display)) {
            ExpandHeader(*selection_);
        } else if (action == ListKeyAction::kCollapse && IsExpandedHeader(display)) {
            CollapseHeader(*selection_);
        }
    }
    UpdateExpandAllButton();
}

// An index out of range clears the selection, so other methods can use *selection_ as an index
// without checking it against the size.
void ItemListModel::Select(std::size_t n) {
    selection_.reset();
    if (n < lines_.size()) {
        selection_ = n;
    }
}

void ItemListModel::SelectAndPreview(std::size_t n) {
    Select(n);
    if (selection_ && preview_) {
        preview_();
    }
}

bool ItemListModel::SetGlobalsFirst(bool on) {
    globalsFirst_ = on;
    if (!on) {
        return false;
    }
    searchPhase_ = true;
    if (lines_.empty()) {
        return false;
    }
    Select(0);
    return Next();
}

bool ItemListModel::Next() {
    if (!selection_) {
        return false;
    }
    const std::size_t start = *selection_;
    if (!globalsFirst_) {
        const std::optional<std::size_t> found = FindOccurrence(start, std::nullopt);
        if (!found) {
            return false;
        }
        StepTo(*found);
        return *found <= start;
    }
    // The occurrences without context first (phase on), then the others.
    bool sound = false;
    std::size_t from = start;
    // The first attempt goes on in the current phase, the second takes the other phase from the
    // top, and the third returns to the first phase from the top. The result becomes true when the
    // phase switches back on, which is when a full round is complete.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<std::size_t> found = FindOccurrence(from, searchPhase_);
        // A hit at or before from was reached by wrapping; it is refused, because the end of the
        // list is where the phase has to change.
        if (found && *found > from) {
            StepTo(*found);
            return sound;
        }
        searchPhase_ = !searchPhase_;
        sound = sound || searchPhase_;
        from = 0;
    }
    return sound;
}

bool ItemListModel::FindInResultAccepts(std::string_view term) const {
    // The leading "*" lets the term begin anywhere in the line; FilterByTerm builds its pattern in
    // the same way.
    const std::string pattern = "*" + std::string(term);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const ItemLine& line) { return MatchesPattern(line.display, pattern); });
}

std::string ItemListModel::TermNotFoundMessage(std::string_view term) {
    return "Term '" + std::string(term) + "' not found in result.";
}

void ItemListModel::FilterByTerm(std::string_view term) {
    const std::string pattern = "*" + std::string(term);
    std::vector<bool> keep(lines_.size(), true);
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        const std::string_view display = lines_[n].display;
        keep[n] = !IsOccurrenceLine(display) || MatchesPattern(display, pattern);
    }
    Keep(keep);
    // From the last line up, every other line goes unless an occurrence line follows it
    // directly (after what below it went).
    keep.assign(lines_.size(), true);
    bool occurrenceFollows = false;
    for (std::size_t n = lines_.size(); n-- > 0;) {
        const bool occurrence = IsOccurrenceLine(lines_[n].display);
        // With header, context A, context B, occurrence, the occurrence stays and so does context
        // B. The flag is then false, so context A goes, and the header above it goes too.
        keep[n] = occurrence || occurrenceFollows;
        if (keep[n]) {
            occurrenceFollows = occurrence;
        }
    }
    Keep(keep);
    SelectFirstLine();
}

// The indexes must be in descending order. Those out of range or not on a collapsed header are
// skipped. Marks and styles change before the search, so a header whose file fails still shows as
// expanded, with no lines below it.
void ItemListModel::ExpandHeaders(const std::vector<std::size_t>& headers) {
    std::vector<std::size_t> expanded;
    std::vector<std::string> files;
    for (const std::size_t n : headers) {
        if (n < lines_.size() && IsCollapsedHeader(lines_[n].display)) {
            lines_[n].display[0] = '-';
            lines_[n].style = kExpandedHeaderStyle;
            expanded.push_back(n);
            files.push_back(lines_[n].data);
        }
    }
    if (expanded.empty()) {
        return;
    }
    // One slot for each expanded header, in the same order as files. The callbacks know their slot
    // only by next, so this relies on the files being reported one after the other in that order,
    // each with its items or with an error.
    std::vector<ItemLines> inserted(expanded.size());
    std::size_t next = 0;
    CollectItemsOfFiles(
        files, word_, options_.mask,
        handlers_ ? handlers_ : ListingHandlersFor(AnalysisOf(*database_)),
        files.size() > 1 ? options_.expandThreads : 0,
        [&](const std::string&, std::vector<Occurrence>& occurrences) {
            std::vector<Anything> items;
            items.reserve(occurrences.size());
            for (Occurrence& occurrence : occurrences) {
                items.push_back(std::move(occurrence.item));
            }
            try {
                inserted[next] = LinesOfItems(items);
            } catch (const MessageException& e) {
                LogError(e.text());
            }
            // Reached after a logged failure too: without it the lines of the following files
            // would land under the wrong headers.
            ++next;
        },
        [&](const std::string& message) {
            LogError(message);
            ++next;
        });
    // One pass puts each header's lines after it: cheaper than inserting file after file.
    std::size_t total = lines_.size();
    for (const ItemLines& lines : inserted) {
        total += lines.size();
    }
    ItemLines result;
    result.reserve(total);
    std::optional<std::size_t> selection;
    std::size_t pending = expanded.size();  // expanded is ordered from the last line up
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        if (selection_ == n) {
            selection = result.size();
        }
        result.push_back(std::move(lines_[n]));
        // expanded is used from its back, which gives ascending indexes: for {5, 2} the header at
        // 2 is matched first and takes inserted[1], then the one at 5 takes inserted[0].
        if (pending > 0 && expanded[pending - 1] == n) {
            --pending;
            std::move(inserted[pending].begin(), inserted[pending].end(),
                      std::back_inserter(result));
        }
    }
    lines_ = std::move(result);
    selection_ = selection;
}

ItemLines ItemListModel::LinesOfItems(const std::vector<Anything>& items) {
    ItemLines lines;
    std::string lastReceiver;
    std::string lastContext;
    for (const Anything& item : items) {
        const std::string file = SlotText(item, "file");
        const std::string text = SlotText(item, "text");
        const std::string receiver = SlotText(item, "typeNameReceiver");
        // lastReceiver starts empty, so items without a receiver at the beginning get no receiver
        // line. Receivers "", "A", "A", "B" give one line for A and one for B, and the class is
        // looked up once for each of them.
        if (receiver != lastReceiver) {
            lastReceiver = receiver;
            ClassLocation location;
            if (!receiver.empty()) {
                location = calls_->locateClassDefinition(receiver);
            }
            lines.push_back(ReceiverLine(receiver, location.path, location.line));
        }
        const std::string context = SlotText(item, "context");
        if (!context.empty() && context != lastContext) {
            lastContext = context;
            lines.push_back(ContextLine(context, file, SlotNumber(item, "contextLine")));
        }
        // The blank after "import" keeps lines that merely start with a longer word, such as
        // "importer", in the list.
        if (options_.imports || !text.starts_with("import ")) {
            lines.push_back(
                OccurrenceLine(text, file, SlotNumber(item, "line"), options_.displayLineNumbers));
        }
    }
    return lines;
}

void ItemListModel::Clear() {
    word_.clear();
    RemoveAll();
    fileTabTitle_ = kFileViewTitle;
    UpdateExpandAllButton();
}

void ItemListModel::SelectFirstLine() {
    if (lines_.empty()) {
        return;
    }
    // A context line at the top is passed over in favour of the line below it, unless it is the
    // only line.
    SelectAndPreview(IsContextLine(lines_[0].display) && lines_.size() > 1 ? 1 : 0);
}

void ItemListModel::StepTo(std::size_t n) {
    SelectAndPreview(n);
    MakeDefault(ItemListButton::kNext);
}

void ItemListModel::MakeDefault(ItemListButton button) {
    defaultButton_ = button;
    if (defaultButtonHook_) {
        defaultButtonHook_(button);
    }
}

void ItemListModel::RemoveAll() {
    lines_.clear();
    selection_.reset();
}

// Removes the lines from first up to, but not including, last. For Erase(3, 6) a selection at 2
// stays, one at 4 is lost and one at 7 becomes 4.
void ItemListModel::Erase(std::size_t first, std::size_t last) {
    if (first >= last) {
        return;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                 lines_.begin() + static_cast<std::ptrdiff_t>(last));
    if (selection_ && *selection_ >= first) {
        if (*selection_ < last) {
            selection_.reset();
        } else {
            *selection_ -= last - first;
        }
    }
}

// Closes the gaps in place, in one pass; keep needs one entry for each line. The selection follows
// its line and is lost when that line goes.
void ItemListModel::Keep(const std::vector<bool>& keep) {
    std::size_t kept = 0;
    std::optional<std::size_t> selection;
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        if (!keep[n]) {
            continue;
        }
        if (selection_ == n) {
            selection = kept;
        }
        // Moving a string onto itself may lose its content, so lines that stay in place are not
        // touched.
        if (kept != n) {
            lines_[kept] = std::move(lines_[n]);
        }
        ++kept;
    }
    lines_.resize(kept);
    selection_ = selection;
}

// Looks at the lines after start, then from the top up to the line before it; start itself is
// never returned. With five lines and start 3 the order is 4, 0, 1, 2. Without a value in
// wantedNoContext, the first occurrence line met is taken. A list of one line or none gives no
// result.
std::optional<std::size_t> ItemListModel::FindOccurrence(
    std::size_t start, std::optional<bool> wantedNoContext) const {
    const std::size_t size = lines_.size();
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t n = (start + step) % size;
        if (IsOccurrenceLine(lines_[n].display) &&
            (!wantedNoContext || HasNoContext(lines_, n) == *wantedNoContext)) {
            return n;
        }
    }
    return std::nullopt;
}

}  // namespace trovine
