/*
 * Keeps the wording of the numbered messages in one constant table and finds an entry by its place
 * there. An entry joins the enumerator, the number as text, the kind and the words to show. The
 * kind steers show_message: a box goes through report_failure with the general failure text, a
 * notice stands alone until a key. Since show_message passes on only the words, each text begins
 * with its own number, and its line breaks are part of it.
 */
#include "program/messages.h"

#include <array>

namespace varn {
namespace {

// In the order of the enum.
constexpr std::array<MessageText, 14> messages = {{
    {Message::e1000, "E1000", MessageKind::box,
     "E1000\nI attempted to open the MAIN.HLP file and could not find it.\nIf it is not located in "
     "the same directory as the program you will have to re-install it."},
    {Message::e1001, "E1001", MessageKind::box,
     "E1001\nI attempted to create the $CMIZER.DAT file and it failed.\n\n"},
    {Message::e1002, "E1002", MessageKind::box,
     "E1002\nI attempted to read the Customizing record and received an error.\n\n"},
    {Message::e1003, "E1003", MessageKind::box,
     "E1003\nWhile checking to determine what month it is, I found that the computer date has a "
     "month outside of the range of 1 to 12.\n\nThis implies that your computer is "
     "malfunctioning."},
    {Message::e1004, "E1004", MessageKind::notice,
     "E1004\nYou have detected errors during the Data restore attempt.  You should correct the "
     "errors, then select the Month/Year End Menu and run the program called YEAR END BACKUP.  "
     "This program will backup the files again. This function must execute correctly in order "
     "for the backup diskettes to be created properly."},
    {Message::e1005, "E1005", MessageKind::box,
     "E1005\nI detected an error when I attempted to open the customer file.   This appears to "
     "be:\n1) You have not added any customer records yet.\n2) An error in the customize record.  "
     "Check the customize record by running the Special Program called Customize the system."},
    {Message::e1007, "E1007", MessageKind::box,
     "E1007\nAn I/O error occurred when I attempted to update the Customer file."},
    {Message::e1008, "E1008", MessageKind::box,
     "E1008 Attempting to write an index record resulted in an I/O error."},
    {Message::e1009, "E1009", MessageKind::box,
     "E1009\nI attempted to position the Index file on the current customer number, and an error "
     "occurred."},
    {Message::e1011, "E1011", MessageKind::box,
     "E1011\nEvery customer record has a unique \"fingerprint\".The customer record I just read "
     "has "
     "the wrong fingerprint.\n\nThis means that the customer file has been corrupted somehow."},
    {Message::e1015, "E1015", MessageKind::box,
     "E1015\nI attempted to open the customer file to add a new customer, and an I/O error "
     "occurred."},
    {Message::e1016, "E1016", MessageKind::box,
     "E1016\nWhile attempting to read the SORTOUT.DAT file, an I/O error occurred.\nThe file had "
     "just been created using the DOS Sort command."},
    {Message::e1020, "E1020", MessageKind::box,
     "E1020\nYou have detected errors during the Data restore attempt.  You should correct the "
     "errors, then select the Month/Year End Menu and run the program called MONTH END BACKUP.  "
     "This program will backup the files again.\nThis function must execute correctly in order for "
     "the backup diskettes to be created properly."},
    {Message::w1000, "W1000", MessageKind::notice,
     "W1000\nThe history file for the current customer does not exist.\n\n\nThis is only an error "
     "if you know for sure that this customer should have a history account file.\n\n\nMonth End "
     "must be run to create a history file."},
}};

}  // namespace

// The entry lives in a table that lasts for the whole run, so the reference stays valid and
// callers may keep views of its text.
const MessageText& message_entry(Message message) {
    // The enumerator's value is the index, not the message's number: the numbers have gaps, so
    // E1007 is at index 6, after E1005 at 5, and W1000 is last at 13. The index is not checked, so
    // a new message needs its enumerator and its entry at the same place, and the array's size
    // raised; otherwise every later message would show its neighbour's text.
    return messages[static_cast<std::size_t>(message)];
}

}  // namespace varn
