/*
 * Checks the table of Chinese and English texts from two sides: some tests compare chosen ids with
 * literal texts, others walk the number range, the table file and the program's sources to find
 * gaps. Text n has its Chinese form at id 1000 + n and its English form at 2000 + n.
 * LoadLangString picks one of the two by the global language flag, while LoadResString takes an id
 * as it is, whatever the flag. Ids 1900 to 1913 serve both languages, and those from 3060 on are
 * short English grid headers.
 */
#include "resources/StringTable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace kova;

namespace {

// Sets the language for one test and puts English back afterwards.
class StringTableTest : public ::testing::Test {
protected:
    // The flag outlives a test, and the last step of a test may have left it on Chinese.
    void TearDown() override { Language::reset(); }
};

// The id is the full one as it stands in the table, with its 1000 or 2000 already added, so one
// list can hold both languages.
struct TextCase {
    int id;
    const char *text;
};

// Compares each text exactly, blanks and ampersands included. `what` names the group in the
// failure message, since one test calls this several times.
void expectTexts(const char *what, std::initializer_list<TextCase> cases)
{
    for (const TextCase &c : cases) {
        // Asked separately because an unknown id loads as an empty text: this tells a missing
        // entry from a wrong one. Neither check stops the loop, so one run reports all bad ids of
        // a list.
        EXPECT_TRUE(HasResString(c.id)) << what << ": id " << c.id << " missing";
        EXPECT_EQ(LoadResString(c.id), QString::fromUtf8(c.text)) << what << ": id " << c.id;
    }
}

QString fromUtf8(const char *s) { return QString::fromUtf8(s); }

} // namespace

TEST_F(StringTableTest, MainWindowMenusAndToolbar)
{
    // An ampersand marks the letter after it as the access key. The English texts mark a letter of
    // the word, as in "Save &As"; the Chinese ones add a Latin letter in brackets, as in
    // "另存为(&A)". Both are part of the stored text, so moving the mark in the table changes the
    // menu and fails here.
    expectTexts("menus", {
                             {1001, "文件(&F)"},
                             {2001, "&File"},
                             {1005, "另存为(&A)"},
                             {2005, "Save &As"},
                             {1007, "打印预览(&V)"},
                             {2007, "Print Pre&view"},
                             {1008, "退出(&X)"},
                             {2008, "E&xit"},
                             {1016, "DTMF(双音多频)(&D)"},
                             {2016, "&DTMF"},
                             {1017, "FleetSig(队列信令)(&F)"},
                             {2017, "&FleetSig"},
                             {1019, "嵌入信息(&M)"},
                             {2019, "Embedded &Message"},
                             {1021, "从对讲机读取数据(&R)"},
                             {2021, "&Read from Radio"},
                             {1024, "内存指针图(&M)"},
                             {2024, "&Memory Map"},
                             {1033, "状态栏(&S)"},
                             {2033, "&Status bar"},
                             {1036, "横向平铺窗口(&H)"},
                             {2036, "Tile Windows &Horizontally"},
                             {1039, "关闭所有窗口(&W)"},
                             {2039, "Close All &Windows"},
                             {1051, "关于...(&A)"},
                             {2051, "&About..."},
                             {1254, "晶振设置(&O)"},
                             {2254, "&OSC Setup"},
                         });
    // Tooltips have no access keys, so these texts carry no ampersand. "Read" at 2056 is therefore
    // a text of its own beside the menu's "&Read from Radio" at 2021.
    expectTexts("toolbar tooltips", {
                                        {1052, "新建"},
                                        {2052, "New"},
                                        {1056, "读取"},
                                        {2056, "Read"},
                                        {1058, "关于"},
                                        {2058, "About"},
                                    });
}

TEST_F(StringTableTest, WindowCaptionsAndWindowMenuEntries)
{
    // The Window-menu texts begin with a blank; the window captions of their own do not.
    expectTexts("Window-menu entries", {
                                           {1041, " 可选功能"},
                                           {2041, " Optional Features"},
                                           {1044, " DTMF(双音多频)"},
                                           {2044, " DTMF"},
                                           {1045, " FleetSig(队列信令)"},
                                           {2045, " FleetSig"},
                                           {1047, " 嵌入信息"},
                                           {2047, " Embedded Message"},
                                           {1048, " 信道编辑"},
                                           {2048, " Channel Edit"},
                                           {1195, " 信道信息"},
                                           {2195, " Channel Information"},
                                       });
    // The same words can stand under two ids: 2098 is "Optional Features" for the caption, 2041
    // the same with a blank in front for the menu. Trimming the blank from one or merging the two
    // would change the other's place of use. The printed report uses both kinds as section titles.
    expectTexts("window captions", {
                                       {1093, "机型信息"},         {2093, "Model Information"},
                                       {1098, "可选功能"},         {2098, "Optional Features"},
                                       {1123, "DTMF(双音多频)"},   {2123, "DTMF"},
                                       {1128, "语言文件设置"},     {2128, "Language File Setup"},
                                       {1141, "键设定"},           {2141, "Key Assignment"},
                                       {1142, "扫描信息"},         {2142, "Scan Information"},
                                       {1185, "测试频率"},         {2185, "Test Frequency"},
                                       {1186, "从对讲机读取数据"}, {2186, "Read data from radio"},
                                       {1187, "向对讲机写入数据"}, {2187, "Write data to radio"},
                                       {1188, "通信端口"},         {2188, "Communication Port"},
                                       {1190, "对讲机信息"},       {2190, "Radio Information"},
                                       {1194, "树视图"},           {2194, "Tree View"},
                                       {1196, "内存指针图"},       {2196, "Memory Map"},
                                       {1197, "测试模式"},         {2197, "Test Mode"},
                                       {1245, "打印列表"},         {2245, "Print Out List"},
                                       {1255, "晶振设置"},         {2255, "OSC Setup"},
                                   });
    // Close and Cancel share the letter C in both languages, and the exact comparison includes the
    // marks. A change of access key has to be made here as well as in the table.
    expectTexts("buttons", {
                               {1075, "关闭(&C)"},
                               {2075, "&Close"},
                               {1076, "帮助(&H)"},
                               {2076, "&Help"},
                               {1096, "确定(&O)"},
                               {2096, "&OK"},
                               {1097, "取消(&C)"},
                               {2097, "&Cancel"},
                               {1059, "信道编辑(&E)"},
                               {2059, "Channel &Edit"},
                               {1204, "宽带(W)"},
                               {2204, "&Wide"},
                               {1206, "调谐模式(T)"},
                               {2206, "&Tuning Mode"},
                               {1242, "打印设置"},
                               {2242, "P&rint setup"},
                               {1244, "全部选定"},
                               {2244, "Select &All"},
                           });
}

TEST_F(StringTableTest, ChannelGridHeadersAndChannelEditLabels)
{
    // Chinese grid headers share ids with the channel edit dialog's labels;
    // the English grid headers have short texts of their own at 3060 + n.
    expectTexts("grid headers", {
                                    {1060, "信道"},
                                    {3060, "Channel No"},
                                    {1061, "接收频率"},
                                    {3061, "RX Frequency"},
                                    {1062, "发射频率"},
                                    {3062, "TX Frequency"},
                                    {1063, "QT/DQT解码"},
                                    {3063, "QT/DQT Dec"},
                                    {1064, "QT/DQT编码"},
                                    {3064, "QT/DQT Enc"},
                                    {1067, "发射功率"},
                                    {3067, "TX Power"},
                                    {1068, "宽带/窄带"},
                                    {3068, "W/N"},
                                    {1072, "扫描添加"},
                                    {3072, "Scan Add"},
                                    {1069, "繁忙锁定"},
                                    {3069, "BCL"},
                                });
    // Ids 2060 to 2064 and 2068 stand here without their Chinese partners, because those are the
    // grid headers checked above.
    expectTexts("channel edit labels", {
                                           {2060, "Channel"},
                                           {2061, "Receive Frequency"},
                                           {2062, "Transmit Frequency"},
                                           {2063, "QT/DQT Decode"},
                                           {2064, "QT/DQT Encode"},
                                           {2065, "Option Signalling"},
                                           {1066, "SP不发音"},
                                           {2066, "SP Unmute"},
                                           {2068, "Wide/Narrow"},
                                           {1070, "自动拨号存储器"},
                                           {2070, "Autodial Memory"},
                                           {1074, "压扩器"},
                                           {2074, "Compander"},
                                           {1111, "VOX(声控发射)"},
                                           {2111, "VOX"},
                                           {1078, "空位(Bytes):"},
                                           {2078, "Free Area(Bytes):"},
                                       });
}

TEST_F(StringTableTest, ListItemsOfTheChannelsAndSettings)
{
    // Text 77 is the "None" of lists and has the same Chinese word as text 92, whose English is
    // "No". The two numbers cannot be merged although they look alike in Chinese.
    expectTexts("None and Off", {{1077, "无"}, {2077, "None"}, {1085, "关"}, {2085, "Off"}});
    // 2083 and 2080 shorten the option signalling to "Opt.Sig." with the full stop at the end; the
    // stop belongs to the text.
    expectTexts("channel lists", {
                                     {1079, "载波"},
                                     {2079, "Carrier"},
                                     {1080, "载波+可选信令"},
                                     {2080, "Carrier + Opt.Sig."},
                                     {1083, "QT/DQT或可选信令"},
                                     {2083, "QT/DQT or Opt.Sig."},
                                     {1086, "宽带"},
                                     {2086, "Wide"},
                                     {1087, "窄带"},
                                     {2087, "Narrow"},
                                     {1088, "有"},
                                     {2088, "Yes"},
                                     {1092, "无"},
                                     {2092, "No"},
                                     {1089, "开"},
                                     {2089, "On"},
                                     {1090, "高"},
                                     {2090, "High"},
                                     {1177, "队列表"},
                                     {2177, "Fleet List"},
                                     {1253, "自身"},
                                     {2253, "Own"},
                                 });
    // The plus signs differ on purpose of the comparison: 1136 has the plain one, 1153 and 1154
    // the full-width one. They look much alike in an editor but are different characters, so
    // retyping one in the table fails here.
    expectTexts("settings lists",
                {
                    {1121, "英文"},           {2121, "English"},
                    {1122, "中文"},           {2122, "Chinese"},
                    {1125, "两者"},           {2125, "Both"},
                    {1126, "发射开始"},       {2126, "BOT"},
                    {1136, "扫描+暂时删除"},  {2136, "Scan+Temporary Delete"},
                    {1137, "扰频器"},         {2137, "Scrambler"},
                    {1153, "优先＋当前通话"}, {2153, "Priority + Talk Back "}, // full-width plus; trailing blank
                    {1154, "选定＋当前通话"}, {2154, "Selected + Talk Back"},
                    {1173, "连续"},           {2173, "Continuous"},
                    {1175, "D 码"},           {2175, "D Code"},
                    {1184, "全部"},           {2184, "All"},
                    {1256, "功率切换"},       {2256, "Power Switch"},
                    {1261, "报警救护"},       {2261, "Alarm Ambulance"},
                    {1262, "电池电量提示"},   {2262, "Battery Prompt"},
                });
    // Many labels carry the unit in brackets, so the values beside them are bare numbers: the
    // report prints "2.00" next to "Look Back Time A [s]". A change of unit in a label needs the
    // matching change where the value is computed.
    expectTexts("settings labels", {
                                       {1099, "超时定时器(TOT)[秒]"},
                                       {2099, "Time Out Timer(TOT)[s]"},
                                       {1145, "回扫时间 A [s]"},
                                       {2145, "Look Back Time A [s]"},
                                       {1161, "*和#音[毫秒]"},
                                       {2161, "* and # Tone [ms]"},
                                       {1172, "编号"},
                                       {2172, "No."},
                                       {1181, "2数据发射调制延迟时间[毫秒]"},
                                       {2181, "Data TX Modulation Delay Timer [ms]"},
                                       {1183, "PTT ID 侧音"},
                                       {2183, "PTT ID Side Tone"},
                                       {1257, "报警设置"},
                                       {2257, "Alarm Set"},
                                       {1258, "发射"},
                                       {2258, "Transmit"},
                                       {1259, "接收"},
                                       {2259, "Receive"},
                                       {1263, "和弦"},
                                       {2263, "Chord"},
                                       {1266, "低功率"},
                                       {2266, "Low Power"},
                                   });
}

TEST_F(StringTableTest, TestModeTuningAndReportTexts)
{
    // The apostrophe in "Low'" and "High'" is part of the text and sets 2240 apart from the plain
    // "High" at 2090. Text 202 is "接收" with the English "RX", while text 259 has the same Chinese
    // and the English "Receive".
    expectTexts("test mode and tuning", {
                                            {1199, "测试信令"},
                                            {2199, "Test Signalling"},
                                            {1200, "信道编号"},
                                            {2200, "Channel No."},
                                            {1202, "接收"},
                                            {2202, "RX"},
                                            {1203, "发射"},
                                            {2203, "TX"},
                                            {1208, "RF高功率"},
                                            {2208, "RF High Power"},
                                            {1216, "最紧静噪"},
                                            {2216, "Squelch(Tight)"},
                                            {1220, "DTMF 音调 9"},
                                            {2220, "DTMF Tone 9"},
                                            {1231, "最紧静噪(宽带)"},
                                            {2231, "Squelch(Tight)(Wide)"},
                                            {1236, "MSK频偏差(窄带)"},
                                            {2236, "MSK Fine Deviation(Narrow)"},
                                            {1239, "较低"},
                                            {2239, "Low'"},
                                            {1240, "较高"},
                                            {2240, "High'"},
                                            {1241, "中心"},
                                            {2241, "Center"},
                                        });
    // 2249 and 2250 are the words the report prints for switches. "Off" is a different text, 2085,
    // which the report uses for timers and delays set to nothing, so the two pairs must not be
    // swapped.
    expectTexts("report", {
                              {1246, "对讲机类型"},
                              {2246, "Radio Type"},
                              {1247, "文件名"},
                              {2247, "File Name"},
                              {1248, "所有调谐数据"},
                              {2248, "All Tuning Data"},
                              {1249, "已关闭"},
                              {2249, "Disabled"},
                              {1250, "已开启"},
                              {2250, "Enabled"},
                              {1251, "接收频率[MHz]"},
                              {2251, "RX Frequency[MHz]"},
                          });
    // These have no partner 1000 higher in this list. LoadLangString(900) would ask for 1900 in
    // Chinese but 2900 in English, so they are to be loaded by their full id with LoadResString.
    expectTexts("one text for both languages", {
                                                   {1900, "QT/DQT"},
                                                   {1901, "DTMF"},
                                                   {1902, "FleetSig"},
                                                   {1903, "VOX1"},
                                                   {1904, "VOX10"},
                                                   {1905, "RSSI"},
                                                   {1906, "100Hz SW"},
                                                   {1907, "QT 67.0Hz"},
                                                   {1908, "QT 151.4Hz"},
                                                   {1909, "QT 250.3Hz"},
                                                   {1910, "DQT D023N"},
                                                   {1911, "DQT D754I"},
                                                   {1912, "DTMF DEC(159D)"},
                                                   {1913, "DTMF ENC(159D)"},
                                               });
}

TEST_F(StringTableTest, EveryNumberHasATextInBothLanguages)
{
    // Covers 1001 to 1266 and 2001 to 2266 without a gap. A text added at the end needs both ids,
    // and this limit has to be raised with it, or the new pair goes unchecked here.
    for (int n = 1; n <= 266; ++n) {
        for (int id : {1000 + n, 2000 + n}) {
            EXPECT_TRUE(HasResString(id)) << "id " << id;
            // Not the same as the check before it: an entry may exist with nothing after its tab,
            // which the table's line form allows.
            EXPECT_FALSE(LoadResString(id).isEmpty()) << "id " << id;
        }
    }
    for (int id = 1900; id <= 1913; ++id)
        EXPECT_FALSE(LoadResString(id).isEmpty()) << "id " << id;
    // The list is written out because the short headers have gaps: 3065, for one, must not exist,
    // as another test checks.
    for (int id : {3060, 3061, 3062, 3063, 3064, 3067, 3068, 3069, 3072, 3073})
        EXPECT_FALSE(LoadResString(id).isEmpty()) << "id " << id;
}

TEST_F(StringTableTest, LanguageFlagSwitchesEveryText)
{
    // Compares the function with the table itself, number by number, so it finds a wrong offset
    // for any text without repeating the texts here. The flag is changed twice in each round,
    // which also shows that no text is kept from the language before.
    for (int n = 1; n <= 266; ++n) {
        Language::setFlag(true);
        EXPECT_EQ(LoadLangString(n), LoadResString(1000 + n)) << "n " << n;
        Language::setFlag(false);
        EXPECT_EQ(LoadLangString(n), LoadResString(2000 + n)) << "n " << n;
    }

    // The loop above takes the table at its word; these literal texts prove in addition that true
    // really brings Chinese and false English.
    Language::setFlag(true);
    EXPECT_EQ(LoadLangString(85), fromUtf8("关"));
    EXPECT_EQ(LoadLangString(77), fromUtf8("无"));
    EXPECT_EQ(LoadLangString(1), fromUtf8("文件(&F)"));
    Language::setFlag(false);
    EXPECT_EQ(LoadLangString(85), fromUtf8("Off"));
    EXPECT_EQ(LoadLangString(77), fromUtf8("None"));
    EXPECT_EQ(LoadLangString(1), fromUtf8("&File"));
    // Chinese is set once more so that the reset() below has something to undo.
    Language::setFlag(true);
    EXPECT_EQ(LoadLangString(121), fromUtf8("英文"));
    // LangText takes both texts from the caller, Chinese first, and uses the same flag. Swapped
    // arguments would still compile.
    EXPECT_EQ(LangText("错误", "Error"), fromUtf8("错误"));
    Language::reset();
    EXPECT_FALSE(Language::flag());
    EXPECT_EQ(LoadLangString(121), fromUtf8("English"));
    EXPECT_EQ(LangText("错误", "Error"), fromUtf8("Error"));
}

TEST_F(StringTableTest, UnknownIdIsEmpty)
{
    EXPECT_FALSE(HasResString(9999));
    EXPECT_TRUE(LoadResString(9999).isEmpty());
    // The first number after the last pair, 1266. This fails as soon as a text 267 is added,
    // together with the need to raise the limit in the range tests.
    EXPECT_FALSE(HasResString(1267));
    EXPECT_FALSE(HasResString(3065));
}

// The table is edited by hand: every line must be a comment or "id<TAB>text",
// and no id may appear twice (a second line would silently replace the first).
TEST_F(StringTableTest, TableFileIsWellFormed)
{
    // Reads the copy of the table built into the program as a Qt resource. Without the file the
    // checks below would have nothing to look at, so a failed open ends the test.
    QFile f(QStringLiteral(":/strings.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Split at the line feed alone, so a carriage return from Windows line ends stays on the line
    // and can be found below. Otherwise it would end up as an unseen last character of the text.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QSet<int> seen;
    // Digits from the very start, one tab, then the rest of the line, which may be empty or hold
    // further tabs. A blank before the id or blanks in place of the tab do not match.
    static const QRegularExpression lineForm(QStringLiteral("^(\\d+)\\t(.*)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch m = lineForm.match(line);
        // Stops the test, since without a match the id captured would be empty and read as 0, and
        // later messages would mislead. The count starts at 1, as editors show it.
        ASSERT_TRUE(m.hasMatch()) << "line " << i + 1 << ": " << line.toStdString();
        const int id = m.captured(1).toInt();
        // Must come before the insert; after it, each id would already be in the set and all would
        // be reported as twice there.
        EXPECT_FALSE(seen.contains(id)) << "id " << id << " appears twice";
        seen.insert(id);
        EXPECT_FALSE(line.endsWith(QLatin1Char('\r'))) << "line " << i + 1;
    }
}

// Every id that the program loads with a literal number must be in the table.
TEST_F(StringTableTest, EveryIdLoadedBySourceCodeExists)
{
    // Matches a call only when a bare number is its whole argument: LoadLangString( 85 ) gives the
    // name and 85, while LoadResString(1000 + n) or a variable is passed over. Ids computed at run
    // time are therefore not covered here. The pattern reads plain text, so a call written in a
    // comment counts too.
    static const QRegularExpression call(QStringLiteral("\\b(LoadLangString|LoadResString)\\s*\\(\\s*(\\d+)\\s*\\)"));
    QDirIterator it(QStringLiteral(KOVA_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // If the folder were wrong, the loop would find no files and the test would pass without
    // checking anything. Meeting one file that must be there rules that out.
    bool sawStringTable = false;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("resources/StringTable.cpp")))
            sawStringTable = true;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString source = QString::fromUtf8(f.readAll());
        // Searches the whole file at once and not line by line, so a call broken across two lines
        // is found as well.
        auto matches = call.globalMatch(source);
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            const int number = m.captured(2).toInt();
            // Counts the line feeds before the match and adds one: a call with two of them in
            // front of it is on the third line. It serves the message only.
            const int line = source.left(m.capturedStart()).count(QLatin1Char('\n')) + 1;
            const std::string where = path.toStdString() + ":" + std::to_string(line);
            // The language flag decides at run time which id is loaded, so both must exist:
            // LoadLangString(85) needs 1085 and 2085. A missing partner would otherwise show up
            // only as an empty text in one language.
            if (m.captured(1) == QLatin1String("LoadLangString")) {
                EXPECT_TRUE(HasResString(1000 + number)) << where << ": Chinese text of " << number;
                EXPECT_TRUE(HasResString(2000 + number)) << where << ": English text of " << number;
            } else {
                // LoadResString adds nothing to the number, so the literal itself must be in the
                // table and no partner is asked for.
                EXPECT_TRUE(HasResString(number)) << where << ": id " << number;
            }
        }
    }
    EXPECT_TRUE(sawStringTable) << "source folder not found: " << KOVA_SOURCE_DIR;
}
