#pragma once
// Printed pages drawn as paper: letter width, the columns of a line between its margins, each
// page as tall as its page length (66 lines make 11 inches), in DejaVu Sans Mono at 10 characters
// per inch and 6 lines per inch. The text stays text, so a PDF can be searched and copied from.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_stream.h"

namespace varn {

// Pages drawn one at a time into a PDF document whose bytes go to the output in blocks as they
// are made, so that no more than a page and a block are held however long the document grows.
class PdfWriter {
  public:
    // Takes the next bytes of the document; false when they could not be written.
    using Output = std::function<bool(std::string_view bytes)>;

    explicit PdfWriter(Output output);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void add_page(const PrintedPage& page);
    // Ends the document and hands on its last bytes; false when it could not be made or written.
    bool finish();
    // True once drawing or the output has failed: the document can no longer be whole.
    bool failed() const;

  private:
    struct Drawing;
    std::unique_ptr<Drawing> drawing_;
};

// A printer job drawn into a new PDF file as its bytes come. The file is made under a temporary
// name in the folder it is to go to (temporary_prefix, then a number of the process's own and
// ".part") and takes its own name only when the document is whole, so a half-drawn PDF is never
// left under a PDF's name: one that fails, or is given no name, is removed.
class PdfFile {
  public:
    PdfFile(const std::string& folder, const std::string& temporary_prefix);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    void feed(std::string_view bytes);
    // Ends the job and the document; false, and the file removed, when any step failed.
    bool finish();
    // The finished file under its own name. Without replace a file already there is left alone
    // and the call is false with errno EEXIST, so that another name can be tried.
    bool name(const std::string& path, bool replace);
    // True, while the job is fed, once the file could not be made or written.
    bool failed() const;

  private:
    void remove();

    std::string temporary_;
    int fd_ = -1;
    PdfWriter writer_;
    PrinterStream stream_;
};

// The pages as one PDF document; empty when it cannot be made.
std::string pdf_document(const std::vector<PrintedPage>& pages);

// One page as a PNG image at 120 dots per inch; empty when it cannot be made.
std::string png_image(const PrintedPage& page);

}  // namespace varn
