#pragma once
// Printed pages drawn as paper: letter width, the columns of a line between its margins, each
// page as tall as its page length (66 lines make 11 inches), in DejaVu Sans Mono at 10 characters
// per inch and 6 lines per inch. The text stays text, so a PDF can be searched and copied from.
#include <string>
#include <vector>

#include "platform/printer_stream.h"

namespace varn {

// The pages as one PDF document; empty when it cannot be made.
std::string pdf_document(const std::vector<PrintedPage>& pages);

// One page as a PNG image at 120 dots per inch; empty when it cannot be made.
std::string png_image(const PrintedPage& page);

}  // namespace varn
