/*
 * Registers the program and its database file type with the desktop by writing a MIME package, a
 * desktop entry and an optional icon under DataHome(). The texts are built in memory first, and
 * UpdateFile compares each with what is on disk. Its result decides whether the matching cache
 * tool is run, so a repeated install with the same input writes nothing and starts no program. The
 * MIME type name ties the package to the entry, and kIconName ties both to the icon file.
 */
#include "platform/DesktopIntegration.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/File.h"
#include "platform/XdgPaths.h"

extern char** environ;

namespace trovine {
namespace {

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    // One pass over the input, so the "&" of an entity just added is not escaped again: "a<b&c"
    // becomes "a&lt;b&amp;c".
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// A desktop entry string value: backslashes and control characters escaped.
std::string DesktopStringValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Used in the MIME package, in the desktop entry and as the icon's file name; the three have to
// agree for the icon to be found.
constexpr std::string_view kIconName = "trovine";

std::string IconElement(const DesktopFileType& type) {
    return type.iconPng.empty() ? "" : "    <icon name=\"" + std::string(kIconName) + "\"/>\n";
}

std::string MimePackageText(const DesktopFileType& type) {
    // Only "*" is put before the extension, so the extension has to bring its own dot: ".ABC"
    // gives the pattern "*.abc".
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(kDatabaseMimeType) + "\">\n    <comment>" + XmlEscaped(type.description) +
           "</comment>\n    <glob pattern=\"*" + XmlEscaped(LowerAscii(type.extension)) + "\"/>\n" +
           IconElement(type) + "  </mime-type>\n</mime-info>\n";
}

std::string DesktopEntryText(const DesktopFileType& type, std::string_view programPath) {
    const std::string icon = type.iconPng.empty() ? "" : "Icon=" + std::string(kIconName) + "\n";
    // "%f" is the field code that the launcher replaces with the chosen file. It stays outside
    // DesktopExecArgument, which would double its percent sign.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Trovine\n"
           "Comment=Search source code by its words\n"
           "Exec=" +
           DesktopExecArgument(programPath) +
           " %f\n"
           "MimeType=" +
           std::string(kDatabaseMimeType) +
           ";\n"
           "Terminal=false\n"
           "Categories=Development;\n" +
           icon;
}

enum class FileUpdate { kUnchanged, kWritten, kFailed };

// Writes text to path unless the file already holds exactly that text.
FileUpdate UpdateFile(const std::string& path, const std::string& text) {
    std::ifstream existing(path, std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(existing)),
                              std::istreambuf_iterator<char>());
    // The stream test tells a file that could not be opened from an empty one, since both leave
    // current empty.
    if (existing && current == text) {
        return FileUpdate::kUnchanged;
    }
    std::error_code error;
    // A first install may lack these directories; existing ones are not an error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return !error && WriteFileAtomic(path, text) ? FileUpdate::kWritten : FileUpdate::kFailed;
}

// Runs the program found on PATH with arguments, its standard streams on /dev/null,
// and waits for it. A program that cannot be started is skipped.
void RunQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers refer to the strings in arguments, which outlive the spawn call. The
        // const_cast only suits the char* array that posix_spawnp takes.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return;
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp returns its error number directly, and child is meaningful only when that is 0.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return;
    }
    int status = 0;
    // Waiting reaps the child, so no zombie stays behind, and a signal that interrupts the wait
    // only repeats it. The exit status is not looked at.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::string MimePackagePath() {
    return DataHome() + "/mime/packages/trovine.xml";
}

std::string DesktopEntryPath() {
    return DataHome() + "/applications/trovine.desktop";
}

std::string IconPath() {
    return DataHome() + "/icons/hicolor/64x64/apps/" + std::string(kIconName) + ".png";
}

bool InstallDesktopIntegration(const DesktopFileType& type, std::string_view programPath) {
    // Each file is tried even if an earlier one failed, and the tools run after all the files are
    // in place.
    const FileUpdate mime = UpdateFile(MimePackagePath(), MimePackageText(type));
    const FileUpdate entry = UpdateFile(DesktopEntryPath(), DesktopEntryText(type, programPath));
    // Without icon data the step counts as unchanged, so it neither fails the install nor runs the
    // icon tool.
    const FileUpdate icon = type.iconPng.empty()
                                ? FileUpdate::kUnchanged
                                : UpdateFile(IconPath(), std::string(type.iconPng));
    if (mime == FileUpdate::kWritten) {
        // The tool takes the "mime" directory, the parent of the "packages" directory that
        // MimePackagePath names.
        RunQuietly({"update-mime-database", DataHome() + "/mime"});
    }
    if (entry == FileUpdate::kWritten) {
        RunQuietly({"update-desktop-database", DataHome() + "/applications"});
    }
    if (icon == FileUpdate::kWritten) {
        // A user's own hicolor directory often has no index.theme; the option lets the cache be
        // built without one.
        RunQuietly({"gtk-update-icon-cache", "--quiet", "--ignore-theme-index",
                    DataHome() + "/icons/hicolor"});
    }
    // Only the file updates count; a cache tool that is absent or fails does not change the
    // result.
    return mime != FileUpdate::kFailed && entry != FileUpdate::kFailed &&
           icon != FileUpdate::kFailed;
}

std::string DesktopExecArgument(std::string_view argument) {
    constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";
    // An empty argument is quoted as well, or it would vanish from the command line.
    const bool quoted =
        argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    std::string exec;
    if (quoted) {
        exec += '"';
    }
    for (const char c : argument) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            exec += '\\';
        }
        exec += c;
        // Doubled with or without quotes, as a single percent sign would begin a field code: "50%"
        // becomes "50%%".
        if (c == '%') {
            exec += '%';
        }
    }
    if (quoted) {
        exec += '"';
    }
    // The Exec value is itself a desktop entry string, so the backslashes added above are escaped
    // once more. The argument a$b is first quoted as "a\$b" and ends up in the file as "a\\$b".
    return DesktopStringValue(exec);
}

}  // namespace trovine
