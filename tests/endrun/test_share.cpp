// The share post and the social page: percent-encoding, the message for one
// point and for more, the address and its query order, and the two buttons the
// panel puts on itself.
#include <gtest/gtest.h>

#include <string>

#include "game/shared/links.h"
#include "tests/endrun/endrun_fixture.h"

namespace {

using testing_support::EndFixture;
using testing_support::RunEnd;

// 'A' gives 10 and 'F' gives 15. The -1 for other characters makes decode fail.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower-case hex is not what the encoder writes
}

// Plain ranges keep the locale out of it, and bytes from 128 up fail whether char is signed or
// not.
bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Decodes strictly: only unreserved characters and %XX with upper-case hex.
bool decode(const std::string& in, std::string& out) {
    // After a failure out holds what was decoded before the bad character, so it counts only when
    // the result is true.
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (unreserved(in[i])) {
            out += in[i];
            continue;
        }
        // Two characters must follow the percent sign. "%4" has size 2, which i + 2 reaches, so it
        // is refused; "%41" has size 3 and passes.
        if (in[i] != '%' || i + 2 >= in.size()) return false;
        const int hi = hex_digit(in[i + 1]), lo = hex_digit(in[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // C3 becomes 12 * 16 + 3 = 195, one byte. i then moves to the second digit, and the loop's
        // own step goes past it.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

TEST(PercentEncoding, EveryByteRoundTripsAndOnlyUnreservedCharactersStay) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string encoded = game::percent_encode(all);
    std::string back;
    ASSERT_TRUE(decode(encoded, back)) << encoded;
    EXPECT_EQ(back, all);
    // 66 unreserved bytes stay as they are, the other 190 take three characters.
    EXPECT_EQ(encoded.size(), 66u + 190u * 3u);
    for (int b = 0; b < 256; ++b) {
        // Built with a count, so that byte 0 gives a string of length one; taken as a C string it
        // would be empty.
        const std::string one(1, static_cast<char>(b));
        const std::string e = game::percent_encode(one);
        if (unreserved(static_cast<char>(b))) EXPECT_EQ(e, one) << b;
        else EXPECT_EQ(e.size(), 3u) << b;
    }
}

TEST(PercentEncoding, ReservedAndMultiByteCharactersAreEscapedInUpperCase) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The two bytes of "\xC3\xA9" form one UTF-8 character but are escaped one by one. The percent
    // sign is escaped as well, so encoding a text twice differs from encoding it once.
    for (const Case c : {Case{"A-z.0_9~", "A-z.0_9~"}, Case{" ", "%20"}, Case{"!", "%21"}, Case{"a b&c=d", "a%20b%26c%3Dd"},
                         Case{"https://x.y/p?q=1", "https%3A%2F%2Fx.y%2Fp%3Fq%3D1"}, Case{"+,#%", "%2B%2C%23%25"},
                         Case{"\xC3\xA9", "%C3%A9"}, Case{"", ""}}) {
        EXPECT_EQ(game::percent_encode(c.in), c.out) << c.in;
    }
}

struct MessageCase {
    double score;
    const char* text;
};

class Message : public ::testing::TestWithParam<MessageCase> {};

// Zero takes the singular along with one. The score is a double but must appear without decimals,
// and the text keeps its closing space because the address follows it.
TEST_P(Message, OnePointOrNoneIsAPointMoreArePoints) {
    const MessageCase c = GetParam();
    EXPECT_EQ(game::share_message(c.score), c.text);
}

// The cast keeps the test names valid: to_string of the double would give "57.000000", and a dot
// is not allowed there.
INSTANTIATE_TEST_SUITE_P(
    Scores, Message,
    ::testing::Values(
        MessageCase{0, "I scored 0 point at this crazy game, try to beat me! Download here: "},
        MessageCase{1, "I scored 1 point at this crazy game, try to beat me! Download here: "},
        MessageCase{2, "I scored 2 points at this crazy game, try to beat me! Download here: "},
        MessageCase{57, "I scored 57 points at this crazy game, try to beat me! Download here: "}),
    [](const auto& p) { return "score_" + std::to_string(static_cast<int>(p.param.score)); });

struct ShareCase {
    double score;
    const char* message;  // as encoded into the post
};

class SharePost : public EndFixture, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(SharePost, ThePanelsShareButtonPostsTheRunsScore) {
    const ShareCase c = GetParam();
    enter("r_penguin");
    game_over(RunEnd{c.score, 0, 0});
    until_arrived();
    ASSERT_NE(share(), nullptr);
    // The message, referrer and url are held already encoded, while the tags are held plain and
    // their comma enters the address as it is.
    EXPECT_EQ(share()->message, c.message);
    EXPECT_EQ(share()->tags, "Zandoo,lol");
    std::string referrer, url;
    // Strict decoding checks the escaping and lets the result be compared with the link constants
    // themselves.
    ASSERT_TRUE(decode(share()->referrer, referrer));
    ASSERT_TRUE(decode(share()->url, url));
    EXPECT_EQ(referrer, game::links::kSocialPage);
    EXPECT_EQ(url, game::links::kStorePage);

    // Composed once: a score changed afterwards is not posted.
    game::state(*world).score = 99;
    tap(*share());
    EXPECT_TRUE(played(9));
    // The string fixes the query order too: original_referer, text, url, hashtags.
    const std::string expected = std::string(game::links::kPostIntentHost) + "/intent/tweet?original_referer=" +
                                 share()->referrer + "&text=" + c.message + "&url=" + share()->url +
                                 "&hashtags=Zandoo,lol";
    ASSERT_EQ(platform.urls.size(), 1u);
    EXPECT_EQ(platform.urls[0], expected);
    EXPECT_EQ(share()->address(), expected);
}

// Scores 1 and 2 lie either side of the change from "point" to "points", so both forms are
// followed through to the opened address.
INSTANTIATE_TEST_SUITE_P(
    Scores, SharePost,
    ::testing::Values(
        ShareCase{1, "I%20scored%201%20point%20at%20this%20crazy%20game%2C%20try%20to%20beat%20me%21%20Download%20here%3A%20"},
        ShareCase{2,
                  "I%20scored%202%20points%20at%20this%20crazy%20game%2C%20try%20to%20beat%20me%21%20Download%20here%3A%20"}),
    [](const auto& p) { return "score_" + std::to_string(static_cast<int>(p.param.score)); });

// Press and release go into separate frames, so that the pressed size can be seen between them.
TEST_F(EndFixture, TheSocialPageButtonOpensTheMakersPage) {
    enter("r_ostrich_iphone");
    game_over(RunEnd{3, 0, 0});
    until_arrived();
    ASSERT_NE(social(), nullptr);
    // The menu buttons' tap: a tenth larger while pressed.
    press_on(*social());
    frame();
    EXPECT_DOUBLE_EQ(social()->image_xscale, 1.1);
    release_on(*social());
    frame();
    EXPECT_TRUE(played(9));
    EXPECT_DOUBLE_EQ(social()->image_xscale, 1);
    ASSERT_EQ(platform.urls.size(), 1u);
    EXPECT_EQ(platform.urls[0], game::links::kSocialPage);
    // The panel draws it over itself, as it is.
    EXPECT_GT(canvas.index_of("s_social"), canvas.index_of("s_gameover"));
}

// The press that slides off comes first, while no fade runs, so its refusal depends on the release
// position alone.
TEST_F(EndFixture, LinkButtonsOpenNothingWhenThePressSlidesOffOrComesDuringAFade) {
    enter("r_penguin");
    game_over(RunEnd{3, 0, 0});
    until_arrived();
    press_on(*share());
    frame();
    release_elsewhere();
    frame();
    EXPECT_DOUBLE_EQ(share()->image_xscale, 1);
    // With a transition under way even complete taps, which would otherwise open both pages, must
    // do nothing.
    game::create_transition(*world, "retry");
    tap(*share());
    tap(*social());
    EXPECT_TRUE(platform.urls.empty());
    EXPECT_FALSE(played(9));
}

}  // namespace
