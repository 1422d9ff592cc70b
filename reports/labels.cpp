#include "reports/labels.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>

#include "common/printer_codes.h"
#include "common/text.h"
#include "customers/customer_access.h"
#include "customers/index_build.h"
#include "program/app.h"
#include "records/customer_file.h"

namespace varn {
namespace {

constexpr std::string_view labels_aligned =
    "When you have finished aligning the LABELS in the printer";
constexpr std::string_view paper_aligned =
    "When you have finished aligning the\nPAPER   \n in the printer";

constexpr char page_length_command = 67;
constexpr int label_page_length = 6;
constexpr int paper_page_length = 66;

void set_page_length(PageDriver& pages, int lines) {
    pages.print("%c%c%c", printer_code::esc, page_length_command, lines);
}

bool has_second_street(std::string_view street2) {
    return street2.substr(0, 6).find_first_not_of(' ') != std::string_view::npos;
}

// The number text of an index line as a number: leading blanks skipped, digits up to the
// first other character.
std::int32_t line_customer_number(std::string_view number_text) {
    std::array<char, 16> text{};
    number_text.copy(text.data(), text.size() - 1);
    const long number = std::strtol(text.data(), nullptr, 10);
    constexpr long largest = std::numeric_limits<std::int32_t>::max();
    constexpr long least = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(number > largest ? largest : number < least ? least : number);
}

}  // namespace

bool label_wanted(CustomerChoice choice, std::string_view active) {
    switch (choice) {
        case CustomerChoice::active_only:
            return active == "Y";
        case CustomerChoice::inactive_only:
            return active == "N";
        case CustomerChoice::all:
            break;
    }
    return true;
}

// A label is formatted and sent at once; the second street has its line only when it holds a
// text.
void print_label(PageDriver& pages, const CustomerRecord& record) {
    const bool second = has_second_street(record.street2);
    pages.print("    %s\r\n    %s\r\n%s%s%s    %s %s  %s\n\r\f", record.name.c_str(),
                record.street1.c_str(), second ? "    " : "", second ? record.street2.c_str() : "",
                second ? "\r\n" : "", record.city.c_str(), record.state.c_str(),
                record.zip.c_str());
}

// The labels go to the printer in blocks, all of them passed on before the paper is changed.
void print_wanted_labels(App& app, IndexLineReader& index, CustomerChoice choice) {
    GatheringPrinter gathered(app.printer);
    PageDriver pages(gathered, {});
    CustomerState& customers = app.customers;
    for_each_index_line(index, [&](std::span<const std::uint8_t> line) {
        customers.current_number = line_customer_number(parse_index_line(line).number_text);
        if (read_customer(app) != 0) return false;
        trim_trailing_blanks(customers.record.state);
        if (label_wanted(choice, customers.record.active)) print_label(pages, customers.record);
        return true;
    });
}

MenuOutcome print_labels(App& app) {
    build_customer_index(app);
    open_customer_file(app);
    PageDriver pages(app.printer, {});
    {
        IndexLineReader index(app.files);
        const bool opened = index.open(app.configuration_texts.index_file_name) == IndexStatus::ok;
        // The rebuild tells once more why there is no index; no label can be printed then.
        if (!opened) build_customer_index(app);

        const CustomerChoice choice = choose_customers(app.popups);
        app.popups.message_box(labels_aligned, {});
        set_page_length(pages, label_page_length);
        if (opened) print_wanted_labels(app, index, choice);
    }
    close_customer_file(app);
    app.popups.message_box(paper_aligned, {});
    set_page_length(pages, paper_page_length);
    app.printer.end_job();
    return MenuOutcome::stay;
}

}  // namespace varn
