/*
 * Exercises a reader that turns separated text into numbered rows, along with its number-aware
 * variant and the converters for single cells. Each text starts with a head line of column names
 * and a meta line; data rows follow, keyed by cell 1. Texts, streams and files feed the same
 * numbering and lookups. Errors the reader raises go to a process-wide handler and then to the
 * reader's own, and are thrown when neither is set. That shared handler is the one piece of state
 * that could leak between tests.
 */
#include "game/tables/TableFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Shared.h"
#include "game/tables/TableObject.h"
#include "tests/support/TempDir.h"

namespace {

using Tables::TableFile;
using Tables::TableFileConfig;
using Tables::TableFileExceptionType;
using Tables::TableFileRow;
using Tables::TableFileStaticConfig;
using Tables::TableObject;
using Tables::TableRowFieldParser;
using Tables::TableValue;

// Holds a copy of the arguments, so they can be inspected after the handler has returned.
struct Raised {
    TableFileExceptionType type;
    std::vector<std::string> args;
};

// Collects the errors a reader raises instead of letting them throw.
TableFileConfig Collecting(std::vector<Raised>& into, std::vector<std::string> contents) {
    // The handler keeps a reference to the caller's vector, so that vector must outlive the reader
    // built from this configuration. Since the handler returns normally, reading carries on after
    // an error.
    TableFileConfig config;
    config.Contents = std::move(contents);
    config.OnExceptionEvent = [&into](TableFileExceptionType t, const std::vector<std::string>& a) {
        into.push_back({t, a});
    };
    return config;
}

// Every test leaves the process-wide handler as it found it (unset).
class TableFileTest : public ::testing::Test {
protected:
    // Done in the destructor so that it also happens when an assertion ends the test early. A
    // handler left behind would hold references to the locals of a finished test.
    ~TableFileTest() override { TableFileStaticConfig::GlobalExceptionEvent = nullptr; }
};

// Head line, meta line, then two rows with a blank line between them. The key is the second cell,
// so row "a" has key "1" and row "b" has key "2".
const char* kCrLf = "id,key,name\r\nint,int,string\r\na,1,one\r\n\r\nb,2,two\r\n";

TEST_F(TableFileTest, CrLfTextGivesNumberedRowsAndSkipsBlankLines) {
    TableFile<> table{std::string(kCrLf)};
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetHeight(), 2);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetWidth(), 3);
    ASSERT_NE(table.GetRow(2), nullptr);
    EXPECT_EQ(table.GetRow(2)->Get("name"), "two");  // the blank line took no number
    // This "2" is the text in the key cell, not the row number; the two merely coincide in this
    // table.
    TableFileRow* second = table.FindByPrimaryKey("2", true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->RowNumber, 2);
    EXPECT_EQ(table.Headers->at("name").HeaderMeta, "string");
    EXPECT_EQ(table.Headers->at("key").ColumnIndex, 1);
    EXPECT_TRUE(table.HasColumn("id"));
    // Column names are matched by exact case.
    EXPECT_FALSE(table.HasColumn("Name"));
}

// Line feeds are dropped, so only CR separates lines.
TEST_F(TableFileTest, LineEndsDecideTheLines) {
    // With only line feeds, "h,k\nm,m\n,1\n,2\n" collapses into the single line "h,km,m,1,2". That
    // is taken as the head, so no meta line and no rows are left, the same outcome as for a text
    // that is only a head. A line of spaces and tabs counts as blank and takes no row number.
    struct Case {
        const char* name;
        std::string text;
        int rows;
        bool metaLineMissing;
    } cases[] = {
        {"CR LF", "h,k\r\nm,m\r\n,1\r\n,2", 2, false},
        {"CR alone", "h,k\rm,m\r,1\r,2\r", 2, false},
        {"LF alone", "h,k\nm,m\n,1\n,2\n", 0, true},
        {"white space line", "h,k\r\nm,m\r\n \t\r\n,1", 1, false},
        {"head only", "h,k", 0, true},
    };
    for (const Case& c : cases) {
        std::vector<Raised> raised;
        TableFile<> table(Collecting(raised, {c.text}));
        EXPECT_EQ(table.GetRowCount(), c.rows) << c.name;
        // Tests for an empty list first, because the cases that parse cleanly raise nothing and
        // have no first element.
        EXPECT_EQ(!raised.empty() && raised[0].type == TableFileExceptionType::MetaLineNull,
                  c.metaLineMissing)
            << c.name;
    }
}

// As both numbers lead to one row object, a Set through row 2 would also show in row 1. Only
// TabInfo still tells the two source lines apart.
TEST_F(TableFileTest, DuplicateKeyWithHandlerKeepsTheEarlierRow) {
    std::vector<Raised> raised;
    TableFile<> table(Collecting(raised, {"h,k,v\r\nm,m,m\r\n,7,first\r\n,7,second\r\n"}));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].type, TableFileExceptionType::DuplicatedKey);
    EXPECT_EQ(raised[0].args, std::vector<std::string>{"7"});
    EXPECT_EQ(table.GetRowCount(), 2);            // both row numbers exist...
    EXPECT_EQ(table.GetRow(2), table.GetRow(1));  // ...and both refer to the first row
    EXPECT_EQ(table.GetRow(2)->Get(2), "first");
    EXPECT_EQ(table.TabInfo.at(2)[2], "second");  // the raw cells of the second stay
}

TEST_F(TableFileTest, ErrorsWithoutHandlerThrowTheirNameAndArguments) {
    try {
        // The parse runs inside the constructor, so the construction itself has to stand in the
        // try block.
        TableFile<> table{std::string("h,k\r\nm,m\r\n,7\r\n,7\r\n")};
        FAIL() << "a duplicate key without a handler must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DuplicatedKey - 7");
    }
    TableFile<> table{std::string(kCrLf)};
    try {
        table.GetRow(7);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "NotFoundRow - 7");
    }
    EXPECT_THROW(table.GetByPrimaryKey("9"), std::runtime_error);
    // FindByPrimaryKey reports a miss only if its second argument asks for it, while
    // GetByPrimaryKey above reports it without being asked.
    EXPECT_EQ(table.FindByPrimaryKey("9", false), nullptr);  // not asked to report: no error
}

// Both handlers run for each error, the global one first. As they return normally, the failed
// lookups go on to give null instead of throwing.
TEST_F(TableFileTest, GlobalHandlerRunsBeforeTheReadersOwn) {
    std::vector<std::string> order;
    TableFileStaticConfig::GlobalExceptionEvent = [&](TableFileExceptionType t,
                                                      const std::vector<std::string>& a) {
        order.push_back("global " + std::string(Tables::TableFileExceptionTypeName(t)) + " " +
                        a[0]);
    };
    TableFileConfig config;
    config.Contents = {kCrLf};
    config.OnExceptionEvent = [&](TableFileExceptionType, const std::vector<std::string>&) {
        order.push_back("own");
    };
    TableFile<> table(std::move(config));
    EXPECT_EQ(table.GetRow(5), nullptr);
    EXPECT_EQ(table.GetByPrimaryKey("x"), nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"global NotFoundRow 5", "own",
                                               "global NotFoundPrimaryKey x", "own"}));
}

TEST_F(TableFileTest, KeysCompareByValueAndKind) {
    const std::string text = "h,k\r\nm,m\r\n,5\r\n,2.50\r\n,abc\r\n";
    // The same text goes into both readers so that only the key rules differ. In the second one
    // "5" and "2.50" become the numbers 5 and 2.5, while "abc" stays a text.
    TableFile<> files{text};
    TableObject objects{text};
    // TableFile keys are texts: a number never finds them.
    EXPECT_NE(files.FindByPrimaryKey("5", false), nullptr);
    EXPECT_EQ(files.FindByPrimaryKey(5, false), nullptr);
    EXPECT_THROW(files.GetByPrimaryKey(5), std::runtime_error);
    // TableObject keys are numbers where cell 1 reads as one; any numeric kind finds them.
    EXPECT_EQ(objects.FindByPrimaryKey(5, true), objects.GetRow(1));
    EXPECT_EQ(objects.FindByPrimaryKey(std::int64_t{5}, true), objects.GetRow(1));
    // 5.0f converts to a double without rounding, so it meets the stored 5. A float such as 0.1f
    // would become a slightly different double from the one read out of "0.1".
    EXPECT_EQ(objects.FindByPrimaryKey(5.0f, true), objects.GetRow(1));
    EXPECT_EQ(objects.FindByPrimaryKey(2.5, true), objects.GetRow(2));
    EXPECT_EQ(objects.FindByPrimaryKey("5", false), nullptr);  // "5" the text is another key
    // A miss on a key the lookup converts to a double (an integer of 16 bits or more, a float, a
    // bool) is not reported even when asked; on a double, a byte or a text it is.
    EXPECT_EQ(objects.FindByPrimaryKey(6, true), nullptr);
    EXPECT_EQ(objects.FindByPrimaryKey(std::int16_t{6}, true), nullptr);
    EXPECT_EQ(objects.FindByPrimaryKey(std::uint64_t{6}, true), nullptr);
    EXPECT_EQ(objects.FindByPrimaryKey(6.5f, true), nullptr);
    EXPECT_EQ(objects.FindByPrimaryKey(true, true), nullptr);
    // The message carries the number written back as text, here "6.5".
    try {
        objects.FindByPrimaryKey(6.5, true);
        FAIL() << "a double key that misses is reported";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "NotFoundPrimaryKey - 6.5");
    }
    EXPECT_THROW(objects.GetByPrimaryKey(6.0), std::runtime_error);
    EXPECT_THROW(objects.FindByPrimaryKey(std::uint8_t{6}, true), std::runtime_error);
    EXPECT_EQ(objects.FindByPrimaryKey(6.5, false), nullptr);
    EXPECT_THROW(objects.FindByPrimaryKey("nope", true), std::runtime_error);
    EXPECT_EQ(objects.FindByPrimaryKey("abc", true), objects.GetRow(3));
    EXPECT_TRUE(objects.HasPrimaryKey(2.5));
    // Number-aware cells.
    EXPECT_TRUE(objects.GetRow(2)->GetValue(1).IsNumber());
    EXPECT_EQ(objects.GetRow(2)->GetValue("k").Number(), 2.5);
    EXPECT_EQ((*objects.GetRow(3))[1].Text(), "abc");
}

// "-0" clashes with "0" and "NaN" with "nan", which makes two duplicate errors for four rows.
// Ordinary comparison already treats the zeros as equal, but NaN is unequal even to itself, so the
// keys need a rule of their own for it or such a row could never be found.
TEST_F(TableFileTest, NumberKeysTreatZeroSignsAndNanAsOneKey) {
    std::vector<Raised> raised;
    TableFileConfig config = Collecting(raised, {"h,k\r\nm,m\r\n,0\r\n,-0\r\n,nan\r\n,NaN\r\n"});
    TableObject objects(std::move(config));
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].args[0], "0");
    EXPECT_EQ(raised[1].args[0], "nan");
    EXPECT_EQ(objects.FindByPrimaryKey(-0.0, false), objects.GetRow(1));
    // Row 3 is the first of the two NaN rows, the one that keeps the key.
    EXPECT_EQ(objects.FindByPrimaryKey(std::nan(""), false), objects.GetRow(3));
}

TEST_F(TableFileTest, RowAccessFailsWithItsMessages) {
    TableFile<> table{std::string(kCrLf)};
    TableFileRow& row = *table.GetRow(1);
    try {
        // The row has three cells, so 2 is the last valid index and 3 the first to fail. The
        // backquotes are part of the message. A negative index fails too and does not count from
        // the end.
        row.Get(3);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Overflow index `3`");
    }
    EXPECT_THROW(row.Get(-1), std::out_of_range);
    try {
        row["missing"];
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "not found header: missing");
    }
    // Set changes the stored cell, whether addressed by name or by index, and every later read
    // sees the new text. It does not lengthen a row: an index past the last cell throws.
    row.Set("name", "uno");
    row.Set(0, "z");
    EXPECT_EQ(row[2], "uno");
    EXPECT_EQ(row.Get("id"), "z");
    EXPECT_THROW(row.Set(5, "x"), std::out_of_range);
}

// The key is read from cell 1, and "alone" has only cell 0. The failure is the row's own
// out_of_range, not a named reader error, and it leaves the constructor, so one such line costs
// the whole table. ModelManager's tables skip a row like this instead.
TEST_F(TableFileTest, RowOfOneCellFailsTheWholeParse) {
    try {
        TableFile<> table{std::string("h,k\r\nm,m\r\nalone\r\n")};
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Overflow index `1`");
    }
}

TEST_F(TableFileTest, ContentsContinueNumberingAndLaterHeadsWin) {
    // The first text gives row 1, the empty one adds nothing and raises no error, and the third
    // gives rows 2 and 3. Each text brings its own head and meta line.
    TableFile<> table = TableFile<>::LoadFromString(
        {"a,k,b\r\nm1,m2,m3\r\n,1,x\r\n", "", "b,k\r\nn1,n2\r\n,2\r\n,3\r\n"});
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetRow(3)->Get(1), "3");
    // The column count follows the last head line, which has two names, while HeaderNames lists
    // all three names ever seen, in sorted order.
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.HeaderNames(), (std::vector<std::string>{"a", "b", "k"}));
    EXPECT_EQ(table.Headers->at("b").ColumnIndex, 0);  // the second head line's position
    EXPECT_EQ(table.Headers->at("b").HeaderMeta, "n1");
    EXPECT_EQ(table.Headers->at("a").ColumnIndex, 0);  // only in the first: kept
}

// "x" stands at positions 0 and 2 and the name leads to 2, so the first cell can be reached only
// by index. The meta line has a single cell, so "k" at position 1 gets no meta value, which is
// distinct from an empty one.
TEST_F(TableFileTest, RepeatedColumnNameTakesTheLaterPositionAndShortMetaLine) {
    TableFile<> table{std::string("x,k,x\r\nonly\r\n,1,last\r\n")};
    EXPECT_EQ(table.GetRow(1)->Get("x"), "last");
    EXPECT_EQ(table.Headers->at("k").HeaderMeta, std::nullopt);
}

TEST_F(TableFileTest, CellsAreNotTrimmedOrUnquoted) {
    TableFileConfig config;
    config.Contents = {"h;k|v\r\nm\r\n \"a\" ; 1 |x,y\r\n"};
    // Replaces the comma, so "x,y" stays one cell. Either of the two characters ends a cell, and
    // they may be mixed within a line.
    config.Separators = {';', '|'};
    TableFile<> table(std::move(config));
    TableFileRow& row = *table.GetRow(1);
    EXPECT_EQ(row.Get(0), " \"a\" ");
    EXPECT_EQ(row.Get(1), " 1 ");
    EXPECT_EQ(row.Get(2), "x,y");
    // Spaces belong to the key as well, so a lookup has to include them.
    EXPECT_NE(table.FindByPrimaryKey(" 1 ", false), nullptr);
}

TEST_F(TableFileTest, StreamsFollowContentsAndFilesAreDecoded) {
    // The first three bytes are the UTF-8 byte-order mark. Left in place, they would become part
    // of the first column name, and Get("h") below would throw for an unknown head.
    auto stream =
        engine::MakeShared<std::istringstream>(std::string("\xEF\xBB\xBFh,k\r\nm,m\r\n,s\r\n"));
    TableFileConfig config;
    config.Contents = {"h,k\r\nm,m\r\n,c\r\n"};
    // The null entry is passed over. Contents are read before streams, whichever is set first, so
    // "c" is row 1 and "s" is row 2.
    config.ContentStreams = {nullptr, stream};
    TableFile<> table(std::move(config));
    EXPECT_EQ(table.GetRow(1)->Get(1), "c");
    EXPECT_EQ(table.GetRow(2)->Get(1), "s");
    EXPECT_EQ(table.GetRow(2)->Get("h"), "");  // the byte-order mark is not part of the head

    testsupport::TempDir dir;
    const auto utf16 = dir / "Skins.table";
    {
        // "名,k\r\nm,m\r\n,皮\r\n" in UTF-16 LE without a byte-order mark.
        const std::u16string text = u"名,k\r\nm,m\r\n,皮\r\n";
        // The inner block closes the stream, so all bytes are in the file before it is read back.
        // Binary mode keeps a 0x0A byte from being expanded on Windows, which would shift every
        // later pair.
        std::ofstream out(utf16, std::ios::binary);
        // Low byte first: the head character U+540D is written as 0D 54. Its first byte equals a
        // carriage return, so the text must be decoded before it is split into lines.
        for (char16_t c : text) {
            out.put(static_cast<char>(c & 0xFF));
            out.put(static_cast<char>(c >> 8));
        }
    }
    // There is no mark in the file to detect, so the encoding has to be named. The table's name is
    // the file name without folder and extension. A path that does not exist throws the library's
    // filesystem error, not one of the reader's named errors.
    TableFile<> fromFile = TableFile<>::LoadFromFile(utf16, Tables::TableFileEncoding::UTF16LE);
    EXPECT_EQ(fromFile.fileName(), "Skins");
    EXPECT_EQ(fromFile.GetRow(1)->Get(1), "皮");
    EXPECT_TRUE(fromFile.HasColumn("名"));
    EXPECT_THROW(TableFile<>::LoadFromFile(dir / "absent.csv"), std::filesystem::filesystem_error);
}

// Iteration and GetAll both follow the row numbers. After Close the table answers as an empty one,
// with no rows, columns or keys. The pointer taken at the start is compared before Close and not
// used after it.
TEST_F(TableFileTest, DisposeEmptiesForGood) {
    TableFile<> table{std::string(kCrLf)};
    TableFileRow* row = table.GetRow(1);
    std::vector<std::string> keys;
    for (TableFileRow& r : table)
        keys.push_back(r.Get(1));
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(table.GetAll().front(), row);
    table.Close();
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_FALSE(table.HasColumn("name"));
    EXPECT_FALSE(table.HasPrimaryKey("1"));
    EXPECT_TRUE(table.TabInfo.empty());
}

// A row kind of its own: Parse fills its fields, and a row can decline to have a key.
struct ScoreRow : TableFileRow {
    using TableFileRow::TableFileRow;
    int score = 0;
    // An empty score cell falls back to the text "-1", which is converted like a cell. Reading
    // cells[2] directly means that this kind needs rows of at least three cells.
    void Parse(const std::vector<std::string>& cells) override { score = Get_int(cells[2], "-1"); }
    // A dash in the key cell means no key: the row is still numbered and listed but stays out of
    // the key lookup. Other rows use the ordinary key from cell 1.
    std::optional<TableValue> GetPrimaryKey() const override {
        if (Values[1] == "-")
            return std::nullopt;
        return TableFileRow::GetPrimaryKey();
    }
};

TEST_F(TableFileTest, DerivedRowKindsParseTheirFields) {
    TableFile<ScoreRow> table(
        std::vector<std::string>{"h,k,s\r\nm,m,m\r\n,a,4\r\n,-,\r\n,-,9\r\n"});
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetRow(1)->score, 4);
    EXPECT_EQ(table.GetRow(2)->score, -1);
    EXPECT_EQ(table.GetRow(3)->score, 9);  // keyless rows never clash
    // Three rows but one entry, for "a". Were the dashes taken as keys, the third row would raise
    // a duplicate error and, with no handler set, the constructor would throw.
    EXPECT_EQ(table.PrimaryKey2Row.size(), 1u);
}

// The second argument is a default in text form, used when the cell is empty and converted by the
// same rules; if it is empty too, numbers become 0. White space around a number is accepted.
// 2147483648 is one past the 32-bit maximum and -1 is rejected for an unsigned type, so
// out-of-range values fail instead of wrapping.
TEST(TableRowFieldParser, TypedConversions) {
    using P = TableRowFieldParser;
    EXPECT_EQ(P::Get_int("", "7"), 7);
    EXPECT_EQ(P::Get_int("", ""), 0);
    EXPECT_EQ(P::Get_Int32(" -12 ", "7"), -12);
    EXPECT_EQ(P::Get_long("9000000000"), 9000000000LL);
    EXPECT_EQ(P::Get_uint("4294967295"), 4294967295u);
    EXPECT_THROW(P::Get_uint("-1"), std::invalid_argument);
    EXPECT_THROW(P::Get_int("2147483648"), std::invalid_argument);
    EXPECT_THROW(P::Get_int("1.5"), std::invalid_argument);
    EXPECT_THROW(P::Get_int("0x10"), std::invalid_argument);
    EXPECT_DOUBLE_EQ(P::Get_double("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(P::Get_number("", "0.25"), 0.25);
    EXPECT_DOUBLE_EQ(P::Get_Number(""), 0.0);
    EXPECT_FLOAT_EQ(P::Get_float("-.5"), -0.5f);
    EXPECT_THROW(P::Get_double("1,5"), std::invalid_argument);
    EXPECT_EQ(P::Get_String("", "dflt"), "dflt");
    EXPECT_EQ(P::Get_string("x", "dflt"), "x");

    // The words true and false count in any mix of case, and a number is true unless it is zero,
    // so "-3" is true. Other words, such as "yes", are errors and not false.
    struct BoolCase {
        const char* cell;
        bool value;
    } bools[] = {{"1", true},    {"0", false}, {"False", false}, {"TRUE", true},
                 {"tRuE", true}, {"-3", true}, {"", false}};
    for (const BoolCase& c : bools)
        EXPECT_EQ(P::Get_Boolean(c.cell), c.value) << c.cell;
    EXPECT_TRUE(P::Get_bool("", "true"));
    EXPECT_THROW(P::Get_Boolean("yes"), std::invalid_argument);

    // Empty pieces are kept, so "," gives two. An empty cell with an empty default still gives one
    // empty string, so callers cannot use an empty list as the sign of an empty cell.
    EXPECT_EQ(P::Get_string_array("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(P::Get_string_array("", "x,y"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(P::Get_string_array(""), (std::vector<std::string>{""}));  // one empty piece
    EXPECT_EQ(P::Get_string_array(",", ""), (std::vector<std::string>{"", ""}));
}

TEST(TableRowFieldParser, DictionaryCells) {
    using P = TableRowFieldParser;
    // The empty entry between the two commas is dropped, and the later "a:3" overwrites "a:1".
    EXPECT_EQ(P::Get_Dictionary_string_int("a:1,b:2,,a:3"),
              (std::map<std::string, std::int32_t>{{"a", 3}, {"b", 2}}));
    EXPECT_EQ(P::Get_Dictionary_string_int("", "x:5"),
              (std::map<std::string, std::int32_t>{{"x", 5}}));
    // "1::0.5:ignored" splits at the colons into "1", "", "0.5" and "ignored". Without the empty
    // part, the first two left are the key 1 and the value 0.5, and whatever follows is unused.
    EXPECT_EQ((P::GetDictionary<int, double>("1::0.5:ignored,2:4")),
              (std::map<int, double>{{1, 0.5}, {2, 4.0}}));  // empty parts are dropped
    // An entry without a value part and a value that does not convert fail with different
    // exception types. An empty cell is no error and gives an empty map, unlike the string array
    // with its one empty piece.
    EXPECT_THROW(P::Get_Dictionary_string_int("a"), std::out_of_range);
    EXPECT_THROW(P::Get_Dictionary_string_int("a:b"), std::invalid_argument);
    EXPECT_TRUE(P::Get_Dictionary_string_int("").empty());
}

}  // namespace
