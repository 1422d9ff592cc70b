#pragma once
// The names of a few host folders kept between lookups, so that finding a name without regard
// to case does not read a large folder again for every file opened in it.
//
// A listing is checked on every use against the folder's device, inode and modification time
// (with nanoseconds) and read again when they differ. The program's own creates, renames and
// deletes update a listing in place and take the folder's new time (note_change), so a month end
// that makes and removes a file per customer never reads the folder again. What it cannot see: a
// change from outside that leaves the folder's time as it was, being made within the same tick
// of the file system's clock (a few milliseconds; two seconds on FAT) as the change before it,
// with the listing read or one of the program's own changes in between; nor one made between a
// lookup and the change the program makes with its result.
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_names.h"

namespace varn {

class FolderListings {
  public:
    // The smallest in byte order of the names in folder equal to name without regard to case;
    // empty when there is none or the folder cannot be listed.
    std::string find(const std::string& folder, const std::string& name);
    // Drops the listing of folder when the folder has changed since it was taken, so that a
    // later note_change cannot take the time of a change it did not see.
    void check(const std::string& folder);
    // The program made, renamed or removed the entry name in folder: a listing of the folder
    // follows what is there now and takes its new time.
    void note_change(const std::string& folder, const std::string& name);

  private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        bool operator==(const Stamp& other) const;
    };
    struct Listing {
        std::string folder;
        Stamp stamp;
        FolderNames names;  // every name of the folder
        unsigned long last_use = 0;
    };

    static std::optional<Stamp> stamp_of(const std::string& folder);
    Listing* cached(const std::string& folder);
    Listing* current(const std::string& folder);  // cached and still valid, or read again
    void drop(const Listing* listing);

    std::vector<Listing> listings_;  // at most max_listings
    unsigned long uses_ = 0;
};

}  // namespace varn
