/*
 * Checks the customer name index from its writing to the search by letter. CUSTINDX.DAT holds one
 * line of fixed length for each customer, placed by customer number, and a SORT command makes the
 * copy ordered by name that the search reads. write_index_line replaces one line and
 * build_customer_index writes them all from CUSTOMER.DAT; both then run the sort. The tests
 * compare the files byte for byte, and make chosen file operations fail to see what an interrupted
 * run leaves. Keys for expected notices must be queued before the call.
 */
#include "customers/index_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "customers/index_update.h"
#include "records/customer_file.h"
#include "records/customer_index.h"
#include "testing/customer_fixture.h"
#include "testing/fault_steps.h"

namespace varn {
namespace {

using testing::customer;
using testing::CustomerTestApp;
using testing::file_of;
using testing::line_of;
using testing::read_host_file;
using testing::sort_names;
using testing::write_host_file;

// The two literals are joined at compile time, so VARN_TEST_DATA must be defined by the build as a
// string literal.
const std::string fixtures = VARN_TEST_DATA "/customers/";
// /+10 compares the lines from their tenth character on, past the nine that hold the customer
// number, so the order is by name. The tests compare the whole command, including the space at its
// end and the case of the output name, which differs from the rebuild's.
const std::string index_sort = "SORT /+10 <C:\\$$DATA\\CUSTINDX.DAT >indxsrtd ";
const std::string rebuild_sort = "SORT /+10 <C:\\$$DATA\\CUSTINDX.DAT >INDXSRTD";
const std::string being_created = "The Index for the customer file is being created.";

// The name is a copy of its own, so a result stays valid when the same lists are filled again. The
// defaulted comparison lets whole vectors be compared.
struct Found {
    std::string name;
    std::int32_t number;
    bool operator==(const Found&) const = default;
};

// Takes only the first count entries. What stands after them is checked separately where it
// matters.
std::vector<Found> found_in(const NameLists& lists) {
    std::vector<Found> found;
    for (std::size_t i = 0; i < lists.count; ++i) {
        found.push_back({std::string(lists.entries[i].name()), lists.entries[i].number});
    }
    return found;
}

void install(const std::string& fixture, const std::string& path) {
    write_host_file(path, read_host_file(fixtures + fixture));
}

TEST(WriteIndexLineTest, WritesTheLineAtItsPlaceAndSortsTheIndex) {
    CustomerTestApp t;
    const std::string old_lines =
        line_of(0, customer("Smith John")) + line_of(1, customer("Adams Bo"));
    write_host_file(t.index_path(), old_lines);
    t.app.customers.current_number = 1;
    t.app.customers.record = customer("Baker Cy");

    EXPECT_EQ(write_index_line(t.app), 0);

    const std::string index = read_host_file(t.index_path());
    EXPECT_EQ(index, line_of(0, customer("Smith John")) + line_of(1, customer("Baker Cy")));
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{index_sort});
    EXPECT_EQ(sort_names(read_host_file(t.folder / "indxsrtd")),
              (std::vector<std::string>{"Baker Cy", "Smith John"}));
    // Without a failure no key is asked for.
    EXPECT_TRUE(t.keys.seen().empty());
}

TEST(WriteIndexLineTest, MissingOrDamagedIndexGetsTheLineAtItsPlace) {
    for (const bool damaged : {false, true}) {
        CustomerTestApp t;
        if (damaged) install("CUSTINDX.DAT.damaged", t.index_path());
        const std::string before = read_host_file(t.index_path());
        t.app.customers.current_number = 1234;
        t.app.customers.record = customer("Smith John");

        EXPECT_EQ(write_index_line(t.app), 0);

        const std::string index = read_host_file(t.index_path());
        // Customer 1234 has 1234 places before its own, so the file grows to 1235 lines even when
        // it was missing or shorter.
        ASSERT_EQ(index.size(), 1235 * index_line_size);
        EXPECT_EQ(index.substr(1234 * index_line_size), line_of(1234, customer("Smith John")));
        // The number is right-aligned in nine characters and ended by a zero byte. The length 10
        // is needed because a string made from the literal alone would stop before that byte.
        EXPECT_EQ(index.substr(1234 * index_line_size, 10), std::string("     1234\0", 10));
        EXPECT_EQ(index.substr(0, before.size()), before) << "the lines before are left";
        EXPECT_EQ(t.commands.lines(), std::vector<std::string>{index_sort});
    }
}

TEST(WriteIndexLineTest, LineThatCannotBePlacedGivesE1009WithoutSort) {
    // The opening, then the seek.
    for (long step : {1, 2}) {
        CustomerTestApp t;
        t.files.fail_at(step, Fault::io_error);
        t.keys.press(key::esc);
        t.app.customers.current_number = 3;
        t.app.customers.record = customer("Smith John");
        // A line without a place is the case that returns -1. The sorted copy is then left alone,
        // as the index has not changed.
        EXPECT_EQ(write_index_line(t.app), -1);
        EXPECT_TRUE(t.keys.saw(testing::e1009_row));
        EXPECT_TRUE(t.commands.lines().empty());
    }
}

TEST(WriteIndexLineTest, FailedWriteGivesE1008AndStillSorts) {
    CustomerTestApp t;
    t.files.fail_at(3, Fault::no_space);  // open, seek, write
    t.keys.press(key::esc);
    t.app.customers.current_number = 0;
    t.app.customers.record = customer("Smith John");
    // The result is 0 although the line was not written: a failed write is told by the notice
    // only, and the sort still runs.
    EXPECT_EQ(write_index_line(t.app), 0);
    EXPECT_TRUE(t.keys.saw(testing::e1008_row));
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{index_sort});
}

// Customers "Smith 0" to "Smith 4" given their lines one by one, as adding them does; the
// line of customer 2 is interrupted: by a disk that takes only part of it, or by a kill that
// left part of it (put there by hand, as nothing runs after a kill).
TEST(WriteIndexLineTest, AfterAnInterruptedLineALetterFindsEveryWholeLine) {
    for (const bool killed : {false, true}) {
        CustomerTestApp t;
        for (std::int32_t n = 0; n < 5; ++n) {
            t.app.customers.current_number = n;
            t.app.customers.record = customer("Smith " + std::to_string(n));
            // At this point the index holds exactly two lines, so adding 40 bytes at its end puts
            // them where customer 2 belongs. The loop then goes on without a sort; the call for
            // customer 3 sorts the file with the torn line in it.
            if (n == 2 && killed) {
                const std::string line = line_of(n, t.app.customers.record);
                write_host_file(t.index_path(),
                                read_host_file(t.index_path()) + line.substr(0, 40));
                continue;
            }
            if (n == 2) {
                // Steps are counted from the start of the app's file operations, so those already
                // spent on customers 0 and 1 are added to reach the third operation of this call.
                t.files.fail_at(t.files.operations() + 3, Fault::short_write);  // open, seek, write
                t.keys.press(key::esc);
            }
            ASSERT_EQ(write_index_line(t.app), 0) << n;
            if (n == 2) {
                EXPECT_TRUE(t.keys.saw(testing::e1008_row));
                EXPECT_EQ(read_host_file(t.index_path()).size(), 2 * index_line_size)
                    << "the part written is cut";
            }
        }
        NameLists lists;
        ASSERT_EQ(collect_names_by_letter(t.files, 's', lists), 0);
        // The place the lost line left empty runs into the next line, and the sort may put
        // the two first.
        std::vector<Found> found = found_in(lists);
        // Ordering by number makes the result independent of where the sort put the joined line.
        // Customer 2 must be missing and the other four present.
        std::sort(found.begin(), found.end(),
                  [](const Found& a, const Found& b) { return a.number < b.number; });
        EXPECT_EQ(found, (std::vector<Found>{
                             {"Smith 0", 0}, {"Smith 1", 1}, {"Smith 3", 3}, {"Smith 4", 4}}))
            << (killed ? "killed" : "short write");
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
}

// The sort's own message stays on the screen; a notice over it says what the failure means
// and waits for a key.
TEST(WriteIndexLineTest, SortThatFailsIsToldUntilAKey) {
    const std::string not_sorted = "The customer index could not be sorted;";
    for (const bool rebuild : {false, true}) {
        CustomerTestApp t;
        write_host_file(t.customer_path(), file_of({customer("Smith John")}));
        // A folder with the name of the sorted copy keeps SORT from writing it. The update names
        // its output in small letters, but to DOS it is the same name.
        std::filesystem::create_directory(t.folder / "INDXSRTD");
        t.keys.press(key::space);
        t.app.customers.record = customer("Smith John");
        if (rebuild) {
            EXPECT_EQ(build_customer_index(t.app), MenuOutcome::stay);
        } else {
            // A failed sort does not change the result, which stays 0; the notice is the only sign
            // of it.
            EXPECT_EQ(write_index_line(t.app), 0);
        }
        EXPECT_EQ(testing::screens_with(t.keys, not_sorted), 1) << rebuild;
        EXPECT_TRUE(t.keys.saw("choose Index build for customer file")) << rebuild;
        EXPECT_EQ(t.keys.remaining(), 0u) << rebuild;
        EXPECT_FALSE(t.popups.notice_shown()) << rebuild;
    }
}

TEST(BuildCustomerIndexTest, RebuildsInSortNameOrderAndRedrawsTheMainScreen) {
    CustomerTestApp t;
    CustomerRecord stopped = customer("Smit Al", "N");
    stopped.stop_date = {'0', '3', '/', '0', '1', '/', '9', '3', '\0'};
    const std::vector<CustomerRecord> records = {customer("Smith John"), customer("Smith Jo"),
                                                 stopped, customer("Adams Bo")};
    write_host_file(t.customer_path(), file_of(records));
    // Ten old lines are more than the four new ones, so any left over would show in the
    // comparison.
    write_host_file(t.index_path(), std::string(10 * index_line_size, 'x'));  // emptied first

    EXPECT_EQ(build_customer_index(t.app), MenuOutcome::stay);

    std::string expected;
    for (std::int32_t n = 0; n < 4; ++n) expected += line_of(n, records[n]);
    EXPECT_EQ(read_host_file(t.index_path()), expected);
    // Smit Al comes before the Smiths because a space sorts before h, and Smith Jo before Smith
    // John because it is the shorter. The inactive customer is indexed like the others.
    EXPECT_EQ(read_host_file(t.sorted_path()), line_of(3, records[3]) + line_of(2, stopped) +
                                                   line_of(1, records[1]) + line_of(0, records[0]));
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{rebuild_sort});
    // The count ends one past the last customer number, which is 3.
    EXPECT_EQ(t.app.customers.current_number, 4);
    EXPECT_FALSE(t.app.customers.file.is_open());
    EXPECT_FALSE(t.popups.notice_shown());
    EXPECT_EQ(t.screen.cell(12, 2).ch, 0xB0) << "the main screen's shading";
}

TEST(BuildCustomerIndexTest, StopsAtTheFirstDamagedRecord) {
    CustomerTestApp t;
    install("CUSTOMER.DAT.damaged", t.customer_path());
    t.keys.press(key::esc);

    EXPECT_EQ(build_customer_index(t.app), MenuOutcome::stay);

    EXPECT_EQ(testing::screens_with(t.keys, testing::e1011_row), 1);
    // The three records before the damaged one make the index, in the order of the customers. The
    // sort still runs on them.
    EXPECT_EQ(sort_names(read_host_file(t.index_path())),
              (std::vector<std::string>{"Adams Bo", "Smith John", "Sanders Al"}));
    EXPECT_EQ(sort_names(read_host_file(t.sorted_path())),
              (std::vector<std::string>{"Adams Bo", "Sanders Al", "Smith John"}));
}

TEST(BuildCustomerIndexTest, IndexThatCannotBeCreatedGivesTheNotice) {
    CustomerTestApp t;
    write_host_file(t.customer_path(), file_of({customer("Adams Bo")}));
    // A folder in the index's place makes creating it fail. The rebuild must then stop before the
    // sort and before it says that the index is being created, and must leave the customer file
    // closed.
    std::filesystem::create_directory(t.index_path());
    t.keys.press(key::space);

    EXPECT_EQ(build_customer_index(t.app), MenuOutcome::stay);

    EXPECT_TRUE(t.keys.saw("OPEN FOR SORTIN"));
    EXPECT_FALSE(t.keys.saw(being_created));
    EXPECT_FALSE(t.popups.notice_shown());
    EXPECT_TRUE(t.commands.lines().empty());
    EXPECT_FALSE(t.app.customers.file.is_open());
}

TEST(BuildCustomerIndexTest, WithoutCustomerFileTheIndexIsEmpty) {
    CustomerTestApp t;
    write_host_file(t.index_path(), line_of(0, customer("Adams Bo")));
    std::filesystem::create_directory(t.customer_path());
    t.keys.press(key::esc);

    EXPECT_EQ(build_customer_index(t.app), MenuOutcome::stay);

    EXPECT_TRUE(t.keys.saw(testing::e1005_row));
    // The old line must go even though no customer could be read, and the sort must follow so that
    // the sorted copy does not keep the old names.
    EXPECT_EQ(read_host_file(t.index_path()), "");
    EXPECT_EQ(t.commands.lines().back(), rebuild_sort);
}

// A line where it belongs: whole, not written (nothing, or the zeros left before a later
// line), or the start of it that a failed write left, followed by those zeros.
bool placed(const std::string& line, const std::string& wanted) {
    // Covers a whole line, an empty one, and a line cut off by the end of the file.
    if (wanted.starts_with(line)) return true;
    for (std::size_t cut = 0; cut < wanted.size(); ++cut) {
        // With cut 0 the line is all zeros, which is a place never written. With cut 40 it is the
        // first 40 characters and then zeros up to the full length.
        if (line == wanted.substr(0, cut) + std::string(wanted.size() - cut, '\0')) return true;
    }
    return false;
}

// Whatever step fails, the rebuild ends, never touches CUSTOMER.DAT, and every line it wrote
// is at its customer's place.
TEST(BuildCustomerIndexTest, FaultAtAnyStepLeavesTheCustomerFileAndPlacesTheLines) {
    const std::vector<CustomerRecord> records = {customer("Clark Di"), customer("Adams Bo"),
                                                 customer("Baker Cy")};
    const long steps = testing::for_each_fault_step<CustomerTestApp>(
        Fault::short_write,
        [&](CustomerTestApp& t) {
            write_host_file(t.customer_path(), file_of(records));
            // Keys for the notices a failure may bring. How many are used depends on the step, so
            // the number left is not checked.
            for (int i = 0; i < 3; ++i) t.keys.press(key::esc);
            EXPECT_EQ(build_customer_index(t.app), MenuOutcome::stay);
        },
        [&](CustomerTestApp& t) {
            // Only one write fails in each run, so its notice may appear once at most.
            EXPECT_LE(testing::screens_with(t.keys, testing::e1008_row), 1);
            EXPECT_EQ(read_host_file(t.customer_path()), file_of(records));
            const std::string index = read_host_file(t.index_path());
            for (std::size_t n = 0; n < 3; ++n) {
                // An index that ends before this place gives an empty line, which placed accepts
                // as not written. The size is tested first because substr throws when it starts
                // past the end.
                const std::string line =
                    index.size() > n * index_line_size ? index.substr(n * index_line_size, 76) : "";
                EXPECT_TRUE(placed(line, line_of(static_cast<std::int32_t>(n), records[n])))
                    << "line " << n;
            }
        });
    EXPECT_GT(steps, 5);
}

// A rebuild stopped at any step leaves CUSTINDX.DAT as it was or whole and new, never a part
// of either; one failing there leaves it as it was or made of whole new lines.
TEST(BuildCustomerIndexTest, FaultAtAnyStepLeavesTheOldIndexOrTheNewOne) {
    const std::vector<CustomerRecord> records = {customer("Clark Di"), customer("Adams Bo"),
                                                 customer("Baker Cy")};
    std::string rebuilt;
    for (std::int32_t n = 0; n < 3; ++n) rebuilt += line_of(n, records[n]);
    const std::string old_index = line_of(0, customer("Old One")) + line_of(1, customer("Old Two"));
    // The run without a fault and each run with one start from the same files and keys, so that
    // step numbers mean the same operation in all of them.
    const auto prepared = [&](CustomerTestApp& t) {
        write_host_file(t.customer_path(), file_of(records));
        write_host_file(t.index_path(), old_index);
        for (int i = 0; i < 4; ++i) t.keys.press(key::esc);
    };
    long operations = 0;
    {
        CustomerTestApp t;
        prepared(t);
        build_customer_index(t.app);
        // The run without a fault must give the expected index, as its count of operations sets
        // how far the steps below go.
        ASSERT_EQ(read_host_file(t.index_path()), rebuilt);
        operations = t.files.operations();
    }
    for (const Fault fault :
         {Fault::stop, Fault::io_error, Fault::power_cut, Fault::torn_power_cut}) {
        // After a stop or a power cut nothing more is written, so only the whole old index or the
        // whole new one will do. After an I/O error the program carries on and may finish with
        // fewer lines.
        const bool cut = fault != Fault::io_error;
        for (long step = 1; step <= operations; ++step) {
            CustomerTestApp t;
            prepared(t);
            t.files.fail_at(step, fault);
            build_customer_index(t.app);
            const std::string index = read_host_file(t.index_path());
            // A read that fails ends the rebuild there: the lines before it make the index.
            const bool lines_before =
                rebuilt.starts_with(index) && index.size() % index_line_size == 0;
            // For an I/O error, an index of the first two new lines passes, and so does an empty
            // one, but two and a half lines do not.
            EXPECT_TRUE(index == old_index || (cut ? index == rebuilt : lines_before)) << step;
            EXPECT_EQ(read_host_file(t.customer_path()), file_of(records));
        }
    }
}

// The names in the folder that are INDXSRTD in some case, or begin with it (a temporary of
// the sort left behind).
std::vector<std::string> sorted_copies(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // The small letters serve only for comparing; the name is returned as the folder has it,
        // since the test checks its case. The cast to unsigned char is needed because tolower is
        // undefined for negative values.
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.starts_with("indxsrtd")) names.push_back(name);
    }
    return names;
}

// The single-line update sorts into "indxsrtd", the rebuild into "INDXSRTD": one DOS file,
// kept in whichever case it first came to exist, and read by the search in that case.
TEST(CollectNamesByLetterTest, UpdateAndRebuildShareOneSortedIndexInEitherCase) {
    const std::vector<CustomerRecord> records = {customer("Smith John"), customer("Sanders Al")};
    // The first case has no copy beforehand, so the update creates it in small letters and the
    // rebuild must keep that name. In the others the existing name must outlast both.
    for (const std::string existing : {"", "INDXSRTD", "indxsrtd"}) {
        CustomerTestApp t;
        if (!existing.empty()) write_host_file(t.folder / existing, "old");
        write_host_file(t.customer_path(), file_of(records));
        t.app.customers.current_number = 0;
        t.app.customers.record = records[0];
        ASSERT_EQ(write_index_line(t.app), 0);
        const std::string name = existing.empty() ? "indxsrtd" : existing;
        EXPECT_EQ(sorted_copies(t.folder.path()), std::vector<std::string>{name});
        // The update knows only customer 0, so its sorted copy has one line. The rebuild reads
        // both records and puts Sanders Al, customer 1, first.
        EXPECT_EQ(read_host_file(t.folder / name), line_of(0, records[0]));

        ASSERT_EQ(build_customer_index(t.app), MenuOutcome::stay);
        EXPECT_EQ(sorted_copies(t.folder.path()), std::vector<std::string>{name});
        EXPECT_EQ(read_host_file(t.folder / name), line_of(1, records[1]) + line_of(0, records[0]));

        NameLists lists;
        EXPECT_EQ(collect_names_by_letter(t.files, 's', lists), 0);
        EXPECT_EQ(found_in(lists), (std::vector<Found>{{"Sanders Al", 1}, {"Smith John", 0}}))
            << name;
    }
}

TEST(CollectNamesByLetterTest, TakesTheNamesOfOneLetterInFileOrder) {
    CustomerTestApp t;
    install("INDXSRTD", t.sorted_path());
    NameLists lists;
    const std::vector<Found> s_names = {
        {"Sanders Al", 7}, {"Smith John", 1234}, {"Smyth Ann", 3}, {"snow kim", 20}};
    // Case matters neither in the letter asked for nor in the names: "snow kim" is found with
    // both, and stays last as in the file.
    for (char letter : {'s', 'S'}) {
        EXPECT_EQ(collect_names_by_letter(t.files, letter, lists), 0);
        EXPECT_EQ(found_in(lists), s_names);
        EXPECT_TRUE(lists.entries[lists.count].name().empty()) << "ended by an empty entry";
    }
    // A later search with fewer names leaves nothing of the earlier one after its end.
    EXPECT_EQ(collect_names_by_letter(t.files, 'a', lists), 0);
    // One name now stands where four stood. The entry after it must be empty, or a reader going on
    // to the empty entry would meet Smith John again.
    EXPECT_EQ(found_in(lists), (std::vector<Found>{{"Adams Bo", 12}}));
    EXPECT_TRUE(lists.entries[1].name().empty());
    // No name for the letter gives -1, the same result as no index at all, and the lists are
    // emptied.
    EXPECT_EQ(collect_names_by_letter(t.files, 'x', lists), -1);
    EXPECT_EQ(lists.count, 0u);
    EXPECT_TRUE(lists.entries[0].name().empty());
}

TEST(CollectNamesByLetterTest, DamagedOrMissingIndexGivesWhatItSoundlyHolds) {
    struct Case {
        const char* fixture;  // nullptr: no INDXSRTD
        char letter;
        std::vector<Found> found;
    };
    const Case cases[] = {
        {nullptr, 's', {}},
        {"INDXSRTD.truncated", 's', {{"Sanders Al", 7}}},
        {"INDXSRTD.truncated", 'a', {{"Adams Bo", 12}}},
        // Smith Short's line is cut short and runs into Stone Al's, which is whole.
        {"INDXSRTD.damaged",
         's',
         {{"Sanders Al", 7}, {std::string(30, 'S'), 10}, {"Smyth Ann", 3}, {"Stone Al", 21}}},
    };
    for (const Case& c : cases) {
        CustomerTestApp t;
        if (c.fixture) install(c.fixture, t.sorted_path());
        NameLists lists;
        // The result follows from what is found: -1 for nothing, 0 as soon as one whole line is
        // usable, even if others are damaged.
        EXPECT_EQ(collect_names_by_letter(t.files, c.letter, lists), c.found.empty() ? -1 : 0);
        EXPECT_EQ(found_in(lists), c.found) << (c.fixture ? c.fixture : "none");
    }
}

TEST(CollectNamesByLetterTest, OffersTheFirst200OfALetter) {
    CustomerTestApp t;
    std::string sorted;
    // 900 lines of another letter come first, so the search has to read far into the file before
    // it meets its first name.
    for (int n = 0; n < 900; ++n) sorted += line_of(n, customer("Adams Bo"));
    for (int n = 0; n < 250; ++n) {
        // Numbers from 1000 to 1249 all have four digits, so the names sort in the same order as
        // the numbers.
        sorted += line_of(1000 + n, customer("Smith " + std::to_string(1000 + n)));
    }
    sorted += line_of(5, customer("Taylor Ed"));
    write_host_file(t.sorted_path(), sorted);

    NameLists lists;
    ASSERT_EQ(collect_names_by_letter(t.files, 's', lists), 0);
    ASSERT_EQ(lists.count, max_names_per_letter);
    for (std::size_t i = 0; i < lists.count; ++i) {
        // The 200 kept are 1000 to 1199; the last fifty Smiths are left out without an error.
        EXPECT_EQ(lists.entries[i].number, 1000 + static_cast<std::int32_t>(i));
    }
    // The empty entry that ends the list needs a place of its own, so entries must have room for
    // one more than the most names offered.
    EXPECT_EQ(lists.entries[200].name(), "");
}

}  // namespace
}  // namespace varn
