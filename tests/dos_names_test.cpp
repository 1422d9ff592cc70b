/*
 * Checks how DOS names become host paths: a drive letter picks a host folder, the drive's current
 * directory completes a relative name, and each component is matched in any case against what is
 * on disk. The tests use real files in a temporary folder that serves as drive C. Folder listings
 * are kept between lookups, so several tests change a folder, through the file services or from
 * outside, and set its time by hand to check that the next lookup sees the change. File services
 * are made from a DosNames object, and what they change must show in its lookups.
 */
#include "platform/dos_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_services.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// A modification time of its own for a folder, as a change in another tick of the clock gives:
// changes made within one tick leave the time as it was.
void set_folder_time(const std::string& folder, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

// Drive settings in the environment belong to the whole process, so they are cleared before each
// test, against values left by the shell or an earlier test, and again afterwards. GoogleTest
// builds a new fixture for each test, which gives each a start folder of its own.
class DosNamesTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::clear_drive_settings(); }
    void TearDown() override { testing::clear_drive_settings(); }

    TempFolder start;
};

TEST_F(DosNamesTest, DefaultDrivesAreTheStartFolderAndTheDisketteFoldersInsideIt) {
    const DosNames names = DosNames::from_environment(start.path());
    EXPECT_EQ(names.drive_folder('C'), start.path());
    // Folder A is not created here: the drive is known though its folder does not exist. An
    // unknown drive such as D gives an empty text for both its folder and its paths.
    EXPECT_EQ(names.drive_folder('a'), start / "A");
    EXPECT_EQ(names.drive_folder('B'), start / "B");
    EXPECT_EQ(names.drive_folder('D'), "");
    EXPECT_EQ(names.host_path("D:\\X"), "");
    EXPECT_EQ(names.host_path("A:CUSTOMER.DAT"), start / "A/CUSTOMER.DAT");
}

TEST_F(DosNamesTest, DrivesComeFromTheEnvironment) {
    TempFolder diskette;
    TempFolder other;
    ::setenv("VARN_DRIVE_A", diskette.path().c_str(), 1);
    ::setenv("VARN_DRIVE_Q", (other.path() + "/").c_str(), 1);
    DosNames names = DosNames::from_environment(start.path());
    EXPECT_EQ(names.host_path("a:\\93000012.HIS"), diskette / "93000012.HIS");
    EXPECT_EQ(names.host_path("Q:\\X\\Y"), other / "X/Y");
    EXPECT_EQ(names.drive_folder('C'), start.path());
    EXPECT_TRUE(names.set_current_drive('q'));
    // The slash at the end of VARN_DRIVE_Q is dropped, so the folder compares equal to the plain
    // path.
    EXPECT_EQ(names.current_folder(), other.path());
    EXPECT_FALSE(names.set_current_drive('R'));
    EXPECT_EQ(names.current_drive(), 'Q');
}

TEST_F(DosNamesTest, NamesAsTheProgramBuildsThem) {
    const DosNames names = DosNames::from_environment(start.path());
    // None of these files exist, so components keep the spelling given. ".." at the root stays
    // there, which keeps "C:\..\..\etc\passwd" inside the drive's folder as etc/passwd, and
    // "SUB\.\..\X" comes down to X though there is no SUB. A name that starts with "/" is a host
    // path and passes unchanged, and shell characters are ordinary ones.
    const struct {
        const char* dos;
        std::string host;
    } cases[] = {
        {"C:\\$$DATA\\CUSTOMER.DAT", start / "$$DATA/CUSTOMER.DAT"},
        {"C:\\$$DATA\\93000012.HIS", start / "$$DATA/93000012.HIS"},
        {"C:\\$$DATA\\93month.end", start / "$$DATA/93month.end"},
        {"INDXSRTD", start / "INDXSRTD"},
        {"\\VARNBILL\\MAIN.HLP", start / "VARNBILL/MAIN.HLP"},
        {"C:", start.path()},
        {"C:\\..\\..\\etc\\passwd", start / "etc/passwd"},
        {"SUB\\.\\..\\X", start / "X"},
        {"/etc/passwd", "/etc/passwd"},
        {"/home/user/data/", "/home/user/data/"},
        {"a; rm -rf $(x) 'q' \"z\"", start / "a; rm -rf $(x) 'q' \"z\""},
    };
    for (const auto& c : cases) EXPECT_EQ(names.host_path(c.dos), c.host) << c.dos;
}

TEST_F(DosNamesTest, ExistingComponentsAreFoundInAnyCase) {
    fs::create_directories(start / "$$data/Sub");
    testing::write_host_file(start / "MAIN.HLP", "");
    testing::write_host_file(start / "$$data/Customer.Dat", "");
    testing::write_host_file(start / "indxsrtd", "");
    const DosNames names = DosNames::from_environment(start.path());
    EXPECT_EQ(names.host_path("main.hlp"), start / "MAIN.HLP");
    EXPECT_EQ(names.host_path("INDXSRTD"), start / "indxsrtd");
    EXPECT_EQ(names.host_path("C:\\$$DATA\\CUSTOMER.DAT"), start / "$$data/Customer.Dat");
    // A missing last part keeps its typed spelling below the real spelling of its folder. In
    // "C:\NONE\SUB" neither part exists, so both stay as typed.
    EXPECT_EQ(names.host_path("C:\\$$DATA\\NEW.DAT"), start / "$$data/NEW.DAT");
    EXPECT_EQ(names.host_path("C:\\$$DATA\\SUB\\X"), start / "$$data/Sub/X");
    EXPECT_EQ(names.host_path("C:\\NONE\\SUB"), start / "NONE/SUB");
}

// Whatever the spelling, exact or not, the smallest in byte order of the names that exist.
TEST_F(DosNamesTest, OfSeveralNamesInOtherCasesTheSmallestIsTakenForEverySpelling) {
    fs::create_directories(start / "data");
    fs::create_directories(start / "DATA");
    testing::write_host_file(start / "abc", "");
    testing::write_host_file(start / "ABC", "");
    testing::write_host_file(start / "aBc", "");
    testing::write_host_file(start / "data/X", "");
    const DosNames names = DosNames::from_environment(start.path());
    // Upper case comes before lower case in byte order, so the names sort as ABC, aBc, abc, and
    // ABC is the answer even for the exact spelling abc.
    for (const char* spelling : {"abc", "ABC", "aBc", "Abc"})
        EXPECT_EQ(names.host_path(spelling), start / "ABC") << spelling;
    // A component is chosen before its contents are looked at: DATA sorts before data and is
    // taken, though X is only in data. As DATA holds nothing like x, the x stays as typed.
    EXPECT_EQ(names.host_path("data\\x"), start / "DATA/x");
}

// An operation on a file that is there reaches what host_path gives, with one try when the name
// exists in upper case; a name not there fails with the error of its lookup.
TEST_F(DosNamesTest, AnOperationOnAnExistingNameReachesItsHostPath) {
    fs::create_directories(start / "$$DATA");
    fs::create_directories(start / "data");
    for (const char* name :
         {"$$DATA/000012.CUR", "$$DATA/Customer.Dat", "$$DATA/abc", "$$DATA/ABC", "data/x"}) {
        testing::write_host_file(start / name, "");
    }
    const DosNames names = DosNames::from_environment(start.path());
    // The first try uses the name in upper case; a second follows only when the lookup on disk
    // gives another path. CUSTOMER.DAT fails in upper case and is then found as Customer.Dat,
    // which makes 2 tries. 000013.CUR looks up to the very path already tried, so 1 is enough,
    // while Missing differs from MISSING and is tried as well. Drive D has no folder, so nothing
    // is tried and the error is ENOENT.
    const struct {
        const char* dos;
        int tries;
        int result;
    } cases[] = {
        {"C:\\$$DATA\\000012.CUR", 1, 0},
        {"c:\\$$data\\000012.cur", 1, 0},
        {"C:\\$$DATA\\abc", 1, 0},
        {"C:\\$$DATA\\CUSTOMER.DAT", 2, 0},
        {"DATA\\X", 2, 0},
        {"C:\\$$DATA\\000013.CUR", 1, ENOENT},
        {"C:\\$$DATA\\000012.CUR\\X", 1, ENOTDIR},
        {"C:\\$$data\\Missing", 2, ENOENT},
        {"D:\\X", 0, ENOENT},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tried;
        const int result = names.on_existing(c.dos, [&](const std::string& path) {
            tried.push_back(path);
            struct stat info {};
            return ::stat(path.c_str(), &info);
        });
        // stat reports the cause of a failure in errno, so on_existing has to leave errno as the
        // last try set it, and set it itself when there was no try. After a success errno means
        // nothing, so 0 stands for it.
        EXPECT_EQ(result == 0 ? 0 : errno, c.result) << c.dos;
        EXPECT_EQ(tried.size(), static_cast<std::size_t>(c.tries)) << c.dos;
        if (!tried.empty()) {
            EXPECT_EQ(tried.back(), names.host_path(c.dos)) << c.dos;
        }
    }
}

// Only ASCII letters have cases; other bytes are the same in every spelling.
TEST_F(DosNamesTest, OtherBytesThanLettersAreKeptAsTheyAre) {
    testing::write_host_file(start / "m\xc3\xa9nu_[1]", "");
    testing::write_host_file(start / "M\xc3\xa9nu_[1]", "");
    testing::write_host_file(start / "M\xc3\x89NU_{1}", "");
    const DosNames names = DosNames::from_environment(start.path());
    for (const char* spelling : {"M\xc3\xa9NU_[1]", "m\xc3\xa9nu_[1]", "M\xc3\xa9nu_[1]"})
        EXPECT_EQ(names.host_path(spelling), start / "M\xc3\xa9nu_[1]") << spelling;
    // In UTF-8 the small and the capital e acute end in the bytes A9 and 89, which are not letters
    // in ASCII, so no file matches and the name stays as typed. "[" and "{" are 20 hex apart, just
    // as the two cases of a letter are, and must not match each other either.
    EXPECT_EQ(names.host_path("m\xc3\xa9nu_{1}"), start / "m\xc3\xa9nu_{1}");
    EXPECT_EQ(names.host_path("m\xc3\x89nu_{1}"), start / "M\xc3\x89NU_{1}");
}

// Folder listings are kept between lookups: what the program does through its file services is
// seen by the next lookup at once, though the folder's time may not have moved.
TEST_F(DosNamesTest, ChangesThroughTheFileServicesAreSeenAtOnce) {
    testing::write_host_file(start / "abc", "");
    testing::write_host_file(start / "aBc", "");
    set_folder_time(start.path(), 1000);
    DosNames names = DosNames::from_environment(start.path());
    const auto files = make_host_file_services(names);
    // This lookup finds nothing and leaves a listing behind, which the create below has to bring
    // up to date.
    EXPECT_EQ(names.host_path("NEW.DAT"), start / "NEW.DAT");
    EXPECT_EQ(names.host_path("ABC"), start / "aBc");

    ASSERT_NE(files->open("new.dat", OpenMode::create), nullptr);
    EXPECT_EQ(names.host_path("NEW.DAT"), start / "new.dat");
    // Abc stands for the smallest match, aBc, so abc remains and becomes the answer for ABC.
    ASSERT_EQ(files->remove("Abc"), 0);
    EXPECT_EQ(testing::host_names(start.path()), (std::vector<std::string>{"abc", "new.dat"}));
    EXPECT_EQ(names.host_path("ABC"), start / "abc");
    // The old name is found in any case; the new one is created in the spelling given.
    ASSERT_EQ(files->rename("NEW.DAT", "Moved.Dat"), 0);
    EXPECT_EQ(names.host_path("new.dat"), start / "new.dat");
    EXPECT_EQ(names.host_path("MOVED.DAT"), start / "Moved.Dat");
    ASSERT_EQ(files->make_directory("sub"), 0);
    EXPECT_EQ(names.host_path("SUB\\X"), start / "sub/X");
    ASSERT_EQ(files->remove("MOVED.DAT"), 0);
    EXPECT_EQ(names.host_path("moved.dat"), start / "moved.dat");
}

TEST_F(DosNamesTest, ChangesFromOutsideAreSeen) {
    fs::create_directories(start / "data");
    set_folder_time(start / "data", 1000);
    DosNames names = DosNames::from_environment(start.path());
    const auto files = make_host_file_services(names);
    EXPECT_EQ(names.host_path("DATA\\INDXSRTD"), start / "data/INDXSRTD");

    // Writing the file moves the folder's time from 1000 to the present, so the kept listing no
    // longer fits and the folder is read again.
    testing::write_host_file(start / "data/IndxSrtd", "");
    EXPECT_EQ(names.host_path("DATA\\indxsrtd"), start / "data/IndxSrtd");

    // After a change of the program's own, a command run outside in a later tick.
    ASSERT_EQ(replace_file(*files, "DATA\\Customer.Dat", ""), 0);
    fs::remove(start / "data/IndxSrtd");
    testing::write_host_file(start / "data/indxsrtd", "");
    set_folder_time(start / "data", 2000);
    EXPECT_EQ(names.host_path("DATA\\INDXSRTD"), start / "data/indxsrtd");
    EXPECT_EQ(names.host_path("DATA\\CUSTOMER.DAT"), start / "data/Customer.Dat");

    // Another folder put in its place, with the same time.
    fs::rename(start / "data", start / "old");
    fs::create_directories(start / "data");
    testing::write_host_file(start / "data/customer.dat", "");
    // The new folder has the time of the one it replaced, so time alone cannot reveal the
    // exchange; the lookup must also tell one folder from another.
    set_folder_time(start / "data", 2000);
    EXPECT_EQ(names.host_path("DATA\\CUSTOMER.DAT"), start / "data/customer.dat");
    EXPECT_EQ(names.host_path("DATA\\INDXSRTD"), start / "data/INDXSRTD");

    // Then a change of the program's own to a name found without reading the folder.
    testing::write_host_file(start / "data/NOTE", "");
    testing::write_host_file(start / "data/note.txt", "");
    set_folder_time(start / "data", 3000);
    // The removal itself moves the folder's time. If the kept listing merely dropped NOTE and took
    // the new time, note.txt, written from outside before, would stay unseen.
    ASSERT_EQ(files->remove("DATA\\NOTE"), 0);
    EXPECT_EQ(names.host_path("DATA\\NOTE.TXT"), start / "data/note.txt");
}

// More folders than are kept listed, each read again in turn, and one changed from outside
// while it is listed.
TEST_F(DosNamesTest, NamesAreFoundInMoreFoldersThanAreKeptListed) {
    constexpr int folders = 7;
    for (int n = 0; n < folders; ++n) {
        fs::create_directories(start / ("D" + std::to_string(n)));
        testing::write_host_file(start / ("D" + std::to_string(n) + "/Note" + std::to_string(n)),
                                 "");
    }
    DosNames names = DosNames::from_environment(start.path());
    // The second round returns to folders whose listings may have made room for others, and must
    // find the same names.
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < folders; ++n) {
            const std::string folder = "D" + std::to_string(n);
            EXPECT_EQ(names.host_path(folder + "\\NOTE" + std::to_string(n)),
                      start / (folder + "/Note" + std::to_string(n)));
        }
    }
    testing::write_host_file(start / "D6/note6", "");
    set_folder_time(start / "D6", 1000);
    // Note6 sorts before note6 and still wins. The lookup also leaves a listing at time 1000,
    // which the removal below makes stale.
    EXPECT_EQ(names.host_path("D6\\NOTE6"), start / "D6/Note6");
    fs::remove(start / "D6/Note6");
    set_folder_time(start / "D6", 2000);
    EXPECT_EQ(names.host_path("D6\\NOTE6"), start / "D6/note6");
}

// An open that finds its name in upper case checks no listing: a change the program makes
// afterwards still sees what changed outside before it.
TEST_F(DosNamesTest, ChangesFromOutsideAreSeenAfterOpensFoundInUpperCase) {
    fs::create_directories(start / "DATA");
    testing::write_host_file(start / "DATA/000001.CUR", "");
    set_folder_time(start / "DATA", 1000);
    DosNames names = DosNames::from_environment(start.path());
    const auto files = make_host_file_services(names);
    EXPECT_EQ(names.host_path("DATA\\INDXSRTD"), start / "DATA/INDXSRTD");

    testing::write_host_file(start / "DATA/IndxSrtd", "");
    set_folder_time(start / "DATA", 2000);
    ASSERT_NE(files->open("data\\000001.cur", OpenMode::read), nullptr);
    // The create changes a folder whose listing dates from before IndxSrtd. Adding NEW.DAT to that
    // listing and taking it as current would hide IndxSrtd.
    ASSERT_NE(files->open("DATA\\NEW.DAT", OpenMode::create), nullptr);
    EXPECT_EQ(names.host_path("DATA\\INDXSRTD"), start / "DATA/IndxSrtd");
}

// The sort writes one spelling of INDXSRTD and the letter search reads another: with both
// files present, both reach the same one, which keeps what was written last.
TEST_F(DosNamesTest, ReadingAndWritingOneNameReachOneFileWhenTwoCasesExist) {
    testing::write_host_file(start / "INDXSRTD", "old upper");
    testing::write_host_file(start / "indxsrtd", "old lower");
    DosNames names = DosNames::from_environment(start.path());
    const auto files = make_host_file_services(names);
    // The write goes to INDXSRTD, the smaller name, though a file with exactly the given spelling
    // exists; that one still holds "old lower" at the end.
    ASSERT_EQ(replace_file(*files, "indxsrtd", "sorted"), 0);
    std::string read;
    ASSERT_EQ(read_file(*files, "INDXSRTD", read), FileStatus::ok);
    EXPECT_EQ(read, "sorted");
    ASSERT_EQ(read_file(*files, "IndxSrtd", read), FileStatus::ok);
    EXPECT_EQ(read, "sorted");
    EXPECT_EQ(testing::read_host_file(start / "indxsrtd"), "old lower");
}

// Each drive keeps a directory of its own, reported from the drive's root with names spelled as on
// disk. A change that fails leaves the directory alone, and ".." at the root succeeds and stays
// there.
TEST_F(DosNamesTest, ChangeDirectory) {
    fs::create_directories(start / "$$DATA/Sub");
    fs::create_directories(start / "VARNBILL");
    fs::create_directories(start / "A/DISK");
    DosNames names = DosNames::from_environment(start.path());

    EXPECT_TRUE(names.change_directory("$$data"));
    EXPECT_EQ(names.current_folder(), start / "$$DATA");
    EXPECT_EQ(names.host_path("CUSTOMER.DAT"), start / "$$DATA/CUSTOMER.DAT");
    EXPECT_TRUE(names.change_directory("SUB"));
    EXPECT_EQ(names.current_directory('C'), "\\$$DATA\\Sub");
    EXPECT_TRUE(names.change_directory(".."));
    EXPECT_EQ(names.current_directory('C'), "\\$$DATA");

    EXPECT_FALSE(names.change_directory("MISSING"));
    EXPECT_FALSE(names.change_directory("C:\\VARNBILL\\MISSING"));
    testing::write_host_file(start / "PLAIN", "");
    EXPECT_FALSE(names.change_directory("\\PLAIN"));
    EXPECT_EQ(names.current_directory('C'), "\\$$DATA");

    EXPECT_TRUE(names.change_directory("\\"));
    EXPECT_EQ(names.current_folder(), start.path());
    EXPECT_TRUE(names.change_directory("..\\.."));
    EXPECT_EQ(names.current_folder(), start.path());

    EXPECT_TRUE(names.change_directory("C:\\varnbill"));
    EXPECT_EQ(names.current_directory('C'), "\\VARNBILL");

    // A directory change on another drive keeps the current drive.
    EXPECT_TRUE(names.change_directory("A:\\DISK"));
    EXPECT_EQ(names.current_drive(), 'C');
    EXPECT_EQ(names.host_path("A:X"), start / "A/DISK/X");
    EXPECT_EQ(names.host_path("X"), start / "VARNBILL/X");
    EXPECT_TRUE(names.set_current_drive('A'));
    EXPECT_EQ(names.host_path("X"), start / "A/DISK/X");
    EXPECT_EQ(names.host_path("C:X"), start / "VARNBILL/X");

    // A host folder inside a drive becomes that drive's directory.
    EXPECT_TRUE(names.change_directory(start / "$$DATA/Sub"));
    EXPECT_EQ(names.current_directory('C'), "\\$$DATA\\Sub");
    EXPECT_TRUE(names.change_directory("A:\\"));
    // This folder lies inside the folders of both C and A. The inner drive, A, takes it, and C
    // keeps its directory.
    EXPECT_TRUE(names.change_directory(start / "A/DISK/"));
    EXPECT_EQ(names.current_directory('A'), "\\DISK");
    EXPECT_EQ(names.current_directory('C'), "\\$$DATA\\Sub");
    // No drive's folder contains "/", so the change is refused.
    EXPECT_FALSE(names.change_directory("/"));
}

TEST_F(DosNamesTest, FoldersInFull) {
    fs::create_directories(start / "$$DATA");
    DosNames names = DosNames::from_environment(start.path());
    ASSERT_TRUE(names.change_directory("$$DATA"));
    // The name is cut after its last separator or drive colon, so folder and leaf joined give the
    // name again. From C:\$$DATA, "..\SUB\.\" goes up and then down to C:\SUB\, which need not
    // exist. The colon in "/home/a:b/" marks no drive, and such a host folder is already in full.
    const struct {
        const char* name;
        const char* folder;  // the folder part
        const char* leaf;
        const char* absolute;  // the folder part in full
    } cases[] = {
        {"C:\\$$DATA\\*.CUR", "C:\\$$DATA\\", "*.CUR", "C:\\$$DATA\\"},
        {"history.doc", "", "history.doc", "C:\\$$DATA\\"},
        {"A:UPDATE", "A:", "UPDATE", "A:\\"},
        {"c:", "c:", "", "C:\\$$DATA\\"},
        {"..\\SUB\\.\\X", "..\\SUB\\.\\", "X", "C:\\SUB\\"},
        {"\\", "\\", "", "C:\\"},
        {"/home/a:b/*.*", "/home/a:b/", "*.*", "/home/a:b/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [folder, leaf] = split_folder(c.name);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(leaf, c.leaf);
        EXPECT_EQ(names.absolute_folder(folder), c.absolute);
    }
}

// Pattern and name are compared in any case and over their whole length. "?" takes exactly one
// character here, so names of 7 and 9 digits are refused. A lone "*" does not reach into an
// extension and refuses CUSTOMER.DAT, "*." takes names without an extension, and "*.*" takes names
// with or without a dot. Text after a star still counts: C*R.DAT takes CUSTOMER.DAT, C*X.DAT does
// not.
TEST(MatchesWildcard, Table) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"93??????.HIS", "93000001.HIS", true},
        {"93??????.HIS", "93000001.his", true},
        {"93??????.HIS", "94000001.HIS", false},
        {"93??????.HIS", "93000001.CUR", false},
        {"93??????.HIS", "9300001.HIS", false},
        {"93??????.HIS", "930000012.HIS", false},
        {"*.*", "CUSTOMER.DAT", true},
        {"*.*", "INDXSRTD", true},
        {"*.*", "a.b.c", true},
        {"*", "INDXSRTD", true},
        {"*", "CUSTOMER.DAT", false},
        {"*.", "INDXSRTD", true},
        {"*.", "CUSTOMER.DAT", false},
        {"*.CUR", "00000012.cur", true},
        {"*.CUR", "00000012.CURX", false},
        {"cust*.d?t", "CUSTOMER.DAT", true},
        {"C*R.DAT", "CUSTOMER.DAT", true},
        {"C*X.DAT", "CUSTOMER.DAT", false},
        {"CUSTOMER.DAT", "customer.dat", true},
        {"$CMIZER.DAT", "$CMIZER.DAT", true},
        {"$CMIZER.DAT", "XCMIZER.DAT", false},
        {"", "X", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matches_wildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

}  // namespace
}  // namespace varn
