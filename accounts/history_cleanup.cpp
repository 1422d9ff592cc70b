#include "accounts/history_cleanup.h"

#include <cctype>
#include <string>

#include "program/app.h"
#include "program/main_screen.h"
#include "records/ledger_files.h"
#include "screen/form.h"

namespace varn {

MenuOutcome delete_history_accounts(App& app) {
    std::string year = "00";
    Form form(app.screen);
    form.add("@p[0,0]The function of this program is to reclaim space on the");
    form.add("@p[2,0]Hard Drive.  It does it by deleting History Files that");
    form.add("@p[4,0]were created during PRIOR years (will not delete this");
    form.add("@p[6,0]year).  To STOP the program enter the current  year.");
    form.add("@p[8,0]Please enter the two digit year of your choice");
    form.add("@p[8,47]@fd[##]", {bind::text(year), "Enter two digit year ie. 89 for 1989"});
    form.execute({.row = 6, .column = 13, .frame = FrameStyle::form});
    // Two digits only: "*3" or "9*" would make the DEL take every year, this one too. Then a
    // plain comparison of the texts, as the years of one century sort.
    const bool two_digits = year.size() == 2 && std::isdigit(static_cast<unsigned char>(year[0])) &&
                            std::isdigit(static_cast<unsigned char>(year[1]));
    if (!two_digits) {
        app.popups.notice_until_key(
            "Nothing was deleted: the year must be two digits, such as 89 for 1989.\nPress any "
            "key to Continue.",
            {.width = 44});
    } else if (year < app.dates.two_digit_year) {
        app.commands.run("del " + history_files_of_year(app.configuration.data_path, year));
    }
    draw_main_screen(app.screen);
    return MenuOutcome::stay;
}

}  // namespace varn
