#include "platform/folder_listings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace varn {
namespace {

// Enough for the data folder, the program's folder and a few more; a listing of the data folder
// of a large business holds hundreds of thousands of names.
constexpr std::size_t max_listings = 4;

const char* host_folder(const std::string& folder) {
    return folder.empty() ? "." : folder.c_str();
}

}  // namespace

bool FolderListings::Stamp::operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::string FolderListings::find(const std::string& folder, const std::string& name) {
    const Listing* listing = current(folder);
    return listing == nullptr ? std::string() : listing->names.smallest_match(name);
}

void FolderListings::check(const std::string& folder) {
    const Listing* listing = cached(folder);
    if (listing != nullptr && stamp_of(folder) != listing->stamp) drop(listing);
}

void FolderListings::note_change(const std::string& folder, const std::string& name) {
    Listing* listing = cached(folder);
    if (listing == nullptr) return;
    const std::optional<Stamp> stamp = stamp_of(folder);
    if (!stamp || stamp->device != listing->stamp.device || stamp->inode != listing->stamp.inode) {
        drop(listing);
        return;
    }
    struct stat info {};
    if (::lstat((folder.empty() ? name : folder + "/" + name).c_str(), &info) == 0) {
        listing->names.insert(name);
    } else {
        listing->names.erase(name);
    }
    listing->stamp = *stamp;
}

std::optional<FolderListings::Stamp> FolderListings::stamp_of(const std::string& folder) {
    struct stat info {};
    if (::stat(host_folder(folder), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return Stamp{info.st_dev, info.st_ino, info.st_mtim};
}

FolderListings::Listing* FolderListings::cached(const std::string& folder) {
    const auto found =
        std::find_if(listings_.begin(), listings_.end(),
                     [&](const Listing& listing) { return listing.folder == folder; });
    return found == listings_.end() ? nullptr : &*found;
}

FolderListings::Listing* FolderListings::current(const std::string& folder) {
    Listing* listing = cached(folder);
    // The time is taken before the names, so that a change while they are read is seen next.
    const std::optional<Stamp> stamp = stamp_of(folder);
    if (stamp && listing != nullptr && listing->stamp == *stamp) {
        listing->last_use = ++uses_;
        return listing;
    }
    // The old names go before the new ones are read, so that a large folder is never held twice.
    drop(listing);
    DIR* dir = stamp ? ::opendir(host_folder(folder)) : nullptr;
    if (dir == nullptr) return nullptr;
    if (listings_.size() == max_listings) {
        drop(&*std::min_element(
            listings_.begin(), listings_.end(),
            [](const Listing& a, const Listing& b) { return a.last_use < b.last_use; }));
    }
    Listing& fresh = listings_.emplace_back(
        Listing{.folder = folder, .stamp = *stamp, .names = {}, .last_use = ++uses_});
    while (const dirent* entry = ::readdir(dir)) fresh.names.insert(entry->d_name);
    ::closedir(dir);
    return &fresh;
}

void FolderListings::drop(const Listing* listing) {
    if (listing == nullptr) return;
    listings_.erase(listings_.begin() + (listing - listings_.data()));
}

}  // namespace varn
