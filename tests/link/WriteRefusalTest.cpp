// The write command's refusals: their messages, their order, and nothing
// shown or sent when a write is refused.
#include "LinkFixture.h"

namespace kova::test {

namespace {

struct RefusalCase {
    const char *name;
    bool priorityInvalid;
    bool pttCheck;
    uint8_t missing;
    int pttChannel; // a channel whose PTT ID byte is 0xB1 (uses PTT ID), 0 for none
    bool eightChannels;
    const char *english; // the refusal, or nullptr when the write goes on
    const char *chinese;
    bool fleetOwnInvalid = false;
};

const RefusalCase kRefusals[] = {
    {"Priority", true, false, 0, 0, false, "The following setting is incorrect.\r\n\r\n\"Priority Channel\"",
     "以下设置错误。\r\n\r\n\"优先信道\""},
    {"PriorityBeforePttCodes", true, true, 3, 1, false,
     "The following setting is incorrect.\r\n\r\n\"Priority Channel\"", "以下设置错误。\r\n\r\n\"优先信道\""},
    {"BeginCode", false, true, 1, 5, false, "The following setting is incorrect.\r\n\"Begin of TX code\"",
     "以下设置错误。\r\n\"发射开始代码\""},
    {"EndCode", false, true, 2, 16, false, "The following setting is incorrect.\r\n\r\n\"End of TX code\"",
     "以下设置错误。\r\n\r\n\"发射结束代码\""},
    {"BothCodes", false, true, 3, 2, false,
     "The following setting is incorrect.\r\n\"Begin of TX code\"\r\n\"End of TX code\"",
     "以下设置错误。\r\n\"发射开始代码\"\r\n\"发射结束代码\""},
    {"NoChannelUsesPttId", false, true, 3, 0, false, nullptr, nullptr},
    {"CodesCheckedButNoneMissing", false, true, 0, 4, false, nullptr, nullptr},
    // On an 8-channel radio only channels 1-8 count.
    {"EightChannelsIgnoreChannel9", false, true, 2, 9, true, nullptr, nullptr},
    {"EightChannelsChannel8", false, true, 2, 8, true, "The following setting is incorrect.\r\n\r\n\"End of TX code\"",
     "以下设置错误。\r\n\r\n\"发射结束代码\""},
    // The own fleet and ID come after the priority channel and before the codes.
    {"FleetOwn", false, false, 0, 0, false, "The following setting is incorrect.\r\n\r\n\"Fleet(Own)\"\r\n\"ID(Own)\"",
     "以下设置错误。\r\n\r\n\"队列（自身）\"\r\n\"ID（自身）\"", true},
    {"PriorityBeforeFleetOwn", true, false, 0, 0, false,
     "The following setting is incorrect.\r\n\r\n\"Priority Channel\"", "以下设置错误。\r\n\r\n\"优先信道\"", true},
    {"FleetOwnBeforePttCodes", false, true, 3, 1, false,
     "The following setting is incorrect.\r\n\r\n\"Fleet(Own)\"\r\n\"ID(Own)\"",
     "以下设置错误。\r\n\r\n\"队列（自身）\"\r\n\"ID（自身）\"", true},
};

std::ostream &operator<<(std::ostream &os, const RefusalCase &c) { return os << c.name; }

class WriteRefusalTest : public LinkFixture, public ::testing::WithParamInterface<std::tuple<RefusalCase, bool>> {};

} // namespace

TEST_P(WriteRefusalTest, RefusesWithItsMessageOrGoesOn)
{
    const auto [c, chinese] = GetParam();
    Language::setFlag(chinese);
    for (int k = 1; k <= 16; ++k)
        Image().set(ChannelAddress(k) + 14, k % 2 ? 0xFF : 0xB0); // PTT ID off
    if (c.pttChannel)
        Image().set(ChannelAddress(c.pttChannel) + 14, 0xB1);
    Model().eightChannelModel = c.eightChannels;
    Checks().priorityChInvalid = c.priorityInvalid;
    Checks().pttCodeCheck = c.pttCheck;
    Checks().pttCodeMissing = c.missing;
    Checks().fleetOwnInvalid = c.fleetOwnInvalid;

    const TransferResult result =
        run([this] { return ProgramWrite(&mainWindow); }, [](ConnectForm *d) { d->cancelButton()->click(); });

    if (!c.english) {
        EXPECT_TRUE(dialogSeen);
        EXPECT_EQ(result, TransferResult::NotStarted);
        EXPECT_TRUE(messages.isEmpty());
        if (!c.pttChannel || c.pttChannel > 8) {
            EXPECT_FALSE(Checks().pttCodeCheck); // no channel uses PTT ID: nothing to check
        }
        return;
    }
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(result, TransferResult::Refused);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(chinese ? c.chinese : c.english));
    EXPECT_EQ(messages[0].title, chinese ? QStringLiteral("错误") : QStringLiteral("Error"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(radio.bytesFromPc().isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(Checks().pttCodeCheck, c.pttCheck); // flags stay as they were
    EXPECT_EQ(Checks().priorityChInvalid, c.priorityInvalid);
    EXPECT_EQ(Checks().fleetOwnInvalid, c.fleetOwnInvalid);
}

INSTANTIATE_TEST_SUITE_P(Refusals, WriteRefusalTest,
                         ::testing::Combine(::testing::ValuesIn(kRefusals), ::testing::Bool()), [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Chinese" : "_English");
                         });

// The own fleet and ID flagged while a transfer runs (here while the model
// warning is up): a write that reaches the radio clears the flag, a write
// cancelled at the warning keeps it.
using FleetOwnWriteTest = LinkFixture;

TEST_F(FleetOwnWriteTest, ACompletedWriteClearsFleetOwnInvalidACancelledOneKeepsIt)
{
    QByteArray memory = DefaultImageOf(0x33, 0xF8);
    memory[0x1BE] = char(0xFC); // another model: the warning
    radio.setMemory(memory);
    onMessage = [](const MsgRequest &m) {
        if (m.text == kModelText)
            Checks().fleetOwnInvalid = true;
    };

    answers = {MsgAnswer::Cancel};
    EXPECT_EQ(write(), TransferResult::Aborted);
    EXPECT_TRUE(Checks().fleetOwnInvalid);

    // Flagged, the next write is refused; once cleared, it completes.
    EXPECT_EQ(write(), TransferResult::Refused);
    Checks().fleetOwnInvalid = false;
    answers = {MsgAnswer::Ok};
    EXPECT_EQ(write(), TransferResult::Completed);
    EXPECT_EQ(radio.memory().mid(0x170, 3), Image().range(0x170, 3));
    EXPECT_FALSE(Checks().fleetOwnInvalid);
}

} // namespace kova::test
