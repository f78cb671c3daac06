// The entries of a database's directory list as the user gives them (on trv's command
// line, in the window's settings dialog): each is stored absolute, with "/" only,
// without "." and ".." steps and without a final "/", and must name a directory that
// exists and can stand in the list (which separates its entries with ";" and ",").
#pragma once

#include <string>
#include <vector>

namespace trovine {

// The list entry for a directory named by argument (relative to the current folder when
// not absolute). Raises, with the directory named: "The directory '%s' cannot be
// indexed: a directory list separates its entries with ';' and ','.", "'%s' is not a
// directory.", or the line-break message of a setting.
std::string DirectoryListEntry(const std::string& argument);

// The directory list of the arguments, joined by ";"; raises as DirectoryListEntry.
std::string DirectoryList(const std::vector<std::string>& arguments);

}  // namespace trovine
