#include "reports/customer_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>

#include "common/page_driver.h"
#include "common/printer_codes.h"
#include "common/text.h"
#include "program/app.h"
#include "program/failure.h"
#include "records/index_line.h"
#include "reports/customer_choice.h"

namespace varn {
namespace {

constexpr int customers_per_page = 49;
constexpr std::string_view list_tab_stops = printer_code::horizontal_tab_stops<13, 43, 51, 61>;
constexpr std::string_view column_heads = "Customer\tName\tActive\tStop Date\tPhone\n\r";

constexpr std::string_view please_wait = "Please wait...";
constexpr PopupPlacement please_wait_place{.row = 6, .column = 30};
constexpr std::string_view write_failed_notice = "Could not write that record.\nPlease try again.";

struct WorkFile {
    std::string leaf;  // "NOINDX.DAT"
    std::string name;  // with the data path
};

void tell_not_opened(Popups& popups, const WorkFile& file) {
    popups.notice_until_key("File " + file.leaf + "\ncan not be opened", {});
}

std::unique_ptr<File> create_work_file(App& app, const WorkFile& file) {
    std::unique_ptr<File> created = app.files.open(file.name, OpenMode::work_file);
    if (!created) tell_not_opened(app.popups, file);
    return created;
}

void close(std::unique_ptr<File>& file) {
    if (file) file->close();
    file.reset();
}

// The title is printed in double width: SO in place of its leading blank.
std::string list_title(std::string_view kind) {
    std::string title =
        format_text(" %.*s Customer Report", static_cast<int>(kind.size()), kind.data());
    title[0] = printer_code::so;
    return title;
}

// A list's page head, put together once: all of it but the page number is the same on every
// page, and a list of 100,000 customers has some 2,000 pages.
class ListPageHead {
  public:
    ListPageHead(std::string_view kind, const ReportHead& head)
        : before_number_(report_page_head(head.heading) + "\n\r" + list_title(kind) + " " +
                         std::string(head.today) + " Page ") {
        after_number_ = "\n\r\n";
        after_number_ += list_tab_stops;
        after_number_ += column_heads;
    }

    void print(PageDriver& pages) const {
        std::array<char, 16> number;
        const char* end =
            std::to_chars(number.data(), number.data() + number.size(), pages.page()).ptr;
        pages.write(before_number_);
        pages.write({number.data(), static_cast<std::size_t>(end - number.data())});
        pages.write(after_number_);
    }

  private:
    std::string before_number_;
    std::string after_number_;
};

// A text copied at its slot's whole width, a copy of fixed size that costs less than one of
// the text's own length; the next piece goes where the text ends. The text is a view of a whole
// line, so its slot lies within the line.
template <std::size_t slot_width>
char* put_slot(char* end, std::string_view text) {
    std::memcpy(end, text.data(), slot_width);
    return end + text.size();
}

// The longest line a list prints: the slots' widths bound it.
constexpr std::size_t longest_list_line = 2 * index_line_size;

// The line "%-10s\t%s\t     %s\t%s \t%s\n\r" put together at end without formatting, as a
// list prints one for every customer; returns where it ends.
char* put_customer_line(char* end, std::span<const std::uint8_t, index_line_size> line) {
    const IndexEntry entry = parse_whole_index_line(line);
    const auto put = [&end](std::string_view piece) {
        end = std::copy(piece.begin(), piece.end(), end);
    };
    end = put_slot<index_number_width>(end, entry.number_text);
    end = std::fill_n(end, 10 - std::min<std::size_t>(entry.number_text.size(), 10), ' ');
    put("\t");
    end = put_slot<sort_name_width>(end, entry.sort_name);
    put("\t     ");
    if (entry.active != '\0') *end++ = entry.active;
    put("\t");
    end = put_slot<index_stop_date_width>(end, entry.stop_date);
    put(" \t");
    end = put_slot<index_telephone_width>(end, entry.telephone);
    put("\n\r");
    return end;
}

// Opens a split list again and prints it; false when it cannot be opened.
bool print_list_file(App& app, const WorkFile& file, std::string_view kind) {
    IndexLineReader lines(app.files);
    if (lines.open(file.name) != IndexStatus::ok) {
        tell_not_opened(app.popups, file);
        return false;
    }
    print_customer_list(app.printer, lines, kind,
                        {.heading = app.configuration_texts.heading, .today = app.dates.today});
    return true;
}

// SORTOUT.DAT split into the two lists; false when the report ends there, told.
bool split_sorted_index(App& app, const std::string& sorted_name, const WorkFile& active_file,
                        const WorkFile& inactive_file) {
    IndexLineReader sorted(app.files);
    if (sorted.open(sorted_name) != IndexStatus::ok) {
        show_message(app.popups, Message::e1016);
        return false;
    }
    std::unique_ptr<File> inactive = create_work_file(app, inactive_file);
    std::unique_ptr<File> active = inactive ? create_work_file(app, active_file) : nullptr;
    const bool created = active != nullptr;
    if (created && split_by_active(sorted, *active, *inactive) == SplitResult::write_failed) {
        app.popups.notice_until_key(write_failed_notice, {});
    }
    close(active);
    close(inactive);
    return created;
}

}  // namespace

SplitResult split_by_active(IndexLineReader& sorted, File& active, File& inactive) {
    GatheredWrites active_lines(&active);
    GatheredWrites inactive_lines(&inactive);
    // Lines of one list that follow each other in what was read go to it in one write.
    GatheredWrites* run_to = nullptr;
    const char* run_start = nullptr;
    const char* run_end = nullptr;
    const auto write_run = [&] {
        if (run_to != nullptr) {
            run_to->write({run_start, static_cast<std::size_t>(run_end - run_start)});
        }
        const bool written = run_to == nullptr || run_to->good();
        run_to = nullptr;  // the next piece read starts a run of its own
        return written;
    };
    const bool split = for_each_index_line(
        sorted,
        [&](std::span<const std::uint8_t> line) {
            const char flag = ascii_upper(index_line_active(line));
            GatheredWrites* to = flag == 'Y'   ? &active_lines
                                 : flag == 'N' ? &inactive_lines
                                               : nullptr;
            const auto start = reinterpret_cast<const char*>(line.data());
            if (to != run_to || start != run_end) {
                if (!write_run()) return false;
                run_to = to;
                run_start = start;
            }
            run_end = start + line.size();
            return true;
        },
        write_run);
    // Both lists are written out whatever failed: the lines gathered for the other list were
    // split and belong in it.
    const bool active_written = active_lines.flush();
    const bool inactive_written = inactive_lines.flush();
    return split && active_written && inactive_written ? SplitResult::done
                                                       : SplitResult::write_failed;
}

void print_customer_list(Printer& printer, IndexLineReader& lines, std::string_view kind,
                         const ReportHead& head) {
    const ListPageHead page_head(kind, head);
    GatheringPrinter gathered(printer);
    PageDriver pages(gathered, {.limit = customers_per_page});
    // A page's lines are put together and printed at once.
    std::array<char, customers_per_page * longest_list_line> page_lines;
    char* end = page_lines.data();
    const auto print_page_lines = [&](PageDriver& to) {
        to.write({page_lines.data(), static_cast<std::size_t>(end - page_lines.data())});
        end = page_lines.data();
    };
    pages.on_page_full([&](PageDriver& full) {
        print_page_lines(full);
        full.write("\f");
        full.next_page();
        full.set_line_count(0);
        page_head.print(full);
    });
    page_head.print(pages);
    for_each_index_line(lines, [&](std::span<const std::uint8_t> line) {
        if (page_lines.end() - end < static_cast<long>(longest_list_line)) print_page_lines(pages);
        end = put_customer_line(end, line.first<index_line_size>());
        pages.count_line();
        return true;
    });
    print_page_lines(pages);
    pages.write("\f");
}

MenuOutcome print_customer_report(App& app) {
    const std::string& data_path = app.configuration.data_path;
    const WorkFile inactive_file{"NOINDX.DAT", data_path + "NOINDX.DAT"};
    const WorkFile active_file{"YESINDX.DAT", data_path + "YESINDX.DAT"};
    const std::string sorted_name = data_path + "SORTOUT.DAT";
    app.commands.run("SORT /+10 <" + app.configuration_texts.index_file_name + "  >" + sorted_name +
                     "  ");
    app.popups.notice(please_wait, please_wait_place);

    if (!split_sorted_index(app, sorted_name, active_file, inactive_file)) {
        return MenuOutcome::stay;
    }
    app.popups.remove_notice();

    const CustomerChoice choice = choose_customers(app.popups);
    if (choice != CustomerChoice::active_only) {
        if (!print_list_file(app, inactive_file, "Inactive")) return MenuOutcome::stay;
    }
    if (choice != CustomerChoice::inactive_only) print_list_file(app, active_file, "Active");
    app.printer.end_job();
    return MenuOutcome::stay;
}

}  // namespace varn
