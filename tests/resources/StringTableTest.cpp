#include "resources/StringTable.h"

#include <gtest/gtest.h>

using namespace kova;

TEST(StringTable, LanguageFlagChoosesChineseOrEnglishId)
{
    Language::setFlag(true);
    EXPECT_EQ(LoadLangString(77), QStringLiteral("无"));
    EXPECT_EQ(LoadLangString(85), QStringLiteral("关"));
    Language::setFlag(false);
    EXPECT_EQ(LoadLangString(77), QStringLiteral("None"));
    EXPECT_EQ(LoadLangString(85), QStringLiteral("Off"));
    EXPECT_EQ(LoadResString(1901), QStringLiteral("DTMF"));
    EXPECT_EQ(LangText("错误", "Error"), QStringLiteral("Error"));
    Language::setFlag(true);
    EXPECT_EQ(LangText("错误", "Error"), QStringLiteral("错误"));
    Language::reset();
}

TEST(StringTable, UnknownIdIsEmpty)
{
    EXPECT_FALSE(HasResString(9999));
    EXPECT_TRUE(LoadResString(9999).isEmpty());
}
