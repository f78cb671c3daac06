/*
 * Exercises Anything, a handle that is Null, a scalar or a shared Array of slots with optional
 * names. The tests go from plain queries through growth by index and name, sharing, refused
 * operations and sorting to assignment from own slots and the freeing of deep, shared and cyclic
 * trees. MakeArray builds the inputs, NamesOf and LongsOf read back the two sides of an Array, and
 * MessageOf gives the text a call raises, or "" if it raises none. Many tests run a table of
 * cases, with SCOPED_TRACE naming the one that failed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Utils/Message.h"
#include "anything/Anything.h"
#include "anything/AnythingImpl.h"
#include "tests/support/MessageOf.h"

namespace trovine {
namespace {

// Compared with the whole raised text, so a change of wording in the implementation has to be made
// here too.
constexpr char kNonArray[] = "illegal operation on 'non-array' Anything";
constexpr char kNullObject[] = "Illegal operation on Null object";
constexpr char kUndefinedIndex[] = "undefined index";
constexpr char kNegativeIndex[] = "index must not be negative";

using testing::MessageOf;

std::vector<std::string> NamesOf(const Anything& value) {
    // The leftover entry shows that slotNames replaces what the vector held: if it appended, every
    // expected list would fail by one extra name.
    std::vector<std::string> names{"stale"};
    slotNames(names, value);
    return names;
}

// Meant for an Array or Null. Null has size 0 and gives an empty list, but a scalar has size 1 and
// value[0] would raise on it. A slot that does not read as a number shows as -1.
std::vector<int> LongsOf(Anything value) {
    std::vector<int> longs;
    for (int i = 0; i < value.size(); ++i) {
        longs.push_back(value[i].asLong(-1));
    }
    return longs;
}

// An Array holding the given longs under the given names ("" = appended without name).
Anything MakeArray(const std::vector<std::pair<std::string, int>>& slots) {
    // Stays Null when slots is empty, since only an append turns it into an Array.
    Anything array;
    for (const auto& [name, value] : slots) {
        if (name.empty()) {
            array.append(value);
        } else {
            array.append(value, name);
        }
    }
    return array;
}

// A strict order, false for equal values. A nested Array or Null slot counts as 0, the default of
// asLong().
bool ByLong(Anything a, Anything b) {
    return a.asLong() < b.asLong();
}

TEST(Anything, ScalarsAndNullAnswerTheirQueries) {
    Anything emptyArray;
    // Despite the variable's name the Array holds one Null slot, hence size 1 in the table; asLong
    // and asString still answer with the caller's default.
    emptyArray.append(Anything());
    struct Case {
        const char* label;
        Anything value;
        AnyType type;
        int size;
        int asLong;
        std::string asString;
    };
    const Case cases[] = {
        {"null", Anything(), AnyNull, 0, -1, "dflt"},
        {"long", Anything(123456), AnyLong, 1, 123456, "123456"},
        {"negative long", Anything(-42), AnyLong, 1, -42, "-42"},
        {"string", Anything("abc"), AnyString, 1, -1, "abc"},
        {"std::string", Anything(std::string("12")), AnyString, 1, 12, "12"},
        {"array", emptyArray, AnyArray, 1, -1, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.type(), c.type);
        EXPECT_EQ(c.value.size(), c.size);
        EXPECT_EQ(c.value.isNull(), c.type == AnyNull);
        EXPECT_EQ(c.value.asLong(-1), c.asLong);
        EXPECT_EQ(c.value.asString("dflt"), c.asString);
    }
}

TEST(Anything, StringAsLongCountsZeroOnlyForTheTextZero) {
    // The default passed below is -1, so -1 means that the text was not taken as a number. "00"
    // and "-0" would convert to 0, but only the exact text "0" may yield 0. Leading blanks are
    // skipped, text after the digits is ignored, and values beyond the int range stop at its
    // limits.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"0", 0},
        {"00", -1},
        {"-0", -1},
        {"", -1},
        {"abc", -1},
        {"12abc", 12},
        {" 7", 7},
        {"\t-15 apples", -15},
        {"+3", 3},
        {"2147483647", INT32_MAX},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Anything(c.text).asLong(-1), c.expected) << '"' << c.text << '"';
    }
}

TEST(Anything, IndexingNullGrowsAnArrayWithNullSlots) {
    Anything value;
    // Index 3 on Null makes an Array of 3 + 1 = 4 slots; slots 0 to 2 are filled with Null.
    value[3] = 7;
    ASSERT_EQ(value.type(), AnyArray);
    ASSERT_EQ(value.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(value[i].isNull()) << i;
    }
    EXPECT_EQ(value[3].asLong(), 7);
    // Each slot yields an entry even though no name was ever recorded.
    EXPECT_EQ(NamesOf(value), (std::vector<std::string>{"", "", "", ""}));

    Anything single;
    // Evaluating the index is enough to create the slot; nothing has to be assigned.
    single[0];
    EXPECT_EQ(single.size(), 1);
}

TEST(Anything, CopiesShareArraysButScalarAssignmentReplacesOnlyTheHandle) {
    Anything a;
    a["name"] = "first";
    Anything b = a;
    // Adds the slot to the one Array behind both handles, so a grows from 1 slot to 2.
    b["x"] = 1;
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(a["x"].asLong(), 1);

    b = 5;
    EXPECT_EQ(b.type(), AnyLong);
    EXPECT_EQ(a.type(), AnyArray);
    EXPECT_EQ(a["name"].asString(), "first");

    // A nested Array is shared the same way.
    Anything record;
    record["pos"] = a;
    record["pos"]["y"] = 2;
    EXPECT_EQ(a["y"].asLong(), 2);

    // Assigning a handle to Null drops only that handle's share.
    Anything keep = a;
    a = Anything();
    EXPECT_TRUE(a.isNull());
    // The three slots are name, x and y; the last was added through record["pos"].
    EXPECT_EQ(keep.size(), 3);
}

TEST(Anything, FindsNamedSlotsByOccurrence) {
    Anything langs =
        MakeArray({{"deutsch", 1}, {"english", 2}, {"swiss-german", 3}, {"default", 4}});
    // Index 4 is the size of the Array and means not found. Occurrence 0 is the first slot of that
    // name, so occurrence 1 of "deutsch" is missing. Names are matched with their case, and
    // neither an empty name that was not recorded nor a negative occurrence finds a slot.
    const struct {
        const char* name;
        int occurrence;
        int index;
    } cases[] = {
        {"deutsch", 0, 0}, {"default", 0, 3}, {"NewSlot", 0, 4},  {"deutsch", 1, 4},
        {"Deutsch", 0, 4}, {"", 0, 4},        {"deutsch", -1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(langs.findIndex(c.name, c.occurrence), c.index);
        EXPECT_EQ(langs.isDefined(c.name, c.occurrence), c.index < 4);
    }
    // Asking does not create the slot; operator[] does.
    EXPECT_FALSE(langs.isDefined("NewSlot"));
    EXPECT_EQ(langs.size(), 4);
    langs["NewSlot"] = 5;
    EXPECT_EQ(langs.findIndex("NewSlot"), 4);
    EXPECT_EQ(langs.size(), 5);
    // Indexing by a name that is already there returns its slot, so the size stays at 5.
    EXPECT_EQ(langs["deutsch"].asLong(), 1);
    EXPECT_EQ(langs.size(), 5);
}

TEST(Anything, OccurrenceAppendsAsManySlotsAsItNeeds) {
    // In "one already", occurrence 2 asks for the third "a". One exists, so two more are appended
    // at 2 and 3, and the slot returned is 3. In "none yet" three are appended behind "b", which
    // again gives index 3. A negative occurrence appends one new slot even though an "a" is
    // present.
    const struct {
        const char* label;
        std::vector<std::pair<std::string, int>> start;
        int occurrence;
        int index;
        std::vector<std::string> names;
    } cases[] = {
        {"none yet", {{"b", 1}}, 2, 3, {"b", "a", "a", "a"}},
        {"one already", {{"a", 1}, {"b", 2}}, 2, 3, {"a", "b", "a", "a"}},
        {"present", {{"a", 1}, {"b", 2}, {"a", 3}}, 1, 2, {"a", "b", "a"}},
        {"behind unnamed slots", {{"", 1}, {"", 2}}, 0, 2, {"", "", "a"}},
        {"negative", {{"a", 1}}, -1, 1, {"a", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Anything value = MakeArray(c.start);
        Anything& slot = value("a", c.occurrence);
        slot = 99;
        // findIndex finds nothing for a negative occurrence, so that case looks for the appended
        // slot as the second "a", occurrence 1.
        EXPECT_EQ(value.findIndex("a", c.occurrence < 0 ? 1 : c.occurrence), c.index);
        EXPECT_EQ(value[c.index].asLong(), 99);
        EXPECT_EQ(NamesOf(value), c.names);
    }
    Anything fresh;
    fresh("a", 2) = 1;
    EXPECT_EQ(NamesOf(fresh), (std::vector<std::string>{"a", "a", "a"}));
}

TEST(Anything, AppendRecordsAnEmptyNameOnlyWhenGiven) {
    Anything withName;
    // append returns the index of the new slot.
    EXPECT_EQ(withName.append(1, ""), 0);
    EXPECT_EQ(withName.findIndex(""), 0);  // the empty name was recorded

    Anything withoutName;
    EXPECT_EQ(withoutName.append(1), 0);
    EXPECT_EQ(withoutName.findIndex(""), 1);  // slots past the names are never found
    // Naming slot 1 leaves slot 0 with "" as its name, which keeps names and values aligned by
    // index.
    EXPECT_EQ(withoutName.append(2, "b"), 1);
    EXPECT_EQ(withoutName.append(3), 2);

    EXPECT_EQ(withName.slotName(0), "");
    EXPECT_EQ(NamesOf(withoutName), (std::vector<std::string>{"", "b", ""}));
    EXPECT_EQ(LongsOf(withoutName), (std::vector<int>{1, 2, 3}));
    // An index past the end answers "", whereas a negative one raises.
    EXPECT_EQ(withoutName.slotName(50), "");
}

TEST(Anything, AppendSharesTheValue) {
    Anything inner;
    inner["k"] = 1;
    Anything outer;
    outer.append(inner, "inner");
    inner["k"] = 2;
    EXPECT_EQ(outer["inner"]["k"].asLong(), 2);
}

TEST(Anything, AtOnAnArrayGrowsLikeIndexing) {
    Anything value;
    // The Array has to exist first: at() raises kUndefinedIndex on a Null handle instead of
    // turning it into an Array.
    value[0] = 1;
    // Grows the Array from 1 slot to 3. The skipped slot 1 is Null and reads as -1 below, and
    // at("n") then appends slot 3.
    value.at(2) = 3;
    value.at("n") = 4;
    EXPECT_EQ(LongsOf(value), (std::vector<int>{1, -1, 3, 4}));
    EXPECT_EQ(value.at("n").asLong(), 4);
    EXPECT_EQ(value.size(), 4);
}

TEST(Anything, RefusedOperationsRaiseAndLeaveTheValue) {
    using Call = std::function<void(Anything&)>;
    const struct {
        const char* label;
        Call call;
    } calls[] = {
        {"[index]", [](Anything& v) { v[0]; }},
        {"[name]", [](Anything& v) { v["x"]; }},
        {"(name, occurrence)", [](Anything& v) { v("x", 1); }},
        {"at index", [](Anything& v) { v.at(0); }},
        {"at name", [](Anything& v) { v.at("x"); }},
        {"append", [](Anything& v) { v.append(1); }},
        {"append named", [](Anything& v) { v.append(1, "x"); }},
        {"slotName", [](Anything& v) { v.slotName(0); }},
        {"findIndex", [](Anything& v) { v.findIndex("x"); }},
        {"isDefined name", [](Anything& v) { v.isDefined("x"); }},
        {"isDefined index", [](Anything& v) { v.isDefined(0); }},
    };
    // What each call raises on a Null handle; "" where it succeeds there.
    const std::map<std::string, std::string> onNull = {
        {"at index", kUndefinedIndex},   {"at name", kUndefinedIndex},
        {"slotName", kNullObject},       {"findIndex", kNullObject},
        {"isDefined name", kNullObject}, {"isDefined index", kNullObject},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.label);
        // Both scalars read as 7, so one asLong check shows for either that the refused call left
        // the value alone; each call gets fresh copies.
        for (Anything scalar : {Anything(7), Anything("7")}) {
            const AnyType type = scalar.type();
            EXPECT_EQ(MessageOf([&] { c.call(scalar); }), kNonArray);
            EXPECT_EQ(scalar.type(), type);
            EXPECT_EQ(scalar.asLong(), 7);
        }
        Anything null;
        const auto expected = onNull.find(c.label);
        // A label without an entry in onNull must raise nothing. Where an entry exists the handle
        // must still be Null afterwards, so a refused query may not turn it into an Array.
        EXPECT_EQ(MessageOf([&] { c.call(null); }),
                  expected == onNull.end() ? "" : expected->second);
        if (expected != onNull.end()) {
            EXPECT_TRUE(null.isNull());
        }
    }
}

TEST(Anything, NegativeIndicesRaise) {
    const struct {
        const char* label;
        std::function<void(Anything&)> call;
    } calls[] = {
        {"[-1]", [](Anything& v) { v[-1]; }},
        {"at(-1)", [](Anything& v) { v.at(-1); }},
        {"slotName(-1)", [](Anything& v) { v.slotName(-1); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.label);
        Anything array = MakeArray({{"a", 1}});
        EXPECT_EQ(MessageOf([&] { c.call(array); }), kNegativeIndex);
        EXPECT_EQ(array.size(), 1);
    }
    Anything array = MakeArray({{"a", 1}});
    // isDefined answers false for a negative index instead of raising. Index 1 equals the size and
    // is the first one past the end.
    EXPECT_FALSE(array.isDefined(-1));
    EXPECT_FALSE(array.isDefined(1));
    EXPECT_TRUE(array.isDefined(0));

    // Null has already become an empty Array when the index is refused.
    Anything null;
    EXPECT_EQ(MessageOf([&] { null[-1]; }), kNegativeIndex);
    EXPECT_EQ(null.type(), AnyArray);
    EXPECT_EQ(null.size(), 0);

    // An index whose size would not fit in an int is refused before any allocation.
    EXPECT_EQ(MessageOf([&] { array[INT_MAX]; }), kUndefinedIndex);
    // Occurrence INT_MAX needs INT_MAX + 1 slots named "a". One exists, so INT_MAX would be
    // appended, and the size would again exceed an int by one.
    EXPECT_EQ(MessageOf([&] { array("a", INT_MAX); }), kUndefinedIndex);
    EXPECT_EQ(array.size(), 1);
}

TEST(Anything, ConstSlotByIndexNeverGrows) {
    ArrayImpl array;
    array.append(Anything(5), std::nullopt);
    EXPECT_EQ(array.constSlotByIndex(0).asLong(), 5);
    // Index -1 raises kUndefinedIndex here, not the kNegativeIndex of operator[]. Index 1 is the
    // size, the first value out of range.
    for (int index : {-1, 1, 100}) {
        EXPECT_EQ(MessageOf([&] { array.constSlotByIndex(index); }), kUndefinedIndex) << index;
    }
    EXPECT_EQ(array.size(), 1);
}

TEST(Anything, SortMovesNamesWithTheirValues) {
    // In the second case only slot 0 has a recorded name; when 3 moves from the front to the end,
    // "x" must go with it and the others stay unnamed. The third case needs a stable sort: q stays
    // before s, and p before r.
    const struct {
        const char* label;
        std::vector<std::pair<std::string, int>> start;
        std::vector<int> longs;
        std::vector<std::string> names;
    } cases[] = {
        {"named", {{"c", 3}, {"a", 1}, {"b", 2}}, {1, 2, 3}, {"a", "b", "c"}},
        {"names shorter than values", {{"x", 3}, {"", 1}, {"", 2}}, {1, 2, 3}, {"", "", "x"}},
        {"equal values keep their order",
         {{"p", 2}, {"q", 1}, {"r", 2}, {"s", 1}},
         {1, 1, 2, 2},
         {"q", "s", "p", "r"}},
        {"empty", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Anything value = MakeArray(c.start);
        // Results are read through a second handle, which shows that sort reorders the shared
        // Array in place. In the "empty" case both handles are simply Null.
        Anything sharer = value;
        value.sort(ByLong);
        EXPECT_EQ(LongsOf(sharer), c.longs);
        EXPECT_EQ(NamesOf(sharer), c.names);
        // back() needs a non-empty list. Looking the last name up again checks that a search by
        // name follows the new order too.
        if (!c.names.empty()) {
            EXPECT_EQ(sharer[c.names.back()].asLong(), c.longs.back());
        }
    }
}

TEST(Anything, RecursiveSortReachesNestedArraysOnlyWhenAsked) {
    for (bool recursive : {false, true}) {
        SCOPED_TRACE(recursive);
        Anything inner = MakeArray({{"", 9}, {"", 8}});
        Anything outer = MakeArray({{"", 2}, {"", 1}});
        outer.append(inner);
        outer.sort(ByLong, recursive);  // inner's asLong is the default 0: it sorts first
        EXPECT_EQ(outer[0].type(), AnyArray);
        const std::vector<int> expected =
            recursive ? std::vector<int>{8, 9} : std::vector<int>{9, 8};
        // inner shares the Array stored in outer, so its own handle shows whether the recursion
        // reached it.
        EXPECT_EQ(LongsOf(inner), expected);
    }
    Anything scalar = 3;
    Anything null;
    // Sorting a scalar or Null does nothing and raises nothing, unlike append or indexing on a
    // scalar.
    scalar.sort(ByLong, true);
    null.sort(ByLong, true);
    EXPECT_EQ(scalar.asLong(), 3);
    EXPECT_TRUE(null.isNull());
}

TEST(Anything, SortSurvivesUnsoundComparisons) {
    Anything value = MakeArray({{"a", 3}, {"b", 1}, {"c", 2}});
    EXPECT_EQ(MessageOf([&] {
                  // The return type is spelled out because the body has no return statement and
                  // would otherwise be deduced as void. The raised message must pass through sort
                  // and leave values and names in their old order.
                  value.sort([](Anything, Anything) -> bool { RaiseMessage("no order"); });
              }),
              "no order");
    EXPECT_EQ(LongsOf(value), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(NamesOf(value), (std::vector<std::string>{"a", "b", "c"}));

    // A comparison that is no strict order must not take the sort out of the Array.
    Anything many;
    for (int i = 0; i < 100; ++i) {
        // Seven distinct values over 100 slots give many equal pairs, for which <= answers true
        // both ways round. The resulting order means nothing, so only the size is checked.
        many.append(i % 7);
    }
    many.sort([](Anything, Anything) { return true; });
    many.sort([](Anything a, Anything b) { return a.asLong() <= b.asLong(); });
    EXPECT_EQ(many.size(), 100);

    // A comparison that grows the Array it sorts: the new slots stay behind.
    Anything growing = MakeArray({{"x", 2}, {"y", 1}});
    growing.sort([&](Anything a, Anything b) {
        // The size check limits the growth to one append, made during the first comparison. The
        // two slots present at the start are sorted to 1, 2, and the 7 remains third with its
        // name.
        if (growing.size() < 3) {
            growing.append(7, "late");
        }
        return a.asLong() < b.asLong();
    });
    EXPECT_EQ(LongsOf(growing), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(NamesOf(growing), (std::vector<std::string>{"y", "x", "late"}));
}

TEST(Anything, AssignmentFromItselfOrItsOwnSlot) {
    Anything value = MakeArray({{"a", 1}});
    // Both names denote one object, so the two assignments below are from value to itself; neither
    // the copy nor the move may drop its Array.
    Anything& alias = value;
    value = alias;
    EXPECT_EQ(value["a"].asLong(), 1);
    value = std::move(alias);
    EXPECT_EQ(value["a"].asLong(), 1);

    // The Array's last handle takes one of its own slots: the slot is held before the
    // Array is freed.
    Anything tree;
    tree["child"]["leaf"] = "green";
    tree = tree["child"];
    EXPECT_EQ(tree["leaf"].asString(), "green");
    // Here the slot taken is a string, so the handle changes from an Array to a scalar while the
    // Array that held the string goes away.
    tree = tree["leaf"];
    EXPECT_EQ(tree.asString(), "green");

    Anything moved;
    moved["child"] = 5;
    // The source of the move lies inside the Array that this assignment releases, so its content
    // has to be taken out before the release.
    moved = std::move(moved["child"]);
    EXPECT_EQ(moved.asLong(), 5);
}

TEST(Anything, SlotReferencesSurviveGrowth) {
    Anything value;
    // Held across 999 growing steps. If growth moved the slots, this reference would dangle and
    // the write after the loop would miss slot 0.
    Anything& first = value[0];
    for (int i = 1; i < 1000; ++i) {
        value[i] = i;
    }
    first = "still here";
    EXPECT_EQ(value[0].asString(), "still here");
    for (int i = 1; i < 1000; ++i) {  // every slot its own, across the chunks' bounds
        ASSERT_EQ(value[i].asLong(), i);
    }

    // The right side is evaluated first; the new slot on the left must not move it.
    Anything record;
    for (int i = 0; i < 40; ++i) {
        record["source"] = i;
        record["copy" + std::to_string(i)] = record["source"];
        // The argument refers to a slot of the Array that is growing, so it must stay valid while
        // the new slot is made.
        record.append(record["source"]);
    }
    EXPECT_EQ(record["copy39"].asLong(), 39);
    // Each round adds one named and one unnamed slot, so with "source" there are 1 + 2 * 40 = 81;
    // the last is the unnamed one from round 39.
    EXPECT_EQ(record[record.size() - 1].asLong(), 39);
}

TEST(Anything, DeepAndSharedTreesAreFreedOnce) {
    // A chain 100000 levels deep is freed without recursing once per level.
    Anything root;
    Anything* level = &root;
    for (int i = 0; i < 100000; ++i) {
        // Indexing turns the Null slot into an Array with one slot and moves the pointer into it,
        // one level deeper per round.
        level = &(*level)[0];
    }
    *level = "bottom";
    root = Anything();

    // A subtree shared by many parents lives until the last of them goes.
    Anything shared;
    shared["v"] = 1;
    std::vector<Anything> parents(50);
    for (Anything& parent : parents) {
        parent["shared"] = shared;
        // Gives each parent a second share of the same subtree, so 50 parents hold 100 shares
        // besides the handle itself.
        parent["self"] = parent["shared"];
    }
    shared = Anything();
    // Drops 49 parents with two shares each. The two in parents[0] must keep the subtree alive,
    // which a count lowered too often would break.
    parents.resize(1);
    EXPECT_EQ(parents[0]["shared"]["v"].asLong(), 1);
}

TEST(Anything, SelfContainingArrayStaysUsable) {
    // Plain reference counting cannot free a cycle; it must still work and sort without
    // looping, and breaking the cycle frees it.
    Anything loop = MakeArray({{"n", 2}, {"m", 1}});
    // The Array now holds a handle to itself in its third slot, so any path through "self" leads
    // back to the same three slots.
    loop["self"] = loop;
    EXPECT_EQ(loop["self"]["self"]["n"].asLong(), 2);
    EXPECT_EQ(loop.size(), 3);
    loop.sort(ByLong, true);
    // The nested handle counts as 0 in ByLong and comes first, before m with 1 and n with 2.
    EXPECT_EQ(NamesOf(loop), (std::vector<std::string>{"self", "m", "n"}));
    // Without this the slot would keep its share after loop goes out of scope, and the count would
    // never reach zero.
    loop["self"] = Anything();
}

}  // namespace
}  // namespace trovine
