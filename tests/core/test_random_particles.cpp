// The random source and the particles the story's sparkles use.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/particles.h"
#include "engine/core/random.h"

namespace {

TEST(Random, RangesIncludeBothEndsAndNothingOutside) {
    engine::Random r;
    r.seed(1);
    std::map<std::int64_t, int> seen;
    // 10000 draws over the five values 98 to 102 give 2000 each on average, with a spread of about
    // 40, so the margin of 300 below is wide. The fixed seed makes the counts the same on every
    // run.
    for (int i = 0; i < 10000; ++i) ++seen[r.range(98, 102)];
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, 98);
    EXPECT_EQ(seen.rbegin()->first, 102);
    for (const auto& [v, n] : seen) EXPECT_NEAR(n, 2000, 300) << v;  // uniform
    EXPECT_EQ(r.range(7, 7), 7);
    EXPECT_GE(r.range(5, 1), 1);  // reversed ends are swapped
}

TEST(Random, PicksComeFromTheList) {
    engine::Random r;
    r.seed(2);
    std::set<std::string> seen;
    // With four equally likely words, missing one of them in 200 picks is practically impossible.
    for (int i = 0; i < 200; ++i) seen.insert(r.pick<std::string>({"Go!", "Fly!", "Get em!", "Start!"}));
    EXPECT_EQ(seen, (std::set<std::string>{"Go!", "Fly!", "Get em!", "Start!"}));
}

// Eight draws out of 1000001 values each: two unrelated streams would agree about once in 10^48,
// so equal sequences mean equal seeds.
std::vector<std::int64_t> sequence(engine::Random& r) {
    std::vector<std::int64_t> v;
    for (int i = 0; i < 8; ++i) v.push_back(r.range(0, 1000000));
    return v;
}

TEST(Random, TwoClockSeedingsInTheSameSecondNeverRepeat) {
    engine::Random a, b;
    a.seed_from_clock();
    b.seed_from_clock();
    const auto first = sequence(a);
    EXPECT_NE(first, sequence(b));
    // Seeding the same object again must also start a new stream, not only seeding a second
    // object.
    a.seed_from_clock();
    EXPECT_NE(first, sequence(a));
}

TEST(Random, AReplaySeedReplaysEverySeedingInOrder) {
    engine::Random a, b;
    a.set_replay_seed(42);
    b.set_replay_seed(42);
    std::vector<std::vector<std::int64_t>> sa, sb;
    for (int i = 0; i < 3; ++i) {
        // Once a replay seed is set, the clock no longer decides: the nth seeding of a must equal
        // the nth seeding of b.
        a.seed_from_clock();
        sa.push_back(sequence(a));
        b.seed_from_clock();
        sb.push_back(sequence(b));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa[0], sa[1]) << "each seeding takes the counter too";
    engine::Random c;
    c.set_replay_seed(43);
    c.seed_from_clock();
    EXPECT_NE(sequence(c), sa[0]);
}

TEST(Particles, LiveTheirRandomLifeAndFadeOut) {
    engine::SpriteInfo sparkle;
    sparkle.name = "s_star_particle";
    sparkle.frames = 4;
    engine::ParticleKind k;
    k.sprite = &sparkle;
    k.size_min = 0.8;
    k.size_max = 1;
    k.alpha_start = 1;
    k.alpha_end = 0;
    k.life_min = 15;
    k.life_max = 40;
    engine::ParticleSystem ps;
    engine::Random r;
    r.seed(3);
    ps.emit(k, 100, 200, 50, r);
    ASSERT_EQ(ps.count(), 50u);
    for (const auto& p : ps.particles()) {
        EXPECT_GE(p.size, 0.8);
        EXPECT_LE(p.size, 1.0);
        EXPECT_GE(p.life, 15);
        EXPECT_LE(p.life, 40);
    }
    // Lives lie between 15 and 40 updates, so nothing may vanish before update 15 and nothing may
    // be left after update 40. A particle goes in the update where its age reaches its life.
    for (int f = 1; f <= 40; ++f) {
        ps.update();
        for (const auto& p : ps.particles()) {
            EXPECT_LT(p.age, p.life);
            EXPECT_DOUBLE_EQ(p.x, 100);  // still: no speed, no gravity
            EXPECT_DOUBLE_EQ(p.y, 200);
        }
        if (f < 15) {
            EXPECT_EQ(ps.count(), 50u) << f;
        }
    }
    EXPECT_EQ(ps.count(), 0u);
}

}  // namespace
