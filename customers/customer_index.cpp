#include "customers/customer_index.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "customers/customer_file.h"
#include "shell/app.h"
#include "shell/failure.h"
#include "shell/main_screen.h"

namespace varn {
namespace {

constexpr long line_size = static_cast<long>(index_line_size);
// INDXSRTD is read in whole lines, this many at a time, into a buffer on the stack: a lookup
// allocates nothing.
constexpr std::size_t lines_per_read = 256;

constexpr std::string_view open_failed = "OPEN FOR SORTIN.DAT FAILED";
constexpr std::string_view being_created = "The Index for the customer file is being created.";

void close_index(App& app) {
    if (!app.customer_index.file) return;
    app.customer_index.file->close();
    app.customer_index.file.reset();
}

// The current customer's line at its place in the open index file. Empty when it cannot be
// placed: a number the line cannot hold, or a failed seek.
std::optional<IndexLine> place_line(App& app) {
    const CustomerState& customers = app.customers;
    std::optional<IndexLine> line = build_index_line(customers.current_number, customers.record);
    if (!line) return std::nullopt;
    const long offset = static_cast<long>(customers.current_number) * line_size;
    if (app.customer_index.file->seek(offset, Whence::start) != offset) return std::nullopt;
    return line;
}

bool write_line(App& app, const IndexLine& line) {
    return app.customer_index.file->write(line.data(), line.size()) == line_size;
}

}  // namespace

int write_index_line(App& app) {
    close_index(app);
    const std::string& index_name = app.configuration_texts.index_file_name;
    app.customer_index.file = app.files.open(index_name, OpenMode::write_keep);
    const std::optional<IndexLine> line = app.customer_index.file ? place_line(app) : std::nullopt;
    if (!line) {
        close_index(app);
        report_failure(app.popups, messages::e1009);
        return -1;
    }
    if (!write_line(app, *line)) report_failure(app.popups, messages::e1008);
    close_index(app);
    app.commands.run("SORT /+10 <" + index_name + " >indxsrtd ");
    return 0;
}

int build_customer_index(App& app) {
    CustomerState& customers = app.customers;
    // Without the customer file the rebuild finds no record and leaves an empty index.
    open_customer_file(app);
    close_index(app);
    const std::string& index_name = app.configuration_texts.index_file_name;
    app.customer_index.file = app.files.open(index_name, OpenMode::create);
    if (!app.customer_index.file) {
        close_customer_file(app);
        app.popups.notice_until_key(open_failed, {});
        return 0;
    }
    customers.current_number = 0;
    app.popups.notice(being_created, {});
    // Each line goes to its own place, so a line lost to a failed write leaves the others
    // where they belong. A disk that refuses one line refuses the rest: one message is enough.
    bool write_failed = false;
    while (read_customer(app) == 0) {
        const std::optional<IndexLine> line = place_line(app);
        if ((!line || !write_line(app, *line)) && !write_failed) {
            write_failed = true;
            report_failure(app.popups, messages::e1008);
            app.popups.notice(being_created, {});  // the failure box took it away
        }
        if (++customers.current_number > customers.last_number) break;
    }
    app.popups.remove_notice();
    close_customer_file(app);
    close_index(app);
    app.commands.run("SORT /+10 <" + index_name + " >INDXSRTD");
    draw_main_screen(app.screen);
    return 0;
}

int collect_names_by_letter(FileServices& files, char letter, NameLists& lists) {
    lists.count = 0;
    lists.entries[0] = NameEntry{};
    const std::unique_ptr<File> file = files.open("INDXSRTD", OpenMode::read);
    if (!file) return -1;
    std::array<std::uint8_t, lines_per_read * index_line_size> buffer;
    while (lists.count < max_names_per_letter) {
        const long got = file->read(buffer.data(), buffer.size());
        if (got <= 0) break;
        // A read returns whole lines but at the end of the file, whose incomplete last line
        // is no line.
        add_names_from_index(std::span(buffer).first(static_cast<std::size_t>(got)), letter, lists);
        if (got < static_cast<long>(buffer.size())) break;
    }
    file->close();
    return lists.count > 0 ? 0 : -1;
}

}  // namespace varn
