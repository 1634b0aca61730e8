#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Decodes files on a few worker threads ahead of their use, in the order they
// were asked for, holding at most a set number of bytes of finished results
// that nobody has taken yet (the workers wait for room). A long list asked
// for at once thus neither starts a thread a file nor holds every decoded
// picture at the same time: the frame loop takes them one by one as it makes
// their textures.
//
// With no worker (asked for none, or a build without threads, like a page
// served without cross-origin isolation), nothing runs ahead: each decode runs
// when it is taken, on the taker's thread, and the pool only keeps the list.
template <typename Result>
class DecodePool {
public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kThreads = false;
#else
    static constexpr bool kThreads = true;
#endif

    struct Ops {
        std::function<Result(const std::string&)> decode;  // on a worker, or on the taker's thread
        std::function<std::size_t(const Result&)> bytes;
        std::function<void(Result&)> discard;  // frees a result nobody will take
        std::function<void()> thread_done;     // a worker thread's last call
    };

    // `workers` 0: decodes run in take().
    DecodePool(Ops ops, unsigned workers, std::size_t max_waiting_bytes)
        : ops_(std::move(ops)), workers_(kThreads ? workers : 0), max_waiting_(max_waiting_bytes) {}
    ~DecodePool() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        cancel_all();
    }
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // Nothing queued, being decoded or waiting to be taken.
    bool idle() const {
        std::lock_guard lock(m_);
        return entries_.empty();
    }
    bool contains(const std::string& key) const {
        std::lock_guard lock(m_);
        return entries_.count(key) != 0;
    }

    void submit(const std::string& key) {
        {
            std::lock_guard lock(m_);
            if (entries_.count(key)) return;
            entries_.emplace(key, Entry{Stage::Queued, std::nullopt, ++generation_});
            if (workers_ == 0) return;  // taken, it is decoded then
            queue_.push_back(key);
            // Threads start with the first work, never before.
            while (threads_.size() < workers_) threads_.emplace_back([this] { work(); });
        }
        wake_.notify_one();
    }

    // Whether a worker has finished `key`, so that taking it will not wait.
    bool ready(const std::string& key) const {
        std::lock_guard lock(m_);
        const auto it = entries_.find(key);
        return it != entries_.end() && it->second.stage == Stage::Done;
    }

    // The decode of `key`, taken out of the pool: waits for a worker that is
    // on it, decodes here at once what no worker has started; nothing for a
    // key never asked for (or cancelled).
    std::optional<Result> take(const std::string& key) {
        std::unique_lock lock(m_);
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        if (it->second.stage == Stage::Queued) {
            entries_.erase(it);  // the worker that reaches it in the queue skips it
            lock.unlock();
            return ops_.decode(key);
        }
        done_.wait(lock, [&] {
            it = entries_.find(key);
            return it == entries_.end() || it->second.stage == Stage::Done;
        });
        if (it == entries_.end()) return std::nullopt;
        Result r = std::move(*it->second.result);
        waiting_bytes_ -= it->second.bytes;
        entries_.erase(it);
        lock.unlock();
        wake_.notify_all();  // room for the next
        return r;
    }

    // Forgets the decode of `key`; a result already made is discarded.
    void cancel(const std::string& key) {
        std::unique_lock lock(m_);
        const auto it = entries_.find(key);
        if (it == entries_.end()) return;
        std::optional<Result> dropped;
        if (it->second.stage == Stage::Done) {
            dropped = std::move(it->second.result);
            waiting_bytes_ -= it->second.bytes;
        }
        entries_.erase(it);  // a worker still on it discards its result
        lock.unlock();
        if (dropped) ops_.discard(*dropped);
        wake_.notify_all();
    }

    void cancel_all() {
        cancel_all_but([](const std::string&) { return false; });
    }
    // Cancels every decode but those `keep` says to keep.
    template <typename Keep>
    void cancel_all_but(Keep keep) {
        std::vector<std::string> keys;
        {
            std::lock_guard lock(m_);
            for (const auto& [key, e] : entries_)
                if (!keep(key)) keys.push_back(key);
        }
        for (const std::string& key : keys) cancel(key);
    }

private:
    enum class Stage { Queued, Running, Done };
    struct Entry {
        Stage stage;
        std::optional<Result> result;
        std::uint64_t generation;  // a key asked for again is a new entry
        std::size_t bytes = 0;
    };

    void work() {
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (!queue_.empty() && waiting_bytes_ < max_waiting_); });
            if (stopping_) break;
            const std::string key = std::move(queue_.front());
            queue_.pop_front();
            auto it = entries_.find(key);
            if (it == entries_.end() || it->second.stage != Stage::Queued) continue;  // taken or cancelled
            it->second.stage = Stage::Running;
            const std::uint64_t generation = it->second.generation;
            lock.unlock();
            Result r = ops_.decode(key);
            const std::size_t bytes = ops_.bytes(r);
            lock.lock();
            it = entries_.find(key);
            if (it == entries_.end() || it->second.generation != generation) {
                lock.unlock();
                ops_.discard(r);
                lock.lock();
                continue;
            }
            it->second.result = std::move(r);
            it->second.bytes = bytes;
            it->second.stage = Stage::Done;
            waiting_bytes_ += bytes;
            done_.notify_all();
        }
        lock.unlock();
        if (ops_.thread_done) ops_.thread_done();
    }

    Ops ops_;
    const unsigned workers_;
    const std::size_t max_waiting_;
    mutable std::mutex m_;
    std::condition_variable wake_;  // workers: work, room, or the end
    std::condition_variable done_;  // takers: a result
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t waiting_bytes_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
