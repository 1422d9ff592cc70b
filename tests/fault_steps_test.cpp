#include "testing/fault_steps.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "testing/temp_folder.h"

namespace varn::testing {
namespace {

// A folder whose files fail as told, with one file already opened: that opening is not
// counted among the action's steps.
struct OpenedFile {
    OpenedFile() { file = files.open("F", OpenMode::create); }

    TempFolder folder;
    DosNames names{folder.path(), {{'C', folder.path()}}};
    std::unique_ptr<FileServices> host = make_host_file_services(names);
    FaultyFileServices files{*host};
    std::unique_ptr<File> file;
};

// Three operations: two writes and the close.
void write_twice(OpenedFile& t) {
    if (t.file->write("ab", 2) == 2) t.file->write("cd", 2);
    t.file->close();
}

TEST(FaultStepsTest, FailsEveryStepOnceThenRunsTheActionWhole) {
    std::vector<std::string> seen;
    const long steps = for_each_fault_step<OpenedFile>(
        Fault::io_error, write_twice,
        [&](OpenedFile& t) { seen.push_back(read_host_file(t.folder / "F")); });
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "ab", "abcd", "abcd"}));
}

TEST(FaultStepsTest, AnInvariantThatFailsNamesTheStep) {
    EXPECT_NONFATAL_FAILURE(
        for_each_fault_step<OpenedFile>(
            Fault::short_write, write_twice,
            [](OpenedFile& t) { EXPECT_NE(read_host_file(t.folder / "F"), "abc"); }),
        "short write at step 2");
}

}  // namespace
}  // namespace varn::testing
