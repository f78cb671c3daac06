// Per-database parameters ("AppWndTitle", "AppIcon", "AltWildCards", window placement),
// kept in the section "Settings" of the database's master file "<folder>.trv".
// Values are read through a 1000-byte buffer: a value that fills it (999 characters or
// more) cannot be read and raises "Error when reading parameter from database master
// file."; a write that fails raises "Error when writing parameter to database master file.".
#pragma once

#include <string>
#include <string_view>

namespace trovine {

class DatabaseParameters {
public:
    // databaseFolder is the database folder path (ending with a separator).
    explicit DatabaseParameters(std::string_view databaseFolder);

    std::string Read(std::string_view key, std::string_view fallback) const;
    void Write(std::string_view key, std::string_view value) const;

    const std::string& masterFile() const { return masterFile_; }

private:
    std::string masterFile_;
};

}  // namespace trovine
