#include "platform/printout.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>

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

double page_height(const PrintedPage& page) {
    return page.lines * line_height;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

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
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
        cairo_set_font_size(cr_, 1);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, "0", &extents);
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
        cairo_matrix_init_scale(&matrix, stretch_ * columns_per_character, glyph_height);
        cairo_set_font_matrix(cr_, &matrix);
        cairo_move_to(cr_, left_margin + column * column_width, y);
        cairo_show_text(cr_, text_.c_str());
    }

    cairo_t* cr_;
    double stretch_;
    std::string text_;
};

}  // namespace

std::string pdf_document(const std::vector<PrintedPage>& pages) {
    std::string document;
    {
        Surface surface(cairo_pdf_surface_create_for_stream(append_to_string, &document,
                                                            paper_width, 11 * points_per_inch),
                        cairo_surface_destroy);
        Context cr(cairo_create(surface.get()), cairo_destroy);
        PageDrawer drawer(cr.get());
        for (const PrintedPage& page : pages) {
            cairo_pdf_surface_set_size(surface.get(), paper_width, page_height(page));
            drawer.draw(page);
            cairo_show_page(cr.get());
        }
        cairo_surface_finish(surface.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            return {};
        }
    }
    return document;
}

std::string png_image(const PrintedPage& page) {
    const double scale = png_dots_per_inch / points_per_inch;
    Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(paper_width * scale),
                                   static_cast<int>(page_height(page) * scale)),
        cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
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
