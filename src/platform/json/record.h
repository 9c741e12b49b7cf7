// Values to JSON and back: flags, numbers, texts, enumerations as {"value__":n}, vectors, and
// records that list their fields once in a `fields` member template used for writing and reading:
//
//     struct Entry {
//         Key key;
//         int count = 0;
//         template <typename Visitor> void fields(Visitor& v) { v("key", key); v("count", count); }
//     };
//
// Reading never throws: a missing or mistyped value (or a number out of the target's range) gives
// an empty result, and the caller decides what to log.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/json_text.h"

namespace engine::json {

template <typename T>
Json toJson(const T& value);
template <typename T>
std::optional<T> fromJson(const Json& value);

namespace detail {

// Collects a record's fields into an object, in the order the record lists them.
class FieldWriter {
public:
    template <typename F>
    void operator()(std::string_view name, const F& value) {
        out_[std::string(name)] = toJson(value);
    }
    Json take() { return std::move(out_); }

private:
    Json out_ = Json::object();
};

// Fills a record's fields from an object; any missing or mistyped field spoils the whole read.
class FieldReader {
public:
    explicit FieldReader(const Json& in) : in_(in) {}
    template <typename F>
    void operator()(std::string_view name, F& value) {
        if (!ok_) return;
        auto it = in_.find(name);
        std::optional<F> read = it == in_.end() ? std::nullopt : fromJson<F>(*it);
        if (read)
            value = std::move(*read);
        else
            ok_ = false;
    }
    bool ok() const { return ok_; }

private:
    const Json& in_;
    bool ok_ = true;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace detail

template <typename T>
concept Record = requires(T& record, detail::FieldWriter& writer, detail::FieldReader& reader) {
    record.fields(writer);
    record.fields(reader);
};

template <typename T>
Json toJson(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json::object({{"value__", static_cast<std::underlying_type_t<T>>(value)}});
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(widenFloat(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Json(std::string(std::string_view(value)));
    } else if constexpr (detail::IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(toJson(item));
        return out;
    } else {
        static_assert(Record<T>, "toJson: give the type a fields(Visitor&) member template");
        detail::FieldWriter writer;
        // fields() only hands out references to the members; the writer reads them, never writes.
        const_cast<T&>(value).fields(writer);
        return writer.take();
    }
}

template <typename T>
std::optional<T> fromJson(const Json& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return std::nullopt;
        return value.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (!value.is_object()) return std::nullopt;
        auto it = value.find("value__");
        if (it == value.end()) return std::nullopt;
        auto number = fromJson<std::underlying_type_t<T>>(*it);
        if (!number) return std::nullopt;
        return static_cast<T>(*number);
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            auto n = value.get<std::uint64_t>();
            if (!std::in_range<T>(n)) return std::nullopt;
            return static_cast<T>(n);
        }
        if (!value.is_number_integer()) return std::nullopt;
        auto n = value.get<std::int64_t>();
        if (!std::in_range<T>(n)) return std::nullopt;
        return static_cast<T>(n);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Integers are accepted too: a whole-number float may have been written without a point.
        if (!value.is_number()) return std::nullopt;
        double n = value.get<double>();
        if (!(n >= -std::numeric_limits<T>::max() && n <= std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return std::nullopt;
        return value.get<std::string>();
    } else if constexpr (detail::IsVector<T>::value) {
        if (!value.is_array()) return std::nullopt;
        T out;
        out.reserve(value.size());
        for (const auto& item : value) {
            auto read = fromJson<typename T::value_type>(item);
            if (!read) return std::nullopt;
            out.push_back(std::move(*read));
        }
        return out;
    } else {
        static_assert(Record<T>, "fromJson: give the type a fields(Visitor&) member template");
        if (!value.is_object()) return std::nullopt;
        T out{};
        detail::FieldReader reader(value);
        out.fields(reader);
        if (!reader.ok()) return std::nullopt;
        return out;
    }
}

// Reads a record or value straight from text; bad text logs once (in parse) and gives empty.
template <typename T>
std::optional<T> fromText(std::string_view text) {
    auto value = parse(text);
    if (!value) return std::nullopt;
    return fromJson<T>(*value);
}

template <typename T>
std::string toText(const T& value) {
    return dump(toJson(value));
}

}  // namespace engine::json
