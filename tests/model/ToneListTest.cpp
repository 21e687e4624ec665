/*
 * Checks the fixed layout of the tone list and that its texts survive encoding to two bytes and
 * decoding back. Both tests set the global language flag, since the first entry's text depends on
 * it, and reset it at the end.
 */
#include "model/ToneList.h"
#include "ModelFixture.h"
#include "model/ChannelCodec.h"
#include <QRegularExpression>

using namespace kova;
using namespace kova::test;

TEST(ToneList, OrderAndForms)
{
    Language::setFlag(false);
    const QStringList list = MakeToneList();
    ASSERT_EQ(list.size(), 265);
    const struct {
        int index;
        const char *text;
    } expected[] = {
        {0, "None"},   {1, "67.0"},   {13, "100.0"},  {19, "123.0"},  {50, "254.1"},
        {51, "D017N"}, {60, "D050N"}, {157, "D754N"}, {158, "D017I"}, {264, "D754I"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(list.at(e.index), QString::fromLatin1(e.text)) << e.index;
    for (int i = 51; i < 265; ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^D[0-7]{3}[NI]$")).match(list.at(i)).hasMatch());
    Language::setFlag(true);
    EXPECT_EQ(MakeToneList().at(0), QStringLiteral("无"));
    EXPECT_EQ(list.at(0), QStringLiteral("None")); // a list built before keeps its text
    Language::reset();
}

TEST(ToneList, EveryToneEncodesAndDecodesBackInBothLanguages)
{
    for (bool chinese : {false, true}) {
        Language::setFlag(chinese);
        for (const QString &text : MakeToneList()) {
            const auto word = EncodeToneText(text);
            ASSERT_TRUE(word.has_value()) << text.toStdString();
            EXPECT_EQ(ToneText(uint8_t(word->at(0)), uint8_t(word->at(1))), text);
        }
    }
    Language::reset();
}
