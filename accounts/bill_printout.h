#pragma once
// The printed bill: the first page head with the customer's address, the column head, the
// previous balance, one or two lines per entry of the current account file, the monthly
// charge, and the closing sentence with the month's message. A page is full at line 57; the
// bill then goes on on a continuation page. Amounts are cents.
//
//   BillPrintout bill(printer, texts, {.number = 42, .customer = record, .invoice = 10001});
//   bill.print_opening(previous_balance);
//   for (const AccountEntry& entry : entries) bill.print_entry(entry);
//   bill.print_monthly_charge(record.monthly_charge);
//   bill.print_closing();
#include <array>
#include <cstdint>
#include <string>

#include "common/page_driver.h"
#include "common/page_head.h"
#include "platform/printer.h"
#include "records/account_entry.h"
#include "records/customer_record.h"

namespace varn {

using MessageLines = std::array<std::string, 4>;

// What every bill of one run prints alike.
struct BillTexts {
    ReportHeading heading{};
    std::string today{};        // "03/15/93"
    std::string due_date{};     // "April 15, 1993"
    std::string charge_text{};  // "Monthly Pool Care for MAR"
    MessageLines message{};
    bool message_on = false;  // the message closes the bill too, not only its full pages
};

// Who a bill is for.
struct BillAddressee {
    std::int32_t number = 0;
    const CustomerRecord& customer;
    std::int32_t invoice = 0;
};

// Prints the foot of the full page (the message lines, entered or not) and the head of the
// next page, whose line count starts at 14.
void start_continuation_page(PageDriver& pages, std::int32_t invoice, std::int32_t customer_number,
                             const ReportHeading& heading, const MessageLines& message,
                             const std::string& customer_name, const std::string& today);

class BillPrintout {
  public:
    BillPrintout(Printer& printer, const BillTexts& texts, BillAddressee addressee);

    // The first page head, the column head and the previous-balance line.
    void print_opening(std::int32_t previous_balance);
    // A payment (paid above 0) as a credit line and the thanks, then a charge (billed not 0)
    // as a charge line; a note or a negative payment prints nothing.
    void print_entry(const AccountEntry& entry);
    // The month's service charge with today's date and the charge text.
    void print_monthly_charge(std::int32_t charge);
    // The credit, amount due or paid-up sentence, the message when on, and the form feed.
    void print_closing();

    // The balance the bill has reached.
    std::int32_t total() const { return total_; }

  private:
    void print_counted_charge(const std::string& date, const std::string& description,
                              std::int32_t charge);

    const BillTexts& texts_;
    BillAddressee addressee_;
    PageDriver pages_;
    std::int32_t total_ = 0;
};

}  // namespace varn
