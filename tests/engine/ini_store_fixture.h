/*
 * Gives each test a temporary folder of its own, made before the test and removed after it. Tests
 * place raw bytes in the progress file, then read them back either as bytes or through a newly
 * loaded store, which keeps file format and parsing apart.
 */
#pragma once
// A fresh folder per test for the INI store, with the progress file's path in it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <unistd.h>

#include "engine/core/ini_store.h"

namespace ini_testing {

namespace fs = std::filesystem;

class IniStoreTest : public ::testing::Test {
public:
    static void put_at(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << path;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string contents_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

protected:
    void SetUp() override {
        static std::atomic<unsigned> counter{0};
        // The process id keeps test programs running side by side apart; the counter does so for
        // tests within one process.
        dir_ = fs::temp_directory_path() /
               ("zandoo_ini_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "ZND.ini").string();
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken permissions off the folder, which would stop its removal, so the
        // owner's are restored first. Errors go to `ec`, so cleaning up does not throw.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    void put(const std::string& bytes) const { put_at(file_, bytes); }
    std::string contents() const { return contents_of(file_); }
    // Loads `bytes` as the progress file and returns what `key` reads as.
    double read_from(const std::string& bytes, const std::string& key, double fallback = -7) const {
        put(bytes);
        engine::IniStore store(file_);
        store.load();
        return store.read("progress", key, fallback);
    }
    std::set<std::string> folder_entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
    std::string file_;
};

inline constexpr engine::WriteStep kAllSteps[] = {engine::WriteStep::Open,  engine::WriteStep::Write,
                                                  engine::WriteStep::Flush, engine::WriteStep::Sync,
                                                  engine::WriteStep::Close, engine::WriteStep::Rename,
                                                  engine::WriteStep::SyncDir};

}  // namespace ini_testing
