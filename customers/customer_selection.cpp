/*
 * Turns the operator's answers into a current customer number. The form is shown again until it
 * yields a quit, a number within the file or a pick from the list of names. A quit outranks a
 * letter, and a letter outranks a number. choose_customer then stores the result in the shared
 * state and checks it, which matters most for picks, as they come from the index and not from the
 * customer file.
 */
#include "customers/customer_selection.h"

#include <array>
#include <string_view>

#include "customers/customer_access.h"
#include "program/app.h"
#include "records/customer_file.h"
#include "records/customer_index.h"
#include "screen/form.h"

namespace varn {
namespace {

constexpr std::string_view too_big =
    "Customer number is too big, try again!\nPress any key to Continue.";
constexpr std::string_view pick_title =
    "Select a customer using the cursor positioning keys,\nthen press Enter to use that "
    "customer number.\n\nTO ESCAPE WITHOUT SELECTING A CUSTOMER, PRESS THE Esc KEY!";
constexpr Placement form_place{.row = 6, .column = 29, .frame = FrameStyle::form};
constexpr PopupPlacement too_big_place{.width = 40};
constexpr PopupPlacement pick_place{.width = 50, .attr = 7, .frame = FrameStyle::list};

struct Answers {
    std::int32_t number = 0;
    // The blank stands for no letter typed and sends ask_customer_number to the number instead.
    char letter = ' ';
    char quit = 'N';
};

// The form from its starting values; how it was left does not matter.
Answers run_selection_form(App& app) {
    Answers answers;
    Form form(app.screen);
    form.add("@p[0,0]@c[\a]ENTER ONE OF THE FOLLOWING");
    form.add("@p[1,2]THEN PRESS Esc(ape) key");
    form.add("@p[3,4]Customer Number");
    form.add("@p[5,9]Letter");
    form.add("@p[7,10]QUIT");
    form.add("@p[4,8]@fd2[@[7,#]]",
             {bind::whole(answers.number), "Desired customer number OR", "(0,999999)"});
    form.add("@p[6,11]@fd[#]", {bind::letter(answers.letter), "First letter of last name OR"});
    form.add("@p[8,11]@fd[#]", {bind::letter(answers.quit), "Y for Quit N for Continue"});
    form.execute(form_place);
    return answers;
}

// The customer picked from the names beginning with letter; empty when none is found or the
// operator escapes.
std::optional<std::int32_t> pick_by_letter(App& app, char letter) {
    NameLists lists;
    if (collect_names_by_letter(app.files, letter, lists) != 0) return std::nullopt;
    std::array<std::string_view, max_names_per_letter> choices;
    // The choices are views into lists, which therefore has to stay in place until the pick is
    // made.
    for (std::size_t i = 0; i < lists.count; ++i) choices[i] = lists.entries[i].name();
    const int choice =
        app.popups.pick_list(pick_title, std::span(choices.data(), lists.count), pick_place);
    // The list counts from 1, so choice 1 is entry 0, and anything lower means that nothing was
    // picked.
    if (choice < 1) return std::nullopt;
    return lists.entries[choice - 1].number;
}

}  // namespace

std::int32_t ask_customer_number(App& app) {
    for (;;) {
        const Answers answers = run_selection_form(app);
        if (answers.quit == 'Y' || answers.quit == 'y') return -1;
        if (answers.letter == ' ') {
            // With an empty file the last number is -1, so even the starting 0 is refused.
            if (answers.number <= app.customers.last_number) return answers.number;
            app.popups.notice_until_key(too_big, too_big_place);
            continue;
        }
        if (const std::optional<std::int32_t> picked = pick_by_letter(app, answers.letter)) {
            return *picked;
        }
    }
}

int choose_customer(App& app) {
    const std::int32_t number = ask_customer_number(app);
    // Set before the check, so after a quit the current number is -1.
    app.customers.current_number = number;
    return is_valid_customer_number(app, number) ? 0 : -1;
}

}  // namespace varn
