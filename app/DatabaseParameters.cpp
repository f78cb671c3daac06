/*
 * Reads and writes a database's text parameters in one section of its master file, whose path the
 * constructor works out once for all later calls.
 */
#include "app/DatabaseParameters.h"

#include "Utils/Message.h"
#include "app/DatabaseLocation.h"
#include "platform/IniFile.h"

namespace trovine {
namespace {
constexpr const char* kSection = "Settings";
constexpr std::size_t kReadBufferSize = 1000;
}  // namespace

DatabaseParameters::DatabaseParameters(std::string_view databaseFolder)
    : masterFile_(MasterFilePath(databaseFolder)) {}

std::string DatabaseParameters::Read(std::string_view key, std::string_view fallback) const {
    IniValue value = ReadIniString(masterFile_, kSection, key, fallback, kReadBufferSize);
    // A text of 999 characters may have been cut to fit the buffer, so it raises instead of being
    // returned short; 998 still passes.
    if (value.text.size() >= kReadBufferSize - 1) {
        RaiseMessage("Error when reading parameter from database master file.");
    }
    return std::move(value.text);
}

void DatabaseParameters::Write(std::string_view key, std::string_view value) const {
    if (!WriteIniString(masterFile_, kSection, key, value)) {
        RaiseMessage("Error when writing parameter to database master file.");
    }
}

}  // namespace trovine
