/*
 * Lets the user fill in the business settings, checks them and stores them. edit_configuration()
 * shows the welcome text, takes the settings in use or the samples into a working copy, and runs
 * the form over it until both paths pass; the result replaces app.configuration and is then
 * written out. check_configuration() repeats that while a path or one of the two letters is
 * unusable. customize_system() does both and last rebuilds the derived texts, which the other two
 * leave as they were.
 */
#include "shell/customizer.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "program/app.h"
#include "screen/form.h"

namespace varn {

namespace {

constexpr std::string_view welcome_title = "Program to Initialize Various Program Data Fields";
constexpr std::string_view welcome_text =
    "Welcome  to  the  Customizer.  This program is designed to customize certain\n"
    "fields within the BILLING program with your unique data.  Examples  of  such\n"
    "data  are  your business name, your business address, your telephone number,\n"
    "etc.  These fields appear at the top of all invoices created by the  BILLING\n"
    "Program.\n"
    "To continue press Esc(ape).";

constexpr std::string_view path_too_long =
    "A directory path must fit in 35 characters with its closing \\ or /. Please shorten it.";
constexpr std::string_view path_not_plain =
    "A directory path may not hold any of < > | \" * ? + , ; = [ ]. Please change it.";
constexpr std::string_view not_saved =
    "$CMIZER.DAT could not be written. The new settings are in use until you leave the "
    "program, but they were not saved.";
constexpr PopupPlacement wide_notice{.width = 40};

// The stored path fields have 36 bytes, one of them for the closing zero.
constexpr std::size_t longest_path = 35;

// Labels at their rows and columns of the form, all in attribute 7.
constexpr std::string_view labels[] = {
    "@p[0,4]Business Name:",      "@p[1,4]Street Addr 1:",
    "@p[2,4]Street Addr 2:",      "@p[3,13]City:",
    "@p[4,7]State Name:",         "@p[5,9]Zip Code:",
    "@p[6,1]Telephone Number:",   "@p[7,2]Service Message:",
    "@p[8,2]State Sales Tax:",    "@p[9,9]Due Date:",
    "@p[10,0]Diskette Drive ID:", "@p[11,2]Before or After:",
    "@p[12,3]Subdirectories:",    "@p[13,9]Programs:",
    "@p[14,7]Data Files:",
};

// The form holds the working copy: the record's texts, and the drive as one letter.
struct WorkingCopy {
    ConfigurationRecord values;
    // Zero stands for no drive.
    char drive = 0;
};

void add_fields(Form& form, WorkingCopy& working) {
    // The fields write into working, so it must outlive the form. The widths in the pictures are
    // one less than the stored sizes, 40 against 41 for the business name, so nothing typed is cut
    // when encoded; change both together.
    ConfigurationRecord& v = working.values;
    form.add("@p[0,19]@fd[@[40,#]]", {bind::text(v.business_name), "Name of your Business"});
    form.add("@p[1,19]@fd[@[35,#]]", {bind::text(v.business_street1), "Street address line 1"});
    form.add("@p[2,19]@fd[@[30,#]]", {bind::text(v.business_street2), "Street Address line 2"});
    form.add("@p[3,19]@fd[@[20,#]]", {bind::text(v.business_city), "City"});
    form.add("@p[4,19]@fd[@[16,#]]", {bind::text(v.business_state), "Name of State or Providence"});
    form.add("@p[5,19]@fd[@[10,#]]", {bind::text(v.business_zip), "Zip or Postal Code"});
    form.add("@p[6,19]@fd[@[22,#]]", {bind::text(v.business_telephone), "Telephone number"});
    form.add("@p[7,19]@fd[@[35,#]]",
             {bind::text(v.service_message),
              "Enter service you perform i.e. Lawn Care, Pool Service, etc."});
    form.add("@p[8,19]@fd[@[6,#]]", {bind::decimal(v.sales_tax_rate),
                                     "Enter state sales tax collected  as .06, .0637, etc"});
    form.add("@p[9,19]@fd[@[2,#]]",
             {bind::text(v.due_day), "Day of the month when payment is due from customer"});
    form.add("@p[10,19]@fd2[#]", {bind::letter(working.drive),
                                  "Enter diskette drive used to backup system (A or B)", "ABab"});
    form.add("@p[11,19]@fd2[#]", {bind::text(v.before_after),
                                  "Do you bill before or after you provide your service", "AaBb"});
    form.add("@p[13,19]@fd[@[35,#]]",
             {bind::text(v.program_path), "Directory PATH for program files"});
    form.add("@p[14,19]@fd[@[35,#]]", {bind::text(v.data_path), "Directory PATH for data files"});
}

// Runs the form until both paths fit; returns them closed.
ConfigurationRecord run_business_form(App& app, WorkingCopy& working) {
    for (;;) {
        // A new form each time round, over the same working copy, so after a notice the user finds
        // what was typed.
        Form form(app.screen, {.field = 7, .window = 7, .current = 112});
        for (std::string_view label : labels) form.add(label);
        add_fields(form, working);
        form.execute({.row = 3, .column = 1, .frame = FrameStyle::form});

        const auto program = closed_path(working.values.program_path);
        const auto data = closed_path(working.values.data_path);
        // Characters are checked only once both paths fit; a path that is too long gets its own
        // notice first, below.
        if (program && data && (!is_plain_path(*program) || !is_plain_path(*data))) {
            app.popups.notice_until_key(path_not_plain, wide_notice);
            continue;
        }
        if (program && data) {
            ConfigurationRecord stored = working.values;
            // A drive of 0 must become an empty text; a string holding one zero character would
            // not count as empty.
            stored.diskette_drive = working.drive == 0 ? "" : std::string(1, working.drive);
            stored.program_path = *program;
            stored.data_path = *data;
            return stored;
        }
        app.popups.notice_until_key(path_too_long, wide_notice);
    }
}

// Only the first character counts, in either case.
bool is_a_or_b(const std::string& setting) {
    if (setting.empty()) return false;
    // toupper() is undefined for most negative values, which a plain char may hold; hence the
    // cast.
    const int letter = std::toupper(static_cast<unsigned char>(setting[0]));
    return letter == 'A' || letter == 'B';
}

void settle_setting(App& app, const std::string ConfigurationRecord::*setting,
                    std::string_view complaint) {
    // The setting is read afresh each time round, since edit_configuration() replaces the whole
    // record. The loop ends only with a value starting with A or B.
    while (!is_a_or_b(app.configuration.*setting)) {
        app.popups.notice_until_key(complaint, {});
        edit_configuration(app);
    }
}

}  // namespace

ConfigurationRecord sample_configuration() {
    // Made to pass check_configuration() as it stands: both letters are A and the paths are plain
    // and closed. business_street2 is left at its default.
    ConfigurationRecord sample;
    sample.business_name = "Brackenfold Pool Services, Inc.";
    sample.business_street1 = "1234 Example Lane";
    sample.business_city = "Sampletown";
    sample.business_state = "Sample State";
    sample.business_zip = "12345-6789";
    sample.business_telephone = "(555) 555 0100";
    sample.service_message = "Pool Service Fee";
    sample.sales_tax_rate = 0.06375f;
    sample.due_day = "15";
    sample.diskette_drive = "A";
    sample.before_after = "A";
    // The program starts in C:\ (drive C: is the start folder unless VARN_DRIVE_C names
    // another), so the directory recovery's cd returns there without a complaint.
    sample.program_path = "C:\\";
    sample.data_path = "C:\\$$DATA\\";
    return sample;
}

std::optional<std::string> closed_path(const std::string& typed) {
    // Without a blank, find() gives npos and the whole text is kept. "C:\BILL OLD" becomes
    // "C:\BILL\", "/srv/bill" becomes "/srv/bill/", and an empty text becomes "\".
    std::string path = typed.substr(0, typed.find(' '));
    const char separator = path.starts_with('/') ? '/' : '\\';
    if (!path.ends_with(separator)) path += separator;
    // Measured after closing: 35 characters without a separator at the end make 36 and are
    // refused, while 34 still fit.
    if (path.size() > longest_path) return std::nullopt;
    return path;
}

bool is_plain_path(std::string_view path) {
    // Each of these would make a command line built from the path redirect, pipe or match
    // other files, and no DOS name holds them.
    constexpr std::string_view special = "<>|\"*?+,;=[]";
    return std::ranges::none_of(path, [&](char c) {
        // Control characters are refused too. Without the cast, characters above 127 would be
        // negative where char is signed and be taken for them. A blank passes here; closed_path()
        // has already cut typed paths at theirs.
        return static_cast<unsigned char>(c) < ' ' || special.find(c) != std::string_view::npos;
    });
}

void edit_configuration(App& app) {
    app.popups.text_window(welcome_title, welcome_text,
                           {.height = 9, .width = 76, .attr = 7, .frame = FrameStyle::list});

    WorkingCopy working;
    // An empty business name counts as a record not yet filled in: the whole sample is offered,
    // not merely the missing values.
    working.values =
        app.configuration.business_name.empty() ? sample_configuration() : app.configuration;
    if (!working.values.diskette_drive.empty()) working.drive = working.values.diskette_drive[0];

    app.configuration = run_business_form(app, working);

    const ConfigurationBytes bytes = encode_configuration(app.configuration);
    const std::string image(bytes.begin(), bytes.end());
    if (replace_file(app.files, std::string(configuration_file_name), image) != 0) {
        app.popups.notice_until_key(not_saved, wide_notice);
    }
}

int check_configuration(App& app) {
    const ConfigurationRecord& c = app.configuration;
    // A stored path of another kind goes back to the customizer before any command is built
    // from it; the customizer then keeps it plain.
    if (!is_plain_path(c.program_path) || !is_plain_path(c.data_path)) {
        app.popups.notice_until_key(path_not_plain, wide_notice);
        // Once is enough: the form is not left until both paths are plain.
        edit_configuration(app);
    }
    // Settling the drive runs the customizer, which may spoil before_after again.
    while (!is_a_or_b(c.before_after) || !is_a_or_b(c.diskette_drive)) {
        // With before_after good and no drive, the first call returns at once and the second runs
        // the customizer; if before_after is cleared there, the outer loop comes round again.
        settle_setting(app, &ConfigurationRecord::before_after,
                       "Before or After requires A or B. Please update.");
        settle_setting(app, &ConfigurationRecord::diskette_drive,
                       "Diskette drive must have value of A or B. Please update.");
    }
    return 0;
}

MenuOutcome customize_system(App& app) {
    edit_configuration(app);
    check_configuration(app);
    // Last, because either call above may have changed the record.
    app.configuration_texts = build_configuration_texts(app.configuration);
    return MenuOutcome::stay;
}

}  // namespace varn
