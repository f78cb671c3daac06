// Preferences: the values the Preferences dialog shows and what its OK does with them,
// without a window system. Two of the values are options of the running main window
// (single click on the index list and on the item list) and one is its latency period;
// the other three are profile values ("UseEditor", "AlwaysOnTop", "PublicFirst").
//
// OK applies the check boxes before it reads the latency text, in this order: the two
// window options, "AlwaysOnTop" (the window's topmost state follows at once),
// "UseEditor", then "PublicFirst" when it changed (the item list is then rebuilt). A
// latency text that is not an integer is refused and the dialog stays open, with the
// check boxes applied all the same. The profile is written at OK; what concerns the
// running window is gathered in the result, which the window applies in the same order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace trovine {

struct PreferencesValues {
    bool singleClickOnIndex = false;
    bool singleClickOnItemList = false;
    bool useEditor = false;
    bool alwaysOnTop = false;
    bool publicFirst = true;
    std::int32_t latencyPeriod = 500;  // ms; negative values are kept as given

    friend bool operator==(const PreferencesValues&, const PreferencesValues&) = default;
};

// The dialog's values for a window with these options: the three profile values read
// from the profile.
PreferencesValues CurrentPreferences(bool singleClickOnIndex, bool singleClickOnItemList,
                                     std::int32_t latencyPeriod);

// What the running main window takes over, in this order: the two single-click
// options, the topmost state, the item list rebuild, the latency period. The latency is
// missing when the dialog was left after a refused latency text.
struct PreferencesResult {
    bool singleClickOnIndex = false;
    bool singleClickOnItemList = false;
    bool alwaysOnTop = false;
    bool rebuildItemList = false;  // "PublicFirst" changed
    std::optional<std::int32_t> latencyPeriod;

    friend bool operator==(const PreferencesResult&, const PreferencesResult&) = default;
};

// The latency text as a signed 32-bit integer: optional blanks around an optional sign
// and decimal digits. Anything else, or a value out of range, is none.
std::optional<std::int32_t> ParseLatency(std::string_view text);

// The index search counts the latency as a pause to wait for; a negative one waits for
// nothing.
std::uint32_t IndexSearchLatency(std::int32_t latencyPeriod);

// One opening of the dialog: its initial values and what its OK buttons did so far.
class PreferencesForm {
public:
    explicit PreferencesForm(const PreferencesValues& current) : initial_(current) {}

    const PreferencesValues& initial() const { return initial_; }

    // OK with the check boxes in boxes (its latency is not read) and the latency edit's
    // text: writes the profile and records the result. Returns false when the text is
    // refused (the dialog stays open).
    bool Accept(const PreferencesValues& boxes, std::string_view latencyText);

    // What the window must apply when the dialog has closed: none when no OK was
    // pressed, however the dialog ended.
    const std::optional<PreferencesResult>& result() const { return result_; }

private:
    PreferencesValues initial_;
    std::optional<PreferencesResult> result_;
};

}  // namespace trovine
