#include "cli/Trv.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <csignal>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Utils/ErrorReport.h"
#include "Utils/FileUtil.h"
#include "Utils/Interrupt.h"
#include "Utils/Log.h"
#include "Utils/Message.h"
#include "Utils/UserInterface.h"
#include "app/DatabaseAnalysis.h"
#include "app/DatabaseLocation.h"
#include "app/DirectoryList.h"
#include "app/EmptyScan.h"
#include "app/Startup.h"
#include "cli/JsonText.h"
#include "cli/NearestCommand.h"
#include "index/WordIndex.h"
#include "platform/Clock.h"
#include "scan/AnalysisHandlers.h"
#include "scan/ScanDriver.h"
#include "search/CallFinder.h"
#include "search/Search.h"

namespace trovine {
namespace {

enum ExitStatus : int { kFound = 0, kNothingFound = 1, kError = 2 };
// A run stopped by a signal exits as the shells report a death by it.
constexpr int kSignalStatusBase = 128;

constexpr std::uint32_t kProgressIntervalMs = 100;

// The check boxes of the main window.
struct Categories {
    bool code = false;
    bool strings = false;
    bool comments = false;
    bool level0 = false;

    CategoryFlags Mask() const { return CheckedCategoryMask(code, strings, comments, level0); }
};

struct Options {
    std::optional<std::string> database;
    // index
    std::vector<std::string> directories;
    std::optional<std::string> wildcards;
    // index, config: "classic" or "modern"
    std::optional<std::string> analysis;
    // config
    std::optional<std::string> directoryText;
    // index, scan
    bool quiet = false;
    // scan
    bool full = false;
    // words, files, items
    Categories categories;
    std::size_t limit = 100;
    std::string text;
    bool json = false;
};

// Standard output through one buffer, written out in pieces of kFlushSize bytes. The
// buffer is reserved once and stays small: fresh pages cost more than a few more
// writes. A failed write (a full disk, a closed file) raises, so that it cannot end
// as a success.
class Output {
public:
    static constexpr std::size_t kFlushSize = 16 << 10;

    Output() { buffer_.reserve(2 * kFlushSize); }

    void Line(std::string_view text) {
        buffer_.append(text);
        buffer_ += '\n';
        if (buffer_.size() >= kFlushSize) {
            Flush();
        }
    }
    void Flush() {
        const bool written =
            std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size() &&
            std::fflush(stdout) == 0;
        buffer_.clear();
        if (!written) {
            RaiseMessage(FormatText("Cannot write the output: %s", std::strerror(errno)));
        }
    }

private:
    std::string buffer_;
};

// Writes a message on standard error, ending with a line end. The engine's messages are
// made for message boxes too, where a blank line parts the failure from its reason; a
// terminal gets them without blank lines.
void PrintError(std::string_view text) {
    std::string lines;
    for (const char c : text) {
        if (c != '\n' || (!lines.empty() && lines.back() != '\n')) {
            lines += c;
        }
    }
    if (lines.empty() || lines.back() != '\n') {
        lines += '\n';
    }
    std::fwrite(lines.data(), 1, lines.size(), stderr);
}

// trv has no window: errors the engine would show in a box go to standard error.
class ConsoleInterface final : public UserInterface {
public:
    ConsoleInterface() { InstallUserInterface(this); }
    ~ConsoleInterface() override { InstallUserInterface(nullptr); }
    ConsoleInterface(const ConsoleInterface&) = delete;
    ConsoleInterface& operator=(const ConsoleInterface&) = delete;

    bool HasMainWindow() const override { return false; }
    std::string WindowTitle() const override { return {}; }
    void SetWindowTitle(const std::string&) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ShowError(const std::string& text) override { PrintError(text); }
};

// Shows the progress of a scan on one line of a terminal, and a summary at the end
// wherever standard error goes, unless quiet.
class ScanReport final : public ScanObserver {
public:
    ScanReport(ScanDriver& driver, bool quiet)
        : driver_(driver),
          terminal_(::isatty(STDERR_FILENO) == 1),
          quiet_(quiet),
          start_(std::chrono::steady_clock::now()) {
        driver_.ResetCounts();
        if (terminal_) {
            driver_.SetObserver(this);
        }
    }
    ~ScanReport() override { driver_.SetObserver(nullptr); }
    ScanReport(const ScanReport&) = delete;
    ScanReport& operator=(const ScanReport&) = delete;

    void Progress(const ScanCounts& counts, const std::string& directory) override {
        const std::uint32_t now = TickCount();
        if (now - lastShown_ < kProgressIntervalMs) {
            return;
        }
        lastShown_ = now;
        std::string line = FormatText("%zu files done  %s", counts.visited, directory.c_str());
        line.resize(std::min(line.size(), TerminalWidth() - 1));
        std::fprintf(stderr, "\r\033[K%s", line.c_str());
        shown_ = true;
    }

    // Ends the progress line and prints the summary, or, when the wildcards selected no
    // file, says so; then says how many files the database had no room for. Returns the
    // exit status: nothing found when no file was selected, an error when files were
    // left out.
    int Finish(WordIndex& index) {
        if (shown_) {
            std::fputs("\r\033[K", stderr);
        }
        const ScanCounts& counts = driver_.Counts();
        if (counts.visited == 0) {
            if (!quiet_) {
                PrintError(NothingSelectedText(index));
            }
            return kNothingFound;
        }
        if (!quiet_) {
            PrintError(SummaryText(index));
        }
        if (counts.leftOut == 0) {
            return kFound;
        }
        PrintError(
            FormatText("%zu %s left out: the database holds at most %zu files and "
                       "2 GB of items. See %s.",
                       counts.leftOut, counts.leftOut == 1 ? "file was" : "files were",
                       WordIndex::kMaxFiles, LogFilePath().c_str()));
        return kError;
    }

private:
    // "Scanned N files" (or "N of M files" when the others were unchanged), the words,
    // items and seconds, and how many files failed and where the log tells why.
    std::string SummaryText(WordIndex& index) const {
        const ScanCounts& counts = driver_.Counts();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const std::uint32_t items = index.Items().ItemCount() - 1;  // without the sentinel
        std::string summary =
            counts.scanned == counts.visited
                ? FormatText("Scanned %zu files", counts.scanned)
                : FormatText("Scanned %zu of %zu files", counts.scanned, counts.visited);
        summary += FormatText(": %zu words, %u items, %.2f s", index.WordCount(), items, seconds);
        if (counts.failed > 0) {
            summary += FormatText(" (%zu failed, see %s)", counts.failed, LogFilePath().c_str());
        }
        return summary;
    }

    static std::string NothingSelectedText(const WordIndex& index) {
        const std::string text = NothingScannedText(index.GetDirectories(), index.GetWildcards());
        if (index.GetDirectories().empty()) {
            return text + " trv index DIR... sets them.";
        }
        return text +
               "\nGive the wildcards of the files to index, for example "
               "trv index --wildcards \"*.java\" DIR... (\"*.*\" selects every file).";
    }

    static std::size_t TerminalWidth() {
        winsize size{};
        if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) {
            return size.ws_col;
        }
        return 80;
    }

    ScanDriver& driver_;
    bool terminal_;
    bool quiet_;
    std::chrono::steady_clock::time_point start_;
    std::uint32_t lastShown_ = 0;
    bool shown_ = false;
};

// Ctrl+C and SIGTERM. While a scan runs they ask it to stop, so that it is abandoned
// cleanly (a second signal ends the process at once: the database's journal still
// undoes the scan when it opens next). Any other time they end the process at once,
// which costs nothing: lookups write nothing.
volatile std::sig_atomic_t scanRunning = 0;

extern "C" void OnStopSignal(int signal) {
    if (scanRunning != 0) {
        RequestInterrupt(signal);
        return;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) {
        ::sigaction(signal, &action, nullptr);
    }
}

// Marks the scope of work that may scan (when mayScan).
class ScanScope {
public:
    explicit ScanScope(bool mayScan) { scanRunning = mayScan ? 1 : 0; }
    ~ScanScope() { scanRunning = 0; }
    ScanScope(const ScanScope&) = delete;
    ScanScope& operator=(const ScanScope&) = delete;
};

int RunIndex(WordIndex& index, ScanDriver& driver, const Options& options) {
    const std::string directories = DirectoryList(options.directories);
    if (options.wildcards) {
        RequireSettingText(*options.wildcards);  // before anything is stored
    }
    index.SetDirectories(directories);
    if (options.wildcards) {
        index.SetWildcards(*options.wildcards);
    }
    if (options.analysis) {
        SetAnalysis(index, *ParseAnalysis(*options.analysis));
    }
    ScanReport report(driver, options.quiet);
    index.RequestRescan();
    index.FullRescanIfNeeded();
    return report.Finish(index);
}

int RunConfig(WordIndex& index, const Options& options, Output& out) {
    if (!options.directoryText && !options.wildcards && !options.analysis) {
        out.Line(index.GetDirectories());
        out.Line(index.GetWildcards());
        out.Line(std::string(AnalysisName(AnalysisOf(index))));
        return kFound;
    }
    // Both are checked before either is stored.
    if (options.directoryText) {
        RequireSettingText(*options.directoryText);
    }
    if (options.wildcards) {
        RequireSettingText(*options.wildcards);
    }
    if (options.directoryText) {
        index.SetDirectories(*options.directoryText);
    }
    if (options.wildcards) {
        index.SetWildcards(*options.wildcards);
    }
    if (options.analysis) {
        SetAnalysis(index, *ParseAnalysis(*options.analysis));
    }
    return kFound;
}

int RunScan(WordIndex& index, ScanDriver& driver, const Options& options) {
    ScanReport report(driver, options.quiet);
    if (options.full) {
        index.RequestRescan();
    }
    index.RescanChanged();  // a full rescan when one is due
    return report.Finish(index);
}

int RunWords(WordIndex& index, const Options& options, Output& out) {
    const std::vector<std::string> words =
        IndexWords(index, options.text, options.categories.Mask(), options.limit);
    for (const std::string& word : words) {
        out.Line(word);
    }
    return words.empty() ? kNothingFound : kFound;
}

int RunFiles(WordIndex& index, const Options& options, Output& out) {
    bool found = false;
    VisitFileList(index, options.text, options.categories.Mask(), index.GetWildcards(),
                  [&](std::string_view path) {
                      out.Line(path);
                      found = true;
                  });
    return found ? kFound : kNothingFound;
}

// Every named slot of a record, in slot order: numbers as numbers, the rest as text.
nlohmann::ordered_json SlotsJson(Anything record) {
    nlohmann::ordered_json object;
    for (int i = 0; i < record.size(); ++i) {
        const Anything& slot = record.at(i);
        const std::string name = record.slotName(i);
        if (slot.type() == AnyLong) {
            object[name] = slot.asLong();
        } else {
            object[name] = JsonText(slot.asString());
        }
    }
    return object;
}

std::string ItemJson(const Occurrence& occurrence) {
    nlohmann::ordered_json object = SlotsJson(occurrence.item);
    object["flags"] = occurrence.flags;
    return object.dump();
}

// FILE:LINE: TEXT, each text up to a NUL byte, as a C string goes.
std::string ItemLine(const Occurrence& occurrence) {
    Anything item = occurrence.item;
    const std::string file = item.at("file").asString();
    const std::string text = item.at("text").asString();
    std::string line(file.c_str());
    line += ':';
    line += std::to_string(static_cast<int>(item.at("line").asLong()));
    line += ": ";
    line += text.c_str();
    return line;
}

int RunItems(WordIndex& index, const Options& options, Output& out) {
    const CategoryFlags mask = options.categories.Mask();
    bool found = false;
    bool failed = false;
    CollectItemsOfFiles(
        FileList(index, options.text, mask, index.GetWildcards()), options.text, mask,
        ListingHandlersFor(AnalysisOf(index)), ScanDriver::DefaultWorkerThreads(),
        [&](const std::string&, std::vector<Occurrence>& items) {
            for (const Occurrence& occurrence : items) {
                out.Line(options.json ? ItemJson(occurrence) : ItemLine(occurrence));
            }
            found = found || !items.empty();
        },
        [&](const std::string& message) {
            // As when the item list expands the file: logged, and the other files go on;
            // the items of the others are printed, and the status tells of the failure.
            LogError(message);
            PrintError(message);
            failed = true;
        });
    if (failed) {
        return kError;
    }
    return found ? kFound : kNothingFound;
}

// FILE:LINE: STATEMENT, a tab, RECEIVER [TYPENAME]. Line ends inside the statement (in
// a continued literal) become blanks, so that each call stays on one line.
std::string CallLine(Anything record) {
    std::string text = record.at("text").asString();
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return FormatText("%s:%d: %s\t%s [%s]", record.at("file").asString().c_str(),
                      record.at("line").asLong(), text.c_str(),
                      record.at("receiver").asString().c_str(),
                      record.at("typeNameReceiver").asString().c_str());
}

// A failure of the call finder, naming the file it arose in.
std::string CallFinderError(const CallFinder& finder, const MessageException& error) {
    if (finder.failedFile().empty()) {
        return error.text();
    }
    return FormatText("%s: error: %s", finder.failedFile().c_str(), error.text().c_str());
}

// The calls found before an error are still printed; the error then gives status 2.
int RunCalls(WordIndex& index, const Options& options, Output& out) {
    DatabaseClassFileLocator locator(index);
    CallFinder finder(index, locator, AnalysisOf(index));
    Anything records;
    std::optional<std::string> failure;
    try {
        finder.findCalls(records, options.text);
    } catch (const MessageException& e) {
        failure = CallFinderError(finder, e);
    }
    TakePendingErrors();  // files that cannot be read are analysed as empty, as in items
    SortCallRecords(records);
    for (int i = 0; i < records.size(); ++i) {
        out.Line(options.json ? SlotsJson(records.at(i)).dump() : CallLine(records.at(i)));
    }
    if (failure) {
        out.Flush();
        PrintError(*failure);
        return kError;
    }
    return records.size() > 0 ? kFound : kNothingFound;
}

int RunClass(WordIndex& index, const Options& options, Output& out) {
    DatabaseClassFileLocator locator(index);
    CallFinder finder(index, locator, AnalysisOf(index));
    ClassLocation location;
    try {
        location = finder.locateClassDefinition(options.text);
    } catch (const MessageException& e) {
        RaiseMessage(CallFinderError(finder, e));
    }
    if (location.path.empty()) {
        return kNothingFound;
    }
    out.Line(FormatText("%s:%d", location.path.c_str(), location.line));
    return kFound;
}

std::string FileSizeLine(const std::string& folder, const char* name) {
    const std::string path = folder + name;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? FormatText("%s: missing", name)
                 : FormatText("%s: %ju bytes", name, static_cast<std::uintmax_t>(size));
}

// The counts as every lookup sees them: after a full rescan that is due, and with the
// word table read once, so that damage anywhere in it shows (and is rebuilt) here.
int RunStats(WordIndex& index, Output& out) {
    index.FullRescanIfNeeded();
    index.CheckTables();
    std::vector<std::string> files;
    index.GetFiles(files);
    const auto retired = static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.empty(); }));
    out.Line(FormatText("files: %zu", files.size() - retired));
    out.Line(FormatText("retired files: %zu", retired));
    out.Line(FormatText("words: %zu", index.WordCount()));
    out.Line(FormatText("items: %u", index.Items().ItemCount() - 1));
    out.Line(FormatText("blocks: %u", index.Items().BlockCount()));
    for (const char* name : {"Symbols.Idx", "Symbols.txt", "Settings.txt"}) {
        out.Line(FileSizeLine(index.GetDatabasePath(), name));
    }
    return kFound;
}

void AddAnalysis(CLI::App& command, std::optional<std::string>& analysis) {
    command
        .add_option("--analysis", analysis,
                    "how the files are read: \"modern\" (the default of new databases) or "
                    "\"classic\" (that of databases made before the choice existed)")
        ->type_name("NAME")
        ->check(CLI::IsMember({std::string(AnalysisName(Analysis::Modern)),
                               std::string(AnalysisName(Analysis::Classic))}));
}

void AddCategories(CLI::App& command, Categories& categories) {
    command.add_flag("--code", categories.code, "words in program code");
    command.add_flag("--strings", categories.strings, "words in string literals");
    command.add_flag("--comments", categories.comments, "words in comments");
    command.add_flag("--level0", categories.level0,
                     "words at top level (outside any braces); narrows words and items");
}

constexpr const char* kCategoriesHelp = R"(
Categories (words, files, items): --code, --strings, --comments and --level0 are the
check boxes of Trovine's main window. Without any of --code, --strings and --comments,
all three are on.)";

constexpr const char* kSummaryHelp = R"(
index and scan end with a summary on standard error (--quiet leaves it out).)";

constexpr const char* kExitStatusHelp = R"(
Exit status: 0 when something was found or done, 1 when nothing was found (index and
scan: no file matched the wildcards), 2 on an error (the message is on standard error;
calls prints the calls found before it, items the items of the files it could list).
Scan failures go to the log, $XDG_STATE_HOME/Trovine/Log.txt (by default
~/.local/state/Trovine/Log.txt), and do not change the exit status, except files left
out of a full database: index and scan then say how many on standard error and give
status 2.)";

constexpr const char* kQuietHelp = "print no summary at the end";

// What trv says after a write found the disk full: the scan's work is dropped, not
// saved in part.
constexpr const char* kDiskFullHelp =
    "The disk is full: nothing was saved, and the database keeps its last completed save. "
    "Free space on the disk, then run the command again.";

// --limit: a count of words, 0 for all of them.
CLI::Validator WordLimit() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
                return {};
            }
            return FormatText("'%s' is no number of words: N is 0 (no limit) or more.",
                              text.c_str());
        },
        "N");
}

// The --db path made absolute against the current folder, so that messages name whole
// paths; otherwise resolved as Trovine resolves its argument.
std::optional<std::string> AbsoluteDatabase(const std::optional<std::string>& database) {
    if (!database || database->empty() || database->front() == '/') {
        return database;
    }
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? database : std::optional<std::string>((current / *database).string());
}

// When the command line named no known command ("trv", "trv serch foo"): the word given
// where the command belongs, "" when there is none. None for any other mistake.
std::optional<std::string> MissingCommand(const CLI::App& app, const CLI::ParseError& error) {
    if (!app.get_subcommands().empty() ||
        dynamic_cast<const CLI::RequiredError*>(&error) == nullptr) {
        return std::nullopt;
    }
    for (const std::string& word : app.remaining()) {
        if (!word.starts_with('-')) {
            return word;
        }
    }
    return std::string();
}

// Names the unknown word, suggests the command it most likely meant and lists them all.
std::string MissingCommandText(const std::string& word, const std::vector<CLI::App*>& commands) {
    std::vector<std::string> names;
    for (const CLI::App* command : commands) {
        names.push_back(command->get_name());
    }
    std::string text = "A command is required.";
    if (!word.empty()) {
        text = FormatText("Unknown command '%s'.", word.c_str());
    }
    if (const std::optional<std::string> nearest = NearestCommand(word, names)) {
        text += FormatText(" Did you mean '%s'?", nearest->c_str());
    }
    text += "\nThe commands are";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? " " : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text + "; trv --help describes them.";
}

}  // namespace

int RunTrv(int argc, char** argv) {
    Options options;
    CLI::App app(
        "trv: index source trees and search them from the command line, with the "
        "database and settings that Trovine uses.",
        "trv");
    app.require_subcommand(1, 1);
    app.fallthrough();
    app.add_option("--db", options.database,
                   "a database folder or master file (.trv), resolved as Trovine resolves "
                   "its argument; the master file is created when missing. Default: \"SymDB\" "
                   "in the temporary folder")
        ->type_name("PATH");

    CLI::App* index = app.add_subcommand(
        "index",
        "set the directories to DIR... (joined by \";\"), and the wildcards when "
        "given, then run a full rescan now and save");
    index
        ->add_option("--wildcards", options.wildcards,
                     "file wildcards such as \"*.cpp;*.h\" (\"*.*\" for every file)")
        ->type_name("LIST");
    AddAnalysis(*index, options.analysis);
    index->add_flag("--quiet", options.quiet, kQuietHelp);
    index->add_option("DIR", options.directories, "root directories to index")->required();

    CLI::App* config = app.add_subcommand(
        "config",
        "print the directories, the wildcards and the analysis (one line each), or set "
        "them; a changed setting makes the next lookup run a full rescan");
    config
        ->add_option("--directories", options.directoryText,
                     "root directories, separated by \";\" (the list ends at an empty entry)")
        ->type_name("TEXT");
    config->add_option("--wildcards", options.wildcards, "file wildcards, separated by \";\"")
        ->type_name("TEXT");
    AddAnalysis(*config, options.analysis);

    CLI::App* scan = app.add_subcommand(
        "scan", "rescan the files changed since the last scan (new ones included) and save");
    scan->add_flag("--full", options.full, "clear the index and scan everything again");
    scan->add_flag("--quiet", options.quiet, kQuietHelp);

    CLI::App* words = app.add_subcommand(
        "words",
        "print the words of Trovine's index list for TEXT: from the first word not "
        "below the prefix TEXT on, in the index's order, or the words matching a "
        "pattern with \"*\"");
    AddCategories(*words, options.categories);
    words->add_option("--limit", options.limit, "at most N words; 0 for no limit (default 100)")
        ->type_name("N")
        ->check(WordLimit());
    words->add_option("TEXT", options.text, "a prefix, or a pattern with \"*\"");

    CLI::App* files = app.add_subcommand(
        "files", "print the files Trovine's file view lists for WORD, one path per line");
    AddCategories(*files, options.categories);
    files->add_option("WORD", options.text, "the word, exact case")->required();

    CLI::App* items = app.add_subcommand(
        "items",
        "print every occurrence of WORD as FILE:LINE: TEXT, file by file as the file "
        "view lists them, each file's occurrences as the item list shows them");
    AddCategories(*items, options.categories);
    items->add_flag("--json", options.json,
                    "one JSON object per occurrence with \"pattern\", \"file\", \"context\" "
                    "and \"contextLine\" (when there is one), \"text\", \"line\" and \"flags\"");
    items->add_option("WORD", options.text, "the word, exact case")->required();

    CLI::App* calls = app.add_subcommand(
        "calls",
        "print the calls of the function or method WORD in the code, one line each as "
        "FILE:LINE: STATEMENT, a tab, and RECEIVER [CLASS], sorted as Trovine's \"Only "
        "Calls\" view sorts them: by the receiver's class, then context, file and line");
    calls->add_flag("--json", options.json,
                    "one JSON object per call with \"file\", \"line\", \"context\", "
                    "\"contextLine\", \"text\", \"memberName\", \"receiver\", "
                    "\"typeReceiver\" and \"typeNameReceiver\"");
    calls->add_option("WORD", options.text, "the function or method name, exact case")->required();

    CLI::App* classDefinition = app.add_subcommand(
        "class",
        "print where the class NAME is defined, as FILE:LINE (the line of its keyword "
        "\"class\")");
    classDefinition->add_option("NAME", options.text, "the class name, exact case")->required();

    CLI::App* stats =
        app.add_subcommand("stats",
                           "print the counts of files (registered and retired), words, items and "
                           "blocks, and the sizes of the database files (after a full rescan "
                           "that is due)");

    const std::vector<CLI::App*> commands = {index, config,          scan, words, files, items,
                                             calls, classDefinition, stats};
    for (CLI::App* command : commands) {
        command->footer(kExitStatusHelp);
    }
    for (CLI::App* command : {words, files, items}) {
        command->footer(std::string(kCategoriesHelp) + "\n" + kExitStatusHelp);
    }
    for (CLI::App* command : {index, scan}) {
        command->footer(std::string(kSummaryHelp) + "\n" + kExitStatusHelp);
    }
    app.footer(std::string(kCategoriesHelp) + "\n" + kSummaryHelp + "\n" + kExitStatusHelp + R"(

Examples:
  trv --db ~/idx/proj.trv index ~/src/proj    index a tree (a full rescan)
  trv --db ~/idx/proj.trv scan                rescan what changed since
  trv --db ~/idx/proj.trv words make_         the index list for a prefix
  trv --db ~/idx/proj.trv items value_type    every occurrence, as FILE:LINE: TEXT
In Vim, :cexpr system('trv items value_type') fills the quickfix list.
The manual is doc/trv.md.)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (const std::optional<std::string> word = MissingCommand(app, e)) {
            PrintError(MissingCommandText(*word, commands));
            return kError;
        }
        return app.exit(e) == 0 ? kFound : kError;
    }

    ConsoleInterface console;
    try {
        Startup startup;
        ScanDriver& driver = startup.Scanner();
        InstallStopSignals();
        const std::unique_ptr<WordIndex> database =
            startup.OpenDatabase(ResolveDatabasePath(AbsoluteDatabase(options.database)));
        // A failure drops what was not saved, so that the database keeps its last
        // completed save and does not try (and fail) again as it closes.
        struct AbandonOnFailure {
            WordIndex& database;
            ~AbandonOnFailure() {
                if (std::uncaught_exceptions() > 0) {
                    try {
                        database.Abandon();
                    } catch (const MessageException& e) {
                        LogError(e.text());  // the failure that is being reported comes first
                    }
                }
            }
        } abandon{*database};
        Output out;
        const auto run = [&]() -> int {
            if (*index) {
                return RunIndex(*database, driver, options);
            }
            if (*config) {
                return RunConfig(*database, options, out);
            }
            if (*scan) {
                return RunScan(*database, driver, options);
            }
            if (*words) {
                return RunWords(*database, options, out);
            }
            if (*files) {
                return RunFiles(*database, options, out);
            }
            if (*items) {
                return RunItems(*database, options, out);
            }
            if (*calls) {
                return RunCalls(*database, options, out);
            }
            if (*classDefinition) {
                return RunClass(*database, options, out);
            }
            return RunStats(*database, out);
        };
        int status = kFound;
        try {
            // Every command but config may scan: index and scan do, and a lookup runs a
            // full rescan that is due.
            const ScanScope scope(*index || *scan || (database->NeedsRescan() && !*config));
            status = run();
        } catch (const Interrupted&) {
            database->Abandon();
            PrintError(
                "Interrupted: the scan was abandoned, and the database keeps its last "
                "completed save.");
            return kSignalStatusBase + InterruptReason();
        }
        // Saved and written out here so that a failure reaches the exit status.
        database->Save();
        out.Flush();
        return status;
    } catch (const DiskFull& e) {
        PrintError(e.text());
        PrintError(kDiskFullHelp);
    } catch (const MessageException& e) {
        PrintError(e.text());
    } catch (const std::exception& e) {
        PrintError(e.what());
    }
    return kError;
}

}  // namespace trovine
