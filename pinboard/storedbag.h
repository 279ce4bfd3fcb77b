// A host's side of the list's stored look: the control's StoredProperties over a window
// layout's property bag (platform/controls/properties.h). Compiled into the host.
#pragma once

#include <string>
#include <vector>

#include "pinboard/pinboard.h"
#include "platform/controls/properties.h"

namespace pinboard {

// Adapts the control's StoredProperties reads and writes onto a layout's PropertyBag, which it
// holds by reference, so the bag must outlive this object.
class BagProperties final : public StoredProperties {
public:
    explicit BagProperties(controls::PropertyBag& bag) : bag_(bag) {}

    // Returns false and leaves `value` untouched when the key is missing or its stored value does
    // not give a long, so a caller can preset the default and just call this.
    bool ReadLong(const wchar_t* key, int32_t& value) override
    {
        const controls::PropValue* stored = bag_.find(key);
        const auto number = stored ? stored->asLong() : std::nullopt;
        if (number)
            value = *number;
        return number.has_value();
    }
    bool ReadBool(const wchar_t* key, bool& value) override
    {
        const controls::PropValue* stored = bag_.find(key);
        const auto flag = stored ? stored->asBool() : std::nullopt;
        if (flag)
            value = *flag;
        return flag.has_value();
    }
    bool ReadPicture(const wchar_t* key, const uint8_t*& bytes, size_t& size) override
    {
        const controls::PropValue* stored = bag_.find(key);
        auto picture = stored ? stored->asPicture() : std::nullopt;
        if (!picture)
            return false;
        // The returned pointer points into held_. It stays valid until the next successful
        // ReadPicture on this object replaces held_, or until the object is destroyed.
        held_ = std::move(picture->bytes);
        bytes = held_.data();
        size = held_.size();
        return true;
    }
    void WriteLong(const wchar_t* key, int32_t value, int32_t def) override { bag_.write(key, value, def); }
    void WriteBool(const wchar_t* key, bool value, bool def) override { bag_.write(key, value, def); }
    void WritePicture(const wchar_t* key, const uint8_t* bytes, size_t size) override
    {
        // An empty picture is written by removing the key rather than by storing zero bytes.
        if (size == 0)
            bag_.remove(key);
        else
            bag_.write(key, controls::Picture{std::vector<uint8_t>(bytes, bytes + size)});
    }

private:
    controls::PropertyBag& bag_;
    // Owns the bytes of the last picture read, for the pointer ReadPicture hands back.
    std::vector<uint8_t> held_;
};

} // namespace pinboard
