/*
 * Brings App to the point where the books can work, in a fixed order: dates, configuration, the
 * claim on the data folder, then the settling of a restore that was cut off. A step that fails
 * ends the start with its own status and text, and the steps after it are not run.
 */
#include "books/books_startup.h"

#include "accounts/backups.h"
#include "program/app.h"
#include "program/single_instance.h"

namespace varn {

std::string folder_in_use(const std::string& folder) {
    return "varnbooks: the folder " + folder +
           " is in use by the billing program or another copy of VARNBOOKS.";
}

namespace {

BooksStart refused(int status, std::string failure) {
    BooksStart start;
    start.status = status;
    start.failure = std::move(failure);
    return start;
}

}  // namespace

BooksStart start_books(App& app, RunLocks& locks) {
    app.dates = date_parts(app.clock);
    std::string bytes;
    if (read_file(app.files, std::string(configuration_file_name), bytes) != FileStatus::ok) {
        return refused(
            exit_configuration_failed,
            "varnbooks: there is no $CMIZER.DAT here to read; start it in the folder the "
            "billing program runs in.");
    }
    app.configuration =
        decode_configuration({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    app.configuration_texts = build_configuration_texts(app.configuration);
    if (!claim_data_folder(app, locks)) {
        return refused(exit_already_running, folder_in_use(data_folder(app)));
    }
    // Settled once the folder is claimed, so no restore is finished in a folder another program
    // holds. What it tells becomes the failure or the notice, depending on finished.
    RestoreSettling restore = settle_cut_off_restore(app);
    if (!restore.finished) return refused(exit_restore_unfinished, "varnbooks: " + restore.told);
    BooksStart start;
    start.notice = std::move(restore.told);
    return start;
}

}  // namespace varn
