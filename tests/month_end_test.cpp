// End of month update as the operator sees it: a notice for each customer, the customers not
// closed, then the month-end backup.
#include "accounts/month_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "screen/keys.h"
#include "testing/ledger_fixture.h"

namespace varn {
namespace {

using testing::charges;
using testing::LedgerTestApp;

// Keeps rows 18 to 20 of the screen as they stood when each command began.
class ScreenAtCommands : public CommandRunner {
  public:
    ScreenAtCommands(const TextScreen& screen, CommandRunner& next)
        : screen_(screen), next_(next) {}
    CommandResult run(const std::string& line) override {
        seen_.push_back({screen_.row_text(18), screen_.row_text(19), screen_.row_text(20)});
        return next_.run(line);
    }
    const std::vector<std::vector<std::string>>& seen() const { return seen_; }

  private:
    const TextScreen& screen_;
    CommandRunner& next_;
    std::vector<std::vector<std::string>> seen_;
};

struct MonthEndApp : LedgerTestApp {
    MonthEndApp() {
        app.dates = date_parts(clock);
        app.configuration.diskette_drive = "A";
        add_customers(3);
        for (int n = 0; n <= 2; ++n) write(current_account_file_name("", n), charges(n + 1));
    }
};

TEST(MonthEndUpdate, NamesEachCustomerInTurnOnRow18ThenAsksForTheBackupDiskettes) {
    MonthEndApp t;
    ScreenAtCommands watched(t.screen, t.interpreter);
    App app{t.context.services(t.printer, watched)};
    app.dates = t.app.dates;
    app.configuration = t.app.configuration;
    app.configuration_texts = t.app.configuration_texts;
    t.keys.press({key::esc, 'x'});  // No to the diskettes, any key for the advice

    EXPECT_FALSE(month_end_update(app));

    // One DEL for each customer, each just after its notice.
    ASSERT_EQ(watched.seen().size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // The notice's text is inside its frame: one row down, one column in. The customer
        // before's notice is gone.
        const std::string& row = watched.seen()[n][1];
        const std::size_t column = n % 2 == 0 ? 6 : 46;
        EXPECT_EQ(row.substr(column, 25), "Checking File  00000" + std::to_string(n) + ".CUR");
        EXPECT_EQ(row.find("Checking File"), column);
        EXPECT_EQ(row.rfind("Checking File"), column);
    }
    EXPECT_FALSE(t.popups.notice_shown());
    EXPECT_TRUE(t.keys.saw("formatted ODD"));
    EXPECT_EQ(t.read("93000002.HIS"), charges(3));
    EXPECT_FALSE(std::filesystem::exists(t.host("000002.CUR")));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(MonthEndUpdate, TellsWhichCustomersWereNotClosedBeforeTheBackup) {
    MonthEndApp t;
    std::filesystem::create_directory(t.host("93000001.HIS"));
    t.keys.press({key::esc, key::esc, 'x'});
    month_end_update(t.app);
    EXPECT_TRUE(t.keys.saw("These customers were not closed"));
    EXPECT_TRUE(t.keys.saw("000001"));
    EXPECT_EQ(t.read("000001.CUR"), charges(2));
    EXPECT_TRUE(t.keys.saw("formatted ODD"));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(MonthEndUpdate, AJournalThatCannotBeReadStopsItBeforeAnythingIsClosed) {
    MonthEndApp t;
    std::filesystem::create_directory(t.host("MONTHEND.JNL"));
    t.keys.press(key::esc);
    month_end_update(t.app);
    EXPECT_TRUE(t.keys.saw("was closed. Check the data folder"));
    EXPECT_EQ(t.read("000002.CUR"), charges(3));
    EXPECT_TRUE(t.commands.lines().empty());
    EXPECT_EQ(t.keys.remaining(), 0u);
}

// A data folder that cannot be read once made the month end close nobody and say nothing.
TEST(MonthEndUpdate, ACustomerFileThatCannotBeOpenedIsToldAndNothingIsClosed) {
    MonthEndApp t;
    t.app.customers.last_number = 2;  // as the start-up found it
    std::filesystem::remove(t.customer_path());
    std::filesystem::create_directory(t.customer_path());
    t.keys.press(key::esc);
    EXPECT_FALSE(month_end_update(t.app));
    EXPECT_TRUE(t.keys.saw(testing::e1005_row));
    EXPECT_EQ(t.read("000002.CUR"), charges(3));
    EXPECT_FALSE(std::filesystem::exists(t.host("93000000.HIS")));
    EXPECT_FALSE(t.keys.saw("formatted ODD"));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

// Customers added since the start-up are closed too: the file tells how many there are.
TEST(MonthEndUpdate, ClosesEveryCustomerTheFileHoldsNow) {
    MonthEndApp t;
    t.app.customers.last_number = 0;
    t.keys.press({key::esc, 'x'});
    month_end_update(t.app);
    EXPECT_EQ(t.read("93000002.HIS"), charges(3));
    EXPECT_FALSE(std::filesystem::exists(t.host("000002.CUR")));
}

}  // namespace
}  // namespace varn
