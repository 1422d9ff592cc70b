#include "program/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

// Each message is found by its own name, begins with its code, and is a notice only where the
// operator is meant to go on with any key.
TEST(Messages, EachIsFoundByItsNameAndBeginsWithItsCode) {
    const struct {
        Message message;
        std::string code;
        MessageKind kind;
    } cases[] = {
        {Message::e1000, "E1000", MessageKind::box},
        {Message::e1001, "E1001", MessageKind::box},
        {Message::e1002, "E1002", MessageKind::box},
        {Message::e1003, "E1003", MessageKind::box},
        {Message::e1004, "E1004", MessageKind::notice},
        {Message::e1005, "E1005", MessageKind::box},
        {Message::e1007, "E1007", MessageKind::box},
        {Message::e1008, "E1008", MessageKind::box},
        {Message::e1009, "E1009", MessageKind::box},
        {Message::e1011, "E1011", MessageKind::box},
        {Message::e1015, "E1015", MessageKind::box},
        {Message::e1016, "E1016", MessageKind::box},
        {Message::e1020, "E1020", MessageKind::box},
        {Message::w1000, "W1000", MessageKind::notice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const MessageText& entry = message_entry(c.message);
        EXPECT_EQ(entry.message, c.message);
        EXPECT_EQ(entry.code, c.code);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(std::string(entry.text.substr(0, 5)), c.code);
        // The code stands alone on its line, but for E1008's one line.
        EXPECT_EQ(entry.text[5], c.message == Message::e1008 ? ' ' : '\n');
    }
}

}  // namespace
}  // namespace varn
