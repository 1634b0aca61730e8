/*
 * Writes one trace field per call into the shared JSON writer, the key first and then its value. A
 * null sprite or type still gets its key, so the field stays in the record.
 */
#include "engine/core/fields.h"

#include "engine/core/json.h"
#include "engine/core/manifest.h"
#include "engine/core/entity.h"

namespace engine {

void Fields::num(std::string_view key, double v) {
    w_.key(key);
    w_.value(v);
}
void Fields::str(std::string_view key, std::string_view v) {
    w_.key(key);
    w_.value(v);
}
void Fields::sprite(std::string_view key, const SpriteInfo* s) {
    w_.key(key);
    if (s) w_.value(std::string_view(s->name));
    else w_.null();
}
void Fields::type(std::string_view key, const TypeInfo* t) {
    w_.key(key);
    if (t) w_.value(std::string_view(t->name));
    else w_.null();
}
void Fields::null(std::string_view key) {
    w_.key(key);
    w_.null();
}
void Fields::rgb(std::string_view key, Rgb c) {
    w_.key(key);
    w_.begin_array();
    // The casts hand each channel to the writer as an int.
    w_.value(static_cast<int>(c.r));
    w_.value(static_cast<int>(c.g));
    w_.value(static_cast<int>(c.b));
    w_.end_array();
}
// An empty span gives an empty array, not null.
void Fields::nums(std::string_view key, std::span<const double> v) {
    w_.key(key);
    w_.begin_array();
    for (double d : v) w_.value(d);
    w_.end_array();
}

}  // namespace engine
