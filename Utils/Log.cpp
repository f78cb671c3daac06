#include "Utils/Log.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/Clock.h"
#include "platform/XdgPaths.h"

namespace trovine {
namespace {

int logLevel = 3;

std::string LogFolder() {
    return StateHome() + "/Trovine";
}

// The log opened for appending; its folder is made only when the open finds it missing,
// so that a line costs no more than the open once the folder exists.
std::FILE* OpenLog() {
    const std::string path = LogFilePath();
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr && errno == ENOENT) {
        std::error_code error;
        std::filesystem::create_directories(LogFolder(), error);
        file = std::fopen(path.c_str(), "a");
    }
    return file;
}

// A report that ends with its own line end (the pending error texts do) gets no second
// one: the log holds no blank lines between its entries.
std::string_view WithoutTrailingLineEnds(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

void WriteLogLine(const char* prefix, const std::string& report, bool withTime) {
    const std::string_view text = WithoutTrailingLineEnds(report);
    std::FILE* file = OpenLog();
    if (file == nullptr) {
        return;
    }
    if (withTime) {
        std::fprintf(file, "%u: ", static_cast<unsigned>(TickCount()));
    }
    std::fputs(prefix, file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}

}  // namespace

void SetLogLevel(int level) {
    logLevel = level;
}
int GetLogLevel() {
    return logLevel;
}
const char* LogFileName() {
    return "Log.txt";
}
std::string LogFilePath() {
    return LogFolder() + "/" + LogFileName();
}

void LogInfo(const std::string& text, bool withTime) {
    if (logLevel >= 2) {
        WriteLogLine("Info:  ", text, withTime);
    }
}

void LogError(const std::string& text, bool withTime) {
    if (logLevel >= 1) {
        WriteLogLine("Error: ", text, withTime);
    }
}

void LogWarning(const std::string& text, bool withTime) {
    if (logLevel >= 1) {
        WriteLogLine("Warning: ", text, withTime);
    }
}

}  // namespace trovine
