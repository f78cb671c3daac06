/*
 * Scores each command against the typed word with a three-row edit distance table, keeping the
 * lowest accepted score and whether it is shared. The order of the commands does not affect the
 * result.
 */
#include "cli/NearestCommand.h"

#include <algorithm>
#include <cctype>

namespace trovine {
namespace {

constexpr std::size_t kMaxEdits = 2;

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Rows i - 2, i - 1 and i of the usual table over the prefixes of a and b.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = SameLetter(a[i - 1], b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // A swap of neighbours counts as one edit, not two: for "sacn" and "scan", at i = j =
            // 3, before[1] is 0, so current[3] becomes 1.
            if (i > 1 && j > 1 && SameLetter(a[i - 1], b[j - 2]) &&
                SameLetter(a[i - 2], b[j - 1])) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        // Rotates the rows: row i ends up in previous, which is why the result is read there, and
        // the oldest row is reused as current.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::optional<std::string> NearestCommand(std::string_view word,
                                          const std::vector<std::string>& commands) {
    std::optional<std::string> nearest;
    std::size_t best = kMaxEdits + 1;
    bool tie = false;
    for (const std::string& command : commands) {
        const std::size_t distance = EditDistance(word, command);
        // An empty word is always skipped here, and two edits need a word of at least three
        // letters and a command of at least four.
        if (distance > kMaxEdits || distance >= word.size() || 2 * distance > command.size()) {
            continue;
        }
        if (distance < best) {
            best = distance;
            nearest = command;
            tie = false;
        } else if (distance == best) {
            // A command listed twice ties with itself and gives no answer; a nearer one found
            // later clears the tie.
            tie = true;
        }
    }
    return tie ? std::nullopt : nearest;
}

}  // namespace trovine
