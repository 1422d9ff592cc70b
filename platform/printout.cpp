#include "platform/printout.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/cp437.h"

namespace varn {
namespace {

// Lengths in PostScript points, 72 to the inch.
constexpr double points_per_inch = 72;
constexpr double column_width = points_per_inch / 10;
constexpr double paper_width = paper_columns * points_per_inch / 10;
constexpr double line_height = points_per_inch / 6;
constexpr double left_margin = margin_columns * column_width;
constexpr double baseline = 9.5;  // below the top of a line
constexpr double glyph_height = 11;
constexpr double png_dots_per_inch = 120;
constexpr const char* font_family = "DejaVu Sans Mono";
constexpr std::size_t output_block = 64 * 1024;
// cairo compresses each page with a compressor of its own, about 256 KiB taken and given back a
// page. The heap keeps that much at its top rather than hand it back to the system at every
// page: the system calls and page faults made a document of blank pages eight times slower.
constexpr int heap_top_kept = 1024 * 1024;

double page_height(const PrintedPage& page) {
    // 66 lines of 12 points make 792 points, or 11 inches.
    return page.lines * line_height;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The closure is the std::string being filled. Cairo may call this many times for one document, so
// it appends, and the string has to live until the surface is done writing.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws pages in points: the font is stretched so that one character takes one column, or two
// in double width, whatever the font's own advance.
class PageDrawer {
  public:
    explicit PageDrawer(cairo_t* cr) : cr_(cr) {
        cairo_select_font_face(cr_, font_family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinted metrics are rounded to whole device units, which at font size 1 would spoil the
        // advance measured below.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
        cairo_set_font_size(cr_, 1);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, "0", &extents);
        // Measured at size 1, the advance is a factor: an advance of 0.6 gives 7.2 / 0.6 = 12, the
        // horizontal size at which a character fills one column. The fallback avoids a division by
        // zero when the font reports no advance.
        stretch_ = extents.x_advance > 0 ? column_width / extents.x_advance : glyph_height;
    }

    void draw(const PrintedPage& page) {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        for (std::size_t line = 0; line < page.rows.size(); ++line) {
            draw_row(page.rows[line], line * line_height + baseline);
        }
    }

  private:
    // Each run of cells of one width is one piece of text, blanks inside it included, so that
    // text extraction sees words and the gaps between them.
    void draw_row(const PrintRow& row, double y) {
        // A row holding "AB", two blanks, "C" and then blanks gives one text of five characters,
        // and the scan resumes at column 5. The interpreter leaves blanks in single width even in
        // wide mode, so wide words are drawn one by one.
        int column = 0;
        while (column < print_columns) {
            const PrintCell& first = row[column];
            if (first.byte == ' ' || first.width == CellWidth::wide_tail) {
                ++column;
                continue;
            }
            const int step = first.width == CellWidth::wide ? 2 : 1;
            text_.clear();
            std::size_t marked = 0;  // the length of the text up to its last mark
            int end = column;
            for (int at = column; at < print_columns && row[at].width == first.width; at += step) {
                append_cp437_as_utf8(text_, row[at].byte);
                if (row[at].byte != ' ') {
                    // Counted in bytes of UTF-8, not in cells, so cutting the text back to it
                    // cannot split a character.
                    marked = text_.size();
                    end = at + step;
                }
            }
            text_.resize(marked);
            draw_text(column, y, step);
            column = end;
        }
    }

    void draw_text(int column, double y, int columns_per_character) {
        cairo_matrix_t matrix;
        // Only the horizontal scale doubles for wide text; the height stays the same. The matrix
        // is set for each run because the width can change from one to the next.
        cairo_matrix_init_scale(&matrix, stretch_ * columns_per_character, glyph_height);
        cairo_set_font_matrix(cr_, &matrix);
        // Each run is placed from its column number, so rounding in one run does not shift the
        // next: column 10 starts at 14.4 + 72 = 86.4 points.
        cairo_move_to(cr_, left_margin + column * column_width, y);
        cairo_show_text(cr_, text_.c_str());
    }

    cairo_t* cr_;
    double stretch_;
    std::string text_;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// A new file under a name no other PdfFile of this or another process takes.
int create_temporary(const std::string& folder, const std::string& prefix, std::string& path) {
    static std::atomic<long> made = 0;
    for (;;) {
        path = folder + "/" + prefix + std::to_string(::getpid()) + "-" + std::to_string(++made) +
               ".part";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            path.clear();
            return fd;
        }
    }
}

}  // namespace

// The surface writes through a buffer, since cairo hands on its output a few bytes at a time.
struct PdfWriter::Drawing {
    explicit Drawing(Output out)
        : output(std::move(out)),
          surface(cairo_pdf_surface_create_for_stream(take_bytes, this, paper_width,
                                                      11 * points_per_inch),
                  cairo_surface_destroy),
          cr(cairo_create(surface.get()), cairo_destroy),
          drawer(cr.get()) {}

    // An unfinished document goes nowhere: what the surface writes as it is destroyed is dropped.
    ~Drawing() { output_failed = true; }

    static cairo_status_t take_bytes(void* closure, const unsigned char* data,
                                     unsigned int length) {
        auto& drawing = *static_cast<Drawing*>(closure);
        if (drawing.output_failed) return CAIRO_STATUS_WRITE_ERROR;
        drawing.buffered.append(reinterpret_cast<const char*>(data), length);
        if (drawing.buffered.size() >= output_block) drawing.pass_on();
        return drawing.output_failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
    }

    void pass_on() {
        if (!output(buffered)) output_failed = true;
        buffered.clear();
    }

    bool failed() const {
        return output_failed || cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS ||
               cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS;
    }

    Output output;
    std::string buffered;
    bool output_failed = false;
    Surface surface;
    Context cr;
    PageDrawer drawer;
};

PdfWriter::PdfWriter(Output output) {
    ::mallopt(M_TOP_PAD, heap_top_kept);
    drawing_ = std::make_unique<Drawing>(std::move(output));
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::add_page(const PrintedPage& page) {
    if (failed()) return;
    cairo_pdf_surface_set_size(drawing_->surface.get(), paper_width, page_height(page));
    drawing_->drawer.draw(page);
    cairo_show_page(drawing_->cr.get());
}

bool PdfWriter::finish() {
    cairo_surface_finish(drawing_->surface.get());
    if (!drawing_->output_failed && !drawing_->buffered.empty()) drawing_->pass_on();
    return !failed();
}

bool PdfWriter::failed() const {
    return drawing_->failed();
}

PdfFile::PdfFile(const std::string& folder, const std::string& temporary_prefix)
    : fd_(create_temporary(folder, temporary_prefix, temporary_)),
      writer_([this](std::string_view bytes) { return fd_ >= 0 && write_all(fd_, bytes); }),
      stream_([this](PrintedPage page) { writer_.add_page(page); }) {}

PdfFile::~PdfFile() {
    remove();
}

void PdfFile::feed(std::string_view bytes) {
    if (!failed()) stream_.feed(bytes);
}

bool PdfFile::finish() {
    stream_.finish();
    const bool written = writer_.finish();
    const bool closed = fd_ >= 0 && ::close(fd_) == 0;
    fd_ = -1;
    if (written && closed) return true;
    remove();
    return false;
}

bool PdfFile::name(const std::string& path, bool replace) {
    const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path.c_str(), flags) != 0) {
        return false;
    }
    temporary_.clear();
    return true;
}

bool PdfFile::failed() const {
    return fd_ < 0 || writer_.failed();
}

void PdfFile::remove() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

std::string pdf_document(const std::vector<PrintedPage>& pages) {
    std::string document;
    PdfWriter writer([&document](std::string_view bytes) {
        document.append(bytes);
        return true;
    });
    for (const PrintedPage& page : pages) writer.add_page(page);
    if (!writer.finish()) return {};
    return document;
}

std::string png_image(const PrintedPage& page) {
    const double scale = png_dots_per_inch / points_per_inch;
    Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(paper_width * scale),
                                   static_cast<int>(page_height(page) * scale)),
        cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    // A new RGB24 image is all black, and so is the ink, so the paper is painted white first.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    // Set before the drawer is made, so that it measures and draws in points as for a PDF. A page
    // of 66 lines becomes 1020 by 1320 pixels.
    cairo_scale(cr.get(), scale, scale);
    PageDrawer(cr.get()).draw(page);
    std::string image;
    if (cairo_surface_write_to_png_stream(surface.get(), append_to_string, &image) !=
        CAIRO_STATUS_SUCCESS) {
        return {};
    }
    return image;
}

}  // namespace varn
