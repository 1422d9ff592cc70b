/*
 * Checks that customer records, 512 bytes each and numbered from 0, are opened, read, rewritten
 * and appended correctly, down to the bytes left on disk. A test builds a fresh CustomerTestApp,
 * puts a file in its temporary drive C:, opens it and works through t.app.customers, where
 * current_number picks the record, record carries its data and last_number tells how far the file
 * reaches. Keys have to be queued before a call that shows a failure box, and the file is closed
 * before its final bytes are compared. The last test drives CustomerFile directly, with statuses
 * in place of boxes.
 */
#include "customers/customer_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/customer_file.h"
#include "testing/customer_fixture.h"

namespace varn {
namespace {

using testing::customer;
using testing::CustomerTestApp;
using testing::file_of;
using testing::image_bytes;
using testing::read_host_file;
using testing::record_bytes;
using testing::write_host_file;

// Encoded, these fill 3 * 512 = 1536 bytes as customers 0 to 2, so 3 is the first number outside
// the file.
const std::vector<CustomerRecord> three_customers = {customer("Adams Bo"), customer("Baker Cy"),
                                                     customer("Clark Di")};

TEST(CustomerFileTest, NewInstallationGetsItsDataDirectoryAndAnEmptyFile) {
    CustomerTestApp t;
    // The fixture's constructor makes this folder, so taking it away is what turns the context
    // into a new installation. It is still empty here, which remove() needs to delete a directory.
    std::filesystem::remove(t.data_folder());
    t.app.configuration.program_path = "C:\\VARNBILL\\";
    t.app.configuration_texts = build_configuration_texts(t.app.configuration);

    ASSERT_EQ(open_customer_file(t.app), 0);
    close_customer_file(t.app);

    EXPECT_EQ(t.commands.lines(),
              (std::vector<std::string>{"C:", "cd\\", "md C:\\$$DATA ", "cd C:\\VARNBILL "}));
    EXPECT_TRUE(std::filesystem::is_regular_file(t.customer_path()));
    EXPECT_EQ(std::filesystem::file_size(t.customer_path()), 0u);
    // The last number is the count of whole records less one, so an empty file gives -1 and not 0.
    EXPECT_EQ(t.app.customers.last_number, -1);
    EXPECT_FALSE(t.keys.saw(testing::e1005_row));
}

TEST(CustomerFileTest, RecoveryLeavesTheWorkingFolderCurrentWhateverTheProgramPathNames) {
    CustomerTestApp t;
    std::filesystem::remove(t.data_folder());
    // The closing cd now names the directory that the recovery itself has just made, so it can
    // succeed and really move the current folder. That is the case in which a missing restore
    // would show.
    t.app.configuration.program_path = t.app.configuration.data_path;
    // The texts are derived from the configuration and do not follow it by themselves; without
    // this the closing cd would still name the old program path.
    t.app.configuration_texts = build_configuration_texts(t.app.configuration);
    // Taken before the opening, because the recovery's own cd commands move the current folder.
    const std::string working_folder = t.app.names.current_folder();

    ASSERT_EQ(open_customer_file(t.app), 0);
    close_customer_file(t.app);

    EXPECT_EQ(t.commands.lines().back(), "cd C:\\$$DATA ");
    EXPECT_EQ(t.app.names.current_folder(), working_folder);
    EXPECT_EQ(t.app.names.current_drive(), 'C');
}

TEST(CustomerFileTest, AnExistingFileIsOpenedWithoutRecoveryAndKeptAsItIs) {
    CustomerTestApp t;
    write_host_file(t.customer_path(), file_of(three_customers));

    ASSERT_EQ(open_customer_file(t.app), 0);
    close_customer_file(t.app);

    EXPECT_TRUE(t.commands.lines().empty());
    EXPECT_EQ(read_host_file(t.customer_path()), file_of(three_customers));
}

TEST(CustomerFileTest, LastCustomerNumberCountsWholeRecordsOnly) {
    struct Case {
        std::size_t size;
        std::int32_t last;
    };
    // Division by 512 drops the remainder: 5 * 512 + 100 = 2660 bytes hold five whole records, so
    // the last number is 4, and one byte short of six records still gives 4. With 511 bytes there
    // is no whole record and the result is -1.
    for (const Case& c : {Case{0, -1}, Case{511, -1}, Case{512, 0}, Case{5 * 512, 4},
                          Case{5 * 512 + 100, 4}, Case{6 * 512 - 1, 4}}) {
        CustomerTestApp t;
        // The filler is no valid customer, yet the opening has to succeed: the count rests on the
        // size alone, and a record's fingerprint matters only when it is read.
        write_host_file(t.customer_path(), std::string(c.size, 'x'));
        ASSERT_EQ(open_customer_file(t.app), 0);
        EXPECT_EQ(t.app.customers.last_number, c.last) << c.size;
        close_customer_file(t.app);
    }
}

TEST(CustomerFileTest, ReadsOnlyTheRecordsThatAreThere) {
    CustomerTestApp t;
    std::vector<CustomerRecord> five = three_customers;
    five.push_back(customer("Dale Ed"));
    five.push_back(customer("Eve Fay"));
    // Nine stray bytes after record 4 stand for an incomplete sixth record, which must not be
    // counted.
    write_host_file(t.customer_path(), file_of(five) + "torn tail");
    ASSERT_EQ(open_customer_file(t.app), 0);
    ASSERT_EQ(t.app.customers.last_number, 4);

    t.app.customers.current_number = 4;
    ASSERT_EQ(read_customer(t.app), 0);
    EXPECT_EQ(t.app.customers.record, five[4]);
    // Number 5 would start on the torn bytes, 6 lies wholly past the end, -1 is below the first
    // record, and the largest number is far outside the file.
    for (std::int32_t beyond : {5, 6, -1, largest_customer_number}) {
        t.app.customers.current_number = beyond;
        EXPECT_EQ(read_customer(t.app), customer_not_read) << beyond;
    }
    EXPECT_TRUE(t.keys.seen().empty()) << "no message, no key asked";
    close_customer_file(t.app);
    EXPECT_EQ(read_customer(t.app), customer_not_read) << "closed";
}

TEST(CustomerFileTest, EmptyFileHasNoCustomerZero) {
    CustomerTestApp t;
    ASSERT_EQ(open_customer_file(t.app), 0);
    // With last_number at -1 even the first customer number is past the end, so zero must not be
    // taken as valid by default.
    t.app.customers.current_number = 0;
    EXPECT_EQ(read_customer(t.app), customer_not_read);
    EXPECT_FALSE(is_valid_customer_number(t.app, 0));
    EXPECT_TRUE(t.keys.seen().empty());
}

TEST(CustomerFileTest, WrongFingerprintShowsE1011AndKeepsTheBytesRead) {
    CustomerTestApp t;
    std::string bytes = file_of(three_customers);
    // Record 1 starts at byte 512 and its fingerprint is at offsets 434 and 435, low byte first.
    // The bytes 12 34 therefore read back as 0x3412.
    bytes[512 + 434] = 0x12;  // the marker's bytes swapped: 12 34
    bytes[512 + 435] = 0x34;
    write_host_file(t.customer_path(), bytes);
    ASSERT_EQ(open_customer_file(t.app), 0);
    // The failure box waits for a key, so one is queued before the read that brings it up.
    t.keys.press(key::esc);

    t.app.customers.current_number = 1;
    EXPECT_EQ(read_customer(t.app), customer_not_read);
    EXPECT_TRUE(t.keys.saw(testing::e1011_row));
    // A refused record is still decoded into the context. Callers must go by the return value,
    // since the fields look filled in either way.
    EXPECT_EQ(t.app.customers.record.sort_name, "Baker Cy");
    EXPECT_EQ(t.app.customers.record.fingerprint, 0x3412);
}

TEST(CustomerFileTest, RewriteChangesOnlyItsRecordAndKeepsWhatNothingHereSets) {
    CustomerTestApp t;
    CustomerRecord kept = three_customers[1];
    // Patterns in the reserved areas and a stop date make a loss visible if the rewrite built the
    // record from the commonly used fields only.
    kept.reserved1.fill(0xA5);
    kept.reserved2.fill(0x5A);
    kept.stop_date = {'0', '3', '/', '0', '1', '/', '9', '3', '\0'};
    const std::string before = file_of({three_customers[0], kept, three_customers[2]});
    write_host_file(t.customer_path(), before);
    ASSERT_EQ(open_customer_file(t.app), 0);
    t.app.customers.current_number = 1;
    // The rewrite stores the whole record held in the context, so the read has to come first to
    // bring in the fields this test does not set.
    ASSERT_EQ(read_customer(t.app), 0);

    t.app.customers.record.city = "Springfield";
    t.app.customers.record.fingerprint = 0;  // set again by the write
    ASSERT_EQ(rewrite_customer(t.app), 0);
    close_customer_file(t.app);

    // The copy still has the right fingerprint, so the comparison of record 1 also proves that the
    // write replaced the zero.
    CustomerRecord expected = kept;
    expected.city = "Springfield";
    const std::string after = read_host_file(t.customer_path());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(record_bytes(after, 0), record_bytes(before, 0));
    EXPECT_EQ(record_bytes(after, 1), image_bytes(expected));
    EXPECT_EQ(record_bytes(after, 2), record_bytes(before, 2));
}

TEST(CustomerFileTest, RewriteOutsideTheFileShowsE1007AndWritesNothing) {
    // Number 3 is just past the end, where a write would lengthen the file; 4 would leave a gap as
    // well, and -1 would give a negative offset.
    for (std::int32_t number : {3, 4, -1}) {
        CustomerTestApp t;
        write_host_file(t.customer_path(), file_of(three_customers));
        ASSERT_EQ(open_customer_file(t.app), 0);
        t.keys.press(key::esc);
        t.app.customers.current_number = number;
        EXPECT_EQ(rewrite_customer(t.app), -1) << number;
        EXPECT_TRUE(t.keys.saw(testing::e1007_row)) << number;
        close_customer_file(t.app);
        EXPECT_EQ(read_host_file(t.customer_path()), file_of(three_customers)) << number;
    }
}

TEST(CustomerFileTest, AppendLandsAtTheNextWholeRecord) {
    // With the 100-byte tail the file is 1636 bytes long, but the new record belongs at 3 * 512 =
    // 1536, over the torn bytes. Placed at the physical end, it would be out of step with its
    // number.
    for (const std::string& tail : {std::string(), std::string(100, 'z')}) {
        CustomerTestApp t;
        write_host_file(t.customer_path(), file_of(three_customers) + tail);
        ASSERT_EQ(open_customer_file_for_adding(t.app), 0);
        EXPECT_EQ(t.app.customers.last_number, 2);
        t.app.customers.record = customer("Dale Ed");
        t.app.customers.record.fingerprint = 0;
        ASSERT_EQ(append_customer(t.app), 0);
        // The number is taken from the file again after the append: 2048 / 512 = 4 records, so the
        // last is 3.
        ASSERT_EQ(recompute_last_customer_number(t.app), 0);
        EXPECT_EQ(t.app.customers.last_number, 3);
        close_customer_file(t.app);

        std::vector<CustomerRecord> four = three_customers;
        four.push_back(customer("Dale Ed"));
        EXPECT_EQ(read_host_file(t.customer_path()), file_of(four)) << tail.size();
    }
}

TEST(CustomerFileTest, FileThatCannotBeOpenedGivesE1005OrE1015) {
    struct Case {
        int (*open)(App&);
        const std::string& message;
    };
    for (const Case& c : {Case{open_customer_file, testing::e1005_row},
                          Case{open_customer_file_for_adding, testing::e1015_row}}) {
        CustomerTestApp t;
        // A directory under the file's name defeats the recovery too: making the data directory
        // cannot help, so the opening fails for good and the message appears.
        std::filesystem::create_directory(t.customer_path());  // a folder in the file's place
        t.keys.press(key::esc);
        EXPECT_EQ(c.open(t.app), -1);
        EXPECT_TRUE(t.keys.saw(c.message));
        EXPECT_FALSE(t.app.customers.file.is_open());
        EXPECT_EQ(t.commands.lines().size(), 4u) << "the recovery was tried";
    }
}

TEST(CustomerFileTest, NextOpeningClosesTheHandleLeftOpen) {
    CustomerTestApp t;
    write_host_file(t.customer_path(), file_of(three_customers));
    ASSERT_EQ(open_customer_file(t.app), 0);
    // The file shrinks to one record while the first opening is still in force. A last number of 2
    // afterwards would be the count left from that opening.
    write_host_file(t.customer_path(), file_of({three_customers[0]}));
    ASSERT_EQ(open_customer_file_for_adding(t.app), 0);
    EXPECT_EQ(t.app.customers.last_number, 0) << "recomputed on opening for adding";
    close_customer_file(t.app);
    // Closing a file that is already closed must do no harm.
    close_customer_file(t.app);
    EXPECT_FALSE(t.app.customers.file.is_open());
}

// Every fault of every kind at every step of a write: either the write succeeds and the file
// holds the new record, or E1007 is shown and no other record has changed.
struct FaultCase {
    Fault fault;
    const char* name;
};
constexpr FaultCase fault_kinds[] = {{Fault::no_space, "no space"},
                                     {Fault::io_error, "I/O error"},
                                     {Fault::short_write, "short write"},
                                     {Fault::stop, "stop"}};

TEST(CustomerFileTest, FailedAppendLeavesTheRecordsBeforeItWhole) {
    // The torn tail gives the append something to deal with before or while it writes, so faults
    // can strike at that point too.
    const std::string before = file_of(three_customers) + std::string(40, 'z');
    std::vector<CustomerRecord> four = three_customers;
    four.push_back(customer("Dale Ed"));
    for (const FaultCase& kind : fault_kinds) {
        // There is no upper bound: the loop ends at the first step where the append reports
        // success, normally because the fault lies beyond its last file operation.
        for (long step = 1;; ++step) {
            CustomerTestApp t;
            write_host_file(t.customer_path(), before);
            ASSERT_EQ(open_customer_file_for_adding(t.app), 0);
            // Counting starts from the operations the opening has already used, so step 1 hits the
            // first one after it and the opening itself is not disturbed.
            t.files.fail_at(t.files.operations() + step, kind.fault);
            t.keys.press(key::esc);
            t.app.customers.record = customer("Dale Ed");
            const int result = append_customer(t.app);
            close_customer_file(t.app);
            const std::string after = read_host_file(t.customer_path());
            EXPECT_EQ(t.keys.saw(testing::e1007_row), result != 0) << kind.name << " at " << step;
            if (result == 0) {
                EXPECT_EQ(after, file_of(four)) << kind.name << " at " << step;
                break;
            }
            EXPECT_EQ(after.substr(0, 3 * 512), file_of(three_customers))
                << kind.name << " at " << step;
            // A stop leaves whatever reached the disk; any other fault takes back the bytes
            // of the record it refused.
            if (kind.fault != Fault::stop) {
                // Two results are right: 1576 bytes if the old tail is still there, or 1536 if it
                // was cut off before the new record was refused.
                EXPECT_TRUE(after == before || after == file_of(three_customers))
                    << kind.name << " at " << step;
            }
        }
    }
}

TEST(CustomerFileTest, FailedRewriteLeavesTheOtherRecordsAsTheyWere) {
    const std::string before = file_of(three_customers);
    for (const FaultCase& kind : fault_kinds) {
        for (long step = 1;; ++step) {
            CustomerTestApp t;
            write_host_file(t.customer_path(), before);
            ASSERT_EQ(open_customer_file(t.app), 0);
            t.files.fail_at(t.files.operations() + step, kind.fault);
            t.keys.press(key::esc);
            t.app.customers.current_number = 1;
            t.app.customers.record = customer("Baker Cy Junior");
            const int result = rewrite_customer(t.app);
            close_customer_file(t.app);
            const std::string after = read_host_file(t.customer_path());
            // A rewrite works in place, so the size stays at 1536 bytes whatever the fault. Record
            // 1 is compared only after a success, as a failed write may leave it partly changed.
            ASSERT_EQ(after.size(), before.size()) << kind.name << " at " << step;
            EXPECT_EQ(record_bytes(after, 0), record_bytes(before, 0));
            EXPECT_EQ(record_bytes(after, 2), record_bytes(before, 2));
            EXPECT_EQ(t.keys.saw(testing::e1007_row), result != 0) << kind.name << " at " << step;
            if (result == 0) {
                EXPECT_EQ(record_bytes(after, 1), image_bytes(customer("Baker Cy Junior")));
                break;
            }
        }
    }
}

// How month end and the reports go through every customer: the file alone, no program context,
// and a damaged record a status, not a failure box.
TEST(CustomerFileTest, ReadingEveryRecordInALoopGivesStatusesAndDrawsNothing) {
    CustomerTestApp t;
    constexpr std::int32_t count = 1000;
    constexpr std::int32_t damaged = 613;
    std::vector<CustomerRecord> records;
    for (std::int32_t n = 0; n < count; ++n) {
        records.push_back(customer("Customer " + std::to_string(n)));
    }
    records[damaged].fingerprint = 0x4321;
    write_host_file(t.customer_path(), file_of(records));
    const std::vector<std::string> screen_before = t.screen.row_texts();

    // Built on the file services alone; the context supplies only the file name, and its own
    // customer state is not used.
    CustomerFile file(t.files);
    ASSERT_EQ(file.open(t.app.configuration_texts.customer_file_name, CustomerAccess::update),
              CustomerFileStatus::ok);
    ASSERT_EQ(file.last_number(), count - 1);
    std::vector<std::int32_t> not_read;
    CustomerRecord record;
    for (std::int32_t n = 0; n < count; ++n) {
        const CustomerFileStatus status = file.read(n, record);
        if (status != CustomerFileStatus::ok) {
            EXPECT_EQ(status, CustomerFileStatus::wrong_fingerprint) << n;
            not_read.push_back(n);
        } else {
            EXPECT_EQ(record.sort_name, records[n].sort_name) << n;
        }
    }
    // The numbers run from 0 to 999, so count itself is the first one outside.
    EXPECT_EQ(file.read(count, record), CustomerFileStatus::outside_file);
    file.close();
    // Customer 0 exists, yet the closed file is what gets reported.
    EXPECT_EQ(file.read(0, record), CustomerFileStatus::not_open);

    EXPECT_EQ(not_read, std::vector<std::int32_t>{damaged});
    EXPECT_EQ(t.screen.row_texts(), screen_before);
    EXPECT_FALSE(t.popups.notice_shown());
    EXPECT_TRUE(t.keys.seen().empty()) << "no key was waited for";
}

}  // namespace
}  // namespace varn
