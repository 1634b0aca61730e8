#include "game/shared/progress.h"

#include "game/shared/global.h"

namespace game {
namespace {

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

Progress::Progress(const std::string& dir, engine::FrameLog& log)
    : has_storage_(!dir.empty()), store_(join(dir, kFileName)), log_(log) {
    if (has_storage_) store_.load();
}

double Progress::read(const std::string& key) const { return store_.read(kSection, key, 0); }

void Progress::read_into(Global& g) {
    g.coins = read("coins");
    g.high_score[0] = read("hscore0");
    g.unlocked[0] = 1;  // the penguin is always available
    for (int i = 1; i < kCreatures; ++i) {
        g.unlocked[static_cast<std::size_t>(i)] = read("unlocked" + std::to_string(i));
        g.high_score[static_cast<std::size_t>(i)] = read("hscore" + std::to_string(i));
    }
    for (int i = 0; i < kTrophies; ++i) g.trophy[static_cast<std::size_t>(i)] = read("trophy" + std::to_string(i));
}

void Progress::write(const std::string& key, double value) {
    ++writes_;
    log_.writes.push_back({kSection, key, value});
    if (has_storage_) store_.write(kSection, key, value);
}

}  // namespace game
