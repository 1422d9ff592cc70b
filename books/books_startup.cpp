#include "books/books_startup.h"

#include "program/app.h"
#include "program/single_instance.h"

namespace varn {

std::string folder_in_use(const std::string& folder) {
    return "varnbooks: the folder " + folder +
           " is in use by the billing program or another copy of VARNBOOKS.";
}

BooksStart start_books(App& app, RunLocks& locks) {
    app.dates = date_parts(app.clock);
    std::string bytes;
    if (read_file(app.files, std::string(configuration_file_name), bytes) != FileStatus::ok) {
        return {exit_configuration_failed,
                "varnbooks: there is no $CMIZER.DAT here to read; start it in the folder the "
                "billing program runs in."};
    }
    app.configuration =
        decode_configuration({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    app.configuration_texts = build_configuration_texts(app.configuration);
    if (!claim_data_folder(app, locks)) {
        return {exit_already_running, folder_in_use(data_folder(app))};
    }
    return {};
}

}  // namespace varn
