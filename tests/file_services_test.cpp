/*
 * Runs the host-backed file services against real temporary folders, covering DOS naming, open
 * modes, drives, listing, safe replacement and gathered writes. Most tests act through the
 * services and then look at the folder directly with the host helpers, so that the spelling and
 * bytes on disk are checked apart from the code that made them. The replacement test first counts
 * the operations of a clean run, then repeats the run with a fault at each of those steps. The
 * last test puts a logging File in place of a real one, to see how writes are grouped.
 */
#include "platform/file_services.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_names.h"
#include "testing/faulty_file_services.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::host_names;
using testing::read_host_file;
using testing::TempFolder;
using testing::write_host_file;
namespace fs = std::filesystem;

// Member order matters: names is built from start, and files from names. SetUp assigns names again
// after files exists, and the listing test changes its directory and expects files to follow, so
// names has to be altered in place and must outlive files. Destruction runs the other way round,
// with the folder last.
class FileServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes before from_environment, which reads settings such as VARN_DRIVE_A; one left in
        // the environment could send a drive outside the start folder.
        testing::clear_drive_settings();
        names = DosNames::from_environment(start.path());
    }

    // True only when the open, the full write and the close all succeed. The close stands first in
    // the last expression, so it is still made after a short write.
    bool put(const std::string& dos_name, OpenMode mode, const std::string& bytes) {
        auto file = files->open(dos_name, mode);
        if (!file) return false;
        const bool written = file->write(bytes.data(), bytes.size()) == long(bytes.size());
        return file->close() == 0 && written;
    }

    // Gives "<missing>" for any failed open, whatever the status. The buffer takes the file's size
    // and is then cut to the count really read.
    std::string get(const std::string& dos_name) {
        auto file = files->open(dos_name, OpenMode::read);
        if (!file) return "<missing>";
        std::string bytes(static_cast<std::size_t>(file->size()), '\0');
        // Asking for the size can leave the position at the end, as OpenModes shows, and a read
        // from there would give nothing.
        file->seek(0, Whence::start);
        bytes.resize(static_cast<std::size_t>(file->read(bytes.data(), bytes.size())));
        return bytes;
    }

    TempFolder start;
    DosNames names{start.path(), {}};
    std::unique_ptr<FileServices> files = make_host_file_services(names);
};

TEST_F(FileServicesTest, OneFileWhateverTheCaseOfItsName) {
    // The first create settles the spelling on disk; later opens in another case reach that same
    // entry and do not rename it.
    ASSERT_TRUE(put("INDXSRTD", OpenMode::create, "first"));
    EXPECT_EQ(get("indxsrtd"), "first");
    ASSERT_TRUE(put("IndxSrtd", OpenMode::create, "second"));
    ASSERT_TRUE(put("indxSRTD", OpenMode::append, "+more"));
    EXPECT_EQ(host_names(start.path()), std::vector<std::string>{"INDXSRTD"});
    EXPECT_EQ(read_host_file(start / "INDXSRTD"), "second+more");

    ASSERT_EQ(files->rename("indxsrtd", "SORTOUT.DAT"), 0);
    EXPECT_EQ(host_names(start.path()), std::vector<std::string>{"SORTOUT.DAT"});
    ASSERT_TRUE(put("sortout.dat", OpenMode::create, "x"));
    ASSERT_TRUE(put("OTHER", OpenMode::create, "y"));
    // When the target exists under another spelling, its spelling stays and only its bytes change:
    // OTHER's "y" ends up in SORTOUT.DAT. Above, with no such target, the new name was taken as
    // given.
    ASSERT_EQ(files->rename("other", "SortOut.Dat"), 0);
    EXPECT_EQ(host_names(start.path()), std::vector<std::string>{"SORTOUT.DAT"});
    EXPECT_EQ(get("SORTOUT.DAT"), "y");

    EXPECT_TRUE(files->exists("Sortout.dat"));
    ASSERT_EQ(files->remove("sortout.DAT"), 0);
    EXPECT_TRUE(host_names(start.path()).empty());
    EXPECT_FALSE(files->exists("SORTOUT.DAT"));
    EXPECT_EQ(files->status(), FileStatus::not_found);

    fs::create_directories(start / "$$DATA");
    write_host_file(start / "MAIN.HLP", "help");
    EXPECT_EQ(get("main.hlp"), "help");
    // Drive C is the start folder here. The existing folder is found whatever the case, while a
    // new file in it keeps the spelling it was asked for, so customer.dat stays in small letters.
    ASSERT_TRUE(put("c:\\$$data\\customer.dat", OpenMode::create, "c"));
    EXPECT_EQ(read_host_file(start / "$$DATA/customer.dat"), "c");
}

// A work file is a new file under the spelling the old one had: a link to the old one keeps the
// old bytes, as a truncated file would not.
TEST_F(FileServicesTest, AWorkFileIsMadeAnewUnderItsSpelling) {
    write_host_file(start / "yesindx.dat", "old lines");
    fs::create_hard_link(start / "yesindx.dat", start / "KEPT");
    ASSERT_TRUE(put("YESINDX.DAT", OpenMode::work_file, "new"));
    EXPECT_EQ(host_names(start.path()), (std::vector<std::string>{"KEPT", "yesindx.dat"}));
    EXPECT_EQ(get("YESINDX.DAT"), "new");
    EXPECT_EQ(read_host_file(start / "KEPT"), "old lines");
    // With no old file to replace, the mode simply creates one, spelt as given.
    ASSERT_TRUE(put("NOINDX.DAT", OpenMode::work_file, "made"));
    EXPECT_EQ(get("noindx.dat"), "made");
}

// A large file is gone as soon as it is removed, or made anew as a work file, though a handle
// to it is kept open for a moment to give its pages back; none of those handles stays open.
TEST_F(FileServicesTest, ALargeFileIsGoneAtOnceAndNoHandleToItStays) {
    // The iterator holds a descriptor of its own while it counts. That adds the same one to every
    // call, so two counts can still be compared.
    const auto open_handles = [] {
        const fs::directory_iterator handles("/proc/self/fd");
        return std::distance(fs::begin(handles), fs::end(handles));
    };
    const long before = open_handles();
    const std::string large(std::size_t{1} << 20, 'x');
    write_host_file(start / "SORTOUT.DAT", large);
    write_host_file(start / "YESINDX.DAT", large);

    ASSERT_EQ(files->remove("sortout.dat"), 0);
    EXPECT_FALSE(fs::exists(start / "SORTOUT.DAT"));
    ASSERT_TRUE(put("YESINDX.DAT", OpenMode::work_file, "new"));
    EXPECT_EQ(read_host_file(start / "YESINDX.DAT"), "new");
    // The second removal must fail even if a handle to the removed file is still open, because
    // only the name counts.
    EXPECT_EQ(files->remove("SORTOUT.DAT"), -1);
    EXPECT_EQ(files->status(), FileStatus::not_found);

    // The handles are given back a little later, so the count is polled every 10 ms for at most 10
    // seconds. The check after the loop is what fails if the time runs out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (open_handles() != before && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(open_handles(), before);
}

TEST_F(FileServicesTest, OpenModes) {
    auto missing = files->open("CUSTOMER.DAT", OpenMode::read);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(files->status(), FileStatus::not_found);
    // Unlike write_keep below, read_write does not create a missing file.
    EXPECT_EQ(files->open("CUSTOMER.DAT", OpenMode::read_write), nullptr);

    ASSERT_TRUE(put("CUSTOMER.DAT", OpenMode::write_keep, "abcdef"));
    // write_keep creates the file but does not cut an existing one: two bytes over "abcdef" leave
    // "XYcdef".
    ASSERT_TRUE(put("CUSTOMER.DAT", OpenMode::write_keep, "XY"));
    EXPECT_EQ(get("CUSTOMER.DAT"), "XYcdef");

    auto file = files->open("CUSTOMER.DAT", OpenMode::read_write);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), 6);
    // The position is at 6, the end, once the size has been asked for, so two back is 4. The write
    // then fills bytes 4 and 5, giving "XYcdZZ".
    EXPECT_EQ(file->seek(-2, Whence::current), 4);
    EXPECT_EQ(file->write("ZZ", 2), 2);
    EXPECT_EQ(file->seek(1, Whence::start), 1);
    char two[2];
    EXPECT_EQ(file->read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "Yc");
    // Reading bytes 1 and 2 left the position at 3, which is now also the end of the file. The
    // next read therefore gives 0 for end of file, not -1.
    EXPECT_EQ(file->truncate(3), 0);
    EXPECT_EQ(file->size(), 3);
    EXPECT_EQ(file->read(two, 2), 0);
    EXPECT_EQ(file->flush(), 0);
    EXPECT_EQ(file->close(), 0);
    // Once closed, the object stays usable only to report failure: a read and a second close both
    // give -1.
    EXPECT_EQ(file->read(two, 1), -1);
    EXPECT_EQ(file->close(), -1);
    EXPECT_EQ(get("CUSTOMER.DAT"), "XYc");

    auto appended = files->open("CUSTOMER.DAT", OpenMode::append);
    ASSERT_NE(appended, nullptr);
    // Append mode writes at the end wherever the position was moved, so the bytes land after "XYc"
    // and not over it.
    appended->seek(0, Whence::start);
    EXPECT_EQ(appended->write("++", 2), 2);
    appended->close();
    EXPECT_EQ(get("CUSTOMER.DAT"), "XYc++");

    // create empties an existing file even when nothing is then written; put counts a write of 0
    // bytes as complete.
    ASSERT_TRUE(put("CUSTOMER.DAT", OpenMode::create, ""));
    EXPECT_EQ(get("CUSTOMER.DAT"), "");

    auto reading = files->open("CUSTOMER.DAT", OpenMode::read);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->write("no", 2), -1);
    // A failure on an open file is reported by that file's own status, while a failed open is
    // reported by the services.
    EXPECT_NE(reading->status(), FileStatus::ok);
}

TEST_F(FileServicesTest, FoldersAreNotFiles) {
    ASSERT_EQ(files->make_directory("C:\\$$DATA"), 0);
    // Folder names also match without regard to case, so this is a second attempt at the same
    // folder.
    EXPECT_EQ(files->make_directory("C:\\$$data"), -1);
    EXPECT_EQ(files->open("$$DATA", OpenMode::read), nullptr);
    // The name exists but is a folder, hence denied; not_found is kept for names that lead
    // nowhere.
    EXPECT_EQ(files->status(), FileStatus::denied);
    EXPECT_EQ(files->remove("$$DATA"), -1);
    EXPECT_TRUE(fs::is_directory(start / "$$DATA"));
    // create makes the file but not the folders on the way to it, so a missing folder and the
    // unmapped drive D both give not_found.
    EXPECT_EQ(files->open("C:\\NOWHERE\\X", OpenMode::create), nullptr);
    EXPECT_EQ(files->status(), FileStatus::not_found);
    EXPECT_EQ(files->open("D:\\X", OpenMode::create), nullptr);
    EXPECT_EQ(files->status(), FileStatus::not_found);
}

TEST_F(FileServicesTest, DisketteFolderIsMadeWhenFirstWritten) {
    // A failed read must not bring the drive's folder into being; a create or a make_directory
    // does, as the lines below show for A and B.
    EXPECT_EQ(files->open("B:\\X", OpenMode::read), nullptr);
    EXPECT_FALSE(fs::exists(start / "B"));
    ASSERT_TRUE(put("A:\\CUSTOMER.DAT", OpenMode::create, "1"));
    EXPECT_EQ(read_host_file(start / "A/CUSTOMER.DAT"), "1");
    ASSERT_EQ(files->make_directory("B:\\$$DATA"), 0);
    EXPECT_TRUE(fs::is_directory(start / "B/$$DATA"));

    TempFolder elsewhere;
    const std::string drive = elsewhere / "diskette";
    ::setenv("VARN_DRIVE_A", drive.c_str(), 1);
    // The variable is read here and not at each open: it is unset before the first file is opened,
    // and the mapping still holds.
    DosNames mapped = DosNames::from_environment(start.path());
    ::unsetenv("VARN_DRIVE_A");
    auto mapped_files = make_host_file_services(mapped);
    // The diskette folder does not exist yet, so append has to make the folder as well as the
    // file.
    auto file = mapped_files->open("a:93000012.his", OpenMode::append);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(fs::exists(drive + "/93000012.his"));
}

TEST_F(FileServicesTest, HostPathsAreUsedAsTheyAre) {
    TempFolder elsewhere;
    ASSERT_TRUE(put(elsewhere / "Data.Bin", OpenMode::create, "host"));
    EXPECT_EQ(read_host_file(elsewhere / "Data.Bin"), "host");
    // Host paths skip the DOS matching: Data.Bin exists, but data.bin is another name and is not
    // found.
    EXPECT_EQ(get(elsewhere / "data.bin"), "<missing>");
}

TEST_F(FileServicesTest, ShellSyntaxInANameIsJustAName) {
    // There is no slash or backslash in it, so the whole string is one entry of the folder and
    // must come back byte for byte.
    const std::string name = "a; touch X $(touch Y) `touch Z` 'q' \"z\" & b";
    ASSERT_TRUE(put(name, OpenMode::create, "data"));
    EXPECT_EQ(host_names(start.path()), std::vector<std::string>{name});
    EXPECT_EQ(get(name), "data");
    ASSERT_EQ(files->rename(name, "$(touch W)"), 0);
    EXPECT_EQ(host_names(start.path()), std::vector<std::string>{"$(touch W)"});
}

TEST_F(FileServicesTest, AFullDiskIsNoSpace) {
    // On Linux this device opens normally and fails every write with the disk-full error, so no
    // real disk has to be filled.
    auto full = files->open("/dev/full", OpenMode::read_write);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->write("x", 1), -1);
    EXPECT_EQ(full->status(), FileStatus::no_space);
}

// SIGXFSZ would end the test; the write fails instead, after the bytes below the limit.
TEST_F(FileServicesTest, AWriteBeyondTheFileSizeLimitIsNoSpace) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto file = files->open("BIG.DAT", OpenMode::create);
    const std::string bytes(1500, 'x');
    // Results are kept in locals until the limit is back. An ASSERT returns from the test at once,
    // and one placed here would leave the 1000-byte limit on every later test in the process.
    const long written = file ? file->write(bytes.data(), bytes.size()) : 0;
    const FileStatus status = file ? file->status() : FileStatus::ok;
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_NE(file, nullptr);
    // Of 1500 bytes, 1000 reach the disk, yet the result is -1 and not the partial count.
    EXPECT_EQ(written, -1);
    EXPECT_EQ(status, FileStatus::no_space);
    EXPECT_EQ(fs::file_size(start / "BIG.DAT"), 1000u);
}

TEST_F(FileServicesTest, ListMatchesWildcardsInOrder) {
    fs::create_directories(start / "$$DATA/93SUBDIR.HIS");
    for (const char* name :
         {"93000002.HIS", "93000001.his", "94000001.HIS", "93000001.CUR", "9300001.HIS"}) {
        write_host_file(start / ("$$DATA/" + std::string(name)), "");
    }
    std::vector<std::string> found;
    // Each ? must stand for a character: 9300001.HIS has only five after 93 and is left out. The
    // others fail on the 94 or the .CUR, while a folder that fits the pattern is listed too.
    for (const DirectoryEntry& entry : files->list("C:\\$$data\\93??????.HIS")) {
        found.push_back(entry.name + (entry.is_directory ? "/" : ""));
    }
    EXPECT_EQ(found, (std::vector<std::string>{"93000001.his", "93000002.HIS", "93SUBDIR.HIS/"}));
    // Five files and the subfolder; there are no entries for the folder itself or its parent.
    EXPECT_EQ(files->list("C:\\$$DATA\\*.*").size(), 6U);
    EXPECT_EQ(files->list("C:\\$$DATA\\93000001.HIS").size(), 1U);
    EXPECT_TRUE(files->list("C:\\$$DATA\\*.DAT").empty());
    // A pattern that matches nothing is not an error, whereas a missing folder, further down, also
    // gives an empty list but sets not_found. Callers need the status to tell them apart.
    EXPECT_EQ(files->status(), FileStatus::ok);

    // From here a bare pattern and C: without a backslash both start from the current folder, so
    // each finds the one .CUR file.
    ASSERT_TRUE(names.change_directory("$$DATA"));
    EXPECT_EQ(files->list("*.CUR").size(), 1U);
    EXPECT_EQ(files->list("C:*.CUR").size(), 1U);
    EXPECT_EQ(files->list(start / "$$DATA/*.CUR").size(), 1U);
    EXPECT_TRUE(files->list("C:\\MISSING\\*.*").empty());
    EXPECT_EQ(files->status(), FileStatus::not_found);

    // A visit hands on the same entries, in the folder's own order.
    std::vector<std::string> visited;
    EXPECT_TRUE(files->visit("C:\\$$data\\93??????.HIS", [&](const DirectoryEntry& entry) {
        visited.push_back(entry.name + (entry.is_directory ? "/" : ""));
    }));
    // list returned its entries sorted, so the visited names are sorted before the two are
    // compared.
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, found);
    EXPECT_FALSE(files->visit("C:\\MISSING\\*.*", [](const DirectoryEntry&) {}));
    EXPECT_EQ(files->status(), FileStatus::not_found);
}

// The new bytes as one piece, or as many small ones gathered into a few writes, or those of a
// work file, which is not flushed.
using Replace = int (*)(FileServices&, const std::string&, const std::string&);
int replace_whole(FileServices& files, const std::string& name, const std::string& bytes) {
    return replace_file(files, name, bytes);
}
// Nothing is checked between the pieces: the fault test relies on commit to return -1 when an
// earlier write failed. The bytes go in 1000 at a time, so 100000 make 100 calls.
int replace_through(FileReplacement& replacement, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += 1000) {
        replacement.write(std::string_view(bytes).substr(at, 1000));
    }
    return replacement.commit();
}
int replace_in_pieces(FileServices& files, const std::string& name, const std::string& bytes) {
    FileReplacement replacement(files, name);
    return replace_through(replacement, bytes);
}
int replace_work_file(FileServices& files, const std::string& name, const std::string& bytes) {
    FileReplacement replacement(files, name, Durability::work_file);
    return replace_through(replacement, bytes);
}

// Every operation of one replacement fails in turn, in every way: the old bytes stay until the
// rename, no temporary is left where it can be removed, and only a fault at the last step (the
// flush of the folder, after the rename) leaves the new file, still reported as a failure. A
// work file's old copy is removed just before the rename: a failed removal still ends with the
// new file, a failed rename with none.
TEST_F(FileServicesTest, ReplaceFileLosesNothingAtAnyFault) {
    const std::string old_bytes = "old customer records";
    // The step counts below depend on this length, which takes one write of whole blocks and
    // another for the rest.
    const std::string new_bytes(100000, 'n');

    for (const Replace replace : {replace_whole, replace_in_pieces, replace_work_file}) {
        long steps = 0;
        {
            TempFolder folder;
            write_host_file(folder / "CUSTOMER.DAT", old_bytes);
            // No fault is set in this run, so it both proves the replacement works and counts the
            // operations that the loops below fail one by one.
            FaultyFileServices counting(*files);
            ASSERT_EQ(replace(counting, folder / "CUSTOMER.DAT", new_bytes), 0);
            EXPECT_EQ(read_host_file(folder / "CUSTOMER.DAT"), new_bytes);
            EXPECT_EQ(host_names(folder.path()), std::vector<std::string>{"CUSTOMER.DAT"});
            steps = counting.operations();
        }
        // Open, write twice (the whole blocks, then the rest), flush, close, rename, flush the
        // folder; a work file without either flush, with the removal of the old copy before the
        // rename.
        const bool flushed = replace != replace_work_file;
        EXPECT_EQ(steps, flushed ? 7 : 6);

        for (Fault fault : {Fault::no_space, Fault::io_error, Fault::short_write, Fault::stop}) {
            for (long step = 1; step <= steps; ++step) {
                SCOPED_TRACE("fault " + std::to_string(int(fault)) + " at " + std::to_string(step) +
                             " of " + std::to_string(steps));
                TempFolder data;
                write_host_file(data / "CUSTOMER.DAT", old_bytes);
                DosNames drive(data.path(), {{'C', data.path()}});
                auto host = make_host_file_services(drive);
                FaultyFileServices faulty(*host);
                faulty.fail_at(step, fault);

                const bool stopped = fault == Fault::stop;
                // For a work file the steps are open, two writes, close, remove, rename, so step 5
                // of 6 is the removal. Its failure is tolerated, because the rename replaces the
                // old file anyway; only a stop there gives -1.
                const bool removal = !flushed && step == steps - 1;
                const bool replaced = removal && !stopped;
                EXPECT_EQ(replace(faulty, "customer.dat", new_bytes), replaced ? 0 : -1);
                // With flushing, step 7 is the flush of the folder. The rename at step 6 has
                // already put the new bytes in place, although the call returns -1.
                const bool renamed = (flushed && step == steps) || replaced;
                // The last step of a work file is the rename, and by then the old copy has been
                // removed, so CUSTOMER.DAT is missing when it fails.
                const bool removed = !flushed && step == steps;
                // The replaced file keeps its old spelling, while the temporary takes the name as
                // the caller gave it, with .$$$ added. A stop at step 1 comes before the temporary
                // is made, so nothing extra is left then.
                std::vector<std::string> left;
                if (!removed) left.push_back("CUSTOMER.DAT");
                // A stopped program cannot remove the temporary it has made.
                if (stopped && step > 1 && !renamed) left.push_back("customer.dat.$$$");
                EXPECT_EQ(host_names(data.path()), left);
                if (!removed) {
                    EXPECT_EQ(read_host_file(data / "CUSTOMER.DAT"),
                              renamed ? new_bytes : old_bytes);
                }
            }
        }
    }
}

TEST_F(FileServicesTest, AReplacementNotCommittedLeavesTheOldFile) {
    write_host_file(start / "INDXSRTD", "old");
    {
        FileReplacement replacement(*files, "indxsrtd");
        // The bytes go to the temporary beside the old file. With no commit, the end of this scope
        // removes the temporary and leaves INDXSRTD as it was.
        replacement.write(std::string(100000, 'n'));
        EXPECT_EQ(host_names(start.path()), (std::vector<std::string>{"INDXSRTD", "indxsrtd.$$$"}));
    }
    EXPECT_EQ(host_names(start.path()), std::vector<std::string>{"INDXSRTD"});
    EXPECT_EQ(read_host_file(start / "INDXSRTD"), "old");
}

TEST_F(FileServicesTest, ReplaceFileMakesANewFile) {
    // Neither the file nor the folder of drive A exists beforehand, so there is no old copy to
    // keep.
    ASSERT_EQ(replace_file(*files, "A:\\INVOCNUM.DAT", "000000000001"), 0);
    EXPECT_EQ(read_host_file(start / "A/INVOCNUM.DAT"), "000000000001");
    EXPECT_EQ(host_names(start / "A"), std::vector<std::string>{"INVOCNUM.DAT"});
}

// Takes every write whole and keeps it apart.
class WriteLog : public File {
  public:
    // Reading, seeking, sizing and truncating fail, so the test passes only if gathering gets by
    // with plain writes.
    long read(void*, std::size_t) override { return -1; }
    long write(const void* buffer, std::size_t count) override {
        writes.emplace_back(static_cast<const char*>(buffer), count);
        return static_cast<long>(count);
    }
    long seek(long, Whence) override { return -1; }
    long size() override { return -1; }
    int truncate(long) override { return -1; }
    int flush() override { return 0; }
    int close() override { return 0; }
    FileStatus status() const override { return FileStatus::ok; }

    std::vector<std::string> writes;
};

TEST(GatheredWritesTest, EveryWriteButTheLastIsWholeBlocks) {
    const std::size_t piece = std::size_t{1} << 16;
    const struct {
        const char* what;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {"index lines", std::vector<std::size_t>(3000, 76)},
        {"sorted pieces", {65588, 65588, 65588, 65588, 1000}},
        {"large and small mixed", {76, 76, 70000, 76, 200000, 5, 4096, 65536, 76}},
        {"all in the first block", {10, 20}},
        {"a block exactly", {GatheredWrites::block}},
    };
    for (const auto& c : cases) {
        WriteLog log;
        std::string expected;
        {
            GatheredWrites writes(&log, piece);
            for (std::size_t size : c.sizes) {
                // The letter depends on the bytes so far, such as 'a' at 0 and 'y' after 76, which
                // helps a lost or swapped piece show in the comparison.
                const std::string bytes(size, static_cast<char>('a' + expected.size() % 26));
                writes.write(bytes);
                expected += bytes;
            }
            EXPECT_TRUE(writes.flush()) << c.what;
        }
        std::string written;
        for (std::size_t at = 0; at < log.writes.size(); ++at) {
            written += log.writes[at];
            // Only the last write may end inside a block; a short one earlier would put every
            // later write off the block boundaries.
            if (at + 1 < log.writes.size()) {
                EXPECT_EQ(log.writes[at].size() % GatheredWrites::block, 0u)
                    << c.what << ", write " << at;
            }
        }
        EXPECT_EQ(written, expected) << c.what;
        // Bounds the number of writes as well as their shape: 3000 lines of 76 bytes are 228000
        // bytes, so at most 6 + 2 = 8 writes are allowed instead of 3000.
        EXPECT_LE(log.writes.size(), 2 * expected.size() / piece + 2) << c.what;
    }
}

}  // namespace
}  // namespace varn
