/*
 * Gathers the dialog's starting values from the caller and the profile, and applies an OK to both
 * the profile and an accumulated result. Accept writes the check boxes first and parses the
 * latency last, so its return value speaks for the latency alone.
 */
#include "view/Preferences.h"

#include <algorithm>
#include <charconv>

#include "app/Settings.h"

namespace trovine {

PreferencesValues CurrentPreferences(bool singleClickOnIndex, bool singleClickOnItemList,
                                     std::int32_t latencyPeriod) {
    return PreferencesValues{
        .singleClickOnIndex = singleClickOnIndex,
        .singleClickOnItemList = singleClickOnItemList,
        .useEditor = ReadSetting(setting::kUseEditor),
        .alwaysOnTop = ReadSetting(setting::kAlwaysOnTop),
        .publicFirst = ReadSetting(setting::kPublicFirst),
        .latencyPeriod = latencyPeriod,
    };
}

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<std::int32_t> ParseLatency(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed above; without this test
        // "+-5" would be read as -5.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text, so "12x" is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::uint32_t IndexSearchLatency(std::int32_t latencyPeriod) {
    // Clamping comes before the cast, which would turn -1 into 4294967295.
    return static_cast<std::uint32_t>(std::max(latencyPeriod, 0));
}

bool PreferencesForm::Accept(const PreferencesValues& boxes, std::string_view latencyText) {
    // Starts from the previous OK's result, so a rebuild noted before a refused latency survives
    // the next OK.
    PreferencesResult result = result_.value_or(PreferencesResult{});
    result.singleClickOnIndex = boxes.singleClickOnIndex;
    result.singleClickOnItemList = boxes.singleClickOnItemList;
    WriteSetting(setting::kAlwaysOnTop, boxes.alwaysOnTop);
    result.alwaysOnTop = boxes.alwaysOnTop;
    WriteSetting(setting::kUseEditor, boxes.useEditor);
    // Compares with the stored profile, not the initial values, as an earlier OK may already have
    // written it.
    if (boxes.publicFirst != ReadSetting(setting::kPublicFirst)) {
        WriteSetting(setting::kPublicFirst, boxes.publicFirst);
        result.rebuildItemList = true;
    }
    const std::optional<std::int32_t> latency = ParseLatency(latencyText);
    if (latency) {
        result.latencyPeriod = latency;
    }
    result_ = result;
    return latency.has_value();
}

}  // namespace trovine
