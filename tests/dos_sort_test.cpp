#include "platform/dos_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "testing/faulty_file_services.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

std::string sorted(std::string_view text, std::size_t column) {
    std::string lines;
    sort_lines(text, column, [&lines](std::string_view piece) { lines += piece; });
    return lines;
}

// A customer index line: number, NUL, sort name, active flag, stop-date slot, telephone, CR LF.
std::string index_line(int number, const std::string& sort_name, char active,
                       const std::string& telephone) {
    std::string line(74, ' ');
    const std::string digits = std::to_string(number);
    line.replace(9 - digits.size(), digits.size(), digits);
    line[9] = '\0';
    line.replace(10, sort_name.size() + 1, sort_name + '\0');
    line.replace(44, 2, std::string{active, '\0'});
    line.replace(49, 2, std::string(" \0", 2));
    line.replace(58, telephone.size() + 1, telephone + '\0');
    return line + "\r\n";
}

TEST(DosSortTest, IndexLinesComeInSortNameOrderWhateverTheirNumbers) {
    const std::string smith_john = index_line(1, "Smith John", 'Y', "555-0101");
    const std::string smit_al = index_line(2, "Smit Al", 'Y', "555-0102");
    const std::string smith_jo_n = index_line(3, "Smith Jo", 'N', "555-0103");
    const std::string smith_jo_y = index_line(1234, "Smith Jo", 'Y', "555-0100");
    const std::string adams = index_line(10, "Adams Bo", 'Y', "");
    ASSERT_EQ(smith_john.size(), 76u);

    // Equal sort names fall in order of the active flag, then the telephone.
    EXPECT_EQ(sorted(smith_john + smit_al + smith_jo_y + adams + smith_jo_n, 10),
              adams + smit_al + smith_jo_n + smith_jo_y + smith_john);
}

TEST(DosSortTest, OrdersByTheKeyFromTheColumn) {
    const struct {
        const char* what;
        std::string input;
        std::size_t column;
        std::string expected;
    } cases[] = {
        {"letters without regard to case, equal keys in input order", "b\nApple\nB\napple\n", 1,
         "Apple\napple\nb\nB\n"},
        {"other bytes by value: letters fold to upper case, so '_' follows them", "_x\nz\n[\n", 1,
         "z\n[\n_x\n"},
        {"bytes above 127 are unsigned and not folded", "\xe9t\nzz\n\xc9t\n", 1,
         "zz\n\xc9t\n\xe9t\n"},
        {"a shorter key before a longer one it begins with", "abc\nab\nabcd\n", 1,
         "ab\nabc\nabcd\n"},
        {"lines shorter than the column have an empty key", "12b\n1\n12a\n\n", 3,
         "1\n\n12a\n12b\n"},
        {"the key starts at the column", "1z\n2y\n3x\n", 2, "3x\n2y\n1z\n"},
        {"line ends are kept exactly", "b\r\na\nc\r\n", 1, "a\nb\r\nc\r\n"},
        {"CR is not part of the key", "a\r\na\n", 1, "a\r\na\n"},
        {"a last line without a line end is given CR LF", "b\na", 1, "a\r\nb\n"},
        {"NUL bytes are compared like any other", std::string("a\0b\nab\na\0a\n", 11), 1,
         std::string("a\0a\na\0b\nab\n", 11)},
        {"nothing stays nothing", "", 10, ""},
        {"keys longer than eight bytes differ late", "ABCDEFGHIJz\nabcdefghijy\nABCDEFGH\n", 1,
         "ABCDEFGH\nabcdefghijy\nABCDEFGHIJz\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sorted(c.input, c.column), c.expected);
    }
}

// The plain reading of the order: fold the key, compare, keep input order on ties.
std::string reference_sort(const std::string& text, std::size_t column) {
    struct Line {
        std::string bytes;
        std::string key;
    };
    std::vector<Line> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        std::string bytes = text.substr(start, end - start);
        std::string content = bytes;
        if (!content.empty() && content.back() == '\n') {
            content.pop_back();
            if (!content.empty() && content.back() == '\r') content.pop_back();
        } else {
            bytes += "\r\n";
        }
        std::string key = content.size() >= column ? content.substr(column - 1) : "";
        for (char& c : key) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        lines.push_back({bytes, key});
        start = end;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::lexicographical_compare(
            a.key.begin(), a.key.end(), b.key.begin(), b.key.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    std::string sorted;
    for (const Line& line : lines) sorted += line.bytes;
    return sorted;
}

// Random lines over a small alphabet, so that many keys are equal or share long beginnings.
std::string random_lines(std::mt19937& random, int count, int longest) {
    const std::string alphabet("aAbB_ \0\x80\r", 9);
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(random() % (longest + 1));
        for (int j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
        text += random() % 4 == 0 ? "\r\n" : "\n";
    }
    if (random() % 3 == 0) text += "tail";
    return text;
}

TEST(DosSortTest, AgreesWithThePlainReadingOnRandomLines) {
    std::mt19937 random(1993);
    for (int round = 0; round < 200; ++round) {
        const std::string text = random_lines(random, static_cast<int>(random() % 40), 13);
        const std::size_t column = 1 + random() % 4;
        SCOPED_TRACE(round);
        ASSERT_EQ(sorted(text, column), reference_sort(text, column));
    }
}

// Many lines, with long runs of keys that agree in the bytes kept beside each line, and keys
// that go on past them.
TEST(DosSortTest, ManyLinesComeOutAsFromOneSort) {
    std::mt19937 random(1994);
    for (const int longest : {4, 30}) {
        std::string text = random_lines(random, 150000, longest);
        if (text.back() == '\n') text += "tail";
        SCOPED_TRACE(longest);
        EXPECT_EQ(sorted(text, 2), reference_sort(text, 2));
    }
}

// Keys that first differ in their first byte, in a later one (the sort names of the index
// lines all begin "Smith "), and in none of the bytes kept beside each line.
TEST(DosSortTest, KeysThatDifferLateComeOutAsFromOneSort) {
    std::mt19937 random(1996);
    std::string index;
    std::string alike;
    for (int n = 0; n < 60000; ++n) {
        index += index_line(n, "Smith " + std::to_string(n * 7919 % 60013), n % 4 ? 'Y' : 'N',
                            "555-0100");
        alike += "alike at first " + std::to_string(random() % 1000) + "\n";
    }
    const struct {
        const char* what;
        std::string text;
        std::size_t column;
    } cases[] = {
        {"random lines", random_lines(random, 60000, 12), 1},
        {"index lines", index, 10},
        {"keys alike in their first bytes", alike, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sorted(c.text, c.column), reference_sort(c.text, c.column)) << c.what;
    }
}

// A receiver that fails stops the sort with its failure, whichever piece it fails on.
TEST(DosSortTest, AFailingReceiverStopsTheSort) {
    std::mt19937 random(1997);
    const std::string text = random_lines(random, 200000, 30);
    for (const int failing : {0, 1, 5}) {
        int pieces = 0;
        EXPECT_THROW(sort_lines(text, 1,
                                [&](std::string_view) {
                                    if (pieces++ == failing) throw std::runtime_error("full");
                                }),
                     std::runtime_error)
            << "failing on piece " << failing;
        EXPECT_EQ(pieces, failing + 1);
    }
}

// A file sort over a folder of its own, its input in IN and its runs named after OUT.
class FileSortTest : public ::testing::Test {
  protected:
    SortResult sort(FileServices& through, const std::string& text, std::size_t column,
                    const SortLimits& limits, std::string& result) {
        testing::write_host_file(folder / "IN", text);
        const auto input = files->open("IN", OpenMode::read);
        if (input == nullptr) return SortResult::unreadable;
        result.clear();
        return sort_file(through, *input, column, "OUT", limits,
                         [&result](std::string_view piece) { result += piece; });
    }

    testing::TempFolder folder;
    DosNames names{folder.path(), {{'C', folder.path()}}};
    std::unique_ptr<FileServices> files = make_host_file_services(names);
};

// Inputs many times the memory, sorted into runs and merged in several rounds, come out as
// from one stable sort, and leave no run behind.
TEST_F(FileSortTest, AnInputLargerThanTheMemoryComesOutAsFromOneSort) {
    std::mt19937 random(1995);
    const SortLimits limits{4096, 3};
    for (int round = 0; round < 12; ++round) {
        const std::string text = random_lines(random, 2000 + round * 200, 40);
        ASSERT_GT(text.size(), 8 * limits.memory);
        const std::size_t column = 1 + random() % 4;
        SCOPED_TRACE(round);
        std::string result;
        ASSERT_EQ(sort(*files, text, column, limits, result), SortResult::sorted);
        ASSERT_EQ(result, reference_sort(text, column));
        EXPECT_EQ(testing::host_names(folder.path()), std::vector<std::string>{"IN"});
    }
}

// An input within the memory, read in several pieces, is sorted whole.
TEST_F(FileSortTest, AnInputWithinTheMemoryComesOutAsFromOneSort) {
    std::mt19937 random(1999);
    const std::string text = random_lines(random, 150000, 30);
    ASSERT_GT(text.size(), std::size_t{2} << 20);
    std::string result;
    ASSERT_EQ(sort(*files, text, 3, SortLimits{}, result), SortResult::sorted);
    EXPECT_TRUE(result == reference_sort(text, 3));
    EXPECT_EQ(testing::host_names(folder.path()), std::vector<std::string>{"IN"});
}

// Counts the calls it is told of, and those of them made on another thread than the one that
// made it.
struct ThreadWatch {
    void note() {
        ++calls;
        if (std::this_thread::get_id() != caller) ++elsewhere;
    }
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> calls{0};
    std::atomic<int> elsewhere{0};
    std::atomic<int> opens{0};
};

// A file that tells the watch of each of its operations.
class WatchedFile : public File {
  public:
    WatchedFile(std::unique_ptr<File> inner, ThreadWatch& watch)
        : inner_(std::move(inner)), watch_(watch) {}
    long read(void* buffer, std::size_t count) override {
        watch_.note();
        return inner_->read(buffer, count);
    }
    long write(const void* buffer, std::size_t count) override {
        watch_.note();
        return inner_->write(buffer, count);
    }
    long seek(long offset, Whence whence) override {
        watch_.note();
        return inner_->seek(offset, whence);
    }
    long size() override {
        watch_.note();
        return inner_->size();
    }
    int truncate(long length) override {
        watch_.note();
        return inner_->truncate(length);
    }
    int flush() override {
        watch_.note();
        return inner_->flush();
    }
    int close() override {
        watch_.note();
        return inner_->close();
    }
    FileStatus status() const override {
        watch_.note();
        return inner_->status();
    }

  private:
    std::unique_ptr<File> inner_;
    ThreadWatch& watch_;
};

// File services that tell the watch of each of their operations and of their files'.
class WatchedFileServices : public FileServices {
  public:
    WatchedFileServices(FileServices& inner, ThreadWatch& watch) : inner_(inner), watch_(watch) {}
    std::unique_ptr<File> open(const std::string& dos_name, OpenMode mode) override {
        watch_.note();
        ++watch_.opens;
        std::unique_ptr<File> file = inner_.open(dos_name, mode);
        if (file == nullptr) return nullptr;
        return std::make_unique<WatchedFile>(std::move(file), watch_);
    }
    int rename(const std::string& from, const std::string& to) override {
        watch_.note();
        return inner_.rename(from, to);
    }
    int remove(const std::string& dos_name) override {
        watch_.note();
        return inner_.remove(dos_name);
    }
    int make_directory(const std::string& dos_name) override {
        watch_.note();
        return inner_.make_directory(dos_name);
    }
    bool exists(const std::string& dos_name) override {
        watch_.note();
        return inner_.exists(dos_name);
    }
    std::vector<DirectoryEntry> list(const std::string& dos_pattern) override {
        watch_.note();
        return inner_.list(dos_pattern);
    }
    bool visit(const std::string& dos_pattern,
               const std::function<void(const DirectoryEntry&)>& visit) override {
        watch_.note();
        return inner_.visit(dos_pattern, visit);
    }
    int sync_directory(const std::string& dos_name) override {
        watch_.note();
        return inner_.sync_directory(dos_name);
    }
    int sync_disk(const std::string& dos_name) override {
        watch_.note();
        return inner_.sync_disk(dos_name);
    }
    FileStatus status() const override {
        watch_.note();
        return inner_.status();
    }
    DosNames& names() override { return inner_.names(); }

  private:
    FileServices& inner_;
    ThreadWatch& watch_;
};

// Every call a sort makes, to its receiver, its input and its file services, is made on the
// thread that called the sort, whether it sorts in memory or in runs merged in rounds.
TEST_F(FileSortTest, EveryCallComesOnTheCallersThread) {
    std::mt19937 random(2000);
    const std::string text = random_lines(random, 150000, 30);
    ASSERT_GT(text.size(), std::size_t{2} << 20);
    testing::write_host_file(folder / "IN", text);
    const std::string expected = reference_sort(text, 2);
    const struct {
        const char* what;
        SortLimits limits;
        bool in_runs;
    } cases[] = {
        {"in memory", SortLimits{}, false},
        {"in runs", SortLimits{std::size_t{1} << 19, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThreadWatch watch;
        WatchedFileServices watched(*files, watch);
        const auto input = watched.open("IN", OpenMode::read);
        ASSERT_NE(input, nullptr);
        std::string result;
        ASSERT_EQ(sort_file(watched, *input, 2, "OUT", c.limits,
                            [&](std::string_view piece) {
                                watch.note();
                                result += piece;
                            }),
                  SortResult::sorted);
        EXPECT_TRUE(result == expected);
        EXPECT_EQ(watch.opens > 1, c.in_runs);
        EXPECT_GT(watch.calls, 3);
        EXPECT_EQ(watch.elsewhere, 0);
    }

    ThreadWatch watch;
    sort_lines(text, 2, [&watch](std::string_view) { watch.note(); });
    EXPECT_GT(watch.calls, 1);
    EXPECT_EQ(watch.elsewhere, 0);
}

// Short lines cost more to sort than their bytes: the per-line memory counts too.
TEST_F(FileSortTest, ManyShortLinesAreSortedInRunsToo) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += std::to_string(i * 7919 % 5000) + "\n";
    std::string result;
    ASSERT_EQ(sort(*files, text, 1, SortLimits{2048, 4}, result), SortResult::sorted);
    EXPECT_EQ(result, reference_sort(text, 1));
}

TEST_F(FileSortTest, RunsOfAStoppedSortAreRemovedAndOtherNamesKept) {
    for (const char* name : {"OUT.$0", "out.$17", "OUT.$$$", "OUT.$X1", "OUTX.$1"})
        testing::write_host_file(folder / name, "stale\n");
    std::string result;
    ASSERT_EQ(sort(*files, "b\na\n", 1, SortLimits{}, result), SortResult::sorted);
    ASSERT_EQ(sort(*files, std::string(100, 'x') + "\nb\na\n", 1, SortLimits{160, 2}, result),
              SortResult::sorted);
    EXPECT_EQ(result, "a\nb\n" + std::string(100, 'x') + "\n");
    EXPECT_EQ(testing::host_names(folder.path()),
              (std::vector<std::string>{"IN", "OUT.$$$", "OUT.$X1", "OUTX.$1"}));
}

// Whichever operation of the sort fails, it is sorted right or fails as a result: a run
// that cannot be written is no_disk_space, one that cannot be read back unreadable. What a
// failed removal leaves goes with the next sort.
TEST_F(FileSortTest, FailuresAreResults) {
    std::string result;
    EXPECT_EQ(sort(*files, std::string(5000, 'x') + "\n", 1, SortLimits{4096, 2}, result),
              SortResult::no_memory);
    std::mt19937 random(7);
    const std::string text = random_lines(random, 400, 20);
    const std::string expected = reference_sort(text, 1);
    int full = 0;
    for (long step = 1;; ++step) {
        FaultyFileServices faulty(*files);
        faulty.fail_at(step, Fault::no_space);
        const SortResult outcome = sort(faulty, text, 1, SortLimits{1024, 3}, result);
        SCOPED_TRACE(step);
        if (outcome == SortResult::sorted) {
            EXPECT_EQ(result, expected);
        } else {
            EXPECT_TRUE(outcome == SortResult::no_disk_space || outcome == SortResult::unreadable);
            full += outcome == SortResult::no_disk_space;
        }
        if (faulty.operations() < step) break;
        ASSERT_EQ(sort(*files, "b\n", 1, SortLimits{1024, 3}, result), SortResult::sorted);
        EXPECT_EQ(testing::host_names(folder.path()), std::vector<std::string>{"IN"});
    }
    EXPECT_GT(full, 0);
}

}  // namespace
}  // namespace varn
