// Settings: every value Trovine keeps, named once with its default. Values shared by all
// databases live in the application profile (platform/AppProfile.h): the section
// "Settings" holds the preferences, check-box states, editor command and window
// rectangle; "Installation", "WinTitles" and the profile string lists hold start-up
// bookkeeping. Values of one database live in the section "Settings" of its master file
// (app/DatabaseParameters.h): the title prefix, the icon, the alternative wildcards and
// the window placement per screen size.
//
// The constants below are the table of keys; the Read and Write functions are the typed
// access to them. A missing value, or one that does not read as its type (an integer
// that does not begin with a sign or digit), gives the default. Profile access never
// fails visibly; master-file access raises the messages of DatabaseParameters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/DatabaseParameters.h"

namespace trovine {

struct IntSetting {
    std::string_view section;
    std::string_view key;
    int fallback;
};

// An integer stored as 0 or 1. It reads as on when the value is not 0, or, for a
// setting that is on only when 1, when it is exactly 1.
struct FlagSetting {
    std::string_view section;
    std::string_view key;
    bool fallback;
    bool onOnlyWhenOne = false;
};

struct TextSetting {
    std::string_view section;
    std::string_view key;
    std::string_view fallback;
};

// A profile string list: the section named after the list (items "0", "1", ..., "size").
struct ListSetting {
    std::string_view name;
};

// A parameter in the master file's section "Settings".
struct ParameterSetting {
    std::string_view key;
    std::string_view fallback;
};

// A window placement parameter kept per screen size: the key is the name followed by
// "-<width>-<height>" of the screen in pixels, as in "Maximize-1024-768".
struct PlacementSetting {
    std::string_view name;
    int fallback;
};

namespace setting {
inline constexpr std::string_view kSection = "Settings";

inline constexpr IntSetting kMaxIndexListLen{kSection, "MaxIndexListLen", 100};
inline constexpr IntSetting kDeferredLengthLimit{kSection, "DeferredLengthLimit", 3};
inline constexpr IntSetting kLatencyPeriod{kSection, "LatencyPeriod", 500};  // ms
inline constexpr IntSetting kLogLevel{kSection, "LogLevel", 1};
inline constexpr FlagSetting kFixedFont{kSection, "FixedFont", true};
inline constexpr IntSetting kAltFontSize{kSection, "AltFontSize", -12};
inline constexpr TextSetting kAltFontName{kSection, "AltFontName", "Courier New"};
inline constexpr FlagSetting kAddCode{kSection, "AddCode", true};
inline constexpr FlagSetting kAddComments{kSection, "AddComments", true};
inline constexpr FlagSetting kAddStrings{kSection, "AddStrings", true};
inline constexpr FlagSetting kAddImports{kSection, "AddImports", true};
inline constexpr FlagSetting kAutoExpand{kSection, "AutoExpand", true};
inline constexpr IntSetting kAutoExpandLimit{kSection, "AutoExpandLimit", 50};
inline constexpr FlagSetting kAltFiles{kSection, "AltFiles", false};
// Read and written through ReadFileView and WriteFileView.
inline constexpr IntSetting kFileView{kSection, "FileView", 1};
inline constexpr FlagSetting kSelectGlobalFirst{kSection, "SelectGlobalFirst", true};
inline constexpr FlagSetting kSingleClickOnIndex{kSection, "SingleClickOnIndex", false, true};
inline constexpr FlagSetting kSingleClickOnItemList{kSection, "SingleClickOnItemList", false, true};
inline constexpr FlagSetting kPublicFirst{kSection, "PublicFirst", true};
inline constexpr FlagSetting kUseEditor{kSection, "UseEditor", false};
inline constexpr FlagSetting kAlwaysOnTop{kSection, "AlwaysOnTop", false};
inline constexpr TextSetting kEditorPath{kSection, "EditorPath", "Tools/EditorRelay"};
inline constexpr TextSetting kEditorArgs{kSection, "EditorArgs", "%1 %2 %3 %4"};
inline constexpr FlagSetting kEditorOpenedMinimized{kSection, "EditorOpenedMinimized", true};
inline constexpr FlagSetting kAddCopyComment{kSection, "AddCopyComment", true};
inline constexpr FlagSetting kDisplayLineNumbers{kSection, "DisplayLineNumbers", false};
inline constexpr FlagSetting kShowTips{kSection, "ShowTips", true};
// Read and written through ReadWindowRect and WriteWindowRect.
inline constexpr TextSetting kWindowRect{kSection, "WindowRect", "0,0,0,0"};

inline constexpr IntSetting kInstallationCompleted{"Installation", "Completed", 0};
// Keyed by the start-up database folder path; the title of the window using it.
inline constexpr std::string_view kWinTitlesSection = "WinTitles";
inline constexpr ListSetting kEndContextWords{"EndContextWords"};
inline constexpr ListSetting kDatabasePathHistory{"DatabasePathHistory"};
inline constexpr ListSetting kHistoryDirs{"historyDirs"};

// Master file.
inline constexpr ParameterSetting kAppWndTitle{"AppWndTitle", ""};
// Read and written through ReadAppIcon and WriteAppIcon.
inline constexpr ParameterSetting kAppIcon{"AppIcon", "0"};
inline constexpr ParameterSetting kAltWildCards{"AltWildCards", ""};
// Read and written through ReadAnalysis and SetAnalysis (app/DatabaseAnalysis.h).
inline constexpr ParameterSetting kAnalysis{"Analysis", "classic"};
inline constexpr PlacementSetting kMaximize{"Maximize", 1};
inline constexpr PlacementSetting kLeft{"Left", 0};
inline constexpr PlacementSetting kRight{"Right", 1000};
inline constexpr PlacementSetting kTop{"Top", 0};
inline constexpr PlacementSetting kBottom{"Bottom", 700};
// The widths of the index list's and the item list's columns the user chose; 0 (never
// chosen) stands for the designed ones.
inline constexpr PlacementSetting kIndexListWidth{"IndexListWidth", 0};
inline constexpr PlacementSetting kItemListWidth{"ItemListWidth", 0};
}  // namespace setting

int ReadSetting(const IntSetting& setting);
void WriteSetting(const IntSetting& setting, int value);
bool ReadSetting(const FlagSetting& setting);
void WriteSetting(const FlagSetting& setting, bool on);
std::string ReadSetting(const TextSetting& setting);
void WriteSetting(const TextSetting& setting, std::string_view value);
std::vector<std::string> ReadSetting(const ListSetting& setting);
void WriteSetting(const ListSetting& setting, const std::vector<std::string>& items);

// "FileView": 1 selects the file view, any other value the logical view; written as 1 or 2.
enum class ItemView { kFile = 1, kLogical = 2 };
ItemView ReadFileView();
void WriteFileView(ItemView view);

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WindowRect&) const = default;
};
// "left,top,right,bottom" in decimal; a missing field, or one that is not a number,
// counts as 0.
WindowRect ParseWindowRect(std::string_view text);
std::string WindowRectText(const WindowRect& rect);
WindowRect ReadWindowRect(std::string_view section, std::string_view key);
void WriteWindowRect(std::string_view section, std::string_view key, const WindowRect& rect);

std::string ReadParameter(const DatabaseParameters& parameters, const ParameterSetting& setting);
void WriteParameter(const DatabaseParameters& parameters, const ParameterSetting& setting,
                    std::string_view value);
// "AppIcon": 1 to 5 choose the coloured icons; every other value reads as 0, the normal one.
int ReadAppIcon(const DatabaseParameters& parameters);
void WriteAppIcon(const DatabaseParameters& parameters, int icon);

struct ScreenSize {
    int width = 0;
    int height = 0;
};
std::string PlacementKey(const PlacementSetting& setting, ScreenSize screen);

// The window placement stored for a screen size: maximised, or else its rectangle.
struct WindowPlacement {
    bool maximized = true;
    WindowRect rect;  // read only when not maximised; else all 0
};
WindowPlacement ReadWindowPlacement(const DatabaseParameters& parameters, ScreenSize screen);

enum class WindowState { kNormal, kMaximized, kMinimized };
// A minimised window stores nothing; a maximised one only "Maximize" = 1; a normal one
// "Maximize" = 0 and its rectangle.
void WriteWindowPlacement(const DatabaseParameters& parameters, ScreenSize screen,
                          WindowState state, const WindowRect& rect);

// The column widths kept for a screen size ("IndexListWidth", "ItemListWidth").
struct ColumnWidthSettings {
    int indexList = 0;
    int itemList = 0;
    bool operator==(const ColumnWidthSettings&) const = default;
};
ColumnWidthSettings ReadColumnWidths(const DatabaseParameters& parameters, ScreenSize screen);
// Writes only the widths that differ from the stored ones, so a database whose columns
// were never moved gets no keys for them.
void WriteColumnWidths(const DatabaseParameters& parameters, ScreenSize screen,
                       const ColumnWidthSettings& widths);

}  // namespace trovine
