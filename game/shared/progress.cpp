/*
 * Carries progress between the ini store and the global state, and logs each write. The
 * constructor loads the store, read_into fills the global state from it, and both forms of write
 * end in the one that takes a list. That one keeps behind_ in step with the disk, which stored()
 * relies on.
 */
#include "game/shared/progress.h"

#include <limits>
#include <utility>

#include "engine/core/report.h"
#include "game/shared/counts.h"
#include "game/shared/global.h"

namespace game {
namespace {

// A slash is added only where it is lacking: "a" and "a/" both give "a/ZND.ini".
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

Progress::Progress(const std::string& dir, engine::FrameLog& log)
    : has_storage_(!dir.empty()), store_(join(dir, kFileName)), log_(log) {
    // With an empty dir the store's path is the bare file name, so nothing may be cleaned up or
    // loaded through it.
    if (!has_storage_) return;
    store_.remove_stale_leftovers();
    if (store_.load() != engine::LoadResult::Unreadable) return;
    const std::string aside = store_.unread_name();
    engine::report("cannot read the progress file " + store_.path() + " (" + store_.load_error() +
                   "): playing from a fresh start; " +
                   (aside.empty() ? std::string("it will be kept where it is") : "it will be kept as " + aside));
}

// A key the file lacks reads as 0, so a fresh start needs no special case.
double Progress::read(const std::string& key) const { return store_.read(kSection, key, 0); }

double Progress::stored(const std::string& key) const {
    // NaN compares unequal to every number, so a caller that writes only on a difference will
    // write again after a failure.
    return behind_ ? std::numeric_limits<double>::quiet_NaN() : read(key);
}

void Progress::read_into(Global& g) {
    g.coins = clamp_count(read("coins"));
    g.high_score[0] = clamp_count(read(best_score_key(kPenguin)));
    g.unlocked[0] = 1;  // the penguin is always available
    for (int i = 1; i < kCreatures; ++i) {
        g.unlocked[static_cast<std::size_t>(i)] = clamp_flag(read(unlocked_key(i)));
        g.high_score[static_cast<std::size_t>(i)] = clamp_count(read(best_score_key(i)));
    }
    for (int i = 0; i < kTrophies; ++i)
        g.trophy[static_cast<std::size_t>(i)] = clamp_flag(read(trophy_key(i)));
    g.runs = clamp_count(read(kRunsKey));
    g.deaths = clamp_count(read(kDeathsKey));
    g.coins_earned = clamp_count(read(kCoinsEarnedKey));
    g.revives = clamp_count(read(kRevivesKey));
    g.time_played = clamp_count(read(kTimePlayedKey));
    // The file holds whole seconds only, so the frame count towards the next one starts from
    // nothing.
    g.time_frames = 0;
}

std::vector<engine::IniStore::Value> Progress::play_counts(const Global& g) {
    return {{kRunsKey, g.runs},
            {kDeathsKey, g.deaths},
            {kCoinsEarnedKey, g.coins_earned},
            {kRevivesKey, g.revives},
            {kTimePlayedKey, g.time_played}};
}

// The list is taken by value and extended, so a caller's own values come first and the counts
// follow in the order of play_counts.
std::vector<engine::IniStore::Value> Progress::with_play_counts(std::vector<engine::IniStore::Value> values,
                                                                const Global& g) {
    for (engine::IniStore::Value& v : play_counts(g)) values.push_back(std::move(v));
    return values;
}

// The inner braces make a list of one, which picks the overload below rather than this one again.
void Progress::write(const std::string& key, double value) { write({{key, value}}); }

void Progress::write(const std::vector<engine::IniStore::Value>& values) {
    // Counts attempts: it rises even without storage or when the save fails.
    ++writes_;
    bool saved = false;
    if (has_storage_) {
        const engine::WriteResult result = store_.write(kSection, values);
        saved = result == engine::WriteResult::Saved;
        // A saved write carries the whole of memory to the disk; a refused one
        // changes neither.
        if (result != engine::WriteResult::Refused) behind_ = !saved;
        if (!saved) report_unsaved(result);
    }
    // Logged whatever the outcome; the saved flag tells a value on the disk from one held only in
    // memory.
    for (const engine::IniStore::Value& v : values) log_.writes.push_back({kSection, v.key, v.value, saved});
}

// Each kind of failure has its own flag, so a Held report does not silence a later Failed one. A
// refused write matches neither branch and reports nothing here.
void Progress::report_unsaved(engine::WriteResult result) {
    if (result == engine::WriteResult::Held) {
        if (told_held_) return;
        told_held_ = true;
        engine::report("cannot move the unread progress file " + store_.path() + " aside (" + store_.write_error() +
                       "): nothing will be saved in this launch");
    } else if (result == engine::WriteResult::Failed) {
        if (told_failed_) return;
        told_failed_ = true;
        engine::report("cannot save the progress file " + store_.path() + " (" + store_.write_error() +
                       "): playing on; the next save will try again");
    }
}

}  // namespace game
