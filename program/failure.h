#pragma once
// The failure box and the numbered messages. Every numbered message begins with its code;
// the failure box shows it under the general failure text until the operator presses Esc.
// E1004 and W1000 are notices instead, removed by any key.
#include <string>
#include <string_view>

#include "platform/command_interpreter.h"
#include "screen/popups.h"

namespace varn {

namespace messages {

// Shown above every numbered message of the failure box.
inline constexpr std::string_view general_failure =
    "A failure has occurred.  Use the message below as a guide to solving the problem.  If you "
    "can not solve the problem, then write or call Brackenfold for support.\n"
    "                            To continue";

// MAIN.HLP cannot be opened at start-up.
inline constexpr std::string_view e1000 =
    "E1000\nI attempted to open the MAIN.HLP file and could not find it.\nIf it is not located in "
    "the same directory as the program you will have to re-install it.";
// $CMIZER.DAT can be neither opened nor created.
inline constexpr std::string_view e1001 =
    "E1001\nI attempted to create the $CMIZER.DAT file and it failed.\n\n";
// Reading $CMIZER.DAT fails.
inline constexpr std::string_view e1002 =
    "E1002\nI attempted to read the Customizing record and received an error.\n\n";
// The month-end backup finds a month number outside 1 to 12.
inline constexpr std::string_view e1003 =
    "E1003\nWhile checking to determine what month it is, I found that the computer date has a "
    "month outside of the range of 1 to 12.\n\nThis implies that your computer is malfunctioning.";
// The operator answers No to "Did restore run successfully?" after the year-end restore.
inline constexpr std::string_view e1004 =
    "E1004\nYou have detected errors during the Data restore attempt.  You should correct the "
    "errors, then select the Month/Year End Menu and run the program called YEAR END BACKUP.  This "
    "program will backup the files again. This function must execute correctly in order for the "
    "backup diskettes to be created properly.";
// CUSTOMER.DAT cannot be opened for use, even after the directory recovery.
inline constexpr std::string_view e1005 =
    "E1005\nI detected an error when I attempted to open the customer file.   This appears to "
    "be:\n1) You have not added any customer records yet.\n2) An error in the customize record.  "
    "Check the customize record by running the Special Program called Customize the system.";
// Positioning or writing a customer record fails (rewrite, or append while adding).
inline constexpr std::string_view e1007 =
    "E1007\nAn I/O error occurred when I attempted to update the Customer file.";
// Writing an index line fails.
inline constexpr std::string_view e1008 =
    "E1008 Attempting to write an index record resulted in an I/O error.";
// Positioning CUSTINDX.DAT on a customer's line fails.
inline constexpr std::string_view e1009 =
    "E1009\nI attempted to position the Index file on the current customer number, and an error "
    "occurred.";
// A customer record was read but its fingerprint is wrong.
inline constexpr std::string_view e1011 =
    "E1011\nEvery customer record has a unique \"fingerprint\".The customer record I just read has "
    "the wrong fingerprint.\n\nThis means that the customer file has been corrupted somehow.";
// CUSTOMER.DAT cannot be opened for adding, even after the directory recovery.
inline constexpr std::string_view e1015 =
    "E1015\nI attempted to open the customer file to add a new customer, and an I/O error "
    "occurred.";
// The customer report cannot open the file its sort produced.
inline constexpr std::string_view e1016 =
    "E1016\nWhile attempting to read the SORTOUT.DAT file, an I/O error occurred.\nThe file had "
    "just been created using the DOS Sort command.";
// The operator answers No to "Did the restore run successfully?" after the month-end restore.
inline constexpr std::string_view e1020 =
    "E1020\nYou have detected errors during the Data restore attempt.  You should correct the "
    "errors, then select the Month/Year End Menu and run the program called MONTH END BACKUP.  "
    "This program will backup the files again.\nThis function must execute correctly in order for "
    "the backup diskettes to be created properly.";
// The history view finds no history account file for the chosen customer and year.
inline constexpr std::string_view w1000 =
    "W1000\nThe history file for the current customer does not exist.\n\n\nThis is only an error "
    "if you know for sure that this customer should have a history account file.\n\n\nMonth End "
    "must be run to create a history file.";

}  // namespace messages

// The message in a notice, the general failure text in a message box above it until Esc,
// then the notice removed. The notice the caller had up is gone afterwards.
void report_failure(Popups& popups, std::string_view text);

// Runs a command line the program gives by itself. When it fails, a notice tells so with
// meaning, what the failure means for the user and what to do, until any key; the command's
// own messages stay on the screen behind it. True when the command did what it says.
bool run_command_or_tell(CommandRunner& commands, Popups& popups, const std::string& command_line,
                         std::string_view meaning);

// The notices of a failed year-end restore (E1004) and of a missing history file (W1000),
// each until any key.
void show_e1004(Popups& popups);
void show_w1000(Popups& popups);

}  // namespace varn
