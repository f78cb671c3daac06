/*
 * Drives IndexSearch, the model behind a text field with a word list, using a fake word database
 * and a clock that the tests move by hand. Typed text leads to an enumeration, either at once or
 * when a later Tick finds the latency period exceeded. The words found fill the list, and a
 * selected word goes to the list-items handler directly or by the same kind of delay. The fixture
 * records enumerations and listed words, so the tests can check what ran, how often and when.
 */
#include "view/IndexSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Utils/Message.h"
#include "index/WordMatch.h"
#include "tests/support/MessageOf.h"

namespace trovine {
namespace {

using testing::MessageOf;
using Strings = std::vector<std::string>;

// One entry per spelling: "Foo" and "foo" are separate words with their own flags.
struct FakeWord {
    std::string word;
    CategoryFlags flags;
};

// A word list in memory that answers enumerations as the database does (prefix
// neighbourhood or "*" pattern, then the category mask) and records each one.
// Everything else the index search never calls.
class FakeWordDatabase : public WordDatabase {
public:
    // What one enumeration was asked for. The tests compare the text after clean-up and the
    // category mask with what was typed and checked.
    struct Enumeration {
        std::string text;
        CategoryFlags mask;
    };

    // Sorting here lets callers pass words in any order. Results come out in this order, so it
    // decides which word is first in the list and which ones a length limit cuts off.
    explicit FakeWordDatabase(std::vector<FakeWord> words) : words_(std::move(words)) {
        std::sort(words_.begin(), words_.end(), [](const FakeWord& a, const FakeWord& b) {
            return CompareWords(a.word, b.word) < 0;
        });
    }

    // Grows by one with each enumeration that starts, so its size counts list fills. Tests that
    // loop over cases clear it themselves.
    std::vector<Enumeration> enumerations;
    std::string failure;  // raised by the next enumerations when not empty

    // Without "*" the text is a starting point and not a filter: "foob" yields foobar, but also
    // size_type, value_type and zeta, which sort after it. With "*" only matching words are taken,
    // so "*_type" yields size_type and value_type. The failure is thrown before anything is
    // recorded or reset, so a failed call does not count as a fill.
    std::uint64_t StartWordEnumeration(std::string_view text, CategoryFlags mask) override {
        if (!failure.empty()) {
            throw MessageException(failure);
        }
        enumerations.push_back({std::string(text), mask});
        const bool pattern = text.find('*') != std::string_view::npos;
        found_.clear();
        next_ = 0;
        for (const FakeWord& w : words_) {
            const bool inRange =
                pattern ? MatchesPattern(w.word, text) : CompareFolded(w.word, text) >= 0;
            if (inRange && MatchesCategoryMask(mask, w.flags)) {
                found_.push_back(w.word);
            }
        }
        return 0;
    }
    // Hands out the words that StartWordEnumeration collected, one per call. At the end it returns
    // false and leaves word unchanged.
    bool NextWord(std::string& word) override {
        if (next_ >= found_.size()) {
            return false;
        }
        word = found_[next_++];
        return true;
    }

    // The operations from here on exist because the interface demands them. Those that go through
    // Unused fail the test when called.
    std::unique_ptr<ItemList> ListItemsOf(std::string_view, bool, bool, bool, bool) override {
        return Unused<std::unique_ptr<ItemList>>();
    }
    std::unique_ptr<ItemList> ListItems(const ItemQuery&) override {
        return Unused<std::unique_ptr<ItemList>>();
    }
    void ListFiles(std::vector<std::string>&, const ItemQuery&) override { Unused<void>(); }
    void ScanFile(const std::string&) override { Unused<void>(); }
    void ScanDirectories(const std::string&, const std::string&) override { Unused<void>(); }
    std::unique_ptr<ItemList> ListCodeItemsOf(std::string_view, bool) override {
        return Unused<std::unique_ptr<ItemList>>();
    }
    void ListCodeFilesOf(std::vector<std::string>&, std::string_view, bool) override {
        Unused<void>();
    }
    // The getters that return a reference need an object that outlives the call, so they share
    // path_ and report no failure.
    const std::string& GetDatabasePath() const override { return path_; }
    const std::string& GetDirectories() const override { return path_; }
    int SetDirectories(const std::string&) override { return Unused<int>(); }
    int RequestRescan() override { return Unused<int>(); }
    void RescanChanged() override { Unused<void>(); }
    const std::string& GetWildcards() const override { return path_; }
    int SetWildcards(const std::string&) override { return Unused<int>(); }
    void GetFiles(std::vector<std::string>&) override { Unused<void>(); }

private:
    // ADD_FAILURE records the failure but lets the test go on, so a value still has to be
    // returned: a null pointer, 0, or nothing when T is void.
    template <typename T>
    static T Unused() {
        ADD_FAILURE() << "the index search called a database operation it has no use for";
        return T();
    }

    std::vector<FakeWord> words_;
    // Result and position of the current enumeration. Starting another one replaces both, so two
    // enumerations cannot run side by side.
    std::vector<std::string> found_;
    std::size_t next_ = 0;
    std::string path_ = "/db/";
};

constexpr CategoryFlags kCodeLevel0 = FlagCode | FlagLevel0;

// The flags differ so that masks can be told apart: "Foo" occurs in comments only, "foo" in
// strings only, and abd, value_type and zeta are code without FlagLevel0.
std::vector<FakeWord> SampleWords() {
    return {{"abc", kCodeLevel0},
            {"abd", FlagCode | FlagNested},
            {"Foo", FlagComments},
            {"foo", FlagStrings},
            {"foobar", kCodeLevel0},
            {"size_type", kCodeLevel0},
            {"value_type", FlagNested | FlagCode},
            {"zeta", FlagCode}};
}

class IndexSearchTest : public ::testing::Test {
protected:
    // Runs after the members below are initialized, which Rebuild needs because it uses database
    // and now. Tests that want other settings call Rebuild again.
    IndexSearchTest() { Rebuild({}); }

    // A fresh model over database with settings, its clock at now.
    void Rebuild(IndexSearchSettings settings) {
        // The new model has no handler yet, so it is set again below. The clock function reads now
        // at each call, so changing that member is enough to move time. Recorded enumerations and
        // listed words survive a rebuild.
        search = std::make_unique<IndexSearch>(database, settings, [this] { return now; });
        search->SetListItemsHandler([this](const std::string& word) {
            listed.push_back(word);
            // Asked inside the handler because the flag holds only while the timer's listing is
            // running; after Tick it is false again.
            listedByTimer.push_back(search->timerListing());
        });
    }
    // Steps the clock by ms and lets the timer run.
    void TickAfter(std::uint32_t ms) {
        // Moving the clock alone triggers nothing. Delayed work runs in Tick, and an exception
        // thrown by that work leaves through here.
        now += ms;
        search->Tick();
    }
    std::size_t Fills() const { return database.enumerations.size(); }
    // Sends each growing prefix as its own edit: "foob" arrives as "f", "fo", "foo" and "foob".
    void TypeKeys(const std::string& text) {
        for (std::size_t n = 1; n <= text.size(); ++n) {
            search->EditText(text.substr(0, n));
        }
    }

    // Declared before search, which keeps using it, so that it is destroyed after the model.
    FakeWordDatabase database{SampleWords()};
    std::uint32_t now = 10000;
    std::unique_ptr<IndexSearch> search;
    Strings listed;
    std::vector<bool> listedByTimer;
};

// By default texts of up to three characters and texts with "*" wait, and longer ones fill at
// once. The length is that of the typed text, not of the cleaned one: "  (val" has six characters
// and fills immediately, although only "val" is searched. "!?!?" cleans down to nothing and lists
// from the first word.
TEST_F(IndexSearchTest, ShortTextsAndPatternsWaitForThePauseLongerTextsFillAtOnce) {
    const struct {
        const char* typed;
        bool deferred;
        const char* searched;  // what the enumeration gets
        Strings words;
    } cases[] = {
        {"ab",
         true,
         "ab",
         {"abc", "abd", "Foo", "foo", "foobar", "size_type", "value_type", "zeta"}},
        {"foo", true, "foo", {"Foo", "foo", "foobar", "size_type", "value_type", "zeta"}},
        {"foob", false, "foob", {"foobar", "size_type", "value_type", "zeta"}},
        {"*_type", true, "*_type", {"size_type", "value_type"}},
        {"a_very_long*", true, "a_very_long*", {}},
        {"  (val", false, "val", {"value_type", "zeta"}},
        {"!?!?",
         false,
         "",
         {"abc", "abd", "Foo", "foo", "foobar", "size_type", "value_type", "zeta"}},
    };
    // The tick counter may stand anywhere, also at 0 and just before it wraps around.
    for (const std::uint32_t start : {10000u, 0u, 0xFFFFFF00u}) {
        // From 0xFFFFFF00 the counter wraps after 256 ms, in the middle of the wait, and stands at
        // 244 when 500 ms have passed. Elapsed time must therefore be an unsigned difference, not
        // a comparison of tick values. A start at 0 shows that this tick is not mistaken for
        // "nothing scheduled".
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "'" << c.typed << "' from tick " << start);
            // Rebuild keeps the recorded enumerations, so without this the counts of earlier cases
            // would add up.
            database.enumerations.clear();
            now = start;
            Rebuild({});
            search->EditText(c.typed);
            if (c.deferred) {
                EXPECT_TRUE(search->indexSearchPending());
                TickAfter(100);
                TickAfter(400);  // exactly the latency period: not yet
                EXPECT_EQ(Fills(), 0u);
                EXPECT_TRUE(search->words().empty());
                TickAfter(1);
            }
            // For texts that are not deferred no Tick has run yet, so this fill must have happened
            // inside EditText.
            ASSERT_EQ(Fills(), 1u);
            EXPECT_EQ(database.enumerations[0].text, c.searched);
            EXPECT_EQ(database.enumerations[0].mask, FlagCode | FlagStrings | FlagComments);
            EXPECT_EQ(search->words(), c.words);
            EXPECT_FALSE(search->indexSearchPending());
            TickAfter(1000);
            EXPECT_EQ(Fills(), 1u) << "a deferred search runs once";
        }
    }
}

TEST_F(IndexSearchTest, EachKeystrokeRestartsTheLatency) {
    search->EditText("f");
    TickAfter(300);
    search->EditText("fo");
    TickAfter(300);
    search->EditText("foo");
    // The edits come at 0, 300 and 600 ms. A wait counted from "f" would have ended by 600 ms and
    // one from "fo" by now, at 1100 ms. Counted from "foo" exactly 500 ms have passed, which is
    // not yet more than the period.
    TickAfter(500);
    EXPECT_EQ(Fills(), 0u);
    TickAfter(1);
    ASSERT_EQ(Fills(), 1u);
    EXPECT_EQ(database.enumerations[0].text, "foo");
}

TEST_F(IndexSearchTest, TypingPastTheLimitFillsAtOnceAndDropsTheWaitingSearch) {
    // The first three prefixes each schedule a search. The fourth fills directly and must also
    // cancel the waiting one, or a second fill would follow after the pause.
    TypeKeys("foob");
    ASSERT_EQ(Fills(), 1u) << "only the fourth character fills";
    EXPECT_EQ(database.enumerations[0].text, "foob");
    EXPECT_FALSE(search->indexSearchPending());
    TickAfter(1000);
    EXPECT_EQ(Fills(), 1u);
}

TEST_F(IndexSearchTest, SettingsChangeTheDeferral) {
    // With a limit of 0 even one character is too long to be deferred. A "*" still defers whatever
    // the length, now for 200 ms, so the search runs at 201.
    Rebuild({.maxIndexListLen = 100, .deferredLengthLimit = 0, .latencyPeriod = 200});
    search->EditText("f");
    EXPECT_EQ(Fills(), 1u) << "every text without '*' is long enough";
    search->EditText("f*");
    TickAfter(200);
    EXPECT_EQ(Fills(), 1u);
    TickAfter(1);
    EXPECT_EQ(Fills(), 2u);
}

// The list runs in case-blind order: the word typed exactly, case included, is the one
// selected and listed, even when another spelling stands before it.
TEST_F(IndexSearchTest, TheWordTypedExactlyIsSelectedElseTheFirstWord) {
    const struct {
        const char* typed;
        const char* selected;
    } cases[] = {
        {"foo", "foo"}, {"Foo", "Foo"},       {"  (foo", "foo"}, {"FOO", "Foo"},
        {"fo", "Foo"},  {"foobar", "foobar"}, {"*oo", "Foo"},    {"abd", "abd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        listed.clear();
        // "FOO" matches no spelling exactly and falls back to the first word, "Foo". "  (foo" is
        // cleaned before the comparison and so finds "foo" in second place.
        search->Fill(c.typed);
        ASSERT_TRUE(search->selection().has_value());
        EXPECT_EQ(search->words()[*search->selection()], c.selected);
        search->ListItems();
        EXPECT_EQ(listed, Strings({c.selected}));
    }
}

TEST_F(IndexSearchTest, TheListHoldsAtMostMaxIndexListLenWords) {
    std::vector<FakeWord> many;
    for (int n = 0; n < 150; ++n) {
        // Starting at 1000 gives each number four digits, so alphabetical and numeric order agree
        // and the last word shown can be computed: a limit of 100 ends at w1099.
        many.push_back({"w" + std::to_string(1000 + n), FlagCode});
    }
    FakeWordDatabase large(many);
    // The limits lie just below, at and just above the 150 words available, with 1 and 0 as the
    // extremes.
    const struct {
        std::size_t limit;
        std::size_t shown;
    } cases[] = {{100, 100}, {149, 149}, {150, 150}, {151, 150}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "limit " << c.limit);
        IndexSearch limited(large, {.maxIndexListLen = c.limit}, [this] { return now; });
        limited.Fill("w");
        ASSERT_EQ(limited.words().size(), c.shown);
        if (c.shown > 0) {
            EXPECT_EQ(limited.words().front(), "w1000");
            EXPECT_EQ(limited.words().back(), "w" + std::to_string(1000 + c.shown - 1));
        }
    }
}

TEST_F(IndexSearchTest, AFillSelectsTheFirstWordAndMakesListItemsTheDefault) {
    search->SetDefaultButton(DefaultButton::Next);  // the item list got the focus
    EXPECT_EQ(search->defaultButton(), DefaultButton::Next);
    // "zzzz" sorts after zeta, the last sample word, so this fill finds nothing.
    search->Fill("zzzz");
    EXPECT_TRUE(search->words().empty());
    EXPECT_EQ(search->selection(), std::nullopt);
    EXPECT_EQ(search->defaultButton(), DefaultButton::Next) << "an empty list changes nothing";
    search->Fill("fo");
    EXPECT_EQ(search->selection(), 0u);
    EXPECT_EQ(search->defaultButton(), DefaultButton::ListItems);
    // Selects an entry other than the first, so that an index kept from the old list would show up
    // after the next, empty fill.
    search->SelectEntry(2);
    search->Fill("zzzz");
    EXPECT_EQ(search->selection(), std::nullopt) << "no selection left over from the old list";
}

TEST_F(IndexSearchTest, ComboFocusMakesListItemsTheDefault) {
    search->SetDefaultButton(DefaultButton::Next);  // the item list got the focus
    search->SetComboFocus(true);
    EXPECT_TRUE(search->comboFocused());
    EXPECT_EQ(search->defaultButton(), DefaultButton::ListItems);
    search->SetDefaultButton(DefaultButton::Next);  // the item list got the focus
    // Losing the focus must not touch the default button; only gaining it sets ListItems.
    search->SetComboFocus(false);
    EXPECT_FALSE(search->comboFocused());
    EXPECT_EQ(search->defaultButton(), DefaultButton::Next);
}

TEST_F(IndexSearchTest, ADropDownEntryFillsAtOnce) {
    search->EditText("f");
    // Typed, "ab" would be short enough to wait. Chosen from the drop-down it fills at once and
    // also drops the search still waiting for "f".
    search->ChooseDropDownEntry("ab");
    EXPECT_EQ(search->text(), "ab");
    ASSERT_EQ(Fills(), 1u);
    EXPECT_EQ(database.enumerations[0].text, "ab");
    EXPECT_FALSE(search->indexSearchPending());
}

// The boxes are listed as code, strings, comments and level 0, and contribute 0x1, 0x2, 0x4 and
// 0x80, so all four give 0x87. Unchecking the last of the first three checks another one: strings
// in place of code, and code in place of strings or comments. Level 0 does not count as one of the
// three: with strings and level 0 checked, unchecking strings still turns code on and gives 0x81.
TEST_F(IndexSearchTest, CategoryBoxesMakeTheMaskAndOneOfTheThreeStaysChecked) {
    const CategoryBoxes all{true, true, true, false};
    const struct {
        CategoryBoxes before;
        CategoryBox box;
        bool checked;
        CategoryBoxes after;
        CategoryFlags mask;
    } cases[] = {
        {all, CategoryBox::Code, false, {false, true, true, false}, FlagStrings | FlagComments},
        {all, CategoryBox::Level0, true, {true, true, true, true}, 0x87},
        {{true, false, false, true}, CategoryBox::Level0, false, {true, false, false, false}, 0x1},
        {{false, false, true, false}, CategoryBox::Code, true, {true, false, true, false}, 0x5},
        // The last of code, strings and comments unchecked:
        {{true, false, false, false}, CategoryBox::Code, false, {false, true, false, false}, 0x2},
        {{false, true, false, true}, CategoryBox::Strings, false, {true, false, false, true}, 0x81},
        {{false, false, true, false},
         CategoryBox::Comments,
         false,
         {true, false, false, false},
         0x1},
    };
    search->EditText("foo");  // deferred: the click fills it anyway
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "box " << static_cast<int>(c.box) << " to "
                                          << c.checked << ", mask " << c.mask);
        database.enumerations.clear();
        search->SetCategories(c.before);
        EXPECT_EQ(Fills(), 0u) << "setting the boxes does not fill";
        search->ClickCategory(c.box, c.checked);
        EXPECT_EQ(search->categories(), c.after);
        EXPECT_EQ(search->CategoryMask(), c.mask);
        ASSERT_EQ(Fills(), 1u) << "every click refills the list";
        // The refill uses the text in the edit field, although its own delayed search never ran.
        EXPECT_EQ(database.enumerations[0].text, "foo");
        EXPECT_EQ(database.enumerations[0].mask, c.mask);
    }
}

TEST_F(IndexSearchTest, CategoryMaskFiltersTheList) {
    search->SetCategories({false, false, true, false});
    search->Fill("");
    EXPECT_EQ(search->words(), Strings{"Foo"});
    search->ClickCategory(CategoryBox::Code, true);
    search->ClickCategory(CategoryBox::Level0, true);
    // Checking Level0 narrows the list instead of adding to it. "Foo" still matches the comments
    // box but lacks FlagLevel0 and disappears, as do the code words without that flag.
    EXPECT_EQ(search->words(), (Strings{"abc", "foobar", "size_type"}));
}

TEST_F(IndexSearchTest, DownArrowInTheClosedComboMovesToTheNextWord) {
    const struct {
        const char* name;
        bool comboFocused;
        bool dropDownOpen;
        const char* filled;  // nullptr: the list stays empty
        std::optional<std::size_t> selectBefore;
        bool consumed;
        std::optional<std::size_t> selectionAfter;
    } cases[] = {
        {"next word", true, false, "foo", 0, true, 1},
        {"no selection: the first", true, false, "foo", std::nullopt, true, 0},
        {"last word stays", true, false, "zeta", 0, true, 0},
        {"empty list", true, false, nullptr, std::nullopt, true, std::nullopt},
        {"drop-down open", true, true, "foo", 0, false, 0},
        {"combo without focus", false, false, "foo", 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild({});
        if (c.filled != nullptr) {
            search->Fill(c.filled);
        }
        // Index 100 lies beyond the list and clears the selection that Fill made. Had it been
        // ignored, the arrow would move from the first word to the second in the "no selection"
        // case.
        search->SelectEntry(c.selectBefore.value_or(100));
        search->SetComboFocus(c.comboFocused);
        EXPECT_EQ(search->DownArrow(c.dropDownOpen), c.consumed);
        EXPECT_EQ(search->selection(), c.selectionAfter);
        // A consumed key moves the focus from the combo to the list, even when the list is empty.
        // A key that is not consumed leaves the focus where it was.
        EXPECT_EQ(search->comboFocused(), c.comboFocused && !c.consumed);
    }
    EXPECT_TRUE(listed.empty()) << "without single click nothing is listed";
}

TEST_F(IndexSearchTest, DownArrowAfterTheMouseSchedulesTheListingLikeAKey) {
    Rebuild({.singleClickOnIndex = true});
    search->Fill("fo");
    search->SetComboFocus(true);
    // In mouse mode a selection would list at once. The arrow key has to switch to keyboard mode
    // before it selects, so that the listing is delayed.
    search->SetInputMode(InputMode::Mouse);
    EXPECT_TRUE(search->DownArrow(false));
    EXPECT_EQ(search->inputMode(), InputMode::Keyboard);
    EXPECT_TRUE(listed.empty());
    EXPECT_TRUE(search->itemListingPending());
    TickAfter(501);
    EXPECT_EQ(listed, Strings{"foo"});
}

TEST_F(IndexSearchTest, KeyboardSelectionListsAfterThePauseEachChangeRestartsIt) {
    Rebuild({.singleClickOnIndex = true});
    search->EditText("foo");
    search->Fill("foo");
    search->EditText("fo");  // a search pending, dropped by the selection below
    search->SetDefaultButton(DefaultButton::Next);  // the item list got the focus
    // Dropping the waiting search matters here: run later, it would refill the list and reset the
    // selection the user has just made.
    search->SelectEntry(1);
    EXPECT_FALSE(search->indexSearchPending());
    EXPECT_EQ(search->defaultButton(), DefaultButton::ListItems);
    TickAfter(300);
    search->SelectEntry(2);
    // This is 800 ms after the first selection and exactly 500 ms after the second. An unrestarted
    // timer would already have listed; the restarted one needs one more millisecond and then lists
    // only the second choice, "foobar".
    TickAfter(500);
    EXPECT_TRUE(listed.empty());
    TickAfter(1);
    EXPECT_EQ(listed, Strings{"foobar"});
    EXPECT_EQ(listedByTimer, std::vector<bool>{true});
    EXPECT_FALSE(search->timerListing());
    TickAfter(1000);
    EXPECT_EQ(listed.size(), 1u);
    EXPECT_EQ(Fills(), 1u) << "the dropped search never runs";
}

TEST_F(IndexSearchTest, TypingCancelsAScheduledListing) {
    Rebuild({.singleClickOnIndex = true});
    search->Fill("foo");
    search->SelectEntry(1);
    // The new text refills the list at once, so a listing left scheduled would no longer belong to
    // the word selected before.
    search->EditText("foob");
    EXPECT_FALSE(search->itemListingPending());
    TickAfter(1000);
    EXPECT_TRUE(listed.empty());
}

TEST_F(IndexSearchTest, ClicksListAsTheSingleClickFlagSays) {
    // afterDoubleClick is the total after both actions. With single click on, the double click
    // adds nothing, as the first click in mouse mode has already listed the word. With it off,
    // only the double click lists, in either mode.
    const struct {
        bool singleClick;
        InputMode mode;
        Strings afterSelect;
        Strings afterDoubleClick;
    } cases[] = {
        {true, InputMode::Mouse, {"foo"}, {"foo"}},
        {true, InputMode::Keyboard, {}, {}},
        {false, InputMode::Mouse, {}, {"foo"}},
        {false, InputMode::Keyboard, {}, {"foo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "single click " << c.singleClick << ", mouse "
                                          << (c.mode == InputMode::Mouse));
        listed.clear();
        listedByTimer.clear();
        Rebuild({.singleClickOnIndex = c.singleClick});
        search->Fill("Foo");
        search->SetInputMode(c.mode);
        search->SelectEntry(1);
        EXPECT_EQ(listed, c.afterSelect);
        search->DoubleClickEntry();
        EXPECT_EQ(listed, c.afterDoubleClick);
        // No Tick runs in this test, so whatever was listed must not be marked as coming from the
        // timer.
        EXPECT_EQ(listedByTimer, std::vector<bool>(listed.size(), false));
    }
}

TEST_F(IndexSearchTest, ListItemsRunsAWaitingSearchFirst) {
    search->ListItems();
    EXPECT_TRUE(listed.empty()) << "nothing without a selection";
    search->Fill("abc");
    search->EditText("foo");
    // The list still shows the fill for "abc" at this point. Listing without running the waiting
    // search first would hand over "abc" instead of "foo".
    search->ListItems();
    EXPECT_FALSE(search->indexSearchPending());
    EXPECT_EQ(listed, Strings{"foo"});
}

TEST_F(IndexSearchTest, AFailingEnumerationKeepsTheListAndIsReportedOnce) {
    search->Fill("fo");
    const Strings before = search->words();
    database.failure = "Symbols.txt: damaged";
    // The error reaches the caller, while the old words and their selection stay. The list may
    // therefore be replaced only once the enumeration has succeeded.
    EXPECT_EQ(MessageOf([&] { search->Fill("abc"); }), "Symbols.txt: damaged");
    EXPECT_EQ(search->words(), before);
    EXPECT_EQ(search->selection(), 0u);

    search->EditText("ab");
    EXPECT_EQ(MessageOf([&] { TickAfter(501); }), "Symbols.txt: damaged");
    // The waiting search has to be dropped even though it failed, otherwise each later tick would
    // raise the same message. Refresh then searches again for the text still in the field.
    EXPECT_EQ(MessageOf([&] { TickAfter(501); }), "") << "the timer does not retry";
    database.failure.clear();
    search->Refresh();
    EXPECT_EQ(database.enumerations.back().text, "ab");
}

TEST_F(IndexSearchTest, AFailingTimerListingLeavesTheListingState) {
    Rebuild({.singleClickOnIndex = true});
    // Replaces the recording handler with one that throws the word, so the message caught below
    // also shows which word was listed.
    search->SetListItemsHandler([](const std::string& word) { throw MessageException(word); });
    search->Fill("foo");
    search->SelectEntry(1);
    EXPECT_EQ(MessageOf([&] { TickAfter(501); }), "foo");
    // Both states must be reset even when the handler throws. A listing still pending would run
    // again at the next tick, and a flag left set would mark later listings as the timer's.
    EXPECT_FALSE(search->timerListing());
    EXPECT_FALSE(search->itemListingPending());
}

}  // namespace
}  // namespace trovine
