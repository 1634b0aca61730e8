// The pool that decodes images ahead on worker threads: every result reaches
// the one who takes it or is discarded, never both and never neither; a
// taker never waits on work nobody started; the workers stop at the bound of
// results waiting to be taken.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/decode_pool.h"

namespace {

struct Result {
    std::string key;
    std::size_t bytes = 0;
};

// Decodes "name:bytes" into a result of that many bytes. Each decode waits at
// a gate until the test opens it for that key, so that the test, not the
// scheduler, decides when a worker is done. What was decoded and discarded is
// recorded apart from the pool, so it outlives it.
class Harness {
public:
    Harness(unsigned workers, std::size_t max_waiting) { pool.emplace(ops(), workers, max_waiting); }
    ~Harness() { pool.reset(); }

    void open(const std::string& key) {
        std::lock_guard lock(m_);
        opened_.insert(key);
        gate_.notify_all();
    }
    void open_all() {
        std::lock_guard lock(m_);
        all_open_ = true;
        gate_.notify_all();
    }
    // Until `n` decodes have started (on any thread).
    void await_started(std::size_t n) {
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return started_.size() >= n; });
    }
    void await_ready(const std::string& key) {
        while (!pool->ready(key)) std::this_thread::yield();
    }
    std::multiset<std::string> started() {
        std::lock_guard lock(m_);
        return started_;
    }
    std::multiset<std::string> discarded() {
        std::lock_guard lock(m_);
        return discarded_;
    }

private:
    std::mutex m_;
    std::condition_variable gate_, changed_;
    std::set<std::string> opened_;
    bool all_open_ = false;
    std::multiset<std::string> started_, discarded_;

    engine::DecodePool<Result>::Ops ops() {
        return {
            .decode =
                [this](const std::string& key) {
                    std::unique_lock lock(m_);
                    started_.insert(key);
                    changed_.notify_all();
                    gate_.wait(lock, [&] { return all_open_ || opened_.count(key) != 0; });
                    return Result{key, std::stoul(key.substr(key.find(':') + 1))};
                },
            .bytes = [](const Result& r) { return r.bytes; },
            .discard =
                [this](Result& r) {
                    std::lock_guard lock(m_);
                    discarded_.insert(r.key);
                },
            .thread_done = {},
        };
    }

public:
    std::optional<engine::DecodePool<Result>> pool;  // last: it goes first
};

TEST(DecodePool, TakesWhatAWorkerDecodedAndDecodesHereWhatNoWorkerStarted) {
    Harness h(1, 1000);
    h.pool->submit("a:10");
    h.pool->submit("b:10");
    h.await_started(1);  // the one worker is on a; b waits in the queue
    EXPECT_EQ(h.started(), (std::multiset<std::string>{"a:10"}));
    h.open("b:10");
    const auto b = h.pool->take("b:10");  // not started: decoded on this thread at once
    ASSERT_TRUE(b);
    EXPECT_EQ(b->key, "b:10");
    EXPECT_FALSE(h.pool->contains("b:10"));
    h.open("a:10");
    const auto a = h.pool->take("a:10");  // waits for the worker
    ASSERT_TRUE(a);
    EXPECT_EQ(a->key, "a:10");
    EXPECT_FALSE(h.pool->take("a:10")) << "taken once";
    EXPECT_FALSE(h.pool->take("never:1"));
    EXPECT_EQ(h.started(), (std::multiset<std::string>{"a:10", "b:10"})) << "each decoded once";
    EXPECT_TRUE(h.discarded().empty());
}

TEST(DecodePool, AFullBoundOfWaitingResultsHoldsTheNextDecodeUntilOneIsTaken) {
    Harness h(1, 100);
    h.open_all();
    for (const char* key : {"a:60", "b:60", "c:60"}) h.pool->submit(key);
    h.await_ready("a:60");
    h.await_ready("b:60");  // 120 bytes waiting: over the bound
    // The worker, free, would reach c at once; give it every chance to.
    for (int i = 0; i < 10000; ++i) std::this_thread::yield();
    EXPECT_EQ(h.started(), (std::multiset<std::string>{"a:60", "b:60"}));
    ASSERT_TRUE(h.pool->take("a:60"));  // 60 waiting: room again
    h.await_ready("c:60");
    EXPECT_TRUE(h.pool->take("b:60") && h.pool->take("c:60"));
    EXPECT_TRUE(h.discarded().empty());
}

TEST(DecodePool, ACancelledDecodeIsDiscardedOnceAndTheSameKeyAskedAgainIsDecodedAgain) {
    Harness h(1, 1000);
    h.pool->submit("a:1");
    h.await_started(1);
    h.pool->cancel("a:1");  // while the worker is on it
    EXPECT_FALSE(h.pool->contains("a:1"));
    h.pool->submit("a:1");  // a new decode, not the cancelled one's result
    h.open_all();
    ASSERT_TRUE(h.pool->take("a:1"));
    h.pool.reset();  // the worker's end: whatever it was on is settled
    EXPECT_EQ(h.started().count("a:1"), 2u);
    EXPECT_EQ(h.discarded(), (std::multiset<std::string>{"a:1"}));
}

TEST(DecodePool, TheEndDiscardsEveryResultNobodyTook) {
    std::multiset<std::string> started, discarded;
    {
        Harness h(2, 1000);
        h.open_all();
        for (int i = 0; i < 20; ++i) h.pool->submit("k" + std::to_string(i) + ":1");
        ASSERT_TRUE(h.pool->take("k3:1"));
        h.pool->cancel("k4:1");
        h.await_ready("k10:1");
        h.pool.reset();
        started = h.started();
        discarded = h.discarded();
    }
    // Whatever the workers reached before the end, all but the one taken went.
    std::multiset<std::string> expected = started;
    expected.erase(expected.find("k3:1"));
    EXPECT_EQ(discarded, expected);
}

// Without workers (a build without threads) the pool decodes nothing ahead:
// each decode runs on the taker's thread as it takes it, and what is cancelled
// or never taken is never decoded at all.
TEST(DecodePool, WithoutWorkersEachDecodeRunsWhenTakenOnTheTakersThread) {
    std::multiset<std::string> discarded;
    std::vector<std::thread::id> decoded_on;
    {
        engine::DecodePool<Result> pool(
            {
                .decode =
                    [&](const std::string& key) {
                        decoded_on.push_back(std::this_thread::get_id());
                        return Result{key, 1};
                    },
                .bytes = [](const Result& r) { return r.bytes; },
                .discard = [&](Result& r) { discarded.insert(r.key); },
                .thread_done = {},
            },
            0, 1000);
        for (const char* key : {"a:1", "b:1", "c:1", "a:1"}) pool.submit(key);
        for (int i = 0; i < 10000; ++i) std::this_thread::yield();
        EXPECT_TRUE(decoded_on.empty()) << "nothing runs ahead";
        EXPECT_TRUE(pool.contains("a:1") && pool.contains("b:1") && pool.contains("c:1"));
        EXPECT_FALSE(pool.ready("a:1"));
        const auto b = pool.take("b:1");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->key, "b:1");
        ASSERT_EQ(decoded_on.size(), 1u);
        EXPECT_EQ(decoded_on[0], std::this_thread::get_id());
        EXPECT_FALSE(pool.take("b:1")) << "taken once";
        pool.cancel("a:1");
        EXPECT_FALSE(pool.take("a:1"));
        pool.submit("a:1");  // asked again after its cancel: decoded when taken
        EXPECT_TRUE(pool.take("a:1"));
        EXPECT_EQ(decoded_on.size(), 2u);
    }
    EXPECT_TRUE(discarded.empty()) << "c was never decoded, so nothing was made to discard";
}

}  // namespace
