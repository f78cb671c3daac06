// Runs every language handler over the fuzzed bytes, read in place (no terminating NUL),
// and aborts when a walk breaks what must always hold: only the tokenizer's two errors,
// words as non-empty ranges inside the text in increasing order, lines that never
// decrease, exactly one level flag on C/C++ and Java words, contexts inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/EndContextWords.h"
#include "tests/analysis/WordListing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    trovine::SetEndContextWords({"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* fileName : {"a.cpp", "A.java", "a.bas", "a.txt"}) {
        const std::string problem = trovine::testing::WalkProblem(fileName, text);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", fileName, problem.c_str());
            std::abort();
        }
    }
    return 0;
}
