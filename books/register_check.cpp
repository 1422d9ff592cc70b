/*
 * Walks BILLS.REG once, in its own order, and hands each fault to the callback as it is met. For a
 * whole line it first compares the kept bytes, then holds the invoice number against the previous
 * one to find gaps and against its last use to find doubles. The number tests rest on a running
 * count of numbers taken, so lines must be seen in register order.
 */
#include "books/register_check.h"

#include <optional>
#include <vector>

#include "records/bill_archive.h"
#include "records/invoice_number.h"

namespace varn {
namespace {

// With numbers from 10001 to 99999 this is 89999.
constexpr std::int32_t numbers_in_cycle = last_invoice_number - first_invoice_number + 1;

bool in_cycle(std::int32_t number) {
    return number >= first_invoice_number && number <= last_invoice_number;
}

// How far on from `from` the number is, going round the cycle.
std::int32_t steps_on(std::int32_t from, std::int32_t to) {
    // Both numbers must lie in the cycle, or the sum could be negative. From 99998 to 10002 it is
    // (10002 - 99998 + 89999) % 89999 = 3.
    return (to - from + numbers_in_cycle) % numbers_in_cycle;
}

// The first number's predecessor is the last one, so a gap that ends at the turn of the cycle is
// told with the right end.
std::int32_t number_before(std::int32_t number) {
    return number <= first_invoice_number ? last_invoice_number : number - 1;
}

std::string numbers_text(std::int32_t first, std::int32_t last) {
    return first == last ? "Invoice number " + std::to_string(first) + " has"
                         : "Invoice numbers " + std::to_string(first) + " to " +
                               std::to_string(last) + " have";
}

}  // namespace

void check_bill_register(const BookSources& sources,
                         const std::function<void(const Finding&)>& found) {
    // Numbers taken so far, in the order of the register (a gap's numbers counted as taken),
    // and where each number was last taken: a number may come again only once the whole cycle
    // has been taken since.
    struct Taken {
        long count = 0;  // 0: not yet
        long line = 0;
    };
    // Indexed by the invoice number itself, hence the one extra element; the places below the
    // first number stay unused.
    std::vector<Taken> taken(static_cast<std::size_t>(last_invoice_number) + 1);
    long count = 0;
    std::optional<std::int32_t> previous;
    std::string bytes;
    const ArchiveStatus status =
        for_each_kept_bill(sources.files, sources.data_path, [&](const KeptBill* bill, long line) {
            const std::string where = "Line " + std::to_string(line) + " of BILLS.REG";
            if (bill == nullptr) {
                found({FaultKind::bill_not_kept, -1,
                       where + " is not whole: it names no bill, and its invoice number is "
                               "not counted."});
                // Neither count nor previous moves, so the next whole line is compared with the
                // one before this.
                return;
            }
            if (read_kept_bill(sources.files, sources.data_path, *bill, bytes) !=
                ArchiveStatus::ok) {
                found({FaultKind::bill_not_kept, bill->customer,
                       where + " (invoice " + std::to_string(bill->invoice) +
                           "): " + bill_archive_name("", bill->month) +
                           " does not hold the bill's bytes as they were kept."});
            }
            const std::int32_t number = bill->invoice;
            // A number outside the cycle would index past the table or upset the step arithmetic,
            // so it takes no part in the number tests.
            if (!in_cycle(number)) return;
            if (previous) {
                const std::int32_t expected = following_invoice_number(*previous);
                const std::int32_t ahead = steps_on(expected, number);
                // More than half a cycle ahead is taken as a step back. After 10010, number 10013
                // is 2 ahead and 10011 to 10012 are told; a second 10010 is 89998 ahead and is
                // left to the test for doubles.
                if (ahead != 0 && ahead < numbers_in_cycle / 2) {
                    found({FaultKind::invoice_gap, -1,
                           numbers_text(expected, number_before(number)) +
                               " no bill in BILLS.REG: taken, and no bill kept for them."});
                    count += ahead;
                }
            }
            ++count;
            Taken& before = taken[static_cast<std::size_t>(number)];
            // A number taken at count 1 may return at count 90000, a full 89999 later; at any
            // count before that it is a double.
            if (before.count != 0 && count - before.count < numbers_in_cycle) {
                found({FaultKind::invoice_twice, bill->customer,
                       "Invoice number " + std::to_string(number) +
                           " is on two bills of BILLS.REG, lines " + std::to_string(before.line) +
                           " and " + std::to_string(line) + "."});
            }
            // Stored after a double too, so a third use names the second line, not the first.
            before = {count, line};
            previous = number;
        });
    if (status == ArchiveStatus::unreadable) {
        found({FaultKind::bill_not_kept, -1, "BILLS.REG cannot be read to its end."});
    }
}

}  // namespace varn
