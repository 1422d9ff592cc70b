#include "customers/customer_index.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/read_ahead.h"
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
    if (old || files.status() == FileStatus::not_found) {
        replacement_ = std::make_unique<FileReplacement>(files, index_name);
    }
}

IndexRebuild::Rebuilt IndexRebuild::run(CustomerFile& customers) {
    Rebuilt rebuilt;
    CustomerRecord record;
    while (ready() && rebuilt.customers <= customers.last_number()) {
        rebuilt.stopped_by = customers.read_in_pass(rebuilt.customers, record);
        if (rebuilt.stopped_by != CustomerFileStatus::ok) break;
        const std::optional<IndexLine> line = build_index_line(rebuilt.customers, record);
        if (!line) break;
        replacement_->write({reinterpret_cast<const char*>(line->data()), line->size()});
        ++rebuilt.customers;
    }
    if (!replacement_ || replacement_->commit() != 0) rebuilt.status = IndexStatus::write_failed;
    return rebuilt;
}

IndexStatus IndexLineReader::open(const std::string& name) {
    file_ = files_.open(name, OpenMode::read);
    begin_ = end_ = 0;
    read_to_ = 0;
    status_ = file_ ? IndexStatus::ok : IndexStatus::cannot_read;
    return status_;
}

bool IndexLineReader::fill() {
    if (!file_ || status_ != IndexStatus::ok) return false;
    // What could still end a line: the 74 bytes before a CR LF, and the CR.
    constexpr std::size_t kept = index_line_size - 1;
    if (end_ == buffer_.size() && begin_ == 0) begin_ = end_ - kept;
    std::copy(buffer_.begin() + static_cast<long>(begin_),
              buffer_.begin() + static_cast<long>(end_), buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
    const long got = file_->read(buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0) status_ = IndexStatus::cannot_read;
    if (got <= 0) return false;
    end_ += static_cast<std::size_t>(got);
    read_to_ += got;
    return true;
}

bool IndexLineReader::for_each_piece(const PieceTaker& take_from) {
    int full_pieces = 0;
    while (fill()) {
        const std::size_t taken = take_from(pending());
        if (taken == stop_taking) return false;
        take(taken);
        if (end_ < buffer_.size() || ++full_pieces != pieces_in_order) continue;
        const ReadOn read_on = read_on_ahead(take_from);
        if (read_on != ReadOn::in_order) return read_on == ReadOn::ended;
    }
    return true;
}

// Each piece read ahead is handed on after the bytes not yet taken of the one before, carried
// into the room before it. Where a piece cannot be read at an offset, or more is carried than a
// line, the rest is read in order from where the pieces taken end, as fill() reads.
IndexLineReader::ReadOn IndexLineReader::read_on_ahead(const PieceTaker& take_from) {
    const long read_in_order = read_to_;
    std::span<const std::uint8_t> carried = pending();
    ReadOn read_on = ReadOn::ended;
    read_ahead(*file_, read_to_, buffer_.size(), index_line_size, [&](const PieceRead& piece) {
        if (piece.failed || carried.size() > piece.room.size()) {
            std::memmove(buffer_.data(), carried.data(), carried.size());
            begin_ = 0;
            end_ = carried.size();
            read_on = ReadOn::in_order;
            return false;
        }
        if (piece.bytes.empty()) return false;
        std::uint8_t* const start = piece.room.data() + piece.room.size() - carried.size();
        std::memmove(start, carried.data(), carried.size());
        const std::span<const std::uint8_t> bytes(start, carried.size() + piece.bytes.size());
        read_to_ += static_cast<long>(piece.bytes.size());
        const std::size_t taken = take_from(bytes);
        if (taken == stop_taking) {
            read_on = ReadOn::stopped;
            return false;
        }
        carried = bytes.subspan(taken);
        return true;
    });
    if (read_on == ReadOn::in_order && read_to_ != read_in_order &&
        file_->seek(read_to_, Whence::start) != read_to_) {
        status_ = IndexStatus::cannot_read;
    }
    return read_on;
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
    lists.count = 0;
    lists.entries[0] = NameEntry{};
    IndexLineReader reader(files);
    if (reader.open("INDXSRTD") != IndexStatus::ok) return -1;
    while (lists.count < max_names_per_letter && reader.fill()) {
        reader.take(add_names_from_index(reader.pending(), letter, lists));
    }
    return lists.count > 0 ? 0 : -1;
}

}  // namespace varn
