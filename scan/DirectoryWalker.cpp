#include "scan/DirectoryWalker.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "Utils/TextUtil.h"
#include "scan/ListingQueue.h"

namespace trovine {

namespace {

constexpr std::string_view kWildcardSeparators = ";,\"";
constexpr std::string_view kDirectorySeparators = ";,";

std::vector<std::string> NonEmptyWildcards(std::string_view wildcards) {
    std::vector<std::string> result;
    for (std::string_view token : SplitAt(wildcards, kWildcardSeparators)) {
        if (!token.empty()) {
            result.emplace_back(token);
        }
    }
    return result;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto fold = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

// The extension of an entry's name (from its last "." on, or ""), as FileExtension
// gives it for a path, without allocating: the walk asks for every name it lists.
// Whether one of the wildcards is "*.*" or "*" followed by extension (case ignored).
// Called for every file of every folder walked, so it allocates nothing.
bool MatchesExtension(std::string_view extension, std::string_view wildcards) {
    for (;;) {
        const std::size_t end = wildcards.find_first_of(kWildcardSeparators);
        const std::string_view token = wildcards.substr(0, end);
        if (token == "*.*" || (!token.empty() && token.front() == '*' &&
                               EqualIgnoringCase(token.substr(1), extension))) {
            return true;
        }
        if (end == std::string_view::npos) {
            return false;
        }
        wildcards.remove_prefix(end + 1);
    }
}

// "\\" becomes "/" and final separators go, but "/" itself stays.
std::string CanonicalRoot(const std::string& root) {
    std::string result = ToForwardSlashes(root);
    while (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

// The path with every symbolic link, "." and ".." resolved; nothing when it does not exist.
std::optional<std::string> RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return std::nullopt;
    }
    std::string result(real);
    std::free(real);
    return result;
}

// How the walk of walkRoot (whose real path is realRoot) names the file or directory at
// path, or the root when path is a directory that holds it; nothing when the walk does
// not reach it. Below its root a walk enters no symbolic link to a directory, so it
// reaches a path by the name that the path's real path has below the root's.
std::optional<std::string> WalkSpelling(const std::string& walkRoot, const std::string& realRoot,
                                        const std::string& path) {
    const std::optional<std::string> real = RealPath(path);
    if (!real) {
        return std::nullopt;
    }
    if (*real == realRoot || realRoot.starts_with(WithTrailingSlash(*real))) {
        return walkRoot;
    }
    const std::string prefix = WithTrailingSlash(realRoot);
    if (!real->starts_with(prefix)) {
        return std::nullopt;
    }
    return EntryPath(walkRoot, std::string_view(*real).substr(prefix.size()));
}

// Whether some wildcard selects a file of this extension.
bool SelectedByAny(std::string_view extension, const std::vector<std::string>& wildcards) {
    return std::any_of(wildcards.begin(), wildcards.end(), [extension](const std::string& w) {
        return MatchesExtension(extension, w);
    });
}

}  // namespace

int DirectoryWalker::EnterDirectory(const std::string&) {
    return 0;
}
int DirectoryWalker::VisitFile(const std::string&, const DirectoryEntry&) {
    return 0;
}
int DirectoryWalker::BeginWalk() {
    return 0;
}
int DirectoryWalker::EndWalk() {
    return 0;
}

int DirectoryWalker::Walk(const std::string& root, const std::string& wildcards) {
    errorText_.clear();
    if (const int result = BeginWalk(); result != 0) {
        return result;
    }
    std::string walkRoot = CanonicalRoot(root);
    walkLeftOut_.clear();
    if (const std::optional<std::string> realRoot = RealPath(walkRoot)) {
        for (const std::string& path : leftOut_) {
            if (std::optional<std::string> spelled = WalkSpelling(walkRoot, *realRoot, path)) {
                walkLeftOut_.push_back(std::move(*spelled));
            }
        }
    }
    if (const int result = WalkTree(std::move(walkRoot), NonEmptyWildcards(wildcards));
        result != 0) {
        return result;
    }
    if (const int result = EndWalk(); result != 0) {
        return result;
    }
    return errorText_.empty() ? 0 : 1;
}

int DirectoryWalker::WalkTree(std::string root, const std::vector<std::string>& wildcards) {
    // Only the files a wildcard selects need their status (their time and size).
    ListingQueue directories(
        std::move(root),
        [&wildcards](std::string_view name) {
            return SelectedByAny(FileExtension(name), wildcards);
        },
        listingThreads_);
    while (!directories.Done()) {
        if (IsLeftOut(directories.NextDirectory())) {
            directories.Take();  // its subdirectories come next and are left out too
            continue;
        }
        if (const int result = EnterDirectory(directories.NextDirectory()); result != 0) {
            return result;
        }
        const ListingQueue::Listing listing = directories.Take();
        if (!listing.entries) {
            errorText_ += FormatText("ERROR: Unable to process '%s'\n",
                                     EntryPath(listing.directory, "*.*").c_str());
            continue;
        }
        if (const int result = VisitFiles(listing.directory, *listing.entries, wildcards);
            result != 0) {
            return result;
        }
    }
    return 0;
}

// One listing serves every wildcard. The extension test alone decides: every name it
// selects would also match the wildcard as a search pattern.
int DirectoryWalker::VisitFiles(const std::string& directory,
                                const std::vector<DirectoryEntry>& entries,
                                const std::vector<std::string>& wildcards) {
    std::vector<std::string_view> extensions(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].type == DirectoryEntry::Type::kFile) {
            extensions[i] = FileExtension(entries[i].name);
        }
    }
    for (const std::string& wildcard : wildcards) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const DirectoryEntry& entry = entries[i];
            if (entry.type != DirectoryEntry::Type::kFile ||
                !MatchesExtension(extensions[i], wildcard)) {
                continue;
            }
            const std::string path = EntryPath(directory, entry.name);
            if (IsLeftOut(path)) {
                continue;
            }
            if (const int result = VisitFile(path, entry); result != 0) {
                return result;
            }
        }
    }
    return 0;
}

// The path is left out, or lies in a left-out directory.
bool DirectoryWalker::IsLeftOut(const std::string& path) const {
    return std::any_of(walkLeftOut_.begin(), walkLeftOut_.end(), [&path](const std::string& out) {
        return path.starts_with(out) &&
               (path.size() == out.size() || out.back() == '/' || path[out.size()] == '/');
    });
}

bool MatchesWildcardList(std::string_view fileName, std::string_view wildcards) {
    return MatchesExtension(FileExtension(fileName), wildcards);
}

std::vector<std::string> SplitDirectoryList(std::string_view directories) {
    std::vector<std::string> roots;
    for (std::string_view entry : SplitAt(directories, kDirectorySeparators)) {
        if (entry.empty()) {
            break;
        }
        roots.emplace_back(entry);
    }
    return roots;
}

}  // namespace trovine
