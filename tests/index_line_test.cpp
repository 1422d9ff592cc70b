/*
 * Checks fixed-width customer index lines in both directions: built from a record, read back slot
 * by slot, found again in a run of bytes, and gathered into the list of names under a letter.
 * Helpers make the records, lines and slices, which the tests compare with a hand-written file or
 * with expected bytes. A line is 76 bytes: number at 0, sort name at 10, active flag at 44, stop
 * date at 49, telephone at 58, line end at 74. The literal offsets below rest on that layout and
 * must move with it.
 */
#include "records/index_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Six lines in sort order, written by hand: Adams Bo 12, Sanders Al 7, Smith John 1234
// (inactive, stopped 03/15/93), Smyth Ann 3 (active "y", a 22-character telephone),
// snow kim 20 (an old record never capitalised, inactive without a stop date), Taylor Ed 5.
Bytes fixture_indxsrtd() {
    std::ifstream in(VARN_TEST_DATA "/customers/INDXSRTD", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The span points into file and copies nothing, so file must outlive it; n counts from 0 and must
// name a whole line.
std::span<const std::uint8_t> fixture_line(const Bytes& file, std::size_t n) {
    return std::span(file).subspan(n * index_line_size, index_line_size);
}

// The stop date is copied over the field's existing characters, so it must fit the room already
// there; an empty one leaves the field as constructed.
CustomerRecord customer(std::string sort_name, std::string active, std::string stop_date,
                        std::string telephone) {
    CustomerRecord record;
    record.sort_name = std::move(sort_name);
    record.active = std::move(active);
    std::copy(stop_date.begin(), stop_date.end(), record.stop_date.begin());
    record.telephone = std::move(telephone);
    return record;
}

// Takes the raw bytes, NULs included. Expected values holding a NUL are therefore built with an
// explicit length, since a plain literal would end at the first one.
std::string slot(const IndexLine& line, std::size_t offset, std::size_t count) {
    return std::string(line.begin() + static_cast<long>(offset),
                       line.begin() + static_cast<long>(offset + count));
}

// A refused number is reported as a failure but does not stop the test: the caller goes on with a
// line of zero bytes.
IndexLine line_for(std::int32_t number, const CustomerRecord& record) {
    const std::optional<IndexLine> line = build_index_line(number, record);
    EXPECT_TRUE(line);
    return line.value_or(IndexLine{});
}

TEST(IndexLine, BuildsTheLinesOfTheFixture) {
    const Bytes file = fixture_indxsrtd();
    // Must stop the test on a mismatch, because the slices taken below would otherwise reach past
    // the end of the bytes.
    ASSERT_EQ(file.size(), 6 * index_line_size);
    const struct {
        std::int32_t number;
        CustomerRecord record;
    } cases[] = {
        {12, customer("Adams Bo", "Y", "", "555-0100")},
        {7, customer("Sanders Al", "Y", "", "555-0101")},
        {1234, customer("Smith John", "N", "03/15/93", "555-1234")},
        {3, customer("Smyth Ann", "y", "", "(800) 555-1234 ext 999")},
        {20, customer("snow kim", "n", "", "")},
        {5, customer("Taylor Ed", "Y", "", "555-0105")},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const IndexLine line = line_for(cases[n].number, cases[n].record);
        const auto expected = fixture_line(file, n);
        EXPECT_TRUE(std::equal(line.begin(), line.end(), expected.begin())) << n;
    }
}

TEST(IndexLine, SlotsOfOneLine) {
    CustomerRecord record = customer("Smith John", "Y", "03/15/93", "555-1234");
    // The name differs from the sort name here, so the slot check at 10 shows which of the two
    // goes into the line.
    record.name = "Not In The Index";
    const IndexLine line = line_for(1234, record);
    // The number is right-aligned in nine characters, five blanks and four digits for 1234, and
    // the tenth byte is its NUL.
    EXPECT_EQ(slot(line, 0, 10), std::string("     1234\0", 10));
    // One NUL ends the text and blanks fill the rest of the slot, so the padding is not part of
    // what is read back.
    EXPECT_EQ(slot(line, 10, 12), std::string("Smith John\0 ", 12));
    EXPECT_EQ(slot(line, 44, 5), std::string("Y\0   ", 5));
    // An active customer shows no stop date, whatever the record holds.
    EXPECT_EQ(slot(line, 49, 9), std::string(" \0       ", 9));
    EXPECT_EQ(slot(line, 58, 16), std::string("555-1234\0       ", 16));
    EXPECT_EQ(slot(line, 74, 2), "\r\n");
}

// Fifteen characters leave one byte for the NUL, sixteen leave none, and the 22-character number
// keeps its first sixteen. The check at 74 shows that the long one does not run over the line end.
TEST(IndexLine, TelephoneFillsItsSlotWithoutNulFromSixteenCharacters) {
    const struct {
        std::string telephone;
        std::string slot;
    } cases[] = {
        {"123456789012345", std::string("123456789012345\0", 16)},
        {"1234567890123456", "1234567890123456"},
        {"(800) 555-1234 ext 999", "(800) 555-1234 e"},
    };
    for (const auto& c : cases) {
        const IndexLine line = line_for(1, customer("A", "Y", "", c.telephone));
        EXPECT_EQ(slot(line, 58, 16), c.slot) << c.telephone;
        EXPECT_EQ(slot(line, 74, 2), "\r\n") << c.telephone;
    }
}

// An empty flag is treated like an active one for the stop date: 01/01/90 is held back and the
// slot at 49 gets a blank and a NUL. Byte 44 is the flag's own NUL, followed by four blanks up to
// 48.
TEST(IndexLine, EmptyActiveLeavesItsNulAndBlanks) {
    const IndexLine line = line_for(0, customer("", "", "01/01/90", ""));
    EXPECT_EQ(slot(line, 0, 11), std::string("        0\0\0", 11));
    EXPECT_EQ(slot(line, 44, 14), std::string("\0     \0       ", 14));
}

// The limit is 999999999, the largest number of nine digits. One more would need a tenth
// character, and -1 is refused although its text would fit.
TEST(IndexLine, NumberMustFitNineCharacters) {
    const CustomerRecord record = customer("A", "Y", "", "");
    EXPECT_EQ(slot(line_for(largest_indexed_number, record), 0, 10),
              std::string("999999999\0", 10));
    EXPECT_FALSE(build_index_line(-1, record));
    EXPECT_FALSE(build_index_line(largest_indexed_number + 1, record));
}

TEST(IndexLine, ParsesTheFixtureLines) {
    const Bytes file = fixture_indxsrtd();
    const IndexEntry smith = parse_index_line(fixture_line(file, 2));
    // The number text keeps its leading blanks; turning it into a value is left to
    // index_line_number.
    EXPECT_EQ(smith.number_text, "     1234");
    EXPECT_EQ(index_line_number(fixture_line(file, 2)), 1234);
    EXPECT_EQ(smith.sort_name, "Smith John");
    EXPECT_EQ(smith.active, 'N');
    EXPECT_EQ(smith.stop_date, "03/15/93");
    EXPECT_EQ(smith.telephone, "555-1234");

    const IndexEntry smyth = parse_index_line(fixture_line(file, 3));
    EXPECT_EQ(index_line_number(fixture_line(file, 3)), 3);
    EXPECT_EQ(smyth.active, 'y');
    // An active customer's stop date reads as one blank, while an inactive customer without a
    // date, as snow kim below, reads as empty.
    EXPECT_EQ(smyth.stop_date, " ");
    EXPECT_EQ(smyth.telephone, "(800) 555-1234 e");

    const IndexEntry snow = parse_index_line(fixture_line(file, 4));
    EXPECT_EQ(snow.stop_date, "");
    EXPECT_EQ(snow.telephone, "");
}

// A number is blanks, then digits up to the NUL. Signs, blanks among or after the digits, a
// letter, no digit at all, or a tenth byte other than NUL give no number.
TEST(IndexLine, DamagedNumberTextsGiveNoNumber) {
    const std::string texts[] = {
        std::string("   12x34\0", 10),  std::string("         \0", 10),
        std::string("       -5\0", 10), std::string("      +12\0", 10),
        std::string("  12 34 5\0", 10), std::string("123456789X", 10),
        std::string("    1234 ", 9),
    };
    for (const std::string& text : texts) {
        IndexLine line = line_for(1, customer("Smith John", "Y", "", ""));
        // Only the start of the line is overwritten. The nine-character text leaves the built
        // line's NUL in the tenth byte, so there it is the blank after 1234 that spoils the
        // number.
        std::copy(text.begin(), text.end(), line.begin());
        EXPECT_FALSE(index_line_number(line)) << text;
        // A spoiled number does not hide the other slots, as each is read from its own fixed
        // offset.
        EXPECT_EQ(parse_index_line(line).sort_name, "Smith John") << text;
    }
}

// Each text ends at the first NUL of its slot, wherever it lies, whatever bytes come before and
// after it; without a NUL the text is the whole slot.
TEST(IndexLine, EachTextEndsAtTheFirstNulOfItsSlot) {
    const struct {
        const char* slot;
        std::size_t offset;
        std::size_t width;
        std::string_view IndexEntry::*text;
    } slots[] = {
        {"number", 0, index_number_width, &IndexEntry::number_text},
        {"sort name", 10, sort_name_width, &IndexEntry::sort_name},
        {"stop date", 49, index_stop_date_width, &IndexEntry::stop_date},
        {"telephone", 58, index_telephone_width, &IndexEntry::telephone},
    };
    for (const auto& slot : slots) {
        for (const int before : {int{'a'}, 0x01, 0x80, 0xff}) {
            // The last round, with nul equal to the width, puts no NUL in the slot, so the text
            // must stop at the slot's edge.
            for (std::size_t nul = 0; nul <= slot.width; ++nul) {
                // The rest of the line holds no NUL, so a search that ran past the slot would give
                // too long a text.
                Bytes line(index_line_size, 0xfe);
                for (std::size_t at = 0; at < slot.width; ++at) {
                    // With width 9 and nul 3 the slot is three bytes of before, then 0, 0x80, 0,
                    // 0x80, 0, 0x80. The later zeros catch a search that settles on a NUL other
                    // than the first.
                    line[slot.offset + at] =
                        static_cast<std::uint8_t>(at < nul              ? before
                                                  : at == nul || at % 2 ? 0
                                                                        : 0x80);
                }
                const IndexEntry entry = parse_index_line(line);
                EXPECT_EQ((entry.*slot.text).size(), nul)
                    << slot.slot << ", NUL at " << nul << ", before it " << before;
                // The text is a view into the line given, even when empty, so an entry is usable
                // only as long as those bytes are.
                EXPECT_EQ((entry.*slot.text).data(),
                          reinterpret_cast<const char*>(line.data()) + slot.offset);
            }
        }
    }
}

TEST(IndexLine, ParsingStaysInsideEachSlotAndTheBytesGiven) {
    Bytes garbage(2 * index_line_size, 'A');
    const IndexEntry full = parse_index_line(garbage);
    EXPECT_EQ(full.number_text, std::string(9, 'A'));
    // The name stops at 30 characters although the next slot starts 34 bytes on; the four bytes
    // between belong to no text.
    EXPECT_EQ(full.sort_name, std::string(30, 'A'));
    EXPECT_EQ(full.active, 'A');
    EXPECT_EQ(full.stop_date, std::string(9, 'A'));
    EXPECT_EQ(full.telephone, std::string(16, 'A'));

    const IndexLine line = line_for(1234, customer("Smith John", "N", "03/15/93", "555-1234"));
    // Sixteen bytes hold the whole number slot and six characters of the name. Slots beyond the
    // cut read as empty and the flag as NUL.
    const IndexEntry cut = parse_index_line(std::span(line).first(16));
    EXPECT_EQ(index_line_number(std::span(line).first(16)), 1234);
    EXPECT_EQ(cut.sort_name, "Smith ");
    EXPECT_EQ(cut.active, '\0');
    EXPECT_EQ(cut.stop_date, "");
    EXPECT_EQ(cut.telephone, "");

    EXPECT_FALSE(index_line_number({}));
}

std::vector<std::string> names_of(const NameLists& lists) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lists.count; ++i) names.emplace_back(lists.entries[i].name());
    return names;
}

std::vector<std::int32_t> numbers_of(const NameLists& lists) {
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < lists.count; ++i) numbers.push_back(lists.entries[i].number);
    return numbers;
}

// The entry after the last one has an empty name and the number -1. It must exist for a full list
// too, so entries needs room for one more than max_names_per_letter.
void expect_terminated(const NameLists& lists) {
    EXPECT_EQ(lists.entries[lists.count].name(), "");
    EXPECT_EQ(lists.entries[lists.count].number, -1);
}

// The lists of the names under letter in a run of lines, from empty lists.
NameLists names_under(std::span<const std::uint8_t> lines, char letter) {
    NameLists lists;
    // Names are added after those already in lists, so a fresh NameLists is what makes the result
    // belong to this run alone.
    add_names_from_index(lines, letter, lists);
    return lists;
}

TEST(NameLists, CollectsTheLetterWithoutRegardToCaseInFileOrder) {
    const Bytes file = fixture_indxsrtd();
    for (char letter : {'s', 'S'}) {
        const NameLists lists = names_under(file, letter);
        EXPECT_EQ(names_of(lists),
                  (std::vector<std::string>{"Sanders Al", "Smith John", "Smyth Ann", "snow kim"}));
        EXPECT_EQ(numbers_of(lists), (std::vector<std::int32_t>{7, 1234, 3, 20}));
        expect_terminated(lists);
    }
    EXPECT_EQ(names_under(file, 'q').count, 0u);
    EXPECT_EQ(names_under({}, 's').count, 0u);
}

TEST(NameLists, AddsUpToTwoHundredAndEndsTheListsAfterThem) {
    Bytes file;
    // Entry n carries number n and the name "Smith " plus 1000 + n, so a lost or repeated line
    // shows up in the checks on single entries.
    for (std::int32_t n = 0; n < 250; ++n) {
        const std::string name = "Smith " + std::to_string(1000 + n);
        const IndexLine line = line_for(n, customer(name, "Y", "", ""));
        file.insert(file.end(), line.begin(), line.end());
    }
    // Two runs of lines, as two reads of one file give them.
    NameLists lists;
    const auto lines = std::span<const std::uint8_t>(file);
    add_names_from_index(lines.first(150 * index_line_size), 's', lists);
    ASSERT_EQ(lists.count, 150u);
    expect_terminated(lists);
    add_names_from_index(lines.subspan(150 * index_line_size), 's', lists);
    ASSERT_EQ(lists.count, max_names_per_letter);
    EXPECT_EQ(lists.entries[0].name(), "Smith 1000");
    // This is the first name of the second run: it follows the 150 already held instead of
    // replacing them.
    EXPECT_EQ(lists.entries[150].name(), "Smith 1150");
    EXPECT_EQ(lists.entries[199].name(), "Smith 1199");
    EXPECT_EQ(lists.entries[199].number, 199);
    expect_terminated(lists);
}

TEST(NameLists, SkipsDamagedAndIncompleteLines) {
    Bytes file = fixture_indxsrtd();
    // Sanders Al's number text spoiled.
    file[index_line_size + 7] = 'x';
    // A line of foreign bytes whose sort name would match.
    Bytes foreign(index_line_size, 0xB1);
    foreign[10] = 'S';
    // The foreign line goes in at a line boundary, before Smyth Ann, who must still be found after
    // it.
    file.insert(file.begin() + 3 * index_line_size, foreign.begin(), foreign.end());
    // The file cut short in the middle of a last matching line.
    const IndexLine last = line_for(99, customer("Stone Al", "Y", "", ""));
    // Forty bytes include the whole sort name, yet the line must not be listed because its end is
    // missing.
    file.insert(file.end(), last.begin(), last.begin() + 40);

    const NameLists lists = names_under(file, 's');
    EXPECT_EQ(names_of(lists), (std::vector<std::string>{"Smith John", "Smyth Ann", "snow kim"}));
    EXPECT_EQ(numbers_of(lists), (std::vector<std::int32_t>{1234, 3, 20}));
}

TEST(NameLists, SortNameWithoutNulIsCutToItsWidth) {
    IndexLine line = line_for(8, customer("S", "Y", "", ""));
    // Fills all 34 bytes up to the flag, so no NUL ends the name; the entry keeps the S and 29 of
    // the z's.
    std::fill(line.begin() + 10, line.begin() + 44, 'z');
    line[10] = 'S';
    const NameLists lists = names_under(line, 's');
    ASSERT_EQ(lists.count, 1u);
    EXPECT_EQ(lists.entries[0].name(), "S" + std::string(29, 'z'));
    EXPECT_EQ(lists.entries[0].number, 8);
}

// The lines found in a run of bytes made of pieces: whole lines ('0' to '9' give the line of
// that customer), and damage spelled out.
TEST(NextIndexLine, FindsItsStepAgainOnTheLineEnds) {
    // A one-digit customer number is the last character of the number text, which is how the loop
    // below names the lines it finds.
    const auto line = [](char n) {
        const IndexLine built = line_for(n - '0', customer("Smith", "Y", "", ""));
        return std::string(built.begin(), built.end());
    };
    struct Case {
        std::string bytes;
        std::string found;  // the customers of the lines found, in order
        std::size_t rest;   // bytes left after the last line: an incomplete one
    };
    // In the third case the cut piece fills bytes 76 to 115 and has no line end, so the next line
    // found is bytes 116 to 191, customer 2. A line is thus the 76 bytes up to a line end, not the
    // next 76 in step.
    const Case cases[] = {
        {line('0') + line('1'), "01", 0},
        {line('0') + line('1').substr(0, 40), "0", 40},
        {line('0') + line('1').substr(0, 40) + line('2'), "02", 0},  // a cut line runs on
        {line('0') + std::string(76, '\0') + line('2'), "02", 0},    // an empty place runs on
        {line('0') + "short\r\n" + line('2'), "02", 0},              // a short line is no line
        {"\r\n\r\n" + line('3'), "3", 0},
        {std::string(300, 'x') + line('4'), "4", 0},
        {line('5') + "\r", "5", 1},
    };
    for (const Case& c : cases) {
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        std::string found;
        std::size_t at = 0;
        // Each call moves at past the line it returns. When none is left, at stays behind the last
        // line found: in the second case 116 bytes less 76 leave 40.
        while (const auto next = next_index_line(bytes, at)) {
            ASSERT_EQ(next->size(), index_line_size);
            found += parse_index_line(*next).number_text.back();
        }
        EXPECT_EQ(found, c.found) << c.bytes.size();
        EXPECT_EQ(c.bytes.size() - at, c.rest) << c.found;
    }
}

}  // namespace
}  // namespace varn
