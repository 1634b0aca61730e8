#pragma once
#include <string>
#include <string_view>

#include "game/shared/o_parent_tween.h"

namespace game {

// The share button: a short post with the player's score, handed to the
// browser on the social network's post-intent address. The post is composed
// once, when the button is made, from the score at that moment.
class o_main_twitter : public o_parent_tween {
    ZN_ENTITY(o_main_twitter, o_parent_tween)
public:
    std::string referrer;  // the maker's social page, percent-encoded
    std::string tags;      // as the network takes them, not encoded
    std::string url;       // the store page, percent-encoded
    std::string message;   // percent-encoded

    static constexpr auto kFields = engine::field_table(
        engine::field("referrer", &o_main_twitter::referrer),
        engine::field("tags", &o_main_twitter::tags),
        engine::field("url", &o_main_twitter::url),
        engine::field("message", &o_main_twitter::message));

    void on_create() override;

    // The address the button opens.
    std::string address() const;

protected:
    void act() override;
};

// RFC 3986 percent-encoding: the unreserved characters (letters, digits and
// "-._~") stay, every other byte becomes %XX in upper-case hex.
std::string percent_encode(std::string_view text);

// The post's text for a score, before encoding: "point" for 0 and 1.
std::string share_message(double score);

}  // namespace game
