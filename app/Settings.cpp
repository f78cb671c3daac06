/*
 * Turns typed settings into stored values and back for two stores: the application profile, and
 * the master file behind the DatabaseParameters that the caller passes in. The functions here keep
 * no state of their own. Master-file integers are stored as decimal text, so they go out through
 * std::to_string and come back through ParseLeadingInt. Window placement and column widths share
 * keys built by PlacementKey, so a value is found again only with the same screen size.
 */
#include "app/Settings.h"

#include <array>

#include "Utils/TextUtil.h"
#include "platform/AppProfile.h"
#include "platform/IniFile.h"

namespace trovine {
namespace {

constexpr int kMaxAppIcon = 5;

// The fallback is used twice: as text for a missing key, and through value_or for a stored text
// that does not begin with a number. With fallback 1000, both a missing "Right" and one holding
// "abc" give 1000.
int ReadIntParameter(const DatabaseParameters& parameters, std::string_view key, int fallback) {
    const std::string fallbackText = std::to_string(fallback);
    return ParseLeadingInt(parameters.Read(key, fallbackText)).value_or(fallback);
}

}  // namespace

int ReadSetting(const IntSetting& setting) {
    return GetProfileInt(setting.section, setting.key, setting.fallback);
}

void WriteSetting(const IntSetting& setting, int value) {
    WriteProfileInt(setting.section, setting.key, value);
}

bool ReadSetting(const FlagSetting& setting) {
    const int fallback = setting.fallback ? 1 : 0;
    const int value = GetProfileInt(setting.section, setting.key, fallback);
    // A stored 2 reads as on for kFixedFont but as off for kSingleClickOnIndex, which needs
    // exactly 1. The fallback passes the same test as 0 or 1, so it keeps its meaning under both
    // rules.
    return setting.onOnlyWhenOne ? value == 1 : value != 0;
}

void WriteSetting(const FlagSetting& setting, bool on) {
    WriteProfileInt(setting.section, setting.key, on ? 1 : 0);
}

std::string ReadSetting(const TextSetting& setting) {
    return GetProfileString(setting.section, setting.key, setting.fallback);
}

void WriteSetting(const TextSetting& setting, std::string_view value) {
    WriteProfileString(setting.section, setting.key, value);
}

std::vector<std::string> ReadSetting(const ListSetting& setting) {
    return ReadStringList(std::string(setting.name));
}

void WriteSetting(const ListSetting& setting, const std::vector<std::string>& items) {
    WriteStringList(std::string(setting.name), items);
}

ItemView ReadFileView() {
    return ReadSetting(setting::kFileView) == 1 ? ItemView::kFile : ItemView::kLogical;
}

void WriteFileView(ItemView view) {
    // The enumerator values are the stored numbers, so renumbering ItemView would change the
    // meaning of profiles already written.
    WriteSetting(setting::kFileView, static_cast<int>(view));
}

WindowRect ParseWindowRect(std::string_view text) {
    std::array<int, 4> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // "10,20,abc" gives 10, 20, 0, 0: the third field is no number, and the fourth is missing
        // and takes the "0" passed to GetField.
        fields[i] = ParseLeadingInt(GetField(static_cast<int>(i), text, ",", "0")).value_or(0);
    }
    // The field order must stay the same as in WindowRectText, or saved rectangles come back with
    // their sides exchanged.
    return WindowRect{fields[0], fields[1], fields[2], fields[3]};
}

std::string WindowRectText(const WindowRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

WindowRect ReadWindowRect(std::string_view section, std::string_view key) {
    return ParseWindowRect(GetProfileString(section, key, setting::kWindowRect.fallback));
}

void WriteWindowRect(std::string_view section, std::string_view key, const WindowRect& rect) {
    WriteProfileString(section, key, WindowRectText(rect));
}

std::string ReadParameter(const DatabaseParameters& parameters, const ParameterSetting& setting) {
    return parameters.Read(setting.key, setting.fallback);
}

void WriteParameter(const DatabaseParameters& parameters, const ParameterSetting& setting,
                    std::string_view value) {
    parameters.Write(setting.key, value);
}

int ReadAppIcon(const DatabaseParameters& parameters) {
    const int icon = ParseLeadingInt(ReadParameter(parameters, setting::kAppIcon)).value_or(0);
    // A stored "3" gives 3, while "6" and "-1" give 0.
    return icon >= 1 && icon <= kMaxAppIcon ? icon : 0;
}

void WriteAppIcon(const DatabaseParameters& parameters, int icon) {
    // The number is stored unchecked; the range is applied on reading, so a 9 written here reads
    // back as 0.
    WriteParameter(parameters, setting::kAppIcon, std::to_string(icon));
}

// Reads and writes both take their keys from here. A change of format would leave the values
// already stored under keys that are no longer looked up.
std::string PlacementKey(const PlacementSetting& setting, ScreenSize screen) {
    return std::string(setting.name) + "-" + std::to_string(screen.width) + "-" +
           std::to_string(screen.height);
}

WindowPlacement ReadWindowPlacement(const DatabaseParameters& parameters, ScreenSize screen) {
    const auto read = [&](const PlacementSetting& setting) {
        return ReadIntParameter(parameters, PlacementKey(setting, screen), setting.fallback);
    };
    WindowPlacement placement;
    // The fallback of kMaximize is 1, so a screen size with nothing stored opens maximised.
    placement.maximized = read(setting::kMaximize) != 0;
    if (!placement.maximized) {
        // Each side falls back by itself: with "Maximize" 0 and no sides stored, the rectangle is
        // 0, 0, 1000, 700.
        placement.rect = WindowRect{read(setting::kLeft), read(setting::kTop),
                                    read(setting::kRight), read(setting::kBottom)};
    }
    return placement;
}

void WriteWindowPlacement(const DatabaseParameters& parameters, ScreenSize screen,
                          WindowState state, const WindowRect& rect) {
    // Returning before the first write keeps the placement stored earlier for this screen size.
    if (state == WindowState::kMinimized) {
        return;
    }
    const auto write = [&](const PlacementSetting& setting, int value) {
        parameters.Write(PlacementKey(setting, screen), std::to_string(value));
    };
    write(setting::kMaximize, state == WindowState::kMaximized ? 1 : 0);
    // When maximised, rect is ignored and the sides of the last normal window stay in the master
    // file.
    if (state == WindowState::kNormal) {
        write(setting::kLeft, rect.left);
        write(setting::kTop, rect.top);
        write(setting::kRight, rect.right);
        write(setting::kBottom, rect.bottom);
    }
}

ColumnWidthSettings ReadColumnWidths(const DatabaseParameters& parameters, ScreenSize screen) {
    const auto read = [&](const PlacementSetting& setting) {
        return ReadIntParameter(parameters, PlacementKey(setting, screen), setting.fallback);
    };
    return {read(setting::kIndexListWidth), read(setting::kItemListWidth)};
}

void WriteColumnWidths(const DatabaseParameters& parameters, ScreenSize screen,
                       const ColumnWidthSettings& widths) {
    // A missing key reads as 0, so a width of 0 is not written for it. With 0 and 180 stored,
    // widths 0 and 200 write only "ItemListWidth"; going from 180 back to 0 writes "0" and does
    // not remove the key.
    const ColumnWidthSettings stored = ReadColumnWidths(parameters, screen);
    const auto write = [&](const PlacementSetting& setting, int value, int old) {
        if (value != old) {
            parameters.Write(PlacementKey(setting, screen), std::to_string(value));
        }
    };
    write(setting::kIndexListWidth, widths.indexList, stored.indexList);
    write(setting::kItemListWidth, widths.itemList, stored.itemList);
}

}  // namespace trovine
