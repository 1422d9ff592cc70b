/*
 * Runs read_ahead over a file of known bytes to check what each piece holds, when the pieces stop
 * and how a failed read is reported. The fixture writes the file and opens it through host file
 * services. Each test passes a taker that counts its calls and returns true to go on, and the
 * count is compared once read_ahead has returned or thrown.
 */
#include "platform/read_ahead.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/faulty_file_services.h"
#include "platform/work_team.h"
#include "tests/temp_folder.h"

namespace varn {
namespace {

constexpr std::size_t piece_size = 4096;
constexpr std::size_t room = 80;

class ReadAheadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A team of fewer than two skips the test here, before the file is written.
        if (WorkTeam(2).size() < 2) GTEST_SKIP() << "one core";
        std::mt19937 random(2026);
        for (std::size_t i = 0; i < 10 * piece_size + 100; ++i) {
            text += static_cast<char>(random());
        }
        testing::write_host_file(folder / "IN", text);
    }

    std::string text;
    // Declaration order matters: names is built from folder, and files from names.
    testing::TempFolder folder;
    DosNames names{folder.path(), {{'C', folder.path()}}};
    std::unique_ptr<FileServices> files = make_host_file_services(names);
};

// The pieces come in order and make up the file from the offset on, then an empty one; while
// a piece is taken, the one before is as it was, and the room before it may be filled.
TEST_F(ReadAheadTest, HandsTheFileOnInOrderKeepingThePieceBefore) {
    const auto file = files->open("IN", OpenMode::read);
    std::string read;
    std::string before;
    std::span<const std::uint8_t> piece_before;
    int pieces = 0;
    read_ahead(*file, 10, piece_size, room, [&](const PieceRead& piece) {
        ++pieces;
        EXPECT_FALSE(piece.failed);
        EXPECT_EQ(piece.room.size(), room);
        EXPECT_EQ(piece.room.data() + room, piece.bytes.data());
        std::fill(piece.room.begin(), piece.room.end(), 0xAA);
        // piece_before still points at the reader's memory while before is a copy, so this shows
        // that neither the new piece nor the fill above changed the old bytes.
        EXPECT_EQ(std::string(piece_before.begin(), piece_before.end()), before) << pieces;
        before.assign(piece.bytes.begin(), piece.bytes.end());
        piece_before = piece.bytes;
        read += before;
        return true;
    });
    EXPECT_TRUE(read == text.substr(10));
    EXPECT_TRUE(before.empty());
    // The 41,050 bytes from offset 10 are 90 more than ten pieces hold, so eleven carry data and
    // the empty one makes twelve.
    EXPECT_EQ(pieces, 12);
}

// No piece is handed after the taker stops or throws.
TEST_F(ReadAheadTest, StopsWhereTheTakerStopsOrThrows) {
    for (const bool throws : {false, true}) {
        const auto file = files->open("IN", OpenMode::read);
        int pieces = 0;
        const auto run = [&] {
            read_ahead(*file, 0, piece_size, room, [&](const PieceRead&) {
                if (++pieces < 3) return true;
                if (throws) throw std::runtime_error("stopped");
                return false;
            });
        };
        if (throws) {
            EXPECT_THROW(run(), std::runtime_error);
        } else {
            run();
        }
        EXPECT_EQ(pieces, 3) << throws;
    }
}

TEST_F(ReadAheadTest, AFileThatCannotBeReadAtOffsetsGivesOneFailedPiece) {
    FaultyFileServices in_order(*files);
    const auto file = in_order.open("IN", OpenMode::read);
    int pieces = 0;
    // The taker asks for more, yet nothing follows the failed piece.
    read_ahead(*file, 0, piece_size, room, [&](const PieceRead& piece) {
        ++pieces;
        EXPECT_TRUE(piece.failed);
        EXPECT_TRUE(piece.bytes.empty());
        return true;
    });
    EXPECT_EQ(pieces, 1);
}

}  // namespace
}  // namespace varn
