// ClassFileLocator: tells in which file a class is defined. The call finder asks it
// for the file to search when it looks up a class's members or its definition line.
// DatabaseClassFileLocator answers from the word index: the first file (in the order
// ListCodeItemsOf gives) in which the class name directly follows "class" and is
// followed by "{" or ":", as the category flags FlagClassName and FlagClassDefinition
// record it.
#pragma once

#include <string>
#include <string_view>

#include "index/WordDatabase.h"

namespace trovine {

class ClassFileLocator {
public:
    virtual ~ClassFileLocator() = default;
    // The path of the file that defines className; "" when none is known.
    virtual std::string fileOfClass(std::string_view className) = 0;
};

class DatabaseClassFileLocator final : public ClassFileLocator {
public:
    // REQUIRES: database outlives the locator.
    explicit DatabaseClassFileLocator(WordDatabase& database) : database_(database) {}
    std::string fileOfClass(std::string_view className) override;

private:
    WordDatabase& database_;
};

}  // namespace trovine
