#pragma once
#include <span>
#include <string_view>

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

private:
    JsonWriter& w_;
};

}  // namespace engine
