#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/gfx/color.h"

namespace engine {

class JsonWriter;
struct SpriteInfo;
struct TypeInfo;

// Writes an entity's own fields into its trace record ("f"), by the game's names:
// numbers as numbers, texts as strings, sprites and types by name, no value as null.
class Fields {
public:
    explicit Fields(JsonWriter& w) : w_(w) {}
    void num(std::string_view key, double v);
    void str(std::string_view key, std::string_view v);
    void sprite(std::string_view key, const SpriteInfo* s);
    void type(std::string_view key, const TypeInfo* t);
    void null(std::string_view key);
    void rgb(std::string_view key, Rgb c);
    void nums(std::string_view key, std::span<const double> v);

    // One field by its C++ type.
    void value(std::string_view key, double v) { num(key, v); }
    void value(std::string_view key, int v) { num(key, v); }
    void value(std::string_view key, const std::string& v) { str(key, v); }
    void value(std::string_view key, const std::optional<std::string>& v) { v ? str(key, *v) : null(key); }
    void value(std::string_view key, const SpriteInfo* s) { sprite(key, s); }
    void value(std::string_view key, const TypeInfo* t) { type(key, t); }
    void value(std::string_view key, Rgb c) { rgb(key, c); }

private:
    JsonWriter& w_;
};

// A type's own fields for the trace: each member is declared once, with its
// default, in the class; the table gives its trace name, in trace order:
//
//   int fade = 0;
//   double start_y = 0;
//   static constexpr auto kFields = engine::field_table(engine::field("fade", &o_marker::fade),
//                                                       engine::field("start_y", &o_marker::start_y));
//
// ZN_ENTITY writes the parent's fields first, then the type's own table.
template <class T, class M>
struct Field {
    std::string_view key;
    M T::*member;
};

template <class T, class M>
constexpr Field<T, M> field(std::string_view key, M T::*member) {
    return {key, member};
}

template <class T, class... Ms>
struct FieldTable {
    using owner = T;
    std::tuple<Field<T, Ms>...> fields;
};

template <class T, class... Ms>
constexpr FieldTable<T, Ms...> field_table(Field<T, Ms>... f) {
    return {{f...}};
}

// Whether T declares a table of its own (not only inherits its parent's).
template <class T>
concept HasOwnFields = requires { typename std::remove_cvref_t<decltype(T::kFields)>::owner; } &&
                       std::is_same_v<typename std::remove_cvref_t<decltype(T::kFields)>::owner, T>;

template <class T>
void write_own_fields(Fields& out, const T& self) {
    if constexpr (HasOwnFields<T>) {
        std::apply([&](const auto&... f) { (out.value(f.key, self.*(f.member)), ...); }, T::kFields.fields);
    }
}

}  // namespace engine
