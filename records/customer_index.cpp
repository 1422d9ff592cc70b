#include "records/customer_index.h"

#include <algorithm>

namespace varn {
namespace {

constexpr long line_size = static_cast<long>(index_line_size);

// The length of the file cut back to whole lines; a file without a size is left alone.
void cut_to_whole_lines(File& file) {
    const long size = file.size();
    if (size >= 0 && size % line_size != 0) file.truncate(size - size % line_size);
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
    return true;
}

std::span<const std::uint8_t> IndexLineReader::pending() const {
    return std::span(buffer_).subspan(begin_, end_ - begin_);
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
