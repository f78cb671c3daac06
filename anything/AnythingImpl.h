// The bodies behind Anything handles: AnythingImpl is the abstract, reference-counted
// base; LongImpl and StringImpl hold a scalar that never changes; ArrayImpl holds the
// slots and their names and changes in place. Handles own one count each and free a body
// through ReleaseBody when its count drops to 0. Only anything/ uses these directly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anything/Anything.h"

namespace trovine {

class AnythingImpl {
public:
    AnythingImpl() = default;
    AnythingImpl(const AnythingImpl&) = delete;
    AnythingImpl& operator=(const AnythingImpl&) = delete;
    virtual ~AnythingImpl() = default;

    virtual AnyType type() const = 0;
    virtual std::int32_t asLong(std::int32_t defaultValue) const = 0;
    virtual std::string asString(const std::string& defaultText) const = 0;
    virtual int size() const = 0;
    // The operations below raise "illegal operation on 'non-array' Anything" on scalars.
    virtual int append(Anything value, std::optional<std::string_view> name);
    virtual Anything& slotByName(std::string_view name, int occurrence);
    virtual Anything& slotByIndex(int index);
    virtual std::string slotName(int index) const;
    virtual int findIndex(std::string_view name, int occurrence) const;
    virtual bool isDefined(std::string_view name, int occurrence) const;
    virtual bool isDefined(int index) const;
    // No effect on scalars.
    virtual void sort(const AnythingLess& less, bool recursive);

    void addReference() { ++references_; }
    // Drops one count and frees the body when none is left. Freeing is iterative: bodies
    // released while another one is being freed wait in a queue, so dropping a tree of
    // any depth takes constant stack.
    friend void ReleaseBody(AnythingImpl* body);

private:
    std::int32_t references_ = 1;
    AnythingImpl* nextToFree_ = nullptr;  // link in the queue of bodies waiting to be freed
};

void ReleaseBody(AnythingImpl* body);

class LongImpl final : public AnythingImpl {
public:
    explicit LongImpl(std::int32_t value) : value_(value) {}
    AnyType type() const override { return AnyLong; }
    std::int32_t asLong(std::int32_t defaultValue) const override;
    std::string asString(const std::string& defaultText) const override;
    int size() const override { return 1; }

private:
    const std::int32_t value_;
};

class StringImpl final : public AnythingImpl {
public:
    explicit StringImpl(std::string text) : text_(std::move(text)) {}
    AnyType type() const override { return AnyString; }
    std::int32_t asLong(std::int32_t defaultValue) const override;
    std::string asString(const std::string& defaultText) const override;
    int size() const override { return 1; }

private:
    const std::string text_;
};

// The values of an Array. Slots live in chunks that are never moved or freed before the
// Array goes (chunk k holds kFirstChunk << k slots), so a reference to a slot stays valid
// however much the Array grows later. The first chunk lies inside the vector: a record
// of a few slots costs no allocation for them.
class SlotVector {
public:
    int size() const { return size_; }
    Anything& operator[](int index);
    const Anything& operator[](int index) const;
    // REQUIRES: count >= size(). The new slots hold Null.
    void growTo(int count);

private:
    static constexpr std::size_t kFirstChunk = 8;
    std::array<Anything, kFirstChunk> first_;
    std::vector<std::unique_ptr<Anything[]>> chunks_;  // chunk k is chunks_[k - 1]
    int size_ = 0;
};

class ArrayImpl final : public AnythingImpl {
public:
    AnyType type() const override { return AnyArray; }
    std::int32_t asLong(std::int32_t defaultValue) const override { return defaultValue; }
    std::string asString(const std::string& defaultText) const override { return defaultText; }
    int size() const override { return values_.size(); }
    int append(Anything value, std::optional<std::string_view> name) override;
    Anything& slotByName(std::string_view name, int occurrence) override;
    Anything& slotByIndex(int index) override;
    std::string slotName(int index) const override;
    int findIndex(std::string_view name, int occurrence) const override;
    bool isDefined(std::string_view name, int occurrence) const override;
    bool isDefined(int index) const override;
    void sort(const AnythingLess& less, bool recursive) override;

    // The slot at index without growing; raises "undefined index" outside 0 .. size - 1.
    const Anything& constSlotByIndex(int index) const;

private:
    // Grows the values to count Null-filled slots; raises "undefined index" past INT_MAX.
    void growValues(std::int64_t count);
    // Names slot index, growing the names with "" up to it. REQUIRES: index <= size().
    void setName(int index, std::string_view name);

    SlotVector values_;
    std::vector<std::string> names_;  // never longer than values_; missing names are ""
    bool sorting_ = false;
};

}  // namespace trovine
