#include "shell/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backup.h"
#include "program/failure.h"
#include "program/main_screen.h"
#include "program/single_instance.h"
#include "shell/customizer.h"
#include "shell/update_installer.h"
#include "testing/app_fixture.h"
#include "testing/screen_text.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::TestApp;
using testing::write_host_file;

// The test context with the run's locks, the start folder's held.
struct StartUpApp : TestApp {
    using TestApp::TestApp;
    RunLocks locks{folder.path()};
};

// Read once, before any test runs. read_host_file returns an empty string for a file it cannot
// open, so a missing help file raises no error at this point.
const std::string shipped_help = read_host_file(VARN_BUILD_DIR "/MAIN.HLP");

// $CMIZER.DAT of the record; its bytes.
std::string write_configuration(const TestApp& t,
                                const ConfigurationRecord& record = sample_configuration()) {
    const ConfigurationBytes bytes = encode_configuration(record);
    const std::string image(bytes.begin(), bytes.end());
    write_host_file(t.folder / "$CMIZER.DAT", image);
    return image;
}

ConfigurationRecord with_data_path(const std::string& data_path) {
    ConfigurationRecord record = sample_configuration();
    record.data_path = data_path;
    return record;
}

// Compares whole recorded lines, so only a command that is exactly CLS counts, wherever it stands
// in the list.
bool ran_cls(const TestApp& t) {
    const auto& lines = t.commands.lines();
    return std::find(lines.begin(), lines.end(), "CLS") != lines.end();
}

// A configured folder with the help file in it.
void prepare(const TestApp& t) {
    // The help goes into the test folder itself, so callers can pass start_up an empty list of
    // other folders.
    write_configuration(t);
    write_host_file(t.folder / "MAIN.HLP", shipped_help);
}

TEST(StartUp, DateTextsAndDecemberFlagComeFromTheClock) {
    struct Case {
        Date date;
        std::string two, next_two, four, next_four, today, next_month;
        int december;
    };
    const Case cases[] = {
        {{1993, 12, 5}, "93", "94", "1993", "1994", "12/05/93", "01", 1},
        {{1993, 11, 30}, "93", "94", "1993", "1994", "11/30/93", "12", 0},
        {{1999, 12, 31}, "99", "00", "1999", "2000", "12/31/99", "01", 1},
        {{2000, 2, 1}, "00", "01", "2000", "2001", "02/01/00", "03", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        StartUpApp t(c.date);
        prepare(t);
        EXPECT_EQ(start_up(t.app, {}, t.locks).status, exit_normal);
        EXPECT_EQ(t.app.dates.two_digit_year, c.two);
        EXPECT_EQ(t.app.dates.next_two_digit_year, c.next_two);
        EXPECT_EQ(t.app.dates.four_digit_year, c.four);
        EXPECT_EQ(t.app.dates.next_four_digit_year, c.next_four);
        EXPECT_EQ(t.app.dates.today, c.today);
        EXPECT_EQ(t.app.dates.next_month, c.next_month);
        EXPECT_EQ(t.app.december, c.december);
        EXPECT_EQ(t.app.history_year, c.two);
    }
}

TEST(StartUp, YearEndMarkerOfThisYearMakesNextYearTheHistoryYear) {
    struct Case {
        Date date;
        std::string marker;  // in the data folder C:\$$DATA\, empty for none
        bool marker_is_folder;
        std::string history_year;
    };
    const Case cases[] = {
        {{1993, 3, 15}, "", false, "93"},
        {{1993, 3, 15}, "93month.end", false, "94"},
        {{1993, 3, 15}, "93MONTH.END", false, "94"},
        {{1993, 3, 15}, "93month.end", true, "93"},
        {{1994, 1, 10}, "93month.end", false, "94"},
        {{1994, 1, 10}, "94month.end", false, "95"},
        {{1999, 12, 31}, "99month.end", false, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker + " in " + std::to_string(c.date.year));
        StartUpApp t(c.date);
        prepare(t);
        std::filesystem::create_directory(t.folder / "$$DATA");
        if (c.marker_is_folder) {
            std::filesystem::create_directory(t.folder / ("$$DATA/" + c.marker));
        } else if (!c.marker.empty()) {
            write_host_file(t.folder / ("$$DATA/" + c.marker), "");
        }
        EXPECT_EQ(start_up(t.app, {}, t.locks).status, exit_normal);
        EXPECT_EQ(t.app.history_year, c.history_year);
    }
}

// A month end killed after customer 0's entries reached the history and before its current
// account file was deleted: the start puts the history back before any action can read it.
TEST(StartUp, AMonthEndCutOffIsSettledAndTheOperatorToldToRunItAgain) {
    StartUpApp t({1993, 6, 30});
    prepare(t);
    const std::string data = t.folder / "$$DATA";
    std::filesystem::create_directory(data);
    const std::string history(124, 'h');
    const std::string month(62, 'm');
    write_host_file(data + "/000000.CUR", month);
    write_host_file(data + "/93000000.HIS", history + month);
    // The journal line the close wrote: year, customer, history size, length, FNV-1a checksum.
    char line[64];
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : month) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ULL;
    std::snprintf(line, sizeof line, "93 000000 124 62 %016llx\n",
                  static_cast<unsigned long long>(hash));
    // Its seal: the count of lines and the checksum of the lines.
    std::uint64_t seal = 0xcbf29ce484222325ULL;
    for (const char c : std::string(line))
        seal = (seal ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ULL;
    char end[64];
    std::snprintf(end, sizeof end, "end 1 %016llx\n", static_cast<unsigned long long>(seal));
    write_host_file(data + "/MONTHEND.JNL", std::string(line) + end);
    t.keys.press(key::esc);

    EXPECT_EQ(start_up(t.app, {}, t.locks).status, exit_normal);

    EXPECT_EQ(read_host_file(data + "/93000000.HIS"), history);
    EXPECT_EQ(read_host_file(data + "/000000.CUR"), month);
    EXPECT_FALSE(std::filesystem::exists(data + "/MONTHEND.JNL"));
    EXPECT_TRUE(t.keys.saw("The last End of month update did not"));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

// A restore cut off after its journal was written: the next start makes the folder the set's
// whole form before it reads a file, or, when the set cannot be read, ends without touching it.
TEST(StartUp, ARestoreCutOffIsFinishedFirstOrTheProgramEnds) {
    for (const bool set_there : {true, false}) {
        SCOPED_TRACE(set_there);
        StartUpApp t;
        prepare(t);
        const std::string data = t.folder / "$$DATA";
        std::filesystem::create_directory(data);
        write_host_file(data + "/CUSTOMER.DAT", std::string(512, 's'));
        ASSERT_EQ(backup_command(t.files, "C:\\$$DATA\\*.* A:", [](std::string_view) {}), 0);
        write_host_file(data + "/CUSTOMER.DAT", "half written");
        write_host_file(data + "/000001.CUR", std::string(62, 'n'));
        write_host_file(data + "/RESTORE.JNL",
                        set_there ? "RESTORE\tA\t1\t*.*\n" : "RESTORE\tA\t9\t*.*\n");
        if (set_there) t.keys.press(key::esc);

        const Outcome outcome = start_up(t.app, {}, t.locks);

        if (set_there) {
            EXPECT_EQ(outcome.status, exit_normal);
            EXPECT_TRUE(t.keys.saw("The restore of a backup set that was cut off has been"));
            EXPECT_EQ(read_host_file(data + "/CUSTOMER.DAT"), std::string(512, 's'));
            EXPECT_FALSE(std::filesystem::exists(data + "/000001.CUR"));
            EXPECT_FALSE(std::filesystem::exists(data + "/RESTORE.JNL"));
        } else {
            EXPECT_EQ(outcome.status, exit_restore_unfinished);
            EXPECT_NE(outcome.failure.find("cannot be finished now"), std::string::npos);
            EXPECT_EQ(read_host_file(data + "/CUSTOMER.DAT"), "half written");
            EXPECT_TRUE(std::filesystem::exists(data + "/RESTORE.JNL"));
        }
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
}

// Two start folders whose configurations name one data folder, the second by another path:
// the second copy once settled the first one's live month-end journal and cut its histories
// back. Now it ends before it reads a file of the data folder.
TEST(StartUp, ASecondCopyOnADataFolderInUseSaysSoAndTouchesNothing) {
    StartUpApp first;
    const std::filesystem::path data = first.folder / "shared";
    std::filesystem::create_directory(data);
    std::filesystem::create_directory_symlink(data, first.folder / "link");
    const std::string journal = "93 000000 124 62 0123456789abcdef\n";
    write_host_file(data / "MONTHEND.JNL", journal);
    const auto configure = [](const TestApp& t, const std::string& data_path) {
        write_configuration(t, with_data_path(data_path));
        write_host_file(t.folder / "MAIN.HLP", shipped_help);
    };
    configure(first, first.folder / "link/");
    ASSERT_EQ(first.locks.start.state(), FolderLock::State::held);
    first.locks.data.emplace(data.string());  // as the first copy's start-up left it
    ASSERT_EQ(first.locks.data->state(), FolderLock::State::held);

    StartUpApp second;
    configure(second, data.string() + "/");
    const Outcome outcome = start_up(second.app, {}, second.locks);
    EXPECT_EQ(outcome.status, exit_already_running);
    EXPECT_NE(outcome.failure.find("already running"), std::string::npos);
    EXPECT_EQ(read_host_file(data / "MONTHEND.JNL"), journal);
    EXPECT_FALSE(std::filesystem::exists(data / "CUSTOMER.DAT"));
    EXPECT_TRUE(second.commands.lines().empty());

    // Once the first copy has ended, the second one starts.
    first.locks.data.reset();
    second.keys.press({key::esc, key::esc});
    EXPECT_EQ(start_up(second.app, {}, second.locks).status, exit_normal);
}

// A data folder that is the start folder has the start folder's lock.
TEST(StartUp, ADataFolderThatIsTheStartFolderIsLockedOnce) {
    StartUpApp t;
    write_configuration(t, with_data_path("C:\\"));
    write_host_file(t.folder / "MAIN.HLP", shipped_help);
    EXPECT_EQ(start_up(t.app, {}, t.locks).status, exit_normal);
    EXPECT_FALSE(t.locks.data.has_value());
    EXPECT_TRUE(std::filesystem::exists(t.folder / "CUSTOMER.DAT"));
}

TEST(StartUp, FirstRunInAnEmptyFolderCustomizesThenLoadsTheHelp) {
    StartUpApp t;
    const std::vector<std::string> folders = {VARN_BUILD_DIR};
    t.keys.press({key::esc, key::esc});
    EXPECT_EQ(start_up(t.app, folders, t.locks).status, exit_normal);
    EXPECT_TRUE(t.keys.saw("Program to Initialize Various Program Data Fields"));
    EXPECT_EQ(std::filesystem::file_size(t.folder / "$CMIZER.DAT"), 300u);
    EXPECT_EQ(t.app.configuration.business_name, "Brackenfold Pool Services, Inc.");
    EXPECT_EQ(t.app.configuration_texts.customer_file_name, "C:\\$$DATA\\CUSTOMER.DAT");
    EXPECT_TRUE(t.app.help.loaded());

    // The directory recovery made the data folder and went back to the start folder, and
    // nothing of it shows over the main screen.
    EXPECT_EQ(t.commands.lines(),
              (std::vector<std::string>{"C:", "cd\\", "md C:\\$$DATA ", "cd C:\\ "}));
    EXPECT_EQ(std::filesystem::file_size(t.folder / "$$DATA/CUSTOMER.DAT"), 0u);
    EXPECT_EQ(t.app.customers.last_number, -1);
    EXPECT_EQ(t.names.current_folder(), t.folder.path());
    TestApp fresh;
    draw_main_screen(fresh.screen);
    for (int row = 0; row < screen_rows; ++row) {
        EXPECT_EQ(t.screen.row_text(row), fresh.screen.row_text(row)) << row;
    }

    // F1 now reaches the help window.
    t.keys.press(key::esc);
    EXPECT_EQ(t.screen.show_help(1, 1), 1);
    EXPECT_TRUE(t.keys.saw("Press Esc to leave help"));
}

TEST(StartUp, HelpIsFoundInAnyCaseHereOrInTheFoldersGiven) {
    struct Case {
        std::string folder;  // inside the test folder; "" for the current directory
        std::string name;
    };
    for (const Case& c : {Case{"", "main.hlp"}, Case{"", "MAIN.HLP"}, Case{"beside", "Main.Hlp"},
                          Case{"data", "MAIN.HLP"}}) {
        SCOPED_TRACE(c.folder + "/" + c.name);
        StartUpApp t;
        write_configuration(t);
        std::filesystem::create_directory(t.folder / "beside");
        std::filesystem::create_directory(t.folder / "data");
        const std::string where = c.folder.empty() ? c.name : c.folder + "/" + c.name;
        write_host_file(t.folder / where, shipped_help);
        const std::vector<std::string> folders = {t.folder / "missing", t.folder / "beside",
                                                  t.folder / "data"};
        EXPECT_EQ(start_up(t.app, folders, t.locks).status, exit_normal);
        EXPECT_TRUE(t.app.help.loaded());
    }
}

TEST(StartUp, PathsOfOddBytesNeverStopTheStartUp) {
    const std::vector<std::string> folders = {VARN_BUILD_DIR};
    for (const std::string path : {"..\\..\\..\\", "Q:\\X\\", "/nowhere/at/all/", "\\"}) {
        SCOPED_TRACE(path);
        StartUpApp t;
        ConfigurationRecord record = with_data_path(path);
        record.program_path = path;
        const std::string image = write_configuration(t, record);
        // Enough for the failure boxes and pauses the odd commands bring.
        for (int i = 0; i < 8; ++i) t.keys.press(key::esc);
        EXPECT_EQ(start_up(t.app, folders, t.locks).status, exit_normal);
        EXPECT_EQ(t.app.configuration, record);
        EXPECT_EQ(read_host_file(t.folder / "$CMIZER.DAT"), image);
    }
}

// A stored path that a command line would take for a redirection, a pipe or a wildcard goes
// to the customizer before any command is built from it.
TEST(StartUp, AStoredPathOfCommandCharactersIsCustomizedFirst) {
    const std::vector<std::string> folders = {VARN_BUILD_DIR};
    for (const std::string path : {"\x01\xFF\x7F\\", "C:\\A>B\\", "C:\\A|MORE\\", "C:\\*?\\"}) {
        SCOPED_TRACE(path);
        StartUpApp t;
        ConfigurationRecord record = with_data_path(path);
        record.program_path = path;
        write_configuration(t, record);
        t.keys.press({'x', key::esc});  // the notice, the customizer's welcome
        testing::replace_business_field(t.keys, 12, "C:\\");
        testing::replace_business_field(t.keys, 13, "C:\\DATA");
        t.keys.press(key::esc);
        for (int i = 0; i < 8; ++i) t.keys.press(key::esc);
        EXPECT_EQ(start_up(t.app, folders, t.locks).status, exit_normal);
        EXPECT_EQ(t.app.configuration.program_path, "C:\\");
        EXPECT_EQ(t.app.configuration.data_path, "C:\\DATA\\");
        for (const std::string& line : t.commands.lines())
            EXPECT_EQ(line.find_first_of("<>|*?\x01"), std::string::npos) << line;
    }
}

TEST(StartUp, MissingHelpShowsE1000AndEndsWithoutMenuOrCls) {
    StartUpApp t;
    write_configuration(t);
    std::filesystem::create_directory(t.folder / "main.hlp");  // a folder is no help file
    const std::vector<std::string> folders = {t.folder / "nowhere"};
    t.keys.press({key::enter, key::esc});
    const Outcome outcome = run_billing_program(t.app, folders, t.locks);
    EXPECT_EQ(outcome.status, exit_help_missing);
    EXPECT_EQ(outcome.failure, message_text(Message::e1000));
    EXPECT_TRUE(t.keys.saw("I attempted to open the MAIN.HLP file and could not find it."));
    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_FALSE(t.keys.saw("MAIN MENU"));
    EXPECT_FALSE(ran_cls(t));
    // The configuration was read all the same.
    EXPECT_EQ(t.app.configuration, sample_configuration());
}

TEST(StartUp, ConfigurationThatCannotBeCreatedShowsE1001AndEnds) {
    StartUpApp t;
    t.files.fail_at(1, Fault::stop);
    t.keys.press(key::esc);
    const Outcome outcome = run_billing_program(t.app, {}, t.locks);
    EXPECT_EQ(outcome.status, exit_configuration_failed);
    EXPECT_EQ(outcome.failure, message_text(Message::e1001));
    EXPECT_FALSE(t.keys.saw("Program to Initialize"));
    EXPECT_TRUE(t.commands.lines().empty());
    EXPECT_TRUE(t.files.stopped());
}

TEST(StartUp, ExitQuestionNoShowsTheMainMenuOnItsFirstEntryAndYesClearsTheScreen) {
    StartUpApp t;
    prepare(t);
    t.keys.press({key::down, key::down, key::esc, key::esc, 'Q', key::enter});
    const Outcome outcome = run_billing_program(t.app, {}, t.locks);
    EXPECT_EQ(outcome.status, exit_normal);
    EXPECT_TRUE(outcome.failure.empty());
    EXPECT_EQ(t.commands.lines().back(), "CLS");

    // Screens at each key: Down, Down, Esc, the question's Esc, Q, the question's Enter. The
    // first is the main menu as the end-to-end run sees it too.
    testing::expect_screen_file(t.keys.shots.at(0), "main_menu");
    const auto& seen = t.keys.seen();
    ASSERT_EQ(seen.size(), 6u);
    const auto shows = [&](std::size_t i, const std::string& text) {
        for (const std::string& row : seen[i]) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(shows(2, "Print bills/labels/reports etc."));
    EXPECT_TRUE(shows(3, "Do you wish to leave the BILLING program?"));
    EXPECT_TRUE(shows(4, "Customer add/update/display."));
    EXPECT_TRUE(shows(5, "Do you wish to leave the BILLING program?"));
}

TEST(StartUp, InstalledUpdateEndsTheRunWith255WithoutCls) {
    StartUpApp t;
    prepare(t);
    std::filesystem::create_directories(t.folder / "A");
    testing::write_host_program(t.folder / "A/UPDATE", "#!/bin/sh\n");
    t.keys.press({'I', key::esc, key::enter});
    EXPECT_EQ(run_billing_program(t.app, {}, t.locks).status, exit_after_update);
    EXPECT_EQ(t.commands.lines().back(), "A:UPDATE C:\\ C:\\$$DATA\\");
    EXPECT_FALSE(ran_cls(t));
}

}  // namespace
}  // namespace varn
