// TextArena: keeps copies of many short texts in large chunks, so that storing one
// costs no allocation of its own. The copies stay where they are (views of them stay
// valid) until Clear or the arena's end.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace trovine {

class TextArena {
public:
    // A copy of text inside the arena ("" for an empty text).
    std::string_view Copy(std::string_view text);
    void Clear();

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t used_ = 0;
    std::size_t chunkSize_ = 0;
};

}  // namespace trovine
