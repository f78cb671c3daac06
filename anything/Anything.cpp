/*
 * Implements a dynamic value: a handle that is either null or points to a reference-counted body
 * holding a number, a text or an array of further handles. The handle deals with null and passes
 * the rest to the body's virtual methods; array operations raise on a body that does not override
 * them. Copies of a handle share one body, so a change made through one shows in the others. An
 * array keeps its values in chunks that stay in place as it grows, with slot names in a parallel
 * list that may be shorter. Writing to a missing slot creates it, while const lookups leave the
 * array as it is.
 */
#include "anything/Anything.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "Utils/Message.h"
#include "anything/AnythingImpl.h"

namespace trovine {

namespace {

constexpr char kNonArray[] = "illegal operation on 'non-array' Anything";
constexpr char kNullObject[] = "Illegal operation on Null object";
constexpr char kUndefinedIndex[] = "undefined index";
constexpr char kNegativeIndex[] = "index must not be negative";

void RequireNonNegative(int index) {
    if (index < 0) {
        RaiseMessage(kNegativeIndex);
    }
}

}  // namespace

// ---- bodies -------------------------------------------------------------------------

void ReleaseBody(AnythingImpl* body) {
    if (body == nullptr || --body->references_ > 0) {
        return;
    }
    // Freeing an Array releases its slots; bodies that reach 0 meanwhile are queued here
    // and freed by the outermost call instead of recursing.
    thread_local AnythingImpl* queued = nullptr;
    // Both variables are per thread and outlive the call, which is how a nested call, made from a
    // slot's destructor, finds the outer one. For arrays nested a, b, c, deleting a queues b, and
    // deleting b from the loop queues c, so the stack depth does not grow with the nesting.
    thread_local bool freeing = false;
    if (freeing) {
        body->nextToFree_ = queued;
        queued = body;
        return;
    }
    freeing = true;
    delete body;
    while (queued != nullptr) {
        AnythingImpl* next = queued;
        // The body is unlinked before it is deleted: its destructor may push more bodies onto the
        // queue, and its link is gone afterwards.
        queued = next->nextToFree_;
        delete next;
    }
    freeing = false;
}

int AnythingImpl::append(Anything, std::optional<std::string_view>) {
    RaiseMessage(kNonArray);
}
Anything& AnythingImpl::slotByName(std::string_view, int) {
    RaiseMessage(kNonArray);
}
Anything& AnythingImpl::slotByIndex(int) {
    RaiseMessage(kNonArray);
}
std::string AnythingImpl::slotName(int) const {
    RaiseMessage(kNonArray);
}
int AnythingImpl::findIndex(std::string_view, int) const {
    RaiseMessage(kNonArray);
}
bool AnythingImpl::isDefined(std::string_view, int) const {
    RaiseMessage(kNonArray);
}
bool AnythingImpl::isDefined(int) const {
    RaiseMessage(kNonArray);
}
// Does nothing instead of raising, because a recursive sort calls this on every element of an
// array, whatever its type.
void AnythingImpl::sort(const AnythingLess&, bool) {}

std::int32_t LongImpl::asLong(std::int32_t) const {
    return value_;
}

std::string LongImpl::asString(const std::string&) const {
    return std::to_string(value_);
}

std::int32_t StringImpl::asLong(std::int32_t defaultValue) const {
    // Values are 32 bits wide; a longer number saturates as a 32-bit strtol would.
    const long parsed = std::strtol(text_.c_str(), nullptr, 10);
    const auto value = static_cast<std::int32_t>(std::clamp<long>(parsed, INT32_MIN, INT32_MAX));
    // A result of 0 counts as a number only for the exact text "0". So "abc", "" and also "00"
    // give the default, while "12abc" gives 12, since strtol stops at the first byte that does not
    // fit.
    if (value == 0 && text_ != "0") {
        return defaultValue;
    }
    return value;
}

std::string StringImpl::asString(const std::string&) const {
    return text_;
}

// ---- SlotVector ---------------------------------------------------------------------

namespace {

struct SlotPosition {
    std::size_t chunk;
    std::size_t offset;
};

// Chunk k holds first << k slots and starts at index first * (2^k - 1).
SlotPosition Locate(std::size_t index, std::size_t first) {
    const std::size_t biased = index + first;
    const std::size_t chunk = std::bit_width(biased) - std::bit_width(first);
    return {chunk, biased - (first << chunk)};
}

}  // namespace

// The index is not checked here, so callers settle the range first. Chunk 0 is first_, which is
// why chunk k is found at chunks_[k - 1].
Anything& SlotVector::operator[](int index) {
    const SlotPosition at = Locate(static_cast<std::size_t>(index), kFirstChunk);
    return at.chunk == 0 ? first_[at.offset] : chunks_[at.chunk - 1][at.offset];
}

const Anything& SlotVector::operator[](int index) const {
    const SlotPosition at = Locate(static_cast<std::size_t>(index), kFirstChunk);
    return at.chunk == 0 ? first_[at.offset] : chunks_[at.chunk - 1][at.offset];
}

// Adds chunks, each twice as long as the one before, until count slots fit. With a first chunk of
// 4, a count of 13 takes the capacity from 4 to 12 to 28. Existing slots are not moved, so
// references to them stay valid. The size is set last and stays unchanged if an allocation throws.
void SlotVector::growTo(int count) {
    std::size_t chunks = chunks_.size() + 1;
    std::size_t capacity = kFirstChunk * ((std::size_t{1} << chunks) - 1);
    while (capacity < static_cast<std::size_t>(count)) {
        const std::size_t length = kFirstChunk << chunks;
        chunks_.push_back(std::make_unique<Anything[]>(length));
        capacity += length;
        ++chunks;
    }
    size_ = count;
}

// ---- ArrayImpl ----------------------------------------------------------------------

int ArrayImpl::append(Anything value, std::optional<std::string_view> name) {
    const int index = size();
    // The index equals the size here, so this call adds the slot that it then fills.
    slotByIndex(index) = std::move(value);
    if (name) {
        setName(index, *name);
    }
    return index;
}

Anything& ArrayImpl::slotByName(std::string_view name, int occurrence) {
    const int found = findIndex(name, occurrence);
    if (isDefined(found)) {
        return values_[found];
    }
    // Append as many slots of that name as the occurrence needs and give the last one; a
    // negative occurrence never matches and gets one new slot each time.
    const auto existing =
        static_cast<int>(std::count(names_.begin(), names_.end(), std::string_view(name)));
    // The lookup missed, so existing is at most occurrence and the result is at least 1. With one
    // slot of that name and occurrence 3, it is 3 - 1 + 1 = 3: the new slots become occurrences 1,
    // 2 and 3. The 64-bit type keeps the + 1 from overflowing at the largest int.
    const std::int64_t missing = occurrence < 0 ? 1 : std::int64_t{occurrence} - existing + 1;
    const int first = size();
    growValues(first + missing);
    for (int index = first; index < size(); ++index) {
        setName(index, name);
    }
    return values_[size() - 1];
}

Anything& ArrayImpl::slotByIndex(int index) {
    RequireNonNegative(index);
    if (index >= size()) {
        growValues(std::int64_t{index} + 1);
    }
    return values_[index];
}

// Takes 64 bits so that a request for one slot past the largest int arrives intact and is refused
// before the narrowing cast.
void ArrayImpl::growValues(std::int64_t count) {
    if (count > INT_MAX) {
        RaiseMessage(kUndefinedIndex);  // sizes and indices are ints
    }
    values_.growTo(static_cast<int>(count));
}

std::string ArrayImpl::slotName(int index) const {
    // Must come before the cast below: -1 would turn into a huge unsigned index and pass for a
    // slot without a name. An index past the end gives an empty name and no error.
    RequireNonNegative(index);
    return static_cast<std::size_t>(index) < names_.size() ? names_[index] : std::string();
}

// Occurrences count from 0, and the size stands for "not found", an index that isDefined rejects.
// The counter drops only on a matching name: for names x, y, x and occurrence 1, slot 0 lowers it
// to 0 and slot 2 is returned.
int ArrayImpl::findIndex(std::string_view name, int occurrence) const {
    if (occurrence >= 0) {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name && occurrence-- == 0) {
                return static_cast<int>(i);
            }
        }
    }
    return size();
}

bool ArrayImpl::isDefined(std::string_view name, int occurrence) const {
    return isDefined(findIndex(name, occurrence));
}

bool ArrayImpl::isDefined(int index) const {
    return index >= 0 && index < size();
}

// Raises on a missing index where slotByIndex would grow the array.
const Anything& ArrayImpl::constSlotByIndex(int index) const {
    if (!isDefined(index)) {
        RaiseMessage(kUndefinedIndex);
    }
    return values_[index];
}

// Extends the names only as far as index, filling any gap with empty names. Slots after the last
// named one have no entry, so code that reads names_ by index has to check its size first.
void ArrayImpl::setName(int index, std::string_view name) {
    if (names_.size() <= static_cast<std::size_t>(index)) {
        // Names are set one slot after the other: room for a few at once saves moving
        // them at every new slot of a small record.
        constexpr std::size_t kFirstNames = 8;
        if (names_.capacity() < kFirstNames) {
            names_.reserve(kFirstNames);
        }
        names_.resize(static_cast<std::size_t>(index) + 1);
    }
    names_[index] = name;
}

void ArrayImpl::sort(const AnythingLess& less, bool recursive) {
    if (sorting_) {
        return;  // reached again through a cycle or from less: leave it as it is
    }
    sorting_ = true;
    // Clears the flag on every way out, including when less raises; otherwise later sorts of this
    // array would return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{sorting_};

    // Elements are sorted before this level, so less compares them in their final order.
    if (recursive) {
        for (int i = 0; i < size(); ++i) {
            values_[i].sort(less, true);
        }
    }
    // Sort a permutation, so that nothing changes when less raises. A stable sort never
    // leaves the range, whatever less answers.
    const int count = size();
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(constSlotByIndex(a), constSlotByIndex(b)); });

    std::vector<Anything> sortedValues;
    sortedValues.reserve(order.size());
    std::vector<std::string> sortedNames;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const auto from = static_cast<std::size_t>(order[j]);
        // Copies the handle rather than moving it, so the array is still whole if a later
        // allocation in this loop fails.
        sortedValues.push_back(values_[order[j]]);
        if (from < names_.size()) {
            // Grows the list only when a named slot turns up, which keeps trailing unnamed slots
            // out of it. With names {"b"}, two values and order {1, 0}, the first pass adds
            // nothing and the second gives {"", "b"}.
            sortedNames.resize(j + 1);
            sortedNames[j] = names_[from];
        }
    }
    // Slots that less appended while sorting stay behind the sorted ones.
    for (std::size_t k = order.size(); k < names_.size(); ++k) {
        sortedNames.resize(k + 1);
        sortedNames[k] = names_[k];
    }
    // Only noexcept moves remain from here on, so the array cannot be left half reordered.
    for (int j = 0; j < count; ++j) {
        values_[j] = std::move(sortedValues[static_cast<std::size_t>(j)]);
    }
    names_ = std::move(sortedNames);
}

// ---- Anything -----------------------------------------------------------------------

Anything::Anything(std::int32_t value) : body_(new LongImpl(value)) {}
Anything::Anything(const char* text) : body_(new StringImpl(text)) {}
Anything::Anything(std::string text) : body_(new StringImpl(std::move(text))) {}

// Shares the body and does not copy its contents. A null handle has nothing to share: if it is
// copied and both handles are then written to, each gets an array of its own.
Anything::Anything(const Anything& other) : body_(other.body_) {
    if (body_ != nullptr) {
        body_->addReference();
    }
}

Anything::Anything(Anything&& other) noexcept : body_(std::exchange(other.body_, nullptr)) {}

Anything::~Anything() {
    ReleaseBody(body_);
}

// The new body is held before the old one is released, so other may be this handle or
// a slot of the Array being released.
Anything& Anything::operator=(const Anything& other) {
    Anything(other).swap(*this);
    return *this;
}

// Assigning a handle to itself keeps its value: the temporary takes the body and the swap gives it
// back. In other cases the temporary releases the old body.
Anything& Anything::operator=(Anything&& other) noexcept {
    Anything(std::move(other)).swap(*this);
    return *this;
}

AnyType Anything::type() const {
    return body_ != nullptr ? body_->type() : AnyNull;
}

int Anything::size() const {
    return body_ != nullptr ? body_->size() : 0;
}

std::int32_t Anything::asLong(std::int32_t defaultValue) const {
    return body_ != nullptr ? body_->asLong(defaultValue) : defaultValue;
}

std::string Anything::asString(const std::string& defaultText) const {
    return body_ != nullptr ? body_->asString(defaultText) : defaultText;
}

// Turns a null handle into an empty array, so even reading through operator[] changes a null
// value. Any other body is returned as it is, and it decides whether to accept the array
// operation.
AnythingImpl& Anything::arrayBody() {
    if (body_ == nullptr) {
        body_ = new ArrayImpl;
    }
    return *body_;
}

// Refuses null instead of creating an array. On an existing array, at() still adds a missing slot
// just as operator[] does.
AnythingImpl& Anything::bodyOrUndefined() {
    if (body_ == nullptr) {
        RaiseMessage(kUndefinedIndex);
    }
    return *body_;
}

// For the const queries, which cannot create a body. In contrast, type(), size() and the
// conversions accept null.
const AnythingImpl& Anything::bodyOrNullError() const {
    if (body_ == nullptr) {
        RaiseMessage(kNullObject);
    }
    return *body_;
}

Anything& Anything::operator[](int index) {
    return arrayBody().slotByIndex(index);
}

Anything& Anything::operator[](std::string_view name) {
    return arrayBody().slotByName(name, 0);
}

Anything& Anything::operator()(std::string_view name, int occurrence) {
    return arrayBody().slotByName(name, occurrence);
}

Anything& Anything::at(int index) {
    return bodyOrUndefined().slotByIndex(index);
}

Anything& Anything::at(std::string_view name, int occurrence) {
    return bodyOrUndefined().slotByName(name, occurrence);
}

int Anything::append(Anything value) {
    return arrayBody().append(std::move(value), std::nullopt);
}

int Anything::append(Anything value, std::string_view name) {
    return arrayBody().append(std::move(value), name);
}

std::string Anything::slotName(int index) const {
    return bodyOrNullError().slotName(index);
}

int Anything::findIndex(std::string_view name, int occurrence) const {
    return bodyOrNullError().findIndex(name, occurrence);
}

bool Anything::isDefined(std::string_view name, int occurrence) const {
    return bodyOrNullError().isDefined(name, occurrence);
}

bool Anything::isDefined(int index) const {
    return bodyOrNullError().isDefined(index);
}

void Anything::sort(const AnythingLess& less, bool recursive) {
    if (body_ != nullptr) {
        body_->sort(less, recursive);
    }
}

// Replaces what names held. Null has size 0, so it gives an empty list and never reaches slotName,
// which would raise.
void slotNames(std::vector<std::string>& names, const Anything& value) {
    names.clear();
    for (int i = 0; i < value.size(); ++i) {
        names.push_back(value.slotName(i));
    }
}

}  // namespace trovine
