#include "books/payments.h"

namespace varn {

std::string payment_description(std::string_view note) {
    std::string description = "Payment";
    if (!note.empty()) description += " " + std::string(note);
    if (description.size() > entry_description_width) description.resize(entry_description_width);
    return description;
}

LedgerBalance balance_before_payment(FileServices& files, std::string_view data_path,
                                     std::string_view history_year, std::int32_t number) {
    LedgerBalance balance =
        last_balance(files, history_account_file_name(data_path, history_year, number));
    if (!nothing_left_unread(balance.status)) return balance;
    // The ledger form runs the month's dues on from the opening balance; a note says nothing.
    balance.status = for_each_entry(files, current_account_file_name(data_path, number),
                                    [&](const AccountEntry& entry) {
                                        if (!has_no_amounts(entry)) balance.cents = entry.due;
                                    });
    if (nothing_left_unread(balance.status)) balance.status = LedgerStatus::ok;
    return balance;
}

LedgerStatus PaymentsEntered::enter(FileServices& files, std::string_view data_path,
                                    std::string_view history_year, const Payment& payment) {
    const LedgerBalance before =
        balance_before_payment(files, data_path, history_year, payment.customer);
    if (!nothing_left_unread(before.status)) return before.status;
    const AccountEntry entry{.date = payment.date,
                             .description = payment_description(payment.note),
                             .paid = payment.cents,
                             .due = add_to_balance(before.cents, 0, payment.cents),
                             .tax_flag = "N"};
    const LedgerStatus written =
        append_entry(files, current_account_file_name(data_path, payment.customer), entry);
    if (written != LedgerStatus::ok) return written;
    list_.push_back({payment, entry});
    total_ = add_to_balance(total_, payment.cents, 0);
    return LedgerStatus::ok;
}

}  // namespace varn
