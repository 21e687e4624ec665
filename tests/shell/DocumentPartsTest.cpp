// The parts of the document and the frame that need no window: the title,
// the data file, the settings file and the clock texts.
#include "ShellFixture.h"

#include "model/DefaultImage.h"
#include "shell/DataFile.h"
#include "shell/SettingsKey.h"
#include "shell/StatusClock.h"
#include "shell/Titles.h"

#include <csignal>
#include <sys/resource.h>

namespace kova::test {
namespace {

// One row of the prefix table: the two code bytes and the text expected up to and including "[File
// Name: ", which the full title completes with the file's name and "]".
struct TitleCase {
    uint8_t model;
    uint8_t band;
    const char *prefix;
};

TEST(MainTitle, PrefixOfEveryModelAndBand)
{
    // How an unlisted band is treated depends on the model: under 0xF8, both 0x33 and 0x00 give
    // the plain UHF range, while 0xF9 and 0xFC with 0x33 name no range at all. Model bytes 0x00
    // and 0xFF take the VHF2 (K) prefix even with band 0x33 or 0x01, the same text as the pair
    // 0xF9, 0x00.
    const TitleCase cases[] = {
        {0xF8, 0x01, "KOVA-215(VHF3): 136-174 MHz(M) [File Name: "},
        {0xF8, 0x21, "KOVA-215(UHF3): 450-490 MHz(M) [File Name: "},
        {0xF8, 0x43, "KOVA-215(UHF3): 400-430 MHz(C2) [File Name: "},
        {0xF8, 0x63, "KOVA-215(UHF3): 370-390 MHz(C5) [File Name: "},
        {0xF8, 0x53, "KOVA-215(UHF3): 350-370 MHz(C6) [File Name: "},
        {0xF8, 0x33, "KOVA-215(UHF): 400-470 MHz [File Name: "},
        {0xF8, 0x00, "KOVA-215(UHF): 400-470 MHz [File Name: "},
        {0xF9, 0x01, "KOVA-215(VHF2): 136-174 MHz(M) [File Name: "},
        {0xF9, 0x00, "KOVA-215(VHF2): 136-174 MHz(K) [File Name: "},
        {0xF9, 0x20, "KOVA-215(UHF2): 450-490 MHz(K) [File Name: "},
        {0xF9, 0x70, "KOVA-215(UHF2): 470-512 MHz(K2) [File Name: "},
        {0xF9, 0x21, "KOVA-215(UHF2): 450-490 MHz(M) [File Name: "},
        {0xF9, 0x71, "KOVA-215(UHF2): 470-512 MHz(M2) [File Name: "},
        // Pairs without a variant keep the brackets matched.
        {0xF9, 0x33, "KOVA-215 [File Name: "},
        {0xFC, 0x01, "KOVA-215(VHF1): 136-174 MHz(M) [File Name: "},
        {0xFC, 0x21, "KOVA-215(UHF1): 450-490 MHz(M) [File Name: "},
        {0xFC, 0x41, "KOVA-215(UHF1): 400-430 MHz(M3) [File Name: "},
        {0xFC, 0x33, "KOVA-215 [File Name: "},
        {0x00, 0x33, "KOVA-215(VHF2): 136-174 MHz(K) [File Name: "},
        {0xFF, 0x01, "KOVA-215(VHF2): 136-174 MHz(K) [File Name: "},
    };
    // The casts to int matter for the failure text: a uint8_t sent to a stream prints as a
    // character, not as a hex number.
    for (const TitleCase &c : cases)
        EXPECT_EQ(TitlePrefix(c.model, c.band), QString::fromLatin1(c.prefix))
            << std::hex << int(c.model) << " " << int(c.band);
}

TEST(MainTitle, TitleNamesTheFileOfTheDocument)
{
    // The image and the document are shared by the whole program and this test has no fixture, so
    // both are reset before the codes are set.
    ResetModelState();
    ResetDocumentState();
    Image().set(addr::ModelCode, 0xF9);
    Image().set(addr::BandCode, 0x33);
    Document().dataFileName = QStringLiteral("PELK-470.dat");
    EXPECT_EQ(GetMainTitle(), QStringLiteral("KOVA-215 [File Name: PELK-470.dat]"));
    Image().set(addr::ModelCode, 0xF8);
    // The folders are cut off for the title, and the blank inside the name stays. The new model
    // code shows at once, since GetMainTitle takes it from the image at the call.
    Document().dataFileName = QStringLiteral("/home/user/radios/site a.dat");
    EXPECT_EQ(GetMainTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: site a.dat]"));

    // The title is what follows the last slash. The backslash is an ordinary character of the
    // name, and a path that ends in a slash has an empty title.
    EXPECT_EQ(GetFileTitle(QStringLiteral("/home/user/radio\\copy.dat")), QStringLiteral("radio\\copy.dat"));
    EXPECT_EQ(GetFileTitle(QStringLiteral("KOVA-215.dat")), QStringLiteral("KOVA-215.dat"));
    EXPECT_EQ(GetFileTitle(QStringLiteral("/data/")), QString());
}

// Only a slash separates folders: a name with a backslash and no slash has
// no folder, so a document of that name has never been saved.
TEST(MainTitle, OnlyASlashMakesAFolder)
{
    const std::pair<const char *, bool> names[] = {
        {"KOVA-215.dat", false}, {"PELK-470.dat", false}, {"radio\\copy.dat", false}, {"/home/user/a.dat", true}};
    for (const auto &[name, folder] : names)
        EXPECT_EQ(HasFolder(QLatin1String(name)), folder) << name;
}

TEST(ChannelEntry, CaptionsInBothLanguages)
{
    Language::setFlag(false);
    EXPECT_EQ(ChannelEntryCaption(12), QStringLiteral(" Channel Information [ Channel - 12 ]"));
    // The fixed caption is not ChannelEntryCaption(1): in English it has no blanks around the
    // hyphen, in Chinese it has them.
    EXPECT_EQ(FixedChannelEntryCaption(), QStringLiteral(" Channel Information [ Channel-1 ]"));
    Language::setFlag(true);
    EXPECT_EQ(ChannelEntryCaption(12), QStringLiteral(" 信道信息 [ 信道 - 12 ]"));
    EXPECT_EQ(FixedChannelEntryCaption(), QStringLiteral(" 信道信息 [ 信道 - 1 ]"));
    // The flag outlives the test, so Chinese must not be left set for the tests that follow.
    Language::reset();
}

TEST(StatusClock, TwelveHourClockAndDate)
{
    // The hours 0 and 12 both show as 12, told apart only by AM and PM; 13 becomes 01. Each part
    // keeps two digits.
    const std::pair<QTime, const char *> times[] = {
        {QTime(0, 5, 9), "12:05:09 AM"},    {QTime(0, 30, 15), "12:30:15 AM"}, {QTime(1, 0, 0), "01:00:00 AM"},
        {QTime(11, 59, 59), "11:59:59 AM"}, {QTime(12, 0, 0), "12:00:00 PM"},  {QTime(12, 30, 0), "12:30:00 PM"},
        {QTime(12, 59, 59), "12:59:59 PM"}, {QTime(13, 0, 0), "01:00:00 PM"},  {QTime(23, 59, 59), "11:59:59 PM"},
    };
    for (const auto &[time, text] : times)
        EXPECT_EQ(FormatStatusTime(time), QLatin1String(text)) << text;
    // Month first, then day, then a two-digit year. In both dates day and month differ, so
    // swapping them would fail here.
    EXPECT_EQ(FormatStatusDate(QDate(2026, 1, 5)), QStringLiteral("01/05/26"));
    EXPECT_EQ(FormatStatusDate(QDate(2011, 8, 14)), QStringLiteral("08/14/11"));
}

class DataFileTest : public ShellTest {};

TEST_F(DataFileTest, FileHoldsTagFillAndImage)
{
    Image().set(addr::BandCode, 0x33);
    Image().set(addr::ModelCode, 0xF8);
    InitAllFrameData();
    const QString file = path("a.dat");
    ASSERT_EQ(WriteDataFile(file, Image()).result, DataFileWrite::Ok);
    const QByteArray bytes = readAll(file);
    // 6 bytes of tag, 10 of fill and 1024 of image make 1040, so the image starts at offset 16.
    ASSERT_EQ(bytes.size(), 1040);
    EXPECT_EQ(bytes.left(6), QByteArray("WQ6251"));
    EXPECT_EQ(bytes.mid(6, 10), QByteArray(10, '\xFF'));
    EXPECT_EQ(bytes.mid(16), Image().bytes());

    const DataFileRead read = ReadDataFile(file);
    ASSERT_EQ(read.result, DataFileRead::Ok);
    EXPECT_EQ(read.image, Image());
}

TEST_F(DataFileTest, OnlyWholeFilesWithTheTagAreRead)
{
    // Every case but the empty one starts from a good file and changes one thing, so the result
    // can be put down to that change.
    const QByteArray good = EncodeDataFile(Image());
    QByteArray otherFill = good;
    otherFill.replace(6, 10, QByteArray("0123456789"));
    QByteArray lowerTag = good;
    lowerTag.replace(0, 6, QByteArray("wq6251"));
    // The fill is not checked, but the tag is, including its case. The length must be exact: 1039
    // and 1041 bytes are both refused. An empty file can be read, so it is WrongType and not
    // CannotRead.
    const std::pair<QByteArray, DataFileRead::Result> cases[] = {
        {good, DataFileRead::Ok},
        {otherFill, DataFileRead::Ok},
        {good.left(1039), DataFileRead::WrongType},
        {good + QByteArray(1, '\xFF'), DataFileRead::WrongType},
        {lowerTag, DataFileRead::WrongType},
        {QByteArray(), DataFileRead::WrongType},
    };
    for (const auto &[bytes, result] : cases) {
        writeAll(path("f.dat"), bytes);
        EXPECT_EQ(ReadDataFile(path("f.dat")).result, result) << bytes.size();
    }
    // A file that cannot be opened has a result of its own and comes with an error text.
    EXPECT_EQ(ReadDataFile(path("missing.dat")).result, DataFileRead::CannotRead);
    EXPECT_FALSE(ReadDataFile(path("missing.dat")).error.isEmpty());
}

TEST_F(DataFileTest, FailedWriteLeavesTheOldFile)
{
    const QString file = path("old.dat");
    // 2000 bytes of old content are longer than the limit below and than a new data file, so a
    // truncated or partly overwritten file would show. It has to be written before the limit is
    // set.
    const QByteArray old(2000, 'x');
    writeAll(file, old);
    // Files may grow to 1000 bytes only: the new file cannot be written whole.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // Only the soft limit is lowered, because a process may raise that again up to the hard limit.
    // Going over it raises SIGXFSZ, which ends the process by default; with the signal ignored,
    // the write fails with an error instead.
    limit.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    const DataFileWrite write = WriteDataFile(file, Image());
    // The limit holds for the whole process, so it is lifted before any check can fail and report.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(write.result, DataFileWrite::CannotWrite);
    EXPECT_FALSE(write.error.isEmpty());
    EXPECT_EQ(readAll(file), old);
    // The failed write must not leave a partial file next to the old one either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.dat")});

    // Replacing a longer file leaves exactly 1040 bytes.
    ASSERT_EQ(WriteDataFile(file, Image()).result, DataFileWrite::Ok);
    EXPECT_EQ(readAll(file).size(), 1040);
}

class SettingsKeyTest : public ShellTest {};

TEST_F(SettingsKeyTest, FirstStartCreatesTheSectionAndStartsInEnglish)
{
    // These codes differ from the ones expected at the end, so the last two checks show that
    // ReadSettingsKey itself put 0x33 and 0xF8 into the image.
    Image().set(addr::BandCode, 0x01);
    Image().set(addr::ModelCode, 0xFC);
    ReadSettingsKey();
    EXPECT_TRUE(SettingsFile::exists());
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:32:32:30:37:01:F8:FF"));
    // No Language value is created on the first start; its absence means English.
    EXPECT_FALSE(setting("Language").has_value());
    EXPECT_FALSE(Language::flag());
    EXPECT_EQ(Image().at(addr::BandCode), 0x33);
    EXPECT_EQ(Image().at(addr::ModelCode), 0xF8);
}

TEST_F(SettingsKeyTest, LanguageValueChoosesTheLanguage)
{
    // The value counts as a number, with a leading blank or sign accepted: anything but zero
    // chooses Chinese, and text that is no number counts as zero.
    const std::pair<const char *, bool> cases[] = {
        {"1", true}, {"2", true}, {" 1", true}, {"-1", true}, {"0", false}, {"", false}, {"abc", false},
    };
    for (const auto &[value, chinese] : cases) {
        SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QLatin1String(value));
        // Without the reset, the flag of the case before could pass for the result of this one.
        Language::reset();
        ReadSettingsKey();
        EXPECT_EQ(Language::flag(), chinese) << "Language=\"" << value << "\"";
    }
}

TEST_F(SettingsKeyTest, SectionAndValueNamesInAnyCase)
{
    QDir().mkpath(QFileInfo(SettingsFile::path()).absolutePath());
    // The file is written directly to get names in another case than the program's own, which is
    // why its folder has to be made first.
    writeAll(SettingsFile::path(), "[backup]\nlastmodel=50:33:32:30:37:33:F9:FF\nLANGUAGE=1\n");
    ReadSettingsKey();
    EXPECT_TRUE(Language::flag());
    // The LastModel that is there is kept until the exit writes it.
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:33:32:30:37:33:F9:FF"));
    // The F9 in the stored LastModel does not reach the image, which starts with model code 0xF8.
    EXPECT_EQ(Image().at(addr::ModelCode), 0xF8);

    // The eight bytes from IdentStart become LastModel, as two hex digits each with colons
    // between: 50 33 ... 00 F9 is written as "50:33:...:00:F9".
    Image().setRange(addr::IdentStart, QByteArray::fromHex("50333230373300F9"));
    Language::setFlag(false);
    WriteSettingsKey();
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:33:32:30:37:33:00:F9"));
    EXPECT_EQ(setting("Language"), QStringLiteral("0"));
    const QByteArray text = readAll(SettingsFile::path());
    // The exit must replace the lines already there, not add a second set in its own spelling.
    // Lower-casing the text first makes the count cover both spellings.
    EXPECT_EQ(text.toLower().count("lastmodel"), 1) << text.toStdString();
    EXPECT_EQ(text.toLower().count("[backup]"), 1) << text.toStdString();
}

TEST_F(SettingsKeyTest, UnwritableSettingsStartInEnglish)
{
    // The configuration folder lies under a plain file, so nothing can be created.
    writeAll(path("plain"), "x");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", path("plain/config").toLocal8Bit());
    // Starting from Chinese shows that the failed read sets English, and does not just leave the
    // flag alone.
    Language::setFlag(true);
    ReadSettingsKey();
    // Asked while the variable still points to the unusable folder; the checks wait until it is
    // restored.
    const bool exists = SettingsFile::exists();
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_FALSE(exists);
    EXPECT_FALSE(Language::flag());
}

} // namespace
} // namespace kova::test
