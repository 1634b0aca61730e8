// The trace's record of a frame: what reached the disk and what did not, the
// record of the program's end, and a trace that the disk does not take whole.
#include "engine/core/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/frame_log.h"
#include "engine/core/user_error.h"
#include "engine/core/world.h"
#include "tests/support/fakes.h"
#include "tests/support/game_fixture.h"

namespace {

// Starts a world in a scene without entities, so that a record's entity list is empty and its
// whole text can be predicted.
class TraceRecord : public ::testing::Test {
protected:
    void SetUp() override {
        world.add_scene({"r_t", 100, 100, {}, {}});
        world.start("r_t");
    }
    // Builds one record in memory, without a trace file, from the world and whatever the test has
    // put into the fake log.
    std::string record(long long frame, bool program_end = false) {
        engine::JsonWriter w;
        engine::Trace::record(w, frame, world, fakes.log, {}, program_end);
        return w.str();
    }

    testing_support::FakeServices fakes{engine::Manifest::parse("", "empty-manifest")};
    // Built from the services of the fakes, so it has to be declared after them: members are built
    // in this order and destroyed in reverse.
    engine::World world{fakes.services()};
};

TEST_F(TraceRecord, OnlyWritesThatReachedTheDiskCountAsWritten) {
    struct Case {
        const char* name;
        std::vector<engine::StoreWrite> writes;
        // Because the text runs on to the next key, a stray or missing "unsaved" between the two
        // breaks the match.
        const char* shown;  // from "writes" up to "opened"
    };
    const Case cases[] = {
        {"none", {}, R"("writes":[],"opened")"},
        // Every ordinary frame keeps the shape it always had: no "unsaved" key.
        {"all saved", {{"progress", "coins", 12, true}, {"progress", "hscore0", 3, true}},
         R"("writes":[["progress","coins",12],["progress","hscore0",3]],"opened")"},
        {"none saved", {{"progress", "coins", 12, false}},
         R"("writes":[],"unsaved":[["progress","coins",12]],"opened")"},
        {"mixed", {{"progress", "hscore0", 3, true}, {"progress", "coins", 12, false}, {"progress", "t1", 1, true}},
         R"("writes":[["progress","hscore0",3],["progress","t1",1]],"unsaved":[["progress","coins",12]],"opened")"},
    };
    for (const Case& c : cases) {
        fakes.log.writes = c.writes;
        const std::string rec = record(4);
        EXPECT_NE(rec.find(c.shown), std::string::npos) << c.name << ": " << rec;
    }
}

TEST_F(TraceRecord, AnOrdinaryFrameIsUnchangedAndTheEndIsMarkedAfterTheFrame) {
    fakes.log.writes = {{"progress", "coins", 12, true}};
    fakes.log.sounds = {8};
    // The whole record is compared, so the order of keys is fixed as well. At the program's end
    // the only addition is the "end" key right after the frame number.
    EXPECT_EQ(record(3), R"({"frame":3,"scene":"r_t","sounds":[8],"music":[],"writes":[["progress","coins",12]],)"
                         R"("opened":[],"entities":[]})");
    EXPECT_EQ(record(300, true),
              R"({"frame":300,"end":true,"scene":"r_t","sounds":[8],"music":[],"writes":[["progress","coins",12]],)"
              R"("opened":[],"entities":[]})");
}

TEST(TraceEnd, OnlyAnEndThatWritesIsWorthARecord) {
    engine::FrameLog log;
    log.sounds = {7};
    log.opened = {"https://example.org"};
    EXPECT_FALSE(engine::Trace::end_worth_recording(log));
    // The write is marked as not saved and still counts: a lost write is worth a record too, while
    // sounds and opened links alone are not.
    log.writes = {{"progress", "coins", 3, false}};
    EXPECT_TRUE(engine::Trace::end_worth_recording(log));
}

// Adds a temporary folder for the tests that write real trace files.
class TraceFile : public TraceRecord {
protected:
    testing_support::TempDir dir;
};

TEST_F(TraceFile, AFullDiskStopsTheRunNamingTheFile) {
    // A few lines fit in the file's buffer: the failure shows when it is written out.
    engine::Trace few("/dev/full", {});
    // This must not throw yet: the short line stays in the buffer, and only closing pushes it to
    // the device, which on Linux answers every write with a full disk.
    few.write_frame(0, world, fakes.log);
    try {
        few.close();
        FAIL() << "a trace the disk did not take was closed as if whole";
    } catch (const engine::UserError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write the trace file /dev/full: No space left on device");
    }
    // Many lines overflow the buffer: the failure shows at the line that does not fit.
    engine::Trace many("/dev/full", {});
    // Nobody closes this trace, so the error has to come out of writing a frame. The loop count
    // only has to be far beyond what a buffer holds.
    EXPECT_THROW(
        {
            for (int f = 0; f < 100000; ++f) many.write_frame(f, world, fakes.log);
        },
        engine::UserError);
}

TEST_F(TraceFile, ClosedTraceHoldsEveryLineAndADiscardedOneIsGone) {
    const std::filesystem::path kept = dir.path / "kept.jsonl", dropped = dir.path / "dropped.jsonl";
    engine::Trace trace(kept.string(), {});
    for (int f = 0; f < 3; ++f) trace.write_frame(f, world, fakes.log);
    trace.close();
    const std::string text = dir.read("kept.jsonl");
    // One newline for each of the three frames, so the last line is ended as well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.rfind(R"({"frame":0,)", 0), 0u);

    engine::Trace refused(dropped.string(), {});
    // The file appears as soon as the trace is constructed, which is why discarding has to delete
    // it and not merely stop writing.
    EXPECT_TRUE(std::filesystem::exists(dropped));
    refused.discard();
    EXPECT_FALSE(std::filesystem::exists(dropped));
    // The folder "no" does not exist. The constructor refuses the path instead of making the
    // folder.
    EXPECT_THROW(engine::Trace((dir.path / "no" / "t.jsonl").string(), {}), engine::UserError);
}

}  // namespace
