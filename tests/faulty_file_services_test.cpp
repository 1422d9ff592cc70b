/*
 * Checks the file services that fail on demand, which other tests rely on to break an action at a
 * chosen operation. A wrapper around real host services counts operations from 1, and fail_at
 * picks the one that fails and how: an error, a short write, a stop, or a power cut that undoes
 * unflushed work. Tests act through the wrapper but mostly judge the outcome by reading the host
 * folder directly, because a stopped wrapper refuses everything. Opening a file is itself an
 * operation, so a fault meant for the first call on an opened file is set at 2.
 */
#include "testing/faulty_file_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dos_names.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::TempFolder;
using testing::write_host_file;

// Each member is built from the one before it, so the order of declaration matters: folder, drive
// names, host services, then the failing wrapper. F is written straight to the host and so adds
// nothing to the wrapper's count.
class FaultyFileServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { write_host_file(folder / "F", "0123456789"); }

    TempFolder folder;
    DosNames names{folder.path(), {{'C', folder.path()}}};
    std::unique_ptr<FileServices> host = make_host_file_services(names);
    FaultyFileServices faulty{*host};
};

TEST_F(FaultyFileServicesTest, EveryOperationCountsAndCanFail) {
    using Step = std::function<bool(FileServices&, File&)>;
    // Each step makes a single call and returns true only if it succeeded, so one table serves
    // both the working and the failing pass. The steps on F keep its length at 10, which the size
    // step needs whatever ran before it.
    const struct {
        const char* name;
        Step step;
    } steps[] = {
        {"read",
         [](FileServices&, File& f) {
             char b[4];
             return f.read(b, 4) == 4;
         }},
        {"write", [](FileServices&, File& f) { return f.write("ab", 2) == 2; }},
        {"seek", [](FileServices&, File& f) { return f.seek(1, Whence::start) == 1; }},
        {"size", [](FileServices&, File& f) { return f.size() == 10; }},
        {"truncate", [](FileServices&, File& f) { return f.truncate(10) == 0; }},
        {"flush", [](FileServices&, File& f) { return f.flush() == 0; }},
        {"close", [](FileServices&, File& f) { return f.close() == 0; }},
        {"rename", [](FileServices& s, File&) { return s.rename("G", "H") == 0; }},
        {"remove", [](FileServices& s, File&) { return s.remove("G") == 0; }},
        {"make_directory", [](FileServices& s, File&) { return s.make_directory("D") == 0; }},
        {"exists", [](FileServices& s, File&) { return s.exists("G"); }},
        {"list", [](FileServices& s, File&) { return s.list("*").size() == 2; }},
        {"sync", [](FileServices& s, File&) { return s.sync_directory("G") == 0; }},
        {"sync disk", [](FileServices& s, File&) { return s.sync_disk("G") == 0; }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        for (bool failing : {false, true}) {
            // Puts the tree back before each pass: G must exist to be renamed or removed, H and D
            // must not be there yet, and the list step expects exactly F and G.
            write_host_file(folder / "G", "");
            std::filesystem::remove(folder / "H");
            std::filesystem::remove(folder / "D");
            FaultyFileServices files(*host);
            auto file = files.open("F", OpenMode::read_write);
            ASSERT_NE(file, nullptr);
            // The opening was operation 1, so the step under test is number 2, where the fault is
            // set.
            EXPECT_EQ(files.operations(), 1);
            if (failing) files.fail_at(2, Fault::no_space);
            EXPECT_EQ(s.step(files, *file), !failing);
            // A failed operation is counted just as a successful one is; otherwise later step
            // numbers would shift after a fault.
            EXPECT_EQ(files.operations(), 2);
        }
    }
}

TEST_F(FaultyFileServicesTest, AFaultAtOneOperationLeavesTheNextOnesAlone) {
    faulty.fail_at(2, Fault::io_error);
    auto file = faulty.open("F", OpenMode::read_write);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->write("AB", 2), -1);
    EXPECT_EQ(file->status(), FileStatus::io_error);
    // The failed write neither changed the file nor moved its position, so "CD" lands at offset 0
    // and the file ends as "CD23456789". The status returns to ok with the next success.
    EXPECT_EQ(file->write("CD", 2), 2);
    EXPECT_EQ(file->status(), FileStatus::ok);
    EXPECT_EQ(file->close(), 0);
    EXPECT_EQ(read_host_file(folder / "F"), "CD23456789");
    EXPECT_FALSE(faulty.stopped());
}

TEST_F(FaultyFileServicesTest, TellsWhetherTheChosenOperationFailed) {
    faulty.fail_at(2, Fault::io_error);
    auto file = faulty.open("F", OpenMode::read);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(faulty.fired());
    char bytes[2];
    EXPECT_EQ(file->read(bytes, 2), -1);
    EXPECT_TRUE(faulty.fired());
    EXPECT_EQ(file->read(bytes, 2), 2);
    EXPECT_TRUE(faulty.fired()) << "until the next choice";
    // Choosing again clears the flag at once. The close is at most the fourth operation, so the
    // fault at 5 is never reached.
    faulty.fail_at(5, Fault::io_error);
    EXPECT_FALSE(faulty.fired());
    EXPECT_EQ(file->close(), 0);
    EXPECT_FALSE(faulty.fired()) << "the action ended before the chosen operation";
}

TEST_F(FaultyFileServicesTest, AShortWriteWritesPartOfTheBytes) {
    faulty.fail_at(2, Fault::short_write);
    auto file = faulty.open("F", OpenMode::create);
    ASSERT_NE(file, nullptr);
    // The call reports -1 although half of the six bytes did reach the file. Only the status tells
    // this apart from a write that did nothing.
    EXPECT_EQ(file->write("abcdef", 6), -1);
    EXPECT_EQ(file->status(), FileStatus::short_write);
    file->close();
    EXPECT_EQ(read_host_file(folder / "F"), "abc");
}

TEST_F(FaultyFileServicesTest, AStoppedProgramTouchesNothingMore) {
    // Operation 3 is the second write. The first one stays on the disk, since a stop ends the work
    // without undoing any of it.
    faulty.fail_at(3, Fault::stop);
    auto file = faulty.open("F", OpenMode::read_write);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->write("AB", 2), 2);
    EXPECT_EQ(file->write("CD", 2), -1);
    EXPECT_TRUE(faulty.stopped());
    EXPECT_EQ(file->close(), -1);
    EXPECT_EQ(faulty.open("NEW", OpenMode::create), nullptr);
    EXPECT_EQ(faulty.make_directory("D"), -1);
    EXPECT_EQ(faulty.remove("F"), -1);
    EXPECT_EQ(faulty.rename("F", "G"), -1);
    EXPECT_FALSE(faulty.exists("F"));
    EXPECT_EQ(faulty.status(), FileStatus::io_error);
    // One open, two writes, then close, open, make_directory, remove, rename and exists make nine:
    // refused calls still count, while asking for the status does not.
    EXPECT_EQ(faulty.operations(), 9);
    EXPECT_EQ(read_host_file(folder / "F"), "AB23456789");
    EXPECT_FALSE(std::filesystem::exists(folder / "NEW"));
    EXPECT_FALSE(std::filesystem::exists(folder / "D"));
    EXPECT_FALSE(std::filesystem::exists(folder / "G"));
}

// A power cut keeps what the flushes made lasting, and nothing more: the bytes of a file as last
// flushed, the names of a folder as when the folder was last flushed.
TEST_F(FaultyFileServicesTest, APowerCutUndoesWhatWasNotFlushed) {
    write_host_file(folder / "G", "old");
    std::filesystem::create_directory(folder / "D");
    // Set far beyond the eleven operations that follow, so that the cut comes only when the loop
    // of exists calls below has used up the rest. G and D are laid down before this and belong to
    // the state a cut goes back to.
    faulty.fail_at(1000, Fault::power_cut);

    // F: written, flushed, written again: the first write lasts.
    auto f = faulty.open("F", OpenMode::append);
    ASSERT_EQ(f->write("AB", 2), 2);
    ASSERT_EQ(f->flush(), 0);
    ASSERT_EQ(f->write("CD", 2), 2);
    // N: made and flushed, but its folder never: gone. M: made in D, D flushed: there, empty.
    auto n = faulty.open("N", OpenMode::create);
    ASSERT_EQ(n->write("new", 3), 3);
    ASSERT_EQ(n->flush(), 0);
    auto m = faulty.open("D\\M", OpenMode::create);
    ASSERT_EQ(m->write("unflushed", 9), 9);
    // The name given is that of a file inside the folder, and it is the folder's names that are
    // made to last. M's bytes were never flushed, so M survives the cut without content.
    ASSERT_EQ(faulty.sync_directory("D\\M"), 0);
    // G renamed to H, the folder not flushed: G is back. A file removed comes back too.
    ASSERT_EQ(faulty.rename("G", "H"), 0);
    write_host_file(folder / "D/R", "kept");  // there before: the fixture's own
    bool hooked = false;
    // The hook must run before anything is undone: at that moment H still exists, and after the
    // cut it does not.
    faulty.on_power_cut([&] { hooked = std::filesystem::exists(folder / "H"); });

    while (!faulty.fired()) faulty.exists("F");
    EXPECT_TRUE(hooked);  // the hook sees the tree as the program left it
    EXPECT_TRUE(faulty.stopped());
    // "AB" was flushed and stays; "CD" was written after the flush and is lost.
    EXPECT_EQ(read_host_file(folder / "F"), "0123456789AB");
    EXPECT_FALSE(std::filesystem::exists(folder / "N"));
    EXPECT_EQ(read_host_file(folder / "D/M"), "");
    EXPECT_EQ(read_host_file(folder / "G"), "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "H"));
    EXPECT_FALSE(std::filesystem::exists(folder / "D/R"));  // made after the model's start
    EXPECT_EQ(f->write("EF", 2), -1);                       // nothing more reaches the disk
}

// A file replaced safely is its old or its new whole form after a cut at any step.
TEST_F(FaultyFileServicesTest, ASafeReplacementIsOldOrNewAfterAPowerCutAtAnyStep) {
    // The loop needs no count of the steps in a replacement: it moves the cut one operation later
    // each time until one run ends with no cut. Each round has its own folder and services, so
    // nothing carries over.
    for (long step = 1;; ++step) {
        SCOPED_TRACE(step);
        TempFolder root;
        DosNames drives{root.path(), {{'C', root.path()}}};
        const std::unique_ptr<FileServices> real = make_host_file_services(drives);
        FaultyFileServices cut{*real};
        write_host_file(root / "F", "old content");
        cut.fail_at(step, Fault::power_cut);
        const int result = replace_file(cut, "F", std::string(3000, 'n'));
        const std::string after = read_host_file(root / "F");
        EXPECT_TRUE(after == "old content" || after == std::string(3000, 'n')) << after.size();
        // Success is a promise: once 0 is returned, the new content must be there. A failure may
        // leave either form, so nothing more is asked of it.
        if (result == 0) {
            EXPECT_EQ(after, std::string(3000, 'n'));
        }
        if (!cut.fired()) break;
    }
}

// The torn form keeps the flushed bytes and a prefix, in whole sectors, of those written since.
TEST_F(FaultyFileServicesTest, ATornPowerCutKeepsAPrefixOfTheUnflushedWrites) {
    faulty.fail_at(1000, Fault::torn_power_cut);
    auto f = faulty.open("F", OpenMode::append);
    ASSERT_EQ(f->write(std::string(2048, 'w').data(), 2048), 2048);
    while (!faulty.fired()) faulty.exists("F");
    const std::string after = read_host_file(folder / "F");
    EXPECT_EQ(after.substr(0, 10), "0123456789");
    // The kept part ends on a sector boundary counted from the start of the file, not of the
    // write: 10 old bytes and 1014 new ones make 1024.
    EXPECT_EQ(after.size(), 1024u);  // two of the four sectors it changed
    EXPECT_EQ(after.substr(10), std::string(1014, 'w'));
}

}  // namespace
}  // namespace varn
