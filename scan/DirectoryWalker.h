// DirectoryWalker: walks one root directory and all its subdirectories and calls a hook
// for every file whose extension the wildcard list selects. The walk is a template: derive
// and override the hooks (each has a default that returns 0). A hook returning anything
// but 0 aborts the walk, and Walk passes that value back.
//
// Order: in each directory the files are visited wildcard by wildcard, in the list's
// order (a file selected by two wildcards is visited twice), each wildcard's files sorted
// by name; then the subdirectories are entered depth first, sorted by name. Only regular
// files and symbolic links to regular files are visited; symbolic links to directories
// are never entered, so links cannot make the walk loop. Nothing is opened but the
// directories, so pipes and devices never block a walk.
//
// Paths: "\\" in the root counts as "/", the root's final separators are dropped, and
// every path the walker makes joins with "/". A directory that cannot be listed adds one
// "ERROR: Unable to process '<directory>/*.*'\n" line to the error text and the walk goes
// on. Exceptions from the hooks pass through.
//
// Left-out paths: files, and directories with everything below them, that the walk
// passes over as if they were not there (no hook is called for them). Each walk
// resolves them once against its root (symbolic links, "..", relative spellings), so
// a left-out path costs one comparison per directory and per visited file.
//
// Threads: a walker given listing threads lists directories on them ahead of the walk
// (see ListingQueue), so a directory may be read before its EnterDirectory runs. The
// hooks still run on the thread that called Walk, in the same order and with the same
// paths, entries and error text as without listing threads; the threads are gone when
// Walk returns or raises.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan/DirectoryListing.h"

namespace trovine {

class DirectoryWalker {
public:
    // listingThreads 0 lists each directory on the walking thread when the walk enters it.
    explicit DirectoryWalker(unsigned listingThreads = 0) : listingThreads_(listingThreads) {}
    DirectoryWalker(const DirectoryWalker&) = delete;
    DirectoryWalker& operator=(const DirectoryWalker&) = delete;
    virtual ~DirectoryWalker() = default;

    // BeginWalk, the walk of root, then EndWalk. Gives 0 when all went well, 1 when the
    // walk completed but some directory could not be listed (see ErrorText), or the value
    // of the hook that aborted the walk (EndWalk is then not called).
    int Walk(const std::string& root, const std::string& wildcards);

    // The "ERROR: Unable to process '%s'\n" lines of the current or last walk.
    const std::string& ErrorText() const { return errorText_; }

    // Leaves the file or directory at path out of the walks that follow. A path that
    // does not exist, or lies outside a walk's root, leaves nothing out of that walk.
    void LeaveOut(std::string path) { leftOut_.push_back(std::move(path)); }

protected:
    // Called before a directory is examined, the root included.
    virtual int EnterDirectory(const std::string& directory);
    // Called for every selected file; path is the directory, "/" and the entry's name.
    virtual int VisitFile(const std::string& path, const DirectoryEntry& entry);
    // Called once before the root is examined.
    virtual int BeginWalk();
    // Called once after a walk that no hook aborted.
    virtual int EndWalk();

private:
    int WalkTree(std::string root, const std::vector<std::string>& wildcards);
    int VisitFiles(const std::string& directory, const std::vector<DirectoryEntry>& entries,
                   const std::vector<std::string>& wildcards);
    bool IsLeftOut(const std::string& path) const;

    const unsigned listingThreads_;
    std::string errorText_;
    std::vector<std::string> leftOut_;      // as given to LeaveOut
    std::vector<std::string> walkLeftOut_;  // as the current walk spells them
};

// True when some wildcard of the list is "*.*", or is "*" followed by the name's
// extension (ASCII case ignored; the bare "*" selects names without extension). Any other
// form, such as "foo*.c", selects nothing. The list is split at ";", "," and '"'.
bool MatchesWildcardList(std::string_view fileName, std::string_view wildcards);

// The root directories of a database's directory list, split at ";" and ",". The list
// ends at the first empty entry, so ";;" or a leading separator cuts it short there; a
// trailing separator is harmless.
std::vector<std::string> SplitDirectoryList(std::string_view directories);

}  // namespace trovine
