/*
 * Writes a workbook as a zip of XML parts while rows still arrive for several sheets in turn. A
 * row goes from Workbook::add_row to the current Part of its SheetRows, gathers there as XML, is
 * deflated once a piece is full, and moves on to the archive or to a temporary file, since the
 * archive takes one entry at a time. close() ends the open parts, copies the files in and adds the
 * parts that describe the package. Failures are remembered in failed and in the ZipWriter, and
 * either one makes close() return false.
 */
#include "books/workbook.h"

#include <deque>
#include <vector>

#include "books/zip_writer.h"

namespace varn {

namespace {

constexpr std::string_view relation_space =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view package_space =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// Where a sheet part's deflated bytes go: the archive when no other part is being written there,
// else a temporary file beside the workbook, copied into the archive at the end. So the part
// whose bytes come first (the one that grows fastest, as the rows come) goes straight through,
// and memory stays flat.
enum class Home { none, archive, file };

// Bytes pass from xml through deflater to the home. Parts are kept in a deque because
// SheetRows::part and Writer::streaming point at them, and adding a part at the end of a deque
// does not move the others.
struct Part {
    std::string name;   // in the archive
    std::string title;  // of its sheet in the workbook
    SheetXml xml;       // its rows not yet deflated
    Deflater deflater;
    Home home = Home::none;
    std::string file_name;
    std::unique_ptr<File> file;
    bool whole = false;  // its last bytes written
};

struct SheetRows {
    std::string name;
    std::vector<std::string> header;
    // These are views of the strings in header, so header must stay unchanged as long as head is
    // used.
    std::vector<SheetCell> head;  // the header's cells
    Part* part = nullptr;         // the part taking its rows
    std::size_t rows = 0;         // the rows of that part
    int parts = 0;
};

// The package's parts beside the sheets: what each part is and how they relate.
std::string content_types(const std::deque<Part>& parts) {
    std::string xml =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    for (const Part& part : parts) {
        xml += "<Override PartName=\"/" + part.name +
               "\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    return xml + "</Types>";
}

std::string workbook_part(const std::deque<Part>& parts) {
    std::string xml = "<workbook xmlns=\"" + std::string(spreadsheet_space) + "\" xmlns:r=\"" +
                      std::string(relation_space) + "\"><sheets>";
    // Sheet n finds its file through rId n, which workbook_relations gives to the same element of
    // parts; both loops must number the parts alike.
    for (std::size_t n = 1; n <= parts.size(); ++n) {
        xml += "<sheet name=\"";
        xml += xml_text(parts[n - 1].title);
        xml += "\" sheetId=\"" + std::to_string(n) + "\" r:id=\"rId" + std::to_string(n) + "\"/>";
    }
    return xml + "</sheets></workbook>";
}

std::string relationship(std::size_t id, std::string_view type, std::string_view target) {
    return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" +
           std::string(relation_space) + "/" + std::string(type) + "\" Target=\"" +
           std::string(target) + "\"/>";
}

std::string workbook_relations(const std::deque<Part>& parts) {
    std::string xml = "<Relationships xmlns=\"" + std::string(package_space) + "\">";
    for (std::size_t n = 1; n <= parts.size(); ++n) {
        // Targets are relative to the folder xl, so its three characters are cut:
        // xl/worksheets/sheet1.xml becomes worksheets/sheet1.xml. The styles take the id after the
        // last sheet, rId3 when there are two.
        xml += relationship(n, "worksheet", std::string_view(parts[n - 1].name).substr(3));
    }
    return xml + relationship(parts.size() + 1, "styles", "styles.xml") + "</Relationships>";
}

std::string package_relations() {
    return "<Relationships xmlns=\"" + std::string(package_space) + "\">" +
           relationship(1, "officeDocument", "xl/workbook.xml") + "</Relationships>";
}

}  // namespace

struct Workbook::Writer {
    Writer(FileServices& files, const std::string& dos_name, std::size_t rows, std::size_t piece)
        : files(files), name(dos_name), zip(files, dos_name), rows(rows), piece(piece) {}
    // Temporary files are still here when close() was not called or a copy failed.
    ~Writer() {
        for (Part& part : parts) drop_file(part);
    }

    // The sheet's next part, its header the first row.
    void start_part(SheetRows& sheet) {
        ++sheet.parts;
        Part& part = parts.emplace_back();
        // The file is numbered over the parts of all sheets, the title within its own sheet: with
        // two sheets added, the first continuation of either is sheet3.xml, its title ending in 2.
        part.name = "xl/worksheets/sheet" + std::to_string(parts.size()) + ".xml";
        part.title = sheet.parts == 1 ? sheet.name : sheet.name + " " + std::to_string(sheet.parts);
        part.xml.start(sheet.header.size());
        part.xml.row(1, sheet.head, SheetStyle::bold);
        sheet.part = &part;
        sheet.rows = 1;
    }

    void add_row(SheetRows& sheet, std::span<const SheetCell> cells) {
        // sheet.rows counts the header. With a limit of 3, a part takes two rows of data, numbered
        // 2 and 3; the next one opens a new part, where it is number 2 again.
        if (sheet.rows == rows) {
            end_part(*sheet.part);
            start_part(sheet);
        }
        sheet.part->xml.row(++sheet.rows, cells);
        if (sheet.part->xml.bytes().size() >= piece) deflate(*sheet.part);
    }

    // The part's rows so far deflated, and what came out to the part's home, chosen with the
    // first.
    void deflate(Part& part, bool last = false) {
        // add comes first in the condition so that it runs even after an earlier failure; failed,
        // once set, stays set.
        failed = !part.deflater.add(part.xml.bytes(), last) || failed;
        part.xml.clear();
        const std::string_view out = part.deflater.out();
        // zlib may hold back all it was given. The home is then left undecided until there are
        // bytes to write.
        if (out.empty()) return;
        if (part.home == Home::none && streaming == nullptr) {
            part.home = Home::archive;
            streaming = &part;
            zip.begin(part.name);
        } else if (part.home == Home::none) {
            part.home = Home::file;
            part.file_name = name + "." + std::to_string(file_parts++) + ".$$$";
            part.file = files.open(part.file_name, OpenMode::work_file);
            failed = failed || part.file == nullptr;
        }
        if (part.home == Home::archive) {
            zip.write(out);
        } else if (!failed) {
            // A write that takes fewer bytes than given counts as a failure too.
            failed = part.file->write(out.data(), out.size()) != static_cast<long>(out.size());
        }
        part.deflater.take_out();
    }

    void end_part(Part& part) {
        part.xml.end();
        deflate(part, true);
        part.whole = true;
        // Only the streamed part has an entry open in the archive. Ending it frees the place for
        // the next homeless part that yields bytes. A part in a file gets its entry later, in
        // copy_into_archive, which still needs its deflater for the CRC and size.
        if (&part == streaming) {
            zip.end(part.deflater);
            streaming = nullptr;
        }
    }

    // A part written to its temporary file, into the archive.
    void copy_into_archive(Part& part) {
        zip.begin(part.name);
        if (failed || part.file->seek(0, Whence::start) != 0) {
            failed = true;
            return;
        }
        // The bytes are already deflated and are copied as they are, at most 1 MiB at a time. A
        // read of 0 ends the loop; a negative one is a failure.
        std::string block(std::size_t{1} << 20, '\0');
        long got = 0;
        while ((got = part.file->read(block.data(), block.size())) > 0) {
            zip.write(std::string_view(block).substr(0, static_cast<std::size_t>(got)));
        }
        failed = failed || got < 0;
        zip.end(part.deflater);
        drop_file(part);
    }

    void drop_file(Part& part) {
        if (part.file == nullptr) return;
        part.file->close();
        part.file.reset();
        files.remove(part.file_name);
    }

    void package_part(std::string_view part_name, std::string_view xml) {
        Deflater deflater;
        // Nothing is taken out between the two adds, so out() holds the declaration and the XML
        // together for the single write below.
        failed = !deflater.add(xml_declaration) || !deflater.add(xml, true) || failed;
        zip.begin(part_name);
        zip.write(deflater.out());
        zip.end(deflater);
    }

    bool close() {
        // The part in the archive first, so that the others follow it there.
        if (streaming != nullptr) end_part(*streaming);
        // A part that has no home yet is streamed and ended here in one go; one with a file gets
        // its last bytes there. After this loop no entry is open, as copy_into_archive requires
        // before it begins its own.
        for (Part& part : parts) {
            if (!part.whole) end_part(part);
        }
        for (Part& part : parts) {
            if (part.home == Home::file) copy_into_archive(part);
        }
        package_part("[Content_Types].xml", content_types(parts));
        package_part("_rels/.rels", package_relations());
        package_part("xl/workbook.xml", workbook_part(parts));
        package_part("xl/_rels/workbook.xml.rels", workbook_relations(parts));
        package_part("xl/styles.xml", "<styleSheet xmlns=\"" + std::string(spreadsheet_space) +
                                          "\">" + std::string(workbook_styles) + "</styleSheet>");
        // With the output abandoned, finish() cannot commit and returns false.
        if (failed) zip.abandon();
        return zip.finish();
    }

    bool good() const { return !failed && zip.good(); }

    FileServices& files;
    std::string name;
    ZipWriter zip;
    std::size_t rows;
    std::size_t piece;
    bool failed = false;
    std::deque<SheetRows> sheets;
    std::deque<Part> parts;
    Part* streaming = nullptr;  // the part being written in the archive
    int file_parts = 1;
};

Workbook::Workbook(FileServices& files, std::string dos_name, std::size_t rows, std::size_t piece)
    : writer_(std::make_unique<Writer>(files, std::move(dos_name), rows, piece)) {}

Workbook::~Workbook() = default;

Workbook::Sheet Workbook::add_sheet(std::string_view name,
                                    std::span<const std::string_view> header) {
    SheetRows& sheet = writer_->sheets.emplace_back();
    sheet.name = name;
    sheet.header.assign(header.begin(), header.end());
    sheet.head.assign(sheet.header.begin(), sheet.header.end());
    writer_->start_part(sheet);
    return writer_->sheets.size() - 1;
}

void Workbook::add_row(Sheet sheet, std::initializer_list<SheetCell> cells) {
    // Rows are dropped silently once a step has failed, and also after close(), when the ZipWriter
    // has no output left.
    if (good()) writer_->add_row(writer_->sheets[sheet], std::span(cells.begin(), cells.end()));
}

bool Workbook::close() {
    return writer_->close();
}

bool Workbook::good() const {
    return writer_->good();
}

}  // namespace varn
