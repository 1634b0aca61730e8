/*
 * Composes a share post and opens it in the browser. The pieces are encoded and stored when the
 * button is created; address() later joins them as they stand, so a score that changes afterwards
 * does not reach the post.
 */
#include "game/shared/o_main_twitter.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/shared/links.h"
#include "game/shared/global.h"

namespace game {
namespace {

bool unreserved(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
           ch == '.' || ch == '_' || ch == '~';
}

}  // namespace

std::string percent_encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be signed; without the cast a byte above 0x7F could turn negative and
        // index kHex out of range.
        const auto ch = static_cast<unsigned char>(c);
        if (unreserved(ch)) {
            out += c;
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // becomes "%20".
            out += kHex[ch >> 4];
            out += kHex[ch & 0x0F];
        }
    }
    return out;
}

std::string share_message(double score) {
    const std::string n = std::to_string(std::llround(score));
    const char* unit = score > 1 ? " points" : " point";
    return "I scored " + n + unit + " at this crazy game, try to beat me! Download here: ";
}

void o_main_twitter::on_create() {
    o_parent_tween::on_create();
    set_sprite("s_twitter");
    referrer = percent_encode(links::kSocialPage);
    tags = links::kShareTags;
    url = percent_encode(links::kStorePage);
    message = percent_encode(share_message(state(world()).score));
}

std::string o_main_twitter::address() const {
    return std::string(links::kPostIntentHost) + links::kPostIntentPath + "?original_referer=" + referrer +
           "&text=" + message + "&url=" + url + "&hashtags=" + tags;
}

void o_main_twitter::act() { world().platform().open_url(address()); }

}  // namespace game
