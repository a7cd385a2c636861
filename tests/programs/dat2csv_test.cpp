// Dat2Csv: the tables of each layout and option from small files, the
// quoting and cleaning of texts, the blocks of the wide and complex shapes,
// and the errors, which leave the tables as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sys/stat.h>

#include "common/binplot.h"
#include "common/platform/files.h"
#include "dat2csv/dat2csv.h"
#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

// Titles, a header label with a comma, the four values, and two lines of
// three items.
const std::string linear_file = crlf(
    "-1\nFirst, title\nsecond \"title\"\n-3\n1\n2\n3\n4.5\n-4\n1\n 5\n -0.25\nmid, point\n"
    "2\n3\n0.1\n1E30\n-0\n1\n2\n3\n");
// Two curves: one with a curve label that holds a comma and a quote, one
// without a label and with a dotted directive before its first number.
const std::string scatter_file =
    crlf("2\n-1\n0\n0\nsay \"hi\", all\n2\ny\nn\n0\n1\n2\n3\n1\ny\nn\ndotted 170\n5\n6\n");

// What one run of the program left behind. has_meta keeps a header table that was not written
// apart from one that is empty, since meta is "" in both cases.
struct Export {
    testkit::Run run;
    std::string table, meta;
    bool has_meta = false;
};

// Each call works in a new directory, with the input as in.dat and "in" as the first argument, so
// options holds just what follows it. table_name does not steer the program: it must be the name
// that the options lead to, for example in.tsv for {"/t"} or table.tsv for {"/t", "table"}.
Export export_file(const std::string& file, const std::vector<std::string>& options,
                   const std::string& table_name = "in.csv") {
    testkit::TempDir dir;
    dir.write("in.dat", file);
    std::vector<std::string> args = {"in"};
    args.insert(args.end(), options.begin(), options.end());
    // The items of a braced list are evaluated from left to right, so the program has finished
    // before the table is read.
    Export e{testkit::run("Dat2Csv", args, "", dir.path()), dir.read(table_name), "", false};
    // The header table is looked for under this one name, also when the options change the name or
    // form of the main table.
    e.has_meta = std::filesystem::exists(dir.path() + "/in.meta.csv");
    if (e.has_meta) e.meta = dir.read("in.meta.csv");
    return e;
}

TEST(Dat2Csv, EachLayoutAsTidyRows) {
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> options;
        const char* table_name;
        std::string table;
    } cases[] = {
        {"linear",
         linear_file,
         {},
         "in.csv",
         crlf("line,index,value\n1,1,0.1\n1,2,1e+30\n1,3,-0\n2,1,1\n2,2,2\n2,3,3\n")},
        {"wide",
         linear_file,
         {"/w"},
         "in.csv",
         crlf("index,line 1,line 2\n1,0.1,1\n2,1e+30,2\n3,-0,3\n")},
        {"complex",
         linear_file,
         {"/C"},
         "in.csv",
         crlf("row,column,real,imaginary\n1,1,0.1,1\n1,2,1e+30,2\n1,3,-0,3\n")},
        {"tab-separated",
         linear_file,
         {"/t", "/w"},
         "in.tsv",
         "index\tline 1\tline 2\n1\t0.1\t1\n2\t1e+30\t2\n3\t-0\t3\n"},
        {"scatter",
         scatter_file,
         {"table.csv"},
         "table.csv",
         crlf("curve,label,point,x,y\n1,\"say \"\"hi\"\", all\",1,0,1\n"
              "1,\"say \"\"hi\"\", all\",2,2,3\n2,,1,5,6\n")},
        {"scatter tab-separated",
         scatter_file,
         {"/t", "table"},
         "table.tsv",
         "curve\tlabel\tpoint\tx\ty\n1\tsay \"hi\", all\t1\t0\t1\n1\tsay \"hi\", all\t2\t2\t3\n"
         "2\t\t1\t5\t6\n"},
    };
    for (const auto& c : cases) {
        Export e = export_file(c.file, c.options, c.table_name);
        EXPECT_EQ(e.run.exit_code, 0) << c.what << ": " << e.run.screen;
        // A successful run prints nothing, so a stray warning fails the case even when the table
        // is right.
        EXPECT_EQ(e.run.screen, "") << c.what;
        EXPECT_EQ(e.table, c.table) << c.what;
    }
}

TEST(Dat2Csv, TheHeaderInASecondTableOnlyWhenItHoldsAny) {
    // With /t the main table becomes in.tsv, but the header table stays a comma table with CR LF.
    Export e = export_file(linear_file, {"/t"}, "in.tsv");
    ASSERT_EQ(e.run.exit_code, 0) << e.run.screen;
    ASSERT_TRUE(e.has_meta);
    // The columns serve all kinds of row: a title fills text alone, a label fills x, y and text,
    // and a value stands in x with the rest empty.
    EXPECT_EQ(e.meta, crlf("kind,x,y,text\ntitle,,,\"First, title\"\n"
                           "title,,,\"second \"\"title\"\"\"\nlabel,5,-0.25,\"mid, point\"\n"
                           "value,1,,\nvalue,2,,\nvalue,3,,\nvalue,4.5,,\n"));
    // This file does hold a label, but one that belongs to a curve; it goes into the label column
    // of the main table and does not call for a header table.
    e = export_file(scatter_file, {});
    EXPECT_EQ(e.run.exit_code, 0);
    EXPECT_FALSE(e.has_meta);
    // A header of nothing but two icon texts is enough for a header table.
    e = export_file(crlf("-2\n2\nicon one\nicon, two\n1\n1\n7\n"), {});
    EXPECT_EQ(e.meta, crlf("kind,x,y,text\nicon,,,icon one\nicon,,,\"icon, two\"\n"));
}

// Valid UTF-8 is kept, and other bytes are read as code page 437. The comma form keeps each
// character and quotes where needed, while the tab-separated form never quotes and puts a space
// for each tab, CR and LF, so CR LF becomes two spaces.
TEST(Dat2Csv, TextsAsUtf8QuotedOrCleaned) {
    // The binary form holds any character code in a text: a line end, a
    // tab, code page 437 bytes or the bytes of UTF-8.
    const struct {
        const char* what;
        std::string label;
        // Both fields are given as they stand in the table, with the outer quotes and the doubled
        // inner ones.
        std::string csv_field;
        std::string tsv_field;
    } cases[] = {
        {"code page 437",
         "20 \xF8"
         "C \x82t\xE9",
         "20 °C ét\xCE\x98", "20 °C ét\xCE\x98"},
        {"UTF-8",
         "20 \xC2\xB0"
         "C, \xE2\x82\xAC",
         "\"20 °C, €\"", "20 °C, €"},
        {"line ends", "one\r\ntwo\nthree", "\"one\r\ntwo\nthree\"", "one  two three"},
        {"tab and quote", "a\tb \"c\"", "\"a\tb \"\"c\"\"\"", "a b \"c\""},
        {"long", std::string(200, 'x') + ",\t", "\"" + std::string(200, 'x') + ",\t\"",
         std::string(200, 'x') + ", "},
    };
    for (const auto& c : cases) {
        // One curve with a label at (7, 8), then its count of one point, the two flag texts and
        // the point (7, 8), so that the table has a single row below its heading.
        std::string file = binary_record(1) + binary_record(-1) + binary_record(7) +
                           binary_record(8) + binary_text_records(c.label) + binary_record(1) +
                           binary_text_records("y") + binary_text_records("n") + binary_record(7) +
                           binary_record(8);
        Export csv = export_file(file, {});
        EXPECT_EQ(csv.table, "curve,label,point,x,y\r\n1," + c.csv_field + ",1,7,8\r\n") << c.what;
        Export tsv = export_file(file, {"/t"}, "in.tsv");
        EXPECT_EQ(tsv.table, "curve\tlabel\tpoint\tx\ty\n1\t" + c.tsv_field + "\t1\t7\t8\n")
            << c.what;
    }
    // Header texts: code page 437 and UTF-8 side by side.
    Export e = export_file(crlf("-1\n\xE0\xE1\xE2\n\xCE\xB1\xCE\xB2\n1\n1\n0\n"), {});
    // Each title is decoded by itself: the first is not valid UTF-8 and becomes αßΓ, while the
    // second is and stays αβ.
    EXPECT_EQ(e.meta, crlf("kind,x,y,text\ntitle,,,αßΓ\ntitle,,,αβ\n"));
}

// Values that are not finite are written as words and do not stop the run. The others are floats
// written with the digits of a double, so 0.1f shows as 0.10000000149011612, and the zero keeps
// its sign.
TEST(Dat2Csv, ValuesOfTheBinaryFormThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN(),
                inf = std::numeric_limits<float>::infinity();
    std::string file = binary_record(1) + binary_record(6);
    for (float v : {nan, inf, -inf, -0.0f, 0.1f, 3e38f}) file += binary_record(v);
    Export e = export_file(file, {});
    EXPECT_EQ(e.run.exit_code, 0) << e.run.screen;
    EXPECT_EQ(e.table, crlf("line,index,value\n1,1,nan\n1,2,inf\n1,3,-inf\n1,4,-0\n"
                            "1,5,0.10000000149011612\n1,6,3.0000000054977558e+38\n"));
}

// The wide and complex shapes read the file once for each block of the
// values they hold: any block size gives the same table.
TEST(Dat2Csv, BlocksOfAnySizeGiveTheSameTable) {
    testkit::TempDir dir;
    std::string file = "4\r\n5\r\n";
    // Twenty different values, so that one put in the wrong place changes the table. Quarters are
    // exact in binary and in the six decimals of std::to_string.
    for (int i = 1; i <= 20; ++i) file += std::to_string(i * 0.25) + "\r\n";
    dir.write("in.dat", file);
    for (TableShape shape : {TableShape::kWide, TableShape::kComplex}) {
        std::string tables[4];
        // The first size holds all 20 values at once and gives the table that the others are
        // compared with. The rest are too small for that, and 7 does not divide 20, so one block
        // is not full.
        int held[] = {1 << 20, 7, 2, 1};
        for (int k = 0; k < 4; ++k) {
            std::string name = dir.path() + "/out" + std::to_string(k);
            {
                // The inner scope destroys the table writer, the file and the reader before the
                // result is read back.
                PlotReader reader(dir.path() + "/in.dat");
                TextFile out(name);
                out.rewrite();
                TableWriter table(out, TableForm::kCsv);
                write_table(reader, shape, table, held[k]);
                table.flush();
            }
            tables[k] = testkit::read_file(name);
        }
        // Four equal tables could all be wrong in the same way, so the first 18 characters of the
        // heading show that the shape asked for was written.
        EXPECT_EQ(tables[0].substr(0, 18),
                  shape == TableShape::kWide ? "index,line 1,line " : "row,column,real,im");
        for (int k = 1; k < 4; ++k) EXPECT_EQ(tables[k], tables[0]) << held[k];
    }
}

// The cases fail at different stages: on the parameters, on opening a file, on the header, and in
// the middle of the values. In "bad number" a title and a good value come before the fault, and
// both older tables must still survive.
TEST(Dat2Csv, ErrorsLeaveTheTablesAsTheyWere) {
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> args;
        // Code 1 goes with the messages in words; a runtime error exits with the number that its
        // message names, such as 106.
        int code;
        std::string screen;
    } cases[] = {
        {"/w on scatter",
         scatter_file,
         {"in", "/w"},
         1,
         "Error: /w is for linear files, and in.dat is a scatter file.\r\n"},
        {"/c on scatter",
         scatter_file,
         {"in", "/c"},
         1,
         "Error: /c is for linear files, and in.dat is a scatter file.\r\n"},
        {"/c on an odd line count",
         crlf("3\n1\n1\n2\n3\n"),
         {"in", "/c"},
         1,
         "Error: /c needs an even number of lines, and in.dat has 3.\r\n"},
        {"/w with /c",
         linear_file,
         {"in", "/w", "/c"},
         1,
         "Error: /w and /c cannot be given together.\r\n"},
        {"unknown option",
         linear_file,
         {"in", "/wide"},
         1,
         "Error: the parameter /wide is not understood.\r\n"},
        {"a third name",
         linear_file,
         {"in", "a", "b"},
         1,
         "Error: the parameter b is not understood.\r\n"},
        {"same file",
         linear_file,
         {"in", "in.dat"},
         1,
         "Error: the input file cannot be the same as the output file.\r\n"},
        {"header error",
         crlf("0\n5\n"),
         {"in"},
         1,
         "The data file contains erroneous information; the number of lines is less\r\n"
         "than 1, and is not a valid plot file \"flag\".\r\n"},
        {"bad number",
         crlf("-1\nt\nu\n1\n3\n1.5\n2,5\n3\n"),
         {"in"},
         106,
         "Runtime error 106 at reading in.dat.\r\n"},
        {"bad number in an imaginary part",
         crlf("2\n2\n1\n2\n3\nx\n"),
         {"in", "/c"},
         106,
         "Runtime error 106 at reading in.dat.\r\n"},
        {"ends inside a line",
         crlf("2\n3\n1\n2\n3\n4\n"),
         {"in", "/w"},
         1,
         "Error: in.dat ends inside line 2, after 1 of its 3 items.\r\n"},
        {"a line count far beyond what the file holds",
         crlf("2000000000\n1\n1\n"),
         {"in", "/w"},
         1,
         "Error: in.dat ends inside line 2, after 0 of its 1 items.\r\n"},
        {"ends inside a curve",
         crlf("1\n3\ny\nn\n0\n0\n1\n1\n2\n"),
         {"in"},
         1,
         "Error: in.dat ends inside curve 1, after 2 of its 3 points.\r\n"},
        {"missing input", "", {"none"}, 2, "Runtime error 2 at opening none.dat.\r\n"},
        {"no such directory",
         linear_file,
         {"in", "no/such.csv"},
         3,
         "Runtime error 3 at creating no/such.csv.\r\n"},
    };
    for (const auto& c : cases) {
        testkit::TempDir dir;
        // An empty text stands for no input file at all, as the case of the missing input needs.
        if (!c.file.empty()) dir.write("in.dat", c.file);
        dir.write("in.csv", "an older table");
        dir.write("in.meta.csv", "an older header");
        auto run = testkit::run("Dat2Csv", c.args, "", dir.path());
        EXPECT_EQ(run.exit_code, c.code) << c.what;
        EXPECT_EQ(run.screen, c.screen) << c.what;
        EXPECT_EQ(dir.read("in.csv"), "an older table") << c.what;
        EXPECT_EQ(dir.read("in.meta.csv"), "an older header") << c.what;
        std::size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            (void)e;
            ++files;
        }
        // The two older tables, and in.dat where it was written. A temporary or half-written file
        // would raise the count.
        EXPECT_EQ(files, c.file.empty() ? 2u : 3u) << c.what;  // nothing left behind
    }
}

TEST(Dat2Csv, InputThatComesOnceIsRefusedAtOnce) {
    testkit::TempDir dir;
    // Nothing opens the other end of the pipe, so a program that simply opened it for reading
    // would wait; the refusal has to come before that.
    ASSERT_EQ(mkfifo((dir.path() + "/pipe.dat").c_str(), 0600), 0);
    auto run = testkit::run("Dat2Csv", {"pipe"}, "", dir.path(), 5);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(
        run.screen,
        "Error: pipe.dat is a pipe or a device, which cannot be read twice; give a file.\r\n");
    // Not even an empty table may appear.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/pipe.csv"));
}

}  // namespace
