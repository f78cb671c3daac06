// The log file "Log.txt" in the user's state folder ($XDG_STATE_HOME/Trovine/, by
// default ~/.local/state/Trovine/), shared by Trovine and trv and never written into
// the folder a program runs in; and the process-wide log level.
// Error lines ("Error: ") and warning lines ("Warning: ", trouble that the program
// worked around) are written from level 1, information lines ("Info:  ") from level 2.
// Line ends at the end of a text are left out, so that an entry leaves no blank line;
// line ends inside it stay. Each line opens, appends, flushes and closes the
// file, creating its folder when it is missing; a failure to write is silent (the line
// is lost).
#pragma once

#include <string>

namespace trovine {

// The level starts at 3; the main window sets it from the profile key "LogLevel".
void SetLogLevel(int level);
int GetLogLevel();

// withTime puts the milliseconds since system start and ": " before the line.
void LogInfo(const std::string& text, bool withTime = false);
void LogError(const std::string& text, bool withTime = false);
void LogWarning(const std::string& text, bool withTime = false);

// The log file's name: "Log.txt".
const char* LogFileName();
// The log file's full path, worked out from the environment at every call.
std::string LogFilePath();

}  // namespace trovine
