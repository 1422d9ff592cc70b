/*
 * Checks a lookup that ignores case in a host folder and gives the name as it is spelt on disk, or
 * an empty string when there is none.
 */
#include "platform/folder_listings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/temp_folder.h"

namespace varn {
namespace {

using testing::TempFolder;
using testing::write_host_file;

TEST(FolderListings, FindsTheSmallestNameInAnyCase) {
    TempFolder folder;
    write_host_file(folder / "indxsrtd", "a");
    write_host_file(folder / "Main.Hlp", "b");
    FolderListings listings;
    EXPECT_EQ(listings.find(folder.path(), "INDXSRTD"), "indxsrtd");
    EXPECT_EQ(listings.find(folder.path(), "main.hlp"), "Main.Hlp");
    EXPECT_EQ(listings.find(folder.path(), "MAIN.HL"), "");
    write_host_file(folder / "main.HLP", "b");
    // Both spellings now exist. A capital sorts before a small letter in byte order, so Main.Hlp
    // stays the answer.
    EXPECT_EQ(listings.find(folder.path(), "MAIN.HLP"), "Main.Hlp");
    write_host_file(folder / "INDXSRTD", "c");
    EXPECT_EQ(listings.find(folder.path(), "indxsrtd"), "INDXSRTD");
    // A missing folder gives the same empty answer as a missing name.
    EXPECT_EQ(listings.find(folder / "missing", "x"), "");
}

// Changes made right after a lookup, within the clock tick that stamped the folder, are seen
// by the next one.
TEST(FolderListings, EveryChangeOfTheFolderIsSeenAtOnce) {
    TempFolder folder;
    FolderListings listings;
    for (int round = 0; round < 50; ++round) {
        const std::string name = "file" + std::to_string(round) + ".cur";
        const std::string upper = "FILE" + std::to_string(round) + ".CUR";
        // Each lookup gives the listings something to remember, which the change right after it
        // makes stale. Fifty rounds give many changes the chance to share a tick.
        EXPECT_EQ(listings.find(folder.path(), name), "");
        write_host_file(folder / name, "x");
        EXPECT_EQ(listings.find(folder.path(), name), name);
        std::filesystem::rename(folder / name, folder / upper);
        EXPECT_EQ(listings.find(folder.path(), name), upper);
        std::filesystem::remove(folder / upper);
        EXPECT_EQ(listings.find(folder.path(), name), "");
    }
}

}  // namespace
}  // namespace varn
