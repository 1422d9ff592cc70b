#pragma once
// The start of VARNBOOKS, for its screens and its commands alike: the date texts, the
// configuration of $CMIZER.DAT (read, never made or changed: the billing program owns it), its
// derived texts, and the one-copy lock of the data folder.
#include <string>

#include "common/exit_status.h"

namespace varn {

struct App;
struct RunLocks;

struct BooksStart {
    int status = exit_normal;
    std::string failure;  // for standard error
    std::string notice;   // what the owner is told before anything else: a restore finished
};

BooksStart start_books(App& app, RunLocks& locks);

// What the owner is told when another program works on the folder.
std::string folder_in_use(const std::string& folder);

}  // namespace varn
