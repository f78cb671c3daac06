// Where a database lives: the rule that turns the program's argument (a database folder
// or its master file) into the database folder path, and the master file beside it.
// Trovine and trv resolve their argument the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Utils/FileUtil.h"  // MasterFilePath: the master file beside a database folder

namespace trovine {

// The database folder path for an optional argument, always ending with a separator.
// Without an argument: the temporary folder + "SymDB/". With one: "\\" becomes "/";
// an existing directory names the folder itself; otherwise the argument names the
// master file, and its ".trv" extension is cut to give the folder (an argument without
// that extension names the folder). A relative path gets "./" in front. As a side
// effect the master file is created, empty, when it is missing; failing that raises
// "Cannot open file '%s'\n\n%s".
std::string ResolveDatabasePath(const std::optional<std::string>& argument);

}  // namespace trovine
