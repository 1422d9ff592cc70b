#include "platform/folder_listings.h"

#include <dirent.h>

#include <algorithm>
#include <utility>

namespace varn {
namespace {

std::string folded_name(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return folded;
}

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

bool FolderListings::still_current(const Listing& listing, const struct stat& info) {
    return listing.device == info.st_dev && listing.inode == info.st_ino &&
           same_time(listing.modified, info.st_mtim) && same_time(listing.changed, info.st_ctim);
}

std::string FolderListings::look_up(const Listing& listing, const std::string& folded) {
    if (!std::binary_search(listing.folded.begin(), listing.folded.end(), folded)) return {};
    const auto spelled = listing.spelled.find(folded);
    return spelled == listing.spelled.end() ? folded : spelled->second;
}

std::string FolderListings::find(const std::string& folder, const std::string& name) {
    const std::string path = folder.empty() ? "." : folder;
    const std::string folded = folded_name(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    const auto known = listings_.find(path);
    if (known != listings_.end() && still_current(known->second, info)) {
        return look_up(known->second, folded);
    }

    // Timestamps of a folder come from the coarse clock, so a change made in the same tick
    // as the listing may leave them as they were: a listing is kept only when the folder was
    // last changed before the clock read ahead of it.
    timespec listed{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &listed);
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return {};
    Listing listing{.device = info.st_dev,
                    .inode = info.st_ino,
                    .modified = info.st_mtim,
                    .changed = info.st_ctim,
                    .folded = {},
                    .spelled = {}};
    // Names with lower-case letters are few; of several spellings the smallest is kept, and
    // one in upper case alone is smaller than any other.
    std::map<std::string, int> spellings;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        std::string upper = folded_name(name);
        if (upper != name) {
            const auto [at, added] = listing.spelled.emplace(upper, name);
            if (!added && name < at->second) at->second = name;
            ++spellings[upper];
        }
        listing.folded.push_back(std::move(upper));
    }
    ::closedir(dir);
    std::sort(listing.folded.begin(), listing.folded.end());
    for (const auto& [upper, count] : spellings) {
        const auto [first, last] =
            std::equal_range(listing.folded.begin(), listing.folded.end(), upper);
        if (last - first > count) listing.spelled.erase(upper);
    }
    listing.folded.erase(std::unique(listing.folded.begin(), listing.folded.end()),
                         listing.folded.end());
    std::string found = look_up(listing, folded);
    if (earlier(info.st_mtim, listed) && earlier(info.st_ctim, listed)) {
        listings_.insert_or_assign(path, std::move(listing));
    } else {
        listings_.erase(path);
    }
    return found;
}

}  // namespace varn
