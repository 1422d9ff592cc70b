/*
 * Drives the settings form with queued key presses and checks what it leaves in three places: the
 * configuration in memory, the bytes of $CMIZER.DAT in the test's folder, and the texts on the
 * screens seen on the way. A form test queues its keys first and then calls customize_system or
 * check_configuration, which consumes them, so the order of Esc presses and notice answers must
 * match the order of the screens. The path rules are also tested on their own, without a form.
 */
#include "shell/customizer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "testing/app_fixture.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::replace_business_field;
using testing::TestApp;
using testing::write_host_file;

// Positions in the form counted from 0, where 0 is the business name; pressing Down that many
// times from the first field reaches the field, 13 times for the data path.
constexpr int program_field = 12;
constexpr int data_field = 13;
constexpr int before_after_field = 11;

std::string cmizer(const TestApp& t) {
    return t.folder / "$CMIZER.DAT";
}

std::string stored_bytes(const ConfigurationRecord& record) {
    const ConfigurationBytes bytes = encode_configuration(record);
    return {bytes.begin(), bytes.end()};
}

// Reads the settings back from disk for comparison with those in memory. A file shorter than 300
// bytes leaves zeros in the rest of the image, and bytes past 300 are ignored.
ConfigurationRecord stored_record(const TestApp& t) {
    const std::string bytes = read_host_file(cmizer(t));
    ConfigurationBytes image{};
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 300), image.begin());
    return decode_configuration(image);
}

// The text is cut at its first blank, then closed with a separator unless it already ends in one:
// "/" for a path that begins with "/", a backslash for the others. So "C:\MY DATA\" becomes
// "C:\MY" and then "C:\MY\", and a leading blank leaves nothing but the backslash.
TEST(ClosedPath, CutAtTheFirstBlankAndClosedWithItsSeparator) {
    // The result may have 35 characters, separator included. 34 X's and a backslash just fit; with
    // a Y in the 35th place the separator would make 36, and the answer is nullopt. Cutting "Y
    // bigger" at its blank still leaves 35, so that fails too.
    const std::string thirty_four(34, 'X');
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"C:\\BILL", "C:\\BILL\\"},
        {"C:\\BILL\\", "C:\\BILL\\"},
        {"C:\\MY DATA\\", "C:\\MY\\"},
        {"", "\\"},
        {" C:\\X", "\\"},
        {"/srv/bill", "/srv/bill/"},
        {"/srv/bill/", "/srv/bill/"},
        {"/srv/my bills/", "/srv/my/"},
        {thirty_four, thirty_four + "\\"},
        {thirty_four + "\\", thirty_four + "\\"},
        {thirty_four + "Y", std::nullopt},
        {"/" + thirty_four, std::nullopt},
        {thirty_four + "Y bigger", std::nullopt},
    };
    for (const auto& [typed, stored] : cases) EXPECT_EQ(closed_path(typed), stored) << typed;
}

// No configuration is set beforehand, so the form offers the sample values. The first Esc leaves
// the welcome text, the second leaves the form with nothing changed.
TEST(Customizer, FirstRunStoresTheSampleValuesWithTheRateAsShown) {
    TestApp t;
    t.keys.press({key::esc, key::esc});
    EXPECT_EQ(customize_system(t.app), MenuOutcome::stay);

    EXPECT_TRUE(t.keys.saw("Program to Initialize Various Program Data Fields"));
    EXPECT_TRUE(t.keys.saw("Welcome  to  the  Customizer."));
    EXPECT_TRUE(t.keys.saw("Business Name: Brackenfold Pool Services, Inc."));
    EXPECT_TRUE(t.keys.saw("State Sales Tax: 0.0637"));

    ConfigurationRecord expected = sample_configuration();
    // The rate is stored as read back from the form's text. The sample's bits, checked below, lie
    // just under 0.06375, so four decimals show 0.0637, and that becomes the rate in use.
    expected.sales_tax_rate = 0.0637f;
    EXPECT_EQ(t.app.configuration, expected);
    EXPECT_EQ(read_host_file(cmizer(t)), stored_bytes(expected));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(sample_configuration().sales_tax_rate), 0x3D828F5Cu);
    EXPECT_EQ(t.app.configuration_texts.customer_file_name, "C:\\$$DATA\\CUSTOMER.DAT");
    EXPECT_FALSE(t.app.configuration_texts.heading[0].empty());
}

TEST(Customizer, SampleValuesFitTheirFieldsAndLookFictional) {
    const ConfigurationRecord sample = sample_configuration();
    // A text too long for its field would come back changed, so a round trip without a difference
    // shows that the values fit.
    EXPECT_EQ(encode_configuration(sample),
              encode_configuration(decode_configuration(encode_configuration(sample))));
    EXPECT_EQ(decode_configuration(encode_configuration(sample)), sample);
    EXPECT_EQ(sample.business_zip.size(), 10u);
    EXPECT_EQ(sample.business_zip[5], '-');
    EXPECT_EQ(sample.business_telephone.substr(0, 6), "(555) ");
}

TEST(Customizer, TypedPathsAreStoredClosed) {
    struct Case {
        std::string program, data;
        std::string stored_program, stored_data;
    };
    const Case cases[] = {
        {"C:\\BILL", "C:\\MY DATA\\", "C:\\BILL\\", "C:\\MY\\"},
        {"/srv/bill", "", "/srv/bill/", "\\"},
    };
    for (const Case& c : cases) {
        TestApp t;
        t.keys.press(key::esc);
        replace_business_field(t.keys, program_field, c.program);
        replace_business_field(t.keys, data_field, c.data);
        t.keys.press(key::esc);
        customize_system(t.app);
        EXPECT_EQ(t.app.configuration.program_path, c.stored_program);
        EXPECT_EQ(t.app.configuration.data_path, c.stored_data);
        EXPECT_EQ(stored_record(t), t.app.configuration);
        // File names built from the path must follow it: the stored "C:\MY\" already ends in its
        // separator and gives "C:\MY\CUSTOMER.DAT".
        EXPECT_EQ(t.app.configuration_texts.customer_file_name, c.stored_data + "CUSTOMER.DAT");
    }
}

TEST(Customizer, PathTooLongForItsSeparatorIsRefusedAndShownAgainWhole) {
    TestApp t;
    const std::string typed = "C:\\" + std::string(32, 'D');  // 35 characters
    t.keys.press(key::esc);
    replace_business_field(t.keys, data_field, typed);
    // Esc leaves the form and brings up the notice, which 'x' answers. The Down presses that
    // follow go straight to the form, so no Esc for a second welcome text is queued.
    t.keys.press({key::esc, 'x'});
    for (int i = 0; i < data_field; ++i) t.keys.press(key::down);
    // Backspace takes off the last D: 34 characters remain, and the separator brings them to the
    // permitted 35.
    t.keys.press({key::end, key::backspace, key::esc});
    customize_system(t.app);

    EXPECT_TRUE(t.keys.saw("A directory path must fit in 35"));
    // After the notice the form showed the path as typed, nothing cut.
    bool shown_again = false;
    for (const auto& rows : t.keys.seen()) shown_again |= rows[18].find(typed) != std::string::npos;
    EXPECT_TRUE(shown_again);
    EXPECT_EQ(t.app.configuration.data_path, typed.substr(0, 34) + "\\");
    EXPECT_EQ(stored_record(t), t.app.configuration);
}

TEST(PlainPath, RedirectionsPipesAndWildcardsAreNoPartOfAPath) {
    for (const char* plain : {"C:\\$$DATA\\", "C:\\", "/srv/bill/", "B:\\OLD-1993\\", "\\"})
        EXPECT_TRUE(is_plain_path(plain)) << plain;
    for (const char* odd : {"C:\\DATA>notes.txt\\", "C:\\<IN\\", "C:\\A|MORE\\", "C:\\*\\",
                            "C:\\DAT?\\", "C:\\\"Q\"\\", "C:\\A;B\\", "C:\\A,B\\", "C:\\A=B\\",
                            "C:\\A+B\\", "C:\\[A]\\", "C:\\TAB\t\\"})
        EXPECT_FALSE(is_plain_path(odd)) << odd;
}

// "C:\DATA>notes.txt\" once made the start-up's folder repair run "md C:\DATA>notes.txt ",
// which cut notes.txt to nothing.
TEST(Customizer, APathWithARedirectionIsRefusedUntilItIsPlain) {
    TestApp t;
    write_host_file(t.folder / "notes.txt", "kept");
    t.keys.press(key::esc);
    replace_business_field(t.keys, data_field, "C:\\DATA>notes.txt");
    t.keys.press({key::esc, 'x'});
    replace_business_field(t.keys, data_field, "C:\\DATA");
    t.keys.press(key::esc);
    customize_system(t.app);
    // No key may be left over: the first path costs a notice and a second form, and the plain one
    // ends the run.
    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_TRUE(t.keys.saw("A directory path may not hold"));
    EXPECT_EQ(t.app.configuration.data_path, "C:\\DATA\\");
    EXPECT_EQ(stored_record(t), t.app.configuration);
    EXPECT_EQ(read_host_file(t.folder / "notes.txt"), "kept");
}

// A $CMIZER.DAT written with such a path goes back to the customizer at start-up, before any
// command is built from it.
TEST(Customizer, AStoredPathWithARedirectionIsCustomizedBeforeUse) {
    TestApp t;
    t.app.configuration = sample_configuration();
    t.app.configuration.data_path = "C:\\DATA>notes.txt\\";
    // Here the notice comes before the form, so its answer 'x' is queued ahead of the Esc for the
    // welcome text.
    t.keys.press({'x', key::esc});
    replace_business_field(t.keys, data_field, "C:\\DATA");
    t.keys.press(key::esc);
    EXPECT_EQ(check_configuration(t.app), 0);
    EXPECT_TRUE(t.keys.saw("A directory path may not hold"));
    EXPECT_EQ(t.app.configuration.data_path, "C:\\DATA\\");
    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_TRUE(t.commands.lines().empty());
}

TEST(Customizer, InvalidBeforeOrAfterComesBackInTheFormAsTyped) {
    TestApp t;
    t.keys.press(key::esc);
    replace_business_field(t.keys, before_after_field, "X");
    t.keys.press({key::esc, 'z', key::esc});
    // The second form: the Esc that leaves the welcome text comes after the notice.
    t.keys.press(key::enter);
    replace_business_field(t.keys, before_after_field, "b");
    t.keys.press(key::esc);
    customize_system(t.app);

    EXPECT_TRUE(t.keys.saw("Before or After"));
    EXPECT_TRUE(t.keys.saw("requires A or B."));
    // Before or After stands on row 15 of the screen, its field at column 23.
    int forms_showing_x = 0;
    for (const auto& rows : t.keys.seen()) {
        forms_showing_x += rows[15].find("Before or After: X") != std::string::npos;
    }
    EXPECT_GT(forms_showing_x, 0);
    // Lower case b is accepted and kept as typed, not turned into B.
    EXPECT_EQ(t.app.configuration.before_after, "b");
    EXPECT_EQ(stored_record(t).before_after, "b");
}

TEST(Customizer, ExistingSettingsAreOfferedAndEscTwiceRewritesThem) {
    TestApp t;
    ConfigurationRecord record = sample_configuration();
    record.business_name = std::string(40, 'N');  // plain heading lines from now on
    // Unlike the sample rate, 0.06 survives being shown with four decimals and read back, so the
    // whole record must return unchanged.
    record.sales_tax_rate = 0.06f;
    record.reserved = 0x5A;
    t.app.configuration = record;
    t.keys.press({key::esc, key::esc});
    customize_system(t.app);

    EXPECT_EQ(t.app.configuration, record);
    EXPECT_EQ(read_host_file(cmizer(t)), stored_bytes(record));
    EXPECT_EQ(t.app.configuration_texts.heading[0], record.business_name);
}

TEST(Customizer, RateOfAnyBitsIsShownAndStoredWithoutHarm) {
    for (float rate : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), 1e-30f}) {
        SCOPED_TRACE(rate);
        TestApp t;
        t.app.configuration = sample_configuration();
        t.app.configuration.sales_tax_rate = rate;
        t.keys.press({key::esc, key::esc});
        EXPECT_EQ(customize_system(t.app), MenuOutcome::stay);
        // Bytes are compared because NaN is unequal to itself: comparing records would fail even
        // with the rate stored correctly.
        EXPECT_EQ(read_host_file(cmizer(t)), stored_bytes(t.app.configuration));
        EXPECT_EQ(t.app.configuration.business_name, sample_configuration().business_name);
        if (std::isnan(rate) || std::isinf(rate)) {
            EXPECT_EQ(std::isnan(t.app.configuration.sales_tax_rate), std::isnan(rate));
            EXPECT_EQ(std::isinf(t.app.configuration.sales_tax_rate), std::isinf(rate));
        }
    }
}

TEST(Customizer, UnwritableFileIsReportedAndTheSettingsStayInUse) {
    TestApp t;
    const std::string old_bytes = stored_bytes(sample_configuration());
    write_host_file(cmizer(t), old_bytes);
    t.app.configuration = sample_configuration();
    t.files.fail_at(1, Fault::no_space);
    t.keys.press(key::esc);
    replace_business_field(t.keys, 0, "New Name");
    t.keys.press({key::esc, 'x'});
    customize_system(t.app);

    EXPECT_TRUE(t.keys.saw("$CMIZER.DAT could not be"));
    EXPECT_EQ(t.app.configuration.business_name, "New Name");
    // The failed save must leave the former file whole, neither cut short nor half written.
    EXPECT_EQ(read_host_file(cmizer(t)), old_bytes);
    EXPECT_FALSE(t.app.popups.notice_shown());
}

}  // namespace
}  // namespace varn
