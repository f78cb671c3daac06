// Anything: the program's dynamic value. A value is Null, a Long (signed 32 bits), a
// String (bytes), or an Array of values whose slots may carry names, so values nest into
// trees (result items, call records).
//
// A handle is one pointer to a shared, reference-counted body; copying a handle shares
// the body. Long and String bodies never change. Array bodies change in place, so every
// handle sharing an Array sees its changes; assigning a new value to a handle replaces
// only that handle's body. Arrays never shrink.
//
// The slot references given by operator[], operator() and at stay valid for as long as
// the Array lives: slots never move when it grows. A body is freed when its last handle
// goes; an Array that contains itself (a[0] = a) is never freed.
//
// Failures raise MessageException with one of the texts:
//   "illegal operation on 'non-array' Anything"  an Array-only operation on a Long or String
//   "Illegal operation on Null object"           slotName/findIndex/isDefined on Null
//   "undefined index"                            at() on Null
//   "index must not be negative"                 a negative index to [], at or slotName
// A failed operation leaves the value as it was, except that operator[], operator() and
// append on Null have already turned it into an empty Array.
//
// Not thread-safe: a tree and all handles sharing its bodies belong to one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trovine {

class AnythingImpl;

// The type codes, as type() gives them.
enum AnyType : int { AnyNull = 0, AnyLong = 1, AnyString = 2, AnyArray = 3 };

class Anything;
// True when the first value is to come before the second. Each side gets its own handle.
using AnythingLess = std::function<bool(Anything, Anything)>;

class Anything {
  public:
    Anything() = default;
    Anything(std::int32_t value);  // NOLINT: a Long converts implicitly, as in a[0] = 7
    Anything(const char* text);    // NOLINT
    Anything(std::string text);    // NOLINT
    Anything(const Anything& other);
    Anything(Anything&& other) noexcept;
    ~Anything();

    // Shares other's body; safe when other is this handle or a slot inside this value.
    Anything& operator=(const Anything& other);
    Anything& operator=(Anything&& other) noexcept;

    AnyType type() const;
    // Slots of an Array; 1 for a Long or String; 0 for Null.
    int size() const;
    bool isNull() const { return body_ == nullptr; }

    // A Long's value; a String's leading number in the C library's way (blanks, sign,
    // digits), clamped to 32 bits, where a 0 counts only for the text "0" exactly;
    // defaultValue otherwise (Null, Array, text without a number).
    std::int32_t asLong(std::int32_t defaultValue = 0) const;
    // A String's text or a Long in decimal; defaultText for Null and Array.
    std::string asString(const std::string& defaultText = "") const;

    // The slot at index, growing the Array with Null slots to reach it. Null becomes an
    // empty Array first.
    Anything& operator[](int index);
    // The first slot of that name, appended when there is none.
    Anything& operator[](std::string_view name);
    // The slot that is the occurrence-th (from 0) of that name; as many slots of that name
    // are appended as that needs.
    Anything& operator()(std::string_view name, int occurrence);
    // As operator[] and operator(), but Null raises "undefined index" instead of growing.
    Anything& at(int index);
    Anything& at(std::string_view name, int occurrence = 0);

    // Appends value as a new slot, named when a name is given (even ""); gives its index.
    // Null becomes an empty Array first.
    int append(Anything value);
    int append(Anything value, std::string_view name);

    // The slot's name; "" for an unnamed slot or an index past the end.
    std::string slotName(int index) const;
    // Index of the occurrence-th slot of that name; size() when there is none.
    int findIndex(std::string_view name, int occurrence = 0) const;
    bool isDefined(std::string_view name, int occurrence = 0) const;
    bool isDefined(int index) const;

    // Orders an Array's slots by less; names travel with their values. With recursive,
    // every nested Array is sorted first. The order of equal elements is kept. Scalars and
    // Null are left alone, and an Array already being sorted (reached again through a
    // cycle or from less) is left as it is.
    void sort(const AnythingLess& less, bool recursive = false);

    void swap(Anything& other) noexcept { std::swap(body_, other.body_); }

  private:
    AnythingImpl& arrayBody();        // turns Null into an empty Array
    AnythingImpl& bodyOrUndefined();  // Null raises "undefined index"
    const AnythingImpl& bodyOrNullError() const;

    AnythingImpl* body_ = nullptr;
};

// Clears names and appends the slotName of every slot of value in index order.
void slotNames(std::vector<std::string>& names, const Anything& value);

}  // namespace trovine
