// Test helpers for the call finder: a word database in a fresh folder that holds source
// files the way a scan records them (one item per word and file, with the OR of the
// word's flags from the file's language handler), and call records written out as one
// line each so that a failing case shows every record whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "anything/Anything.h"
#include "index/WordIndex.h"
#include "tests/support/TempDir.h"

namespace trovine::testing {

struct SourceFile {
    std::string name;  // relative to the fixture's folder
    std::string text;
};

class CallFixture {
public:
    // Adds the files in order; the database lists a word's files newest first, so a
    // word's files come back in the reverse of this order. The words are those the
    // handlers of analysis give.
    explicit CallFixture(const std::vector<SourceFile>& files = {},
                         Analysis analysis = Analysis::Classic);

    // Writes the file and records the words of its source text. A tokenizer error ends
    // the file's words there, as it ends a scan of the file.
    std::string Add(const SourceFile& file);

    WordIndex& database() { return *database_; }
    const TempDir& dir() const { return dir_; }

    // «FILE:LINE [CONTEXT@CONTEXTLINE] TEXT => RECEIVER : 'TYPE' : TYPENAME», FILE
    // relative to the fixture's folder; "[]" when there is no context.
    std::string Describe(const Anything& record) const;
    std::vector<std::string> DescribeAll(const Anything& records) const;

private:
    TempDir dir_;
    Analysis analysis_;
    std::unique_ptr<WordIndex> database_;
};

}  // namespace trovine::testing
