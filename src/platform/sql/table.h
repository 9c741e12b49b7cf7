// A record type's table description: its name and its columns bound to members, written once.
#pragma once

#include <SQLiteCpp/Column.h>

#include <cassert>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine::sql {

// A value bound into a statement; names and SQL text never travel this way.
using Value = std::variant<std::int64_t, double, std::string>;

enum class Affinity { Integer, Real, Text };

// What a column is besides a plain value.
enum Marker : unsigned { Plain = 0, PrimaryKey = 1, Indexed = 2 };

namespace detail {

template <class M>
constexpr Affinity affinityOf() {
    if constexpr (std::is_same_v<M, std::string>)
        return Affinity::Text;
    else if constexpr (std::is_floating_point_v<M>)
        return Affinity::Real;
    else
        return Affinity::Integer;
}

template <class M>
Value toValue(const M& m) {
    if constexpr (std::is_same_v<M, std::string>)
        return m;
    else if constexpr (std::is_floating_point_v<M>)
        return double(m);
    else
        return std::int64_t(m);
}

// A NULL cell reads as the member's default value.
template <class M>
M fromColumn(const SQLite::Column& c) {
    if (c.isNull()) return M{};
    if constexpr (std::is_same_v<M, std::string>)
        return c.getString();
    else if constexpr (std::is_floating_point_v<M>)
        return M(c.getDouble());
    else if constexpr (std::is_same_v<M, bool>)
        return c.getInt64() != 0;
    else
        return M(c.getInt64());
}

}  // namespace detail

template <class Record>
class Table {
public:
    struct Column {
        std::string name;
        Affinity affinity;
        Marker markers;
        std::function<Value(const Record&)> read;
        std::function<void(Record&, const SQLite::Column&)> write;
        bool isKey() const { return markers & PrimaryKey; }
        bool isIndexed() const { return markers & Indexed; }
    };

    explicit Table(std::string name) : name_(std::move(name)) {}

    // Binds column `name` to `member`; the column's SQL type follows the member's C++ type.
    template <class M>
    requires std::same_as<M, std::string> || std::is_arithmetic_v<M> Table& column(
        std::string name, M Record::*member, Marker markers = Plain) {
        assert(!(markers & PrimaryKey) || keyIndex_ < 0);
        if (markers & PrimaryKey) keyIndex_ = int(columns_.size());
        columns_.push_back({std::move(name), detail::affinityOf<M>(), markers,
                            [member](const Record& r) { return detail::toValue(r.*member); },
                            [member](Record& r, const SQLite::Column& c) {
                                r.*member = detail::fromColumn<M>(c);
                            }});
        return *this;
    }

    // The same columns under another table name, for record kinds kept in several tables.
    Table renamed(std::string name) const {
        Table t = *this;
        t.name_ = std::move(name);
        return t;
    }

    const std::string& name() const { return name_; }
    const std::vector<Column>& columns() const { return columns_; }
    const Column& key() const {
        assert(keyIndex_ >= 0);
        return columns_[keyIndex_];
    }
    const Column* find(std::string_view columnName) const {
        for (const auto& c : columns_)
            if (c.name == columnName) return &c;
        return nullptr;
    }

private:
    std::string name_;
    std::vector<Column> columns_;
    int keyIndex_ = -1;
};

}  // namespace engine::sql
