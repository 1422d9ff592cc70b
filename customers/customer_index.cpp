/*
 * Keeps the index of customers in step with the customer file and looks names up by first letter.
 * Lines go to the unsorted index, either one in place through CustomerIndex or all of them through
 * IndexRebuild; the SORT command then makes INDXSRTD from it, which collect_names_by_letter reads
 * through IndexLineReader. The sort therefore has to follow the writing, and a lookup sees a
 * change only once it has run.
 */
#include "customers/customer_index.h"

#include <algorithm>
#include <string_view>

#include "shell/app.h"
#include "shell/failure.h"
#include "shell/main_screen.h"

namespace varn {
namespace {

constexpr long line_size = static_cast<long>(index_line_size);

constexpr std::string_view open_failed = "OPEN FOR SORTIN.DAT FAILED";
constexpr std::string_view being_created = "The Index for the customer file is being created.";
constexpr std::string_view not_sorted =
    "The customer index could not be sorted;\nchoose Index build for customer file\nso that a "
    "letter finds every customer.\n\nPress any key to Continue.";

// The length of the file cut back to whole lines; a file without a size is left alone.
void cut_to_whole_lines(File& file) {
    // A size of 190 leaves 38 bytes over two lines of 76 and is cut to 152.
    const long size = file.size();
    if (size >= 0 && size % line_size != 0) file.truncate(size - size % line_size);
}

void sort_index(App& app, const std::string& command_line) {
    run_command_or_tell(app.commands, app.popups, command_line, not_sorted);
}

}  // namespace

IndexStatus CustomerIndex::write_line(const std::string& index_name, std::int32_t number,
                                      const CustomerRecord& record) {
    const std::unique_ptr<File> file = files_.open(index_name, OpenMode::write_keep);
    const std::optional<IndexLine> line = build_index_line(number, record);
    const long offset = static_cast<long>(number) * line_size;
    if (!file || !line || file->seek(offset, Whence::start) != offset) {
        if (file) file->close();
        return IndexStatus::cannot_place;
    }
    IndexStatus status = IndexStatus::ok;
    if (file->write(line->data(), line->size()) != line_size) {
        // A short line at the end would run into the next one written, and the sort would
        // carry the two as one.
        cut_to_whole_lines(*file);
        status = IndexStatus::write_failed;
    }
    file->close();
    return status;
}

IndexRebuild::IndexRebuild(FileServices& files, const std::string& index_name) {
    // A folder of that name would take the lines and refuse them only at the end.
    const std::unique_ptr<File> old = files.open(index_name, OpenMode::read);
    if (old) old->close();
    // Only an old index that opens, or one that is missing, may be replaced. After other failures
    // replacement_ stays null, which makes ready() false and run() end in write_failed.
    if (old || files.status() == FileStatus::not_found) {
        replacement_ = std::make_unique<FileReplacement>(files, index_name);
    }
}

IndexRebuild::Rebuilt IndexRebuild::run(CustomerFile& customers) {
    Rebuilt rebuilt;
    CustomerRecord record;
    // The count of lines written is also the next number to read. With no file open last_number()
    // may hold an earlier value, but read_in_pass then gives not_open at customer 0 and the loop
    // ends.
    while (ready() && rebuilt.customers <= customers.last_number()) {
        rebuilt.stopped_by = customers.read_in_pass(rebuilt.customers, record);
        if (rebuilt.stopped_by != CustomerFileStatus::ok) break;
        const std::optional<IndexLine> line = build_index_line(rebuilt.customers, record);
        if (!line) break;
        replacement_->write({reinterpret_cast<const char*>(line->data()), line->size()});
        ++rebuilt.customers;
    }
    // The commit follows an early stop too: when customer 40 cannot be read, the new index holds
    // customers 0 to 39.
    if (!replacement_ || replacement_->commit() != 0) rebuilt.status = IndexStatus::write_failed;
    return rebuilt;
}

IndexStatus IndexLineReader::open(const std::string& name) {
    file_ = files_.open(name, OpenMode::read);
    begin_ = end_ = 0;
    status_ = file_ ? IndexStatus::ok : IndexStatus::cannot_read;
    return status_;
}

bool IndexLineReader::fill() {
    if (!file_ || status_ != IndexStatus::ok) return false;
    // What could still end a line: the 74 bytes before a CR LF, and the CR.
    constexpr std::size_t kept = index_line_size - 1;
    // A full buffer from which nothing was taken has no room, and a read of zero bytes would look
    // like the end of the file. Of its 77824 bytes the last 75 are kept, from 77749 on, and move
    // to the front.
    if (end_ == buffer_.size() && begin_ == 0) begin_ = end_ - kept;
    std::copy(buffer_.begin() + static_cast<long>(begin_),
              buffer_.begin() + static_cast<long>(end_), buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
    const long got = file_->read(buffer_.data() + end_, buffer_.size() - end_);
    // Both the end and a failure return false; only a failure changes the status, which stops
    // later calls before they read.
    if (got < 0) status_ = IndexStatus::cannot_read;
    if (got <= 0) return false;
    end_ += static_cast<std::size_t>(got);
    return true;
}

std::span<const std::uint8_t> IndexLineReader::pending() const {
    return std::span(buffer_).subspan(begin_, end_ - begin_);
}

int write_index_line(App& app) {
    const std::string& index_name = app.configuration_texts.index_file_name;
    const IndexStatus status = app.customer_index.write_line(
        index_name, app.customers.current_number, app.customers.record);
    if (status == IndexStatus::cannot_place) {
        report_failure(app.popups, messages::e1009);
        return -1;
    }
    if (status == IndexStatus::write_failed) report_failure(app.popups, messages::e1008);
    // /+10 makes SORT compare from the tenth character of each line, so the nine before it do not
    // decide the order.
    sort_index(app, "SORT /+10 <" + index_name + " >indxsrtd ");
    return 0;
}

MenuOutcome build_customer_index(App& app) {
    CustomerState& customers = app.customers;
    // Without the customer file the rebuild finds no record and leaves an empty index.
    open_customer_file(app);
    const std::string& index_name = app.configuration_texts.index_file_name;
    IndexRebuild rebuild(app.files, index_name);
    if (!rebuild.ready()) {
        close_customer_file(app);
        app.popups.notice_until_key(open_failed, {});
        return MenuOutcome::stay;
    }
    app.popups.notice(being_created, {});
    const IndexRebuild::Rebuilt rebuilt = rebuild.run(customers.file);
    app.popups.remove_notice();
    close_customer_file(app);
    customers.current_number = rebuilt.customers;
    if (rebuilt.stopped_by == CustomerFileStatus::wrong_fingerprint) {
        report_failure(app.popups, messages::e1011);
    }
    if (rebuilt.status == IndexStatus::write_failed) report_failure(app.popups, messages::e1008);
    sort_index(app, "SORT /+10 <" + index_name + " >INDXSRTD");
    draw_main_screen(app.screen);
    return MenuOutcome::stay;
}

int collect_names_by_letter(FileServices& files, char letter, NameLists& lists) {
    // Cleared before the opening, so that a failure leaves no names from an earlier letter.
    lists.count = 0;
    lists.entries[0] = NameEntry{};
    IndexLineReader reader(files);
    if (reader.open("INDXSRTD") != IndexStatus::ok) return -1;
    // Bytes that add_names_from_index does not count stay pending, so a line split between two
    // reads is joined by the next fill().
    while (lists.count < max_names_per_letter && reader.fill()) {
        reader.take(add_names_from_index(reader.pending(), letter, lists));
    }
    return lists.count > 0 ? 0 : -1;
}

}  // namespace varn
