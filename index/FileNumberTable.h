// FileNumberTable: finds the number of a registered path in a database's file table,
// whose entry n is named nameOf(n) and a retired entry's name is empty. The table
// holds only the numbers, hashed by their names (open addressing), so building it
// copies no path and allocates once: a rescan looks up every path of the tree.
// The names are the file table's own (read through nameOf, not owned); the table must
// be told of every name added or retired.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trovine {

class FileNumberTable {
public:
    using NameOf = std::function<std::string_view(std::uint16_t number)>;

    explicit FileNumberTable(NameOf nameOf) : nameOf_(std::move(nameOf)) {}

    // Hashes the names of entries 1 to count that are not empty; when a name occurs
    // twice the higher number is found.
    void Rebuild(std::size_t count);
    void Clear();
    // The number of path, or 0 when no entry has that name.
    std::uint16_t Find(std::string_view path) const;
    // Adds number, whose name is in the file table now.
    void Add(std::uint16_t number);
    // Removes number. REQUIRES: its name is still in the file table.
    void Remove(std::uint16_t number);

private:
    static constexpr std::uint16_t kEmpty = 0;
    static constexpr std::uint16_t kRemoved = 0xFFFF;  // never a file number

    std::size_t BucketOf(std::string_view name) const;
    void Place(std::uint16_t number);
    void Grow();

    NameOf nameOf_;
    std::vector<std::uint16_t> buckets_;
    std::size_t filled_ = 0;  // buckets holding a number or kRemoved
};

}  // namespace trovine
