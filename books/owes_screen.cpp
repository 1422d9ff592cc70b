#include "books/owes_screen.h"

#include <algorithm>
#include <set>

#include "books/book_printout.h"
#include "books/books_help.h"
#include "common/money.h"
#include "common/page_driver.h"
#include "common/text.h"
#include "program/app.h"
#include "screen/window.h"

namespace varn {
namespace {

constexpr std::uint8_t list_attr = 0x1F;
constexpr std::uint8_t current_attr = 0x70;
// Row 0 the title, row 1 the column head, then the customers, the totals and the keys.
constexpr int list_top = 2;
constexpr int list_rows = 18;
constexpr std::string_view key_legend =
    "Enter:lines A:amount N:name U:number M:maintainer F:one maintainer P:print Esc";
// The widest the list frame leaves room for on 80 columns, as ledger_lines_text's lines are.
constexpr PopupPlacement ledger_place{
    .row = 2, .column = 0, .height = 17, .width = 76, .attr = 0x1F, .frame = FrameStyle::list};

// Money in eight columns without its "$", so that six amounts fit beside a name.
std::string amount(std::int32_t cents) {
    std::string text = money_text(cents);
    text.erase(text.find('$'), 1);
    return right_justify(8, text.substr(text.find_first_not_of(' ')));
}

std::string pad(std::string_view text, std::size_t width) {
    std::string padded(text.substr(0, width));
    padded.resize(width, ' ');
    return padded;
}

OwingTotals totals_of(const std::vector<Owing>& list) {
    OwingTotals sum;
    for (const Owing& owing : list) sum.add(owing.aging);
    return sum;
}

class OwesScreen {
  public:
    OwesScreen(App& app, std::vector<Owing> all)
        : app_(app), sources_(book_sources(app)), all_(std::move(all)), window_(app.screen) {
        show_all();
    }

    void run() {
        window_.set_attributes({.field = list_attr, .window = list_attr, .current = current_attr});
        window_.set_frame(FrameStyle::single, list_attr);
        window_.place(1, 0);
        window_.set_size(22, 78);
        HiddenCursor cursor(app_.screen);
        window_.open();
        for (;;) {
            draw();
            const int pressed = app_.screen.read_key();
            if (pressed == key::esc) break;
            handle(pressed);
        }
        window_.close();
    }

  private:
    void handle(int pressed) {
        const int last = static_cast<int>(shown_.size()) - 1;
        switch (pressed) {
            case key::down:
                current_ = std::min(current_ + 1, last);
                break;
            case key::up:
                current_ = std::max(current_ - 1, 0);
                break;
            case key::pgdn:
                current_ = std::min(current_ + list_rows, last);
                break;
            case key::pgup:
                current_ = std::max(current_ - list_rows, 0);
                break;
            case key::home:
                current_ = 0;
                break;
            case key::end:
                current_ = std::max(last, 0);
                break;
            case key::enter:
                if (!shown_.empty()) show_lines(shown_[static_cast<std::size_t>(current_)]);
                break;
            case key::f1:
                app_.screen.show_help(books_help_chapter, books_owes_entry);
                break;
            default:
                handle_letter(ascii_upper(static_cast<char>(pressed)));
        }
        current_ = std::clamp(current_, 0, std::max(last, 0));
        top_ = std::clamp(top_, std::max(0, current_ - list_rows + 1), current_);
    }

    void handle_letter(char letter) {
        if (letter == 'A') resort(OwingOrder::amount);
        if (letter == 'N') resort(OwingOrder::name);
        if (letter == 'U') resort(OwingOrder::number);
        if (letter == 'M') resort(OwingOrder::maintainer);
        if (letter == 'F') choose_maintainer();
        if (letter == 'P') print();
    }

    void resort(OwingOrder order) {
        order_ = order;
        sort_owing(shown_, order_);
        current_ = 0;
        top_ = 0;
    }

    void show_all() {
        shown_ = all_;
        maintainer_.reset();
        resort(order_);
    }

    void choose_maintainer() {
        std::set<std::string> names;
        for (const Owing& owing : all_) names.insert(owing.maintainer);
        std::vector<std::string> labels{"All maintainers"};
        for (const std::string& name : names) labels.push_back(name.empty() ? "(none)" : name);
        std::vector<std::string_view> choices(labels.begin(), labels.end());
        const int chosen = app_.popups.pick_list(
            "Show the customers of", choices, {.row = -1, .column = -1, .height = 10, .width = 20});
        if (chosen == 0) return;
        if (chosen == 1) return show_all();
        const std::string maintainer = *std::next(names.begin(), chosen - 2);
        shown_.clear();
        for (const Owing& owing : all_) {
            if (owing.maintainer == maintainer) shown_.push_back(owing);
        }
        maintainer_ = maintainer;
        resort(order_);
    }

    void show_lines(const Owing& owing) {
        YearLedger ledger;
        read_year_ledger(sources_, two_digit_year(sources_.today.year), owing.number, true, ledger);
        app_.popups.text_window(
            "Ledger of the year, customer " + std::to_string(owing.number) + " " + owing.name,
            ledger_lines_text(ledger), ledger_place);
    }

    void print() {
        print_owing_list(sources_, shown_, maintainer_, app_.printer);
        app_.popups.message_box("The list is printed.", {});
    }

    void draw() {
        window_.clear_area();
        std::string title = "WHO OWES WHAT, " + sources_.today_text;
        if (maintainer_) title += ", customers of " + *maintainer_;
        put_row(0, title, list_attr);
        put_row(1, owing_column_head(), list_attr);
        const int first = top_;
        for (int row = 0; row < list_rows; ++row) {
            const auto at = static_cast<std::size_t>(first + row);
            if (at >= shown_.size()) break;
            const Owing& owing = shown_[at];
            put_row(list_top + row,
                    owing_line(owing.number, owing.name, owing.aging.balance, owing.aging.columns),
                    first + row == current_ ? current_attr : list_attr);
        }
        if (shown_.empty()) put_row(list_top, "Nobody here owes anything.", list_attr);
        const OwingTotals sum = totals_of(shown_);
        put_row(list_top + list_rows, owing_line(-1, "Total", sum.balance, sum.columns), list_attr);
        put_row(list_top + list_rows + 1, std::string(key_legend), list_attr);
        window_.set_scroll_markers(first > 0, first + list_rows < static_cast<int>(shown_.size()));
    }

    void put_row(int row, const std::string& text, std::uint8_t attr) {
        for (int column = 0; column < window_.width(); ++column) {
            const auto at = static_cast<std::size_t>(column);
            window_.put(row, column, at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ',
                        attr);
        }
    }

    App& app_;
    BookSources sources_;
    std::vector<Owing> all_;
    std::vector<Owing> shown_;
    OwingOrder order_ = OwingOrder::amount;
    std::optional<std::string> maintainer_;
    int current_ = 0;
    int top_ = 0;  // the entry on the first row
    Window window_;
};

}  // namespace

std::string owing_line(std::int32_t number, std::string_view name, std::int32_t balance,
                       const AgeCents& columns) {
    std::string line = number < 0 ? std::string(5, ' ') : right_justify(5, std::to_string(number));
    line += ' ';
    line += pad(name, 17);
    line += ' ';
    line += amount(balance);
    for (const std::int32_t cents : columns) {
        line += ' ';
        line += amount(cents);
    }
    return line;
}

std::string owing_column_head() {
    std::string head = right_justify(5, "No.") + ' ' + pad("Name", 17);
    for (const char* label : {"Balance", "This mo.", "1-30", "31-60", "61-90", "Over 90"}) {
        head += ' ';
        head += right_justify(8, label);
    }
    return head;
}

void print_owing_list(const BookSources& sources, const std::vector<Owing>& shown,
                      const std::optional<std::string>& maintainer, Printer& printer) {
    std::vector<std::string> lines;
    for (const Owing& owing : shown) {
        lines.push_back(
            owing_line(owing.number, owing.name, owing.aging.balance, owing.aging.columns));
    }
    const OwingTotals sum = totals_of(shown);
    lines.push_back(owing_line(-1, "Total", sum.balance, sum.columns));
    std::string title = "WHO OWES WHAT";
    if (maintainer) title += ", " + *maintainer;
    print_book_lines(sources, {title, owing_column_head()}, lines, printer);
}

std::string ledger_lines_text(const YearLedger& ledger) {
    std::string text;
    EntryPlace place = EntryPlace::history;
    text += "-- history of the year --\n";
    for (const YearEntry& line : ledger.entries) {
        if (line.place != place) {
            place = line.place;
            text += "-- this month --\n";
        }
        const AccountEntry& entry = line.entry;
        // The due's money text is 12 wide for a credit and starts with blanks: no gap before it.
        text += format_text("%-8.8s %-35.35s %9s %9s%12s\n", entry.date.c_str(),
                            entry.description.c_str(), money_text(entry.billed).c_str(),
                            money_text(entry.paid).c_str(), money_text(entry.due).c_str());
    }
    if (ledger.entries.empty()) text += "No entries this year.\n";
    return text;
}

MenuOutcome show_who_owes(App& app) {
    app.popups.notice("Reading the ledgers of every customer ...", {.width = 30});
    app.screen.refresh();
    std::vector<Owing> list = owing_list(book_sources(app));
    app.popups.remove_notice();
    OwesScreen(app, std::move(list)).run();
    return MenuOutcome::stay;
}

}  // namespace varn
