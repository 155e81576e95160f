/*
 * Checks how progress is turned into save text and back, and how a file's write time becomes the
 * text that is stored beside it. Everything works on strings and numbers in memory; no save file
 * is opened. Records go through ToXml and FromXml, are compared as whole GameData values, and a
 * failed read must leave the target as it was. Write times are UTC ticks that are encoded to
 * signed decimal text and decoded again, with one example worked out by hand as the fixed point.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "game/core/GameData.h"
#include "game/core/SaveFile.h"

namespace {

// Holds a negative number, both ends of the int range and a zero, plus three levels of which one
// is all zero. It also serves as the old content of a record about to be read into, because most
// of its values differ from those of a new record.
GameData Sample() {
    GameData g;
    g.coin = -42;
    g.bulletHeroRed = INT_MAX;
    g.bulletHeroBlue = INT_MIN;
    g.bulletHeroGreen = 0;
    g.data = {{1200, 3}, {0, 0}, {77, 1}};
    return g;
}

// Gives the names in document order. Text and comment nodes are left out, so layout does not
// affect the comparison.
std::vector<std::string> ChildNames(pugi::xml_node node) {
    std::vector<std::string> names;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) names.push_back(child.name());
    return names;
}

TEST(SaveFileXmlTest, WritesOneElementPerFieldInFieldOrder) {
    const GameData g = Sample();
    const std::string xml = SaveFile::ToXml(g);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "GameData");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"coin", "bulletHeroRed", "bulletHeroBlue",
                                                          "bulletHeroGreen", "data"}));
    // The numbers are compared as text, so their written form is fixed too: plain decimal with a
    // minus sign where needed, even at the int limits.
    EXPECT_STREQ(root.child_value("coin"), "-42");
    EXPECT_STREQ(root.child_value("bulletHeroRed"), "2147483647");
    EXPECT_STREQ(root.child_value("bulletHeroBlue"), "-2147483648");
    EXPECT_STREQ(root.child_value("bulletHeroGreen"), "0");
    pugi::xml_node data = root.child("data");
    // This has to stop the test on a mismatch, because the loop below indexes g.data with the
    // number of entries found in the XML.
    ASSERT_EQ(ChildNames(data), (std::vector<std::string>(3, "LevelGame")));
    size_t i = 0;
    for (pugi::xml_node entry : data.children("LevelGame")) {
        EXPECT_EQ(ChildNames(entry), (std::vector<std::string>{"point", "star"}));
        EXPECT_EQ(entry.child("point").text().as_int(), g.data[i].point);
        EXPECT_EQ(entry.child("star").text().as_int(), g.data[i].star);
        ++i;
    }

    GameData back;
    std::string error;
    ASSERT_TRUE(SaveFile::FromXml(xml, back, &error)) << error;
    EXPECT_EQ(back, g);
}

TEST(SaveFileXmlTest, NewProgressIsWrittenAsTheStandardSerialiserLaysItOut) {
    // Fixes the text byte for byte, including the two-space indent, the order of the namespace
    // attributes and the final newline. New progress has one level with zeros, whereas a plain new
    // GameData has none.
    EXPECT_EQ(SaveFile::ToXml(NewProgress(100, 5)),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<GameData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <coin>100</coin>\n"
              "  <bulletHeroRed>5</bulletHeroRed>\n"
              "  <bulletHeroBlue>5</bulletHeroBlue>\n"
              "  <bulletHeroGreen>5</bulletHeroGreen>\n"
              "  <data>\n"
              "    <LevelGame>\n"
              "      <point>0</point>\n"
              "      <star>0</star>\n"
              "    </LevelGame>\n"
              "  </data>\n"
              "</GameData>\n");
}

// The expected record is complete, so a case also states what fields absent from its text must
// become.
struct ReadCase {
    const char* what;
    std::string text;
    GameData expected;
};

GameData Progress(int coin, int red, int blue, int green, std::vector<LevelGame> data) {
    GameData g;
    g.coin = coin;
    g.bulletHeroRed = red;
    g.bulletHeroBlue = blue;
    g.bulletHeroGreen = green;
    g.data = std::move(data);
    return g;
}

TEST(SaveFileXmlTest, ReadsWhatXmlObjectSerialisersWrite) {
    const std::string bom = "\xEF\xBB\xBF";
    // The cases fix what the reader tolerates. Elements are found by name and level, not by
    // position: the coin of 99 inside the unknown "extra" element must not replace the real coin
    // of 1. Blanks around a number and a plus sign are accepted, so " 12\n" reads as 12 and "+3"
    // as 3. A level with only a star of 2 gets point 0.
    const ReadCase cases[] = {
        {"no declaration, one line",
         "<GameData><coin>3</coin><bulletHeroRed>1</bulletHeroRed><bulletHeroBlue>2"
         "</bulletHeroBlue><bulletHeroGreen>4</bulletHeroGreen><data><LevelGame><point>9</point>"
         "<star>2</star></LevelGame></data></GameData>",
         Progress(3, 1, 2, 4, {{9, 2}})},
        {"byte-order mark, declaration, namespaces, CRLF and tabs",
         bom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<GameData "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n\t<coin>150</coin>\r\n"
               "\t<bulletHeroRed>5</bulletHeroRed>\r\n\t<bulletHeroBlue>6</bulletHeroBlue>\r\n"
               "\t<bulletHeroGreen>7</bulletHeroGreen>\r\n\t<data>\r\n\t\t<LevelGame>\r\n"
               "\t\t\t<point>10</point>\r\n\t\t\t<star>1</star>\r\n\t\t</LevelGame>\r\n"
               "\t\t<LevelGame>\r\n\t\t\t<point>20</point>\r\n\t\t\t<star>3</star>\r\n"
               "\t\t</LevelGame>\r\n\t</data>\r\n</GameData>",
         Progress(150, 5, 6, 7, {{10, 1}, {20, 3}})},
        {"missing fields keep new-record values",
         "<GameData><coin>8</coin><data><LevelGame><star>2</star></LevelGame></data></GameData>",
         Progress(8, 0, 0, 0, {{0, 2}})},
        {"unknown elements are skipped at every level",
         "<GameData><version>2</version><coin>1</coin><data><Note>x</Note><LevelGame><point>5"
         "</point><bonus>9</bonus><star>1</star></LevelGame></data><extra><coin>99</coin></extra>"
         "</GameData>",
         Progress(1, 0, 0, 0, {{5, 1}})},
        {"empty list element", "<GameData><coin>2</coin><data /></GameData>",
         Progress(2, 0, 0, 0, {})},
        {"empty root", "<?xml version=\"1.0\"?><GameData/>", Progress(0, 0, 0, 0, {})},
        {"blanks and comments around values",
         "<!-- saved --><GameData>\n <coin> 12\n</coin><bulletHeroRed>+3</bulletHeroRed>"
         "<!-- c --></GameData>\n",
         Progress(12, 3, 0, 0, {})},
        {"fields in another order",
         "<GameData><data><LevelGame><star>1</star><point>4</point></LevelGame></data>"
         "<bulletHeroGreen>2</bulletHeroGreen><coin>6</coin></GameData>",
         Progress(6, 0, 0, 2, {{4, 1}})},
    };
    for (const ReadCase& c : cases) {
        // Reading starts from a filled record to show that success replaces all of it. For the
        // empty root, coin must become 0 and the level list empty, not stay at -42 and three
        // levels.
        GameData read = Sample();
        std::string error;
        EXPECT_TRUE(SaveFile::FromXml(c.text, read, &error)) << c.what << ": " << error;
        EXPECT_EQ(read, c.expected) << c.what;
    }
}

TEST(SaveFileXmlTest, RejectsWhatIsNoGameData) {
    // Three kinds of text must fail: XML that is not well formed, a document without exactly one
    // GameData root, and a field whose value is not a whole 32-bit number. 2147483648 is one more
    // than the INT_MAX that the writing test accepts.
    const std::pair<const char*, const char*> cases[] = {
        {"empty text", ""},
        {"not XML", "coin 100"},
        {"unclosed", "<GameData><coin>1</coin>"},
        {"mismatched tags", "<GameData><coin>1</star></GameData>"},
        {"another root", "<SaveData><coin>1</coin></SaveData>"},
        {"two roots", "<GameData/><GameData/>"},
        {"a word for a number", "<GameData><coin>many</coin></GameData>"},
        {"an empty number", "<GameData><coin/></GameData>"},
        {"past 32 bits", "<GameData><coin>2147483648</coin></GameData>"},
        {"a fraction",
         "<GameData><data><LevelGame><point>1.5</point></LevelGame></data></GameData>"},
    };
    for (auto [what, text] : cases) {
        // A filled record makes a partial read visible: with the mismatched tags, a reader that
        // stored values as it went could leave coin at 1 instead of -42.
        GameData read = Sample();
        std::string error;
        EXPECT_FALSE(SaveFile::FromXml(text, read, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_EQ(read, Sample()) << what << ": a failed read leaves the record alone";
    }
}

TEST(SaveFileXmlTest, EveryTruncationOfASaveIsRejected) {
    // What a write torn by a crash would leave: no prefix may pass for a whole save.
    const std::string xml = SaveFile::ToXml(Sample());
    // Counts up to the end of the closing root tag and leaves out the newline after it, since a
    // text that lacks only that newline is still complete. The longest prefix tried therefore
    // misses just the last ">".
    const size_t whole = xml.rfind("</GameData>") + std::string("</GameData>").size();
    for (size_t length = 0; length < whole; ++length) {
        GameData read;
        EXPECT_FALSE(SaveFile::FromXml(xml.substr(0, length), read)) << "length " << length;
    }
}

// 2024-01-01T00:00:00.1234567Z, by hand: from 0001-01-01 there are 2023 years of 365 days plus
// 2023/4 - 2023/100 + 2023/400 = 505 - 20 + 5 = 490 leap days, so 738885 days of
// 864000000000 ticks: 638396640000000000, plus 1234567 ticks of the fraction. Setting bit 63
// subtracts 2^63 = 9223372036854775808 from the signed value.
constexpr int64_t kExampleTicks = 638396640001234567;
constexpr const char* kExampleText = "-8584975396853541241";

TEST(SaveFileTimeTest, EncodesAWorkedExampleAsALocalBinaryTime) {
    // A tick is 100 nanoseconds, so the fraction of 123456700 ns gives 1234567 ticks. 1704067200
    // is the Unix time in seconds of the start of 2024, and the LL suffix keeps the product in 64
    // bits.
    EXPECT_EQ(eng::files::UnixNanosToUtcTicks(1704067200LL * 1000000000 + 123456700),
              kExampleTicks);
    EXPECT_EQ(SaveFile::EncodeWriteTimeText(kExampleTicks), kExampleText);
    EXPECT_EQ(SaveFile::EncodeWriteTime(kExampleTicks), -8584975396853541241LL);
    EXPECT_EQ(SaveFile::DecodeWriteTime(kExampleText), kExampleTicks);
}

TEST(SaveFileTimeTest, DecodingClearsTheKindBitsAndRejectsWhatIsNoDate) {
    using eng::files::kMaxUtcTicks;
    // The top two bits hold the kind and the other 62 the ticks. The same ticks must come back
    // with bit 63 set, with neither bit set and with bit 62 set. Blanks around the number are
    // ignored.
    EXPECT_EQ(SaveFile::DecodeWriteTime(" -8584975396853541241\n"), kExampleTicks);
    EXPECT_EQ(SaveFile::DecodeWriteTime("638396640001234567"), kExampleTicks);  // kind bits 00
    EXPECT_EQ(SaveFile::DecodeWriteTime(std::to_string(kExampleTicks | (1LL << 62))),
              kExampleTicks);
    // Both ends of the range survive the round trip. Ticks of 0 are a valid time, so callers must
    // test whether a value is present and not whether it is nonzero.
    EXPECT_EQ(SaveFile::DecodeWriteTime(SaveFile::EncodeWriteTimeText(kMaxUtcTicks)), kMaxUtcTicks);
    EXPECT_EQ(SaveFile::DecodeWriteTime(SaveFile::EncodeWriteTimeText(0)), 0);

    // The number must fill the whole text and fit a signed 64-bit integer: 9223372036854775808 is
    // 2^63, one too many. The last entry is well-formed text whose ticks lie one past the latest
    // date.
    for (const std::string& bad :
         {std::string(""), std::string("abc"), std::string("-85849753968535x"),
          std::string("9223372036854775808"), std::string("1 2"), std::string("--5"),
          std::to_string(SaveFile::EncodeWriteTime(kMaxUtcTicks + 1))})
        EXPECT_FALSE(SaveFile::DecodeWriteTime(bad).has_value()) << "\"" << bad << "\"";
}

TEST(SaveFilePathTest, FileNameFollowsTheFolderWithoutSeparator) {
    // The name is appended directly to the folder's path, so the file lies next to the folder and
    // not in it. Adding a separator would change the path, and progress saved under this one would
    // no longer be found.
    EXPECT_EQ(SaveFile::PathFor("/data/app/files"), "/data/app/filesDataGame.txt");
}

TEST(GameDataTest, FormatProgressPrintsOneLinePerFieldAndLevel) {
    // Levels are numbered from 1 in this text, so the entry at index 0 of the list prints as level
    // 1.
    EXPECT_EQ(FormatProgress(NewProgress(100, 5)),
              "coin 100\nbulletHeroRed 5\nbulletHeroBlue 5\nbulletHeroGreen 5\n"
              "level 1 point 0 star 0\n");
    // Covers negative and extreme numbers and several levels, which print in list order, the
    // all-zero one included.
    EXPECT_EQ(FormatProgress(Sample()),
              "coin -42\nbulletHeroRed 2147483647\nbulletHeroBlue -2147483648\n"
              "bulletHeroGreen 0\nlevel 1 point 1200 star 3\nlevel 2 point 0 star 0\n"
              "level 3 point 77 star 1\n");
}

}  // namespace
