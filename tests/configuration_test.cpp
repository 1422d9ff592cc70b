/*
 * Tests the 300-byte customizing record on its way from file bytes to a checked, usable
 * configuration. The hand-built image and the matching record describe one sample business, and
 * the layout tests compare the codec's two directions against that pair. The text tests feed
 * variants of the same record to build_configuration_texts and look at the headings, file names
 * and directory texts it derives. The remaining tests run read_configuration and
 * check_configuration on a fresh TestApp, with scripted keys and injected file faults. Keys must
 * be queued before the call that consumes them.
 */
#include "program/configuration.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "common/page_head.h"
#include "shell/customizer.h"
#include "testing/app_fixture.h"
#include "testing/printout.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::replace_business_field;
using testing::TestApp;
using testing::write_host_file;

// Writes the characters alone, with no NUL after them, so the image must already hold zeros behind
// the text. Nothing checks the range: offset plus length has to stay inside the image.
void put(ConfigurationBytes& image, std::size_t offset, const std::string& text) {
    std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Stores the lowest byte first, whatever the host's byte order. For 0x3D75C28F, bytes 216 to 219
// become 8F C2 75 3D; the cast keeps the low eight bits of each shifted value.
void put_rate_bits(ConfigurationBytes& image, std::uint32_t bits) {
    for (std::size_t i = 0; i < 4; ++i) image[216 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Built by hand from the file layout, not by the encoder.
ConfigurationBytes acme_image() {
    // The braces zero the whole image, which supplies the NUL after each text and the unused rest
    // of each field.
    ConfigurationBytes image{};
    put(image, 0, "Acme Pool Care");
    put(image, 41, "123 Main Street");
    put(image, 77, "Suite 4");
    put(image, 108, "Springfield");
    put(image, 129, "IL");
    put(image, 146, "62701");
    put(image, 157, "(217) 555-0100");
    put(image, 180, "Pool Service Fee");
    put_rate_bits(image, 0x3D75C28F);  // 0.06f
    put(image, 220, "15");
    put(image, 223, "A");
    put(image, 225, "B");
    put(image, 227, "C:\\VARNBILL\\");
    put(image, 263, "C:\\$$DATA\\");
    // The last byte of the record. A value other than zero makes its loss in decoding or encoding
    // visible.
    image[299] = 0x5A;
    return image;
}

// Has to stay in step with acme_image field by field, since the tests compare the two through the
// codec. Other tests rely on its values as well: the 14-letter name fixes the 13 blanks of the
// centred heading.
ConfigurationRecord acme_record() {
    ConfigurationRecord record;
    record.business_name = "Acme Pool Care";
    record.business_street1 = "123 Main Street";
    record.business_street2 = "Suite 4";
    record.business_city = "Springfield";
    record.business_state = "IL";
    record.business_zip = "62701";
    record.business_telephone = "(217) 555-0100";
    record.service_message = "Pool Service Fee";
    record.sales_tax_rate = 0.06f;
    record.due_day = "15";
    record.diskette_drive = "A";
    record.before_after = "B";
    record.program_path = "C:\\VARNBILL\\";
    record.data_path = "C:\\$$DATA\\";
    record.reserved = 0x5A;
    return record;
}

// Every text field, with its width in characters (one byte less than its field).
struct Width {
    // A pointer to member lets one loop set or compare the fields of any record as
    // record.*w.member.
    std::string ConfigurationRecord::*member;
    std::size_t characters;
};
// In file order, with the tax rate left out between service_message and due_day. A width plus one
// is the distance to the next offset: 40 + 1 puts business_street1 at 41, and 35 + 1 more puts
// business_street2 at 77.
const Width widths[] = {
    {&ConfigurationRecord::business_name, 40},
    {&ConfigurationRecord::business_street1, 35},
    {&ConfigurationRecord::business_street2, 30},
    {&ConfigurationRecord::business_city, 20},
    {&ConfigurationRecord::business_state, 16},
    {&ConfigurationRecord::business_zip, 10},
    {&ConfigurationRecord::business_telephone, 22},
    {&ConfigurationRecord::service_message, 35},
    {&ConfigurationRecord::due_day, 2},
    {&ConfigurationRecord::diskette_drive, 1},
    {&ConfigurationRecord::before_after, 1},
    {&ConfigurationRecord::program_path, 35},
    {&ConfigurationRecord::data_path, 35},
};

TEST(ConfigurationLayout, HandBuiltImageDecodesAndEncodesBack) {
    const ConfigurationBytes image = acme_image();
    EXPECT_EQ(decode_configuration(image), acme_record());
    EXPECT_EQ(encode_configuration(acme_record()), image);
}

// Fills each text to its limit with a letter of its own, 'a' to 'm'. A wrong offset or a missing
// NUL would let one field's letters run into another, and the round trip would no longer return
// the same record.
TEST(ConfigurationLayout, FullWidthTextsKeepTheirNeighbours) {
    ConfigurationRecord record = acme_record();
    char letter = 'a';
    for (const Width& w : widths) record.*w.member = std::string(w.characters, letter++);
    EXPECT_EQ(decode_configuration(encode_configuration(record)), record);
}

// The name field is bytes 0 to 40, so 60 letters are cut to 40 and byte 40 stays NUL. The drive
// field is bytes 223 and 224, so "AB" keeps its A. The fields that follow must come through
// unharmed.
TEST(ConfigurationLayout, TooLongTextIsCutBeforeItsNul) {
    ConfigurationRecord record = acme_record();
    record.business_name = std::string(60, 'n');
    record.diskette_drive = "AB";
    const ConfigurationBytes bytes = encode_configuration(record);
    EXPECT_EQ(bytes[40], 0);
    EXPECT_EQ(bytes[224], 0);
    const ConfigurationRecord decoded = decode_configuration(bytes);
    EXPECT_EQ(decoded.business_name, std::string(40, 'n'));
    EXPECT_EQ(decoded.business_street1, "123 Main Street");
    EXPECT_EQ(decoded.diskette_drive, "A");
    EXPECT_EQ(decoded.before_after, "B");
}

// A decoded text can be one character longer than the encoder would write: with no NUL, the name
// comes back as 41 characters. Reading must still stop at the field's end and not run on into the
// next field.
TEST(ConfigurationLayout, TextWithoutNulIsReadAsItsWholeFieldOnly) {
    ConfigurationBytes image;
    image.fill('x');
    const ConfigurationRecord record = decode_configuration(image);
    for (const Width& w : widths) EXPECT_EQ(record.*w.member, std::string(w.characters + 1, 'x'));
    EXPECT_EQ(record.reserved, 'x');
}

// Input that ends early must decode as if zeros followed it. The lengths cut at telling places: 5
// inside the name, 218 halfway through the rate at 216 to 219, and 299 just before the reserved
// byte.
TEST(ConfigurationLayout, ShortInputIsDecodedAsFarAsItGoes) {
    const ConfigurationBytes image = acme_image();
    for (std::size_t length : {0, 1, 5, 218, 299}) {
        ConfigurationBytes zero_tail = image;
        std::fill(zero_tail.begin() + static_cast<std::ptrdiff_t>(length), zero_tail.end(), 0);
        EXPECT_EQ(decode_configuration(std::span(image).first(length)),
                  decode_configuration(zero_tail))
            << length;
    }
    EXPECT_EQ(decode_configuration({}), ConfigurationRecord{});
    EXPECT_EQ(decode_configuration(std::span(image).first(1)).business_name, "A");
    // The first 299 bytes hold every field except the reserved one at index 299, so that field
    // alone falls back to zero.
    ConfigurationRecord all_but_reserved = acme_record();
    all_but_reserved.reserved = 0;
    EXPECT_EQ(decode_configuration(std::span(image).first(299)), all_but_reserved);
}

TEST(ConfigurationLayout, BytesBeyondTheRecordAreIgnored) {
    std::vector<std::uint8_t> file(5000, 'x');
    const ConfigurationBytes image = acme_image();
    std::copy(image.begin(), image.end(), file.begin());
    EXPECT_EQ(decode_configuration(file), acme_record());
}

// The rate must pass through as a bit pattern, with no arithmetic or normalizing. The samples
// include NaNs, infinity, the largest finite value and the smallest denormal.
TEST(ConfigurationLayout, AnyRateBitsAreCarriedUnchanged) {
    for (std::uint32_t bits : {0x7FC00001u, 0xFFFFFFFFu, 0x7F800000u, 0x7F7FFFFFu, 0x00000001u}) {
        ConfigurationBytes image = acme_image();
        put_rate_bits(image, bits);
        const ConfigurationRecord record = decode_configuration(image);
        // Compares bits because a NaN is unequal even to itself, so comparing the floats, or whole
        // records, would fail here.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(record.sales_tax_rate), bits);
        EXPECT_EQ(encode_configuration(record), image);
        // An unusable rate must not keep the texts from being built.
        EXPECT_EQ(build_configuration_texts(record).city_line, "Springfield, IL  62701");
    }
}

TEST(ConfigurationTexts, AcmeHeadingPrintsTheCentredPageHead) {
    const ConfigurationTexts texts = build_configuration_texts(acme_record());
    EXPECT_EQ(texts.city_line, "Springfield, IL  62701");
    // One SO byte, 13 blanks and 14 letters make the 28 bytes expected below.
    EXPECT_EQ(texts.heading[0], "\x0e" + std::string(13, ' ') + "Acme Pool Care");
    EXPECT_EQ(texts.heading[0].size(), 28u);
    CapturePrinter printer;
    print_report_page_head(printer, texts.heading);
    testing::expect_printout(printer.all_bytes(), "page_head_acme");
}

// The blanks after SO are (40 - length) / 2, rounded down. The 14-letter name gets 26 / 2 = 13, 38
// letters get 1, and 39 letters get 0, so SO then stands directly before the name.
TEST(ConfigurationTexts, CentredLineHasSoInPlaceOfItsFirstBlank) {
    struct Case {
        std::string name;
        std::size_t blanks_after_so;
    };
    const Case cases[] = {
        {"", 20},
        {"A", 19},
        {"Acme Pool Care", 13},
        {std::string(38, 'n'), 1},
        {std::string(39, 'n'), 0},
    };
    for (const Case& c : cases) {
        ConfigurationRecord record = acme_record();
        record.business_name = c.name;
        EXPECT_EQ(build_configuration_texts(record).heading[0],
                  "\x0e" + std::string(c.blanks_after_so, ' ') + c.name)
            << c.name.size();
    }
}

// Centring is decided for the heading as a whole: a single source text of 40 characters takes SO
// and the blanks from all five lines, short ones included. The city line counts with its
// punctuation, so three fields that fit separately can reach the limit together.
TEST(ConfigurationTexts, AnySourceOf40CharactersMakesAllLinesPlain) {
    ConfigurationRecord long_name = acme_record();
    long_name.business_name = std::string(40, 'n');
    ConfigurationRecord long_city = acme_record();
    long_city.business_city = std::string(20, 'c');
    long_city.business_state = std::string(16, 's');
    long_city.business_zip = "";  // 20 + 2 + 16 + 2 = 40
    for (const ConfigurationRecord& record : {long_name, long_city}) {
        const ConfigurationTexts texts = build_configuration_texts(record);
        EXPECT_EQ(texts.heading[0], record.business_name);
        EXPECT_EQ(texts.heading[1], record.business_street1);
        EXPECT_EQ(texts.heading[2], record.business_street2);
        EXPECT_EQ(texts.heading[3], texts.city_line);
        EXPECT_EQ(texts.heading[4], record.business_telephone);
    }
    ConfigurationRecord city_39 = long_city;
    city_39.business_state = std::string(15, 's');
    EXPECT_EQ(build_configuration_texts(city_39).heading[3][0], '\x0e');
}

// Lengths 14 and 40 select the centred and the plain layout. The second street line differs from
// the name here: an empty name still yields SO and 20 blanks when centred, while this line must be
// wholly empty.
TEST(ConfigurationTexts, EmptySecondStreetLineGivesAnEmptyLineInBothLayouts) {
    for (std::size_t name_length : {14, 40}) {
        ConfigurationRecord record = acme_record();
        record.business_name = std::string(name_length, 'n');
        record.business_street2 = "";
        const ConfigurationTexts texts = build_configuration_texts(record);
        EXPECT_EQ(texts.heading[2], "") << name_length;
        EXPECT_FALSE(texts.heading[3].empty());
    }
}

// The file names are data_path with the leaf appended directly, so the path has to bring its own
// closing backslash. The directory texts come from the same paths with that backslash turned into
// a blank.
TEST(ConfigurationTexts, FileNamesAndDirectoryTextsComeFromThePaths) {
    const ConfigurationTexts texts = build_configuration_texts(acme_record());
    EXPECT_EQ(texts.customer_file_name, "C:\\$$DATA\\CUSTOMER.DAT");
    EXPECT_EQ(texts.index_file_name, "C:\\$$DATA\\CUSTINDX.DAT");
    EXPECT_EQ(texts.invoice_number_file_name, "C:\\$$DATA\\INVOCNUM.DAT");
    EXPECT_EQ(texts.data_directory, "C:\\$$DATA ");
    EXPECT_EQ(texts.program_directory, "C:\\VARNBILL ");
}

TEST(ConfigurationTexts, DirectoryTextHasABlankForItsLastBackslashButARootKeepsIt) {
    // The last backslash is replaced wherever it stands, so "C:\\BILL" becomes "C: BILL". A path
    // without any backslash is left unchanged, forward slashes included.
    const std::pair<std::string, std::string> cases[] = {
        {"D:\\BILLS\\1993\\", "D:\\BILLS\\1993 "},
        {"C:\\BILL", "C: BILL"},
        {"/srv/varnbill/", "/srv/varnbill/"},
        // "cd C: " and "cd " would only show the current directory.
        {"C:\\", "C:\\ "},
        {"\\", "\\ "},
        {"", ""},
    };
    for (const auto& [path, text] : cases) {
        ConfigurationRecord record = acme_record();
        record.program_path = path;
        record.data_path = path;
        const ConfigurationTexts texts = build_configuration_texts(record);
        EXPECT_EQ(texts.program_directory, text) << path;
        EXPECT_EQ(texts.data_directory, text) << path;
    }
}

// Reading and checking.

std::string bytes_of(const ConfigurationBytes& image) {
    // The iterator range keeps NUL bytes; building the string from a character pointer would stop
    // at the first one.
    return {image.begin(), image.end()};
}

std::string cmizer(const TestApp& t) {
    return t.folder / "$CMIZER.DAT";
}

// Field positions as replace_business_field takes them. They agree with the record's order counted
// from zero with the tax rate as number 8, which puts the two paths at 12 and 13.
constexpr int drive_field = 10;
constexpr int before_after_field = 11;

// Reading must neither pad a short file to 300 bytes nor trim a long one. The sizes lie on both
// sides of the record length, and the file is compared afterwards as well as the record.
TEST(ReadConfiguration, FileOfAnySizeIsReadAsFarAsItGoesAndLeftAsItIs) {
    const std::string long_file = bytes_of(acme_image()) + std::string(4700, 'Z');
    for (std::size_t size : {0, 1, 299, 300, 5000}) {
        SCOPED_TRACE(size);
        TestApp t;
        write_host_file(cmizer(t), long_file.substr(0, size));
        EXPECT_EQ(read_configuration(t.app), 0);

        ConfigurationBytes expected{};
        // At most 300 bytes are laid over a zeroed image: size 299 leaves the reserved byte zero,
        // and size 5000 contributes its first 300 bytes.
        std::copy_n(long_file.begin(), std::min<std::size_t>(size, 300), expected.begin());
        EXPECT_EQ(t.app.configuration, decode_configuration(expected));
        EXPECT_EQ(read_host_file(cmizer(t)), long_file.substr(0, size));
    }
}

TEST(ReadConfiguration, MissingFileIsCreatedEmpty) {
    TestApp t;
    EXPECT_EQ(read_configuration(t.app), 0);
    EXPECT_EQ(t.app.configuration, ConfigurationRecord{});
    EXPECT_TRUE(std::filesystem::exists(cmizer(t)));
    EXPECT_EQ(read_host_file(cmizer(t)), "");
}

// The bytes read replace the start of the record already in memory; the rest is kept, not cleared.
// On a fresh TestApp that rest is empty, which is why short files look zero-filled in the test of
// sizes.
TEST(ReadConfiguration, ShortFileLeavesTheRestOfTheRecordAsItWas) {
    TestApp t;
    t.app.configuration = acme_record();
    // The explicit length 4 keeps the NUL in the string. That byte is needed to end the name:
    // three letters alone laid over the old bytes would spell "Zede Pool Care".
    write_host_file(cmizer(t), std::string("Zed\0", 4));
    EXPECT_EQ(read_configuration(t.app), 0);
    EXPECT_EQ(t.app.configuration.business_name, "Zed");
    EXPECT_EQ(t.app.configuration.business_street1, "123 Main Street");
    EXPECT_EQ(t.app.configuration.data_path, "C:\\$$DATA\\");
}

TEST(ReadConfiguration, FileThatCanNeitherBeOpenedNorCreatedShowsE1001) {
    TestApp t;
    // Fault::stop defeats both the open and the attempt to create the file. An io_error at the
    // same operation is survived, as ExistingFileThatWillNotOpenIsNeverCut shows.
    t.files.fail_at(1, Fault::stop);
    t.keys.press({'x', key::enter, key::esc});
    EXPECT_EQ(read_configuration(t.app), 20);
    EXPECT_TRUE(t.keys.saw("I attempted to create the $CMIZER.DAT file and it failed."));
    EXPECT_EQ(t.keys.remaining(), 0u);  // only Esc ended the failure box
    EXPECT_FALSE(std::filesystem::exists(cmizer(t)));
}

TEST(ReadConfiguration, ReadErrorShowsE1002AndKeepsTheRecordEmpty) {
    TestApp t;
    write_host_file(cmizer(t), bytes_of(acme_image()));
    t.files.fail_at(2, Fault::io_error);  // the open succeeds, the read fails
    t.keys.press(key::esc);
    EXPECT_EQ(read_configuration(t.app), 15);
    EXPECT_TRUE(t.keys.saw("I attempted to read the Customizing record and received an error."));
    EXPECT_EQ(t.app.configuration, ConfigurationRecord{});
    EXPECT_EQ(read_host_file(cmizer(t)), bytes_of(acme_image()));
}

// A failed first open must not be taken as proof that the file is missing. Whatever is tried next
// has to preserve the contents, since creating the file afresh would empty it and lose the
// settings.
TEST(ReadConfiguration, ExistingFileThatWillNotOpenIsNeverCut) {
    TestApp t;
    write_host_file(cmizer(t), bytes_of(acme_image()));
    t.files.fail_at(1, Fault::io_error);
    EXPECT_EQ(read_configuration(t.app), 0);
    EXPECT_EQ(t.app.configuration, acme_record());
    EXPECT_EQ(read_host_file(cmizer(t)), bytes_of(acme_image()));
}

// The first letter alone decides, in either case, so "Bx" passes. An accepted record is not
// written back either, hence no file appears.
TEST(CheckConfiguration, AOrBInEitherCaseAsksNothing) {
    for (const auto& [before_after, drive] :
         {std::pair{"A", "B"}, std::pair{"b", "a"}, std::pair{"Bx", "A"}}) {
        TestApp t;  // without keys: any wait would end the test
        t.app.configuration = acme_record();
        t.app.configuration.before_after = before_after;
        t.app.configuration.diskette_drive = drive;
        EXPECT_EQ(check_configuration(t.app), 0);
        EXPECT_FALSE(std::filesystem::exists(cmizer(t)));
    }
}

TEST(CheckConfiguration, FailedSettingBringsItsNoticeThenTheCustomizerUntilValid) {
    struct Case {
        std::string before_after, drive;
        std::string notice;
        int field;
    };
    // An empty setting is refused like a wrong letter. Each case breaks one setting and leaves the
    // other valid, so the notice can be tied to the field under test.
    const Case cases[] = {
        {"C", "A", "Before or After requires A or B. Please update.", before_after_field},
        {"", "A", "Before or After requires A or B. Please update.", before_after_field},
        {"B", "C", "Diskette drive must have value of A or B. Please update.", drive_field},
        {"B", "", "Diskette drive must have value of A or B. Please update.", drive_field},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice + " [" + c.before_after + c.drive + "]");
        TestApp t;
        t.app.configuration = acme_record();
        t.app.configuration.before_after = c.before_after;
        t.app.configuration.diskette_drive = c.drive;
        // Any key takes the notice away; the first customizing leaves the setting wrong, so
        // the notice comes again; the second puts it right.
        t.keys.press({'x', key::esc, key::esc, key::enter, key::esc});
        // Typed between the two Esc keys of the second customizing. The whole script runs: x, Esc,
        // Esc for the first round, then Enter, Esc, the new field, Esc for the second.
        replace_business_field(t.keys, c.field, "b");
        t.keys.press(key::esc);
        EXPECT_EQ(check_configuration(t.app), 0);
        EXPECT_EQ(t.keys.remaining(), 0u);
        // The notice is wrapped at 20 columns.
        EXPECT_TRUE(t.keys.saw(c.notice.substr(0, 14)));
        const std::string& fixed = c.field == drive_field ? t.app.configuration.diskette_drive
                                                          : t.app.configuration.before_after;
        EXPECT_EQ(fixed, "b");
        // The corrected record must have reached the file too, or the next read would bring the
        // bad setting back.
        EXPECT_EQ(read_host_file(cmizer(t)), bytes_of(encode_configuration(t.app.configuration)));
    }
}

TEST(CheckConfiguration, RecordOfOddBytesIsReadShownAndPutRight) {
    TestApp t;
    write_host_file(cmizer(t), std::string(300, '\xFF'));  // no NUL anywhere, a NaN rate
    // Reading accepts any bytes and returns 0; judging the settings is left to
    // check_configuration. The name takes all 41 bytes of its field because no NUL ends it.
    EXPECT_EQ(read_configuration(t.app), 0);
    EXPECT_EQ(t.app.configuration.business_name, std::string(41, '\xFF'));
    // The paths of 36 characters are refused first; then they are typed anew.
    t.keys.press({'x', key::esc, key::esc, 'x'});
    replace_business_field(t.keys, drive_field, "A");
    replace_business_field(t.keys, before_after_field, "A");
    replace_business_field(t.keys, 12, "C:\\PROG");
    replace_business_field(t.keys, 13, "C:\\DATA");
    t.keys.press(key::esc);
    EXPECT_EQ(check_configuration(t.app), 0);
    EXPECT_TRUE(t.keys.saw("A directory path must fit in 35"));
    EXPECT_EQ(t.app.configuration.before_after, "A");
    EXPECT_EQ(t.app.configuration.diskette_drive, "A");
    // Typed as "C:\\DATA", the path gains its closing backslash on the way in, which the file
    // names built from it depend on.
    EXPECT_EQ(t.app.configuration.data_path, "C:\\DATA\\");
    EXPECT_EQ(read_host_file(cmizer(t)).size(), 300u);
}

}  // namespace
}  // namespace varn
