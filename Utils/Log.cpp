#include "Utils/Log.h"

#include <cstdio>

#include "platform/Clock.h"

namespace trovine {
namespace {

int logLevel = 3;

void WriteLogLine(const char* prefix, const std::string& text, bool withTime) {
    std::FILE* file = std::fopen(LogFileName(), "a");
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

void SetLogLevel(int level) { logLevel = level; }
int GetLogLevel() { return logLevel; }
const char* LogFileName() { return "Log.txt"; }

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

}  // namespace trovine
