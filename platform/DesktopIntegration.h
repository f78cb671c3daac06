// DesktopIntegration: makes the desktop open Trovine's database files with Trovine. It
// writes, under $XDG_DATA_HOME (default "~/.local/share"), a shared-mime-info package
// "mime/packages/trovine.xml" that gives the database file type its MIME type, glob and
// icon, the desktop entry "applications/trovine.desktop" that starts the program with the
// file, and the program's icon "icons/hicolor/64x64/apps/trovine.png", then refreshes the desktop's
// caches with update-mime-database and update-desktop-database. Files whose text is already right
// are not rewritten, and the caches are refreshed only after a change, so running this at every
// start is cheap.
#pragma once

#include <string>
#include <string_view>

namespace trovine {

inline constexpr std::string_view kDatabaseMimeType = "application/x-trovine-database";

struct DesktopFileType {
    std::string_view extension;    // with its dot, any case: ".TRV" gives the glob "*.trv"
    std::string_view description;  // the MIME type's comment
    std::string_view iconPng;      // the program's 64 x 64 icon as PNG bytes; empty: none
};

std::string MimePackagePath();
std::string DesktopEntryPath();
std::string IconPath();

// Writes the files for programPath and refreshes the caches. False when a file could
// not be written. A missing or failing cache tool is no failure: the desktop then picks
// the files up at its next refresh.
bool InstallDesktopIntegration(const DesktopFileType& type, std::string_view programPath);

// One argument of a desktop entry's Exec key as the file must hold it: quoted when it
// holds a reserved character, with '"', '`', '$' and '\' escaped inside the quotes and
// '%' doubled, then escaped as a string value ('\' doubled, line breaks and tabs as
// "\n", "\r", "\t"), so that the desktop passes exactly argument to the program.
std::string DesktopExecArgument(std::string_view argument);

}  // namespace trovine
