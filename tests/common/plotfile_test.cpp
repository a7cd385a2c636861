// Header round trips through files (label positions and the four values are
// 6-byte reals: 0.1 comes back as 1.00000000000023E-0001); the rejections end the program and are
// tested in a child process and through ListCols.
#include "common/plotfile.h"

#include <gtest/gtest.h>

#include <bit>

#include "common/binplot.h"

#include "common/platform/files.h"
#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

// Reads the header of in.dat in dir and writes it to out.dat, followed by the
// line after it when with_body is set; out, when given, takes the header.
void copy_header(const testkit::TempDir& dir, bool with_body, PlotHeader* out = nullptr) {
    TextFile in(dir / "in.dat"), copy(dir / "out.dat");
    in.reset();
    copy.rewrite();
    PlotHeader header;
    clear_header(header);
    read_header(in, header);
    write_header(copy, header);
    if (with_body) copy.write_line("body: " + in.read_line());
    copy.close();
    if (out) *out = header;
}

std::string round_trip(const std::string& input, PlotHeader* out = nullptr) {
    testkit::TempDir dir;
    dir.write("in.dat", input);
    copy_header(dir, true, out);
    return dir.read("out.dat");
}

TEST(PlotHeader, CountsOnly) {
    PlotHeader h;
    EXPECT_EQ(round_trip(crlf("3\n4\n1\n"), &h), crlf("3\n4\nbody: 1\n"));
    EXPECT_FALSE(h.has_titles || h.has_icons || h.has_values || h.has_skip_block);
    EXPECT_EQ(h.label_count, 0);
}

TEST(PlotHeader, AllRecordsComeBackInOrder) {
    const std::string input = crlf(
        "-1\nFirst title\nSecond title\n"
        "-2\n3 icons\nicon a\nicon b\nicon c\n"
        "-3\n1\n2.5 ignored\n-3e2\n.125\n"
        "-4\n2\n1.5\n2\nlabel one\n-7\n0.1\nlabel two\n"
        "2\n5 points\nbody\n");
    const std::string expected = crlf(
        "-1\nFirst title\nSecond title\n"
        "-2\n3\nicon a\nicon b\nicon c\n"
        "-3\n 1.00000000000000E+0000\n 2.50000000000000E+0000\n-3.00000000000000E+0002\n"
        " 1.25000000000000E-0001\n"
        "-4\n2\n 1.50000000000000E+0000\n 2.00000000000000E+0000\nlabel one\n"
        "-7.00000000000000E+0000\n 1.00000000000023E-0001\nlabel two\n"
        "2\n5\nbody: body\n");
    EXPECT_EQ(round_trip(input), expected);
}

TEST(PlotHeader, SkipBlockAndEmptyLabelRecordAreDropped) {
    PlotHeader h;
    EXPECT_EQ(round_trip(crlf("-4\n0\n-5\nskipped\n\nEnd of block\n1\n2\nx\n"), &h),
              crlf("1\n2\nbody: x\n"));
    EXPECT_TRUE(h.has_skip_block);
}

TEST(PlotHeader, SkipBlockEndsAtALineBeginningWithEitherCaseOfE) {
    // After the block comes 1, 2 and the body x; a wrong end of the block
    // leads into the decoy counts 3, 4 and the body y.
    const char* blocks[] = {
        "end\n1\n2\nx\nE\n3\n4\ny\n",
        "End\n1\n2\nx\ne\n3\n4\ny\n",
        " E not first\n\n3\n4\ny\ne\n1\n2\nx\n",  // a blank or an empty line ends nothing
        "xE\n3\n4\ny\nE\n1\n2\nx\n",
    };
    for (const char* block : blocks) {
        PlotHeader h;
        EXPECT_EQ(round_trip(crlf(std::string("-5\n") + block), &h), crlf("1\n2\nbody: x\n"))
            << block;
        EXPECT_TRUE(h.has_skip_block);
    }
}

// read_header and write_header in a child, since a rejection ends the program.
testkit::Run copy_in_child(const std::string& input, std::string& copied) {
    testkit::TempDir dir;
    dir.write("in.dat", input);
    auto run = testkit::run_in_child([&] { copy_header(dir, false); }, "");
    copied = dir.read("out.dat");
    return run;
}

TEST(PlotHeader, SixteenIconsAndTwentyFiveLabelsAreTheMost) {
    auto records = [](int icons, int labels) {
        std::string s;
        if (icons >= 0) {
            s += "-2\n" + std::to_string(icons) + "\n";
            for (int i = 1; i <= icons; ++i) s += "icon " + std::to_string(i) + "\n";
        }
        if (labels >= 0) {
            s += "-4\n" + std::to_string(labels) + "\n";
            for (int i = 1; i <= labels; ++i)
                s += " 1.00000000000000E+0000\n 2.00000000000000E+0000\nlabel\n";
        }
        return crlf(s + "1\n1\n");
    };
    const std::string too_many_icons =
        "\r\nThe data file specifies more than the allowed 16 icon specifiers.\r\n";
    const std::string too_many_labels =
        "\r\nThe data file specifies more than the allowed 25 text labels.\r\n";
    struct Case {
        int icons, labels;
        bool accepted;
        std::string screen;
    };
    const Case cases[] = {
        {16, 25, true, ""},
        {0, -1, true, ""},
        {17, -1, false, too_many_icons},
        {-1, 26, false, too_many_labels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.icons) + " icons, " + std::to_string(c.labels) + " labels");
        std::string copied;
        auto run = copy_in_child(records(c.icons, c.labels), copied);
        EXPECT_EQ(run.screen, c.screen);
        EXPECT_EQ(copied, c.accepted ? records(c.icons, c.labels) : "");
        if (c.accepted) {
            EXPECT_EQ(run.exit_code, 0);
        }
    }
}

TEST(PlotHeader, WritingMoreThanSixteenIconsIsRefusedAfterTheCount) {
    for (int icons : {16, 17}) {
        testkit::TempDir dir;
        auto run = testkit::run_in_child(
            [&] {
                TextFile copy(dir / "out.dat");
                copy.rewrite();
                PlotHeader header;
                clear_header(header);
                header.has_icons = true;
                header.icon_count = icons;
                header.icons.fill("i");
                header.line_count = header.point_count = 1;
                write_header(copy, header);
                copy.close();
            },
            "");
        std::string sixteen;
        for (int i = 0; i < 16; ++i) sixteen += "i\n";
        if (icons == 16) {
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_EQ(run.screen, "");
            EXPECT_EQ(dir.read("out.dat"), crlf("-2\n16\n" + sixteen + "1\n1\n"));
        } else {
            EXPECT_EQ(
                run.screen,
                "\r\nThe data file record specifies more than the allowed 16 icon specifiers.\r\n");
            EXPECT_EQ(dir.read("out.dat"), crlf("-2\n17\n"));
        }
    }
}

TEST(PlotHeader, LongTitleIsCutAndLoneLineFeedsEndLines) {
    PlotHeader h;
    round_trip("-1\n" + std::string(300, 'a') + "\nsecond\n1\n1\n", &h);
    EXPECT_EQ(h.title_1, std::string(255, 'a'));
    EXPECT_EQ(h.title_2, "second");
    EXPECT_EQ(h.line_count, 1);
}

TEST(PlotHeader, LabelRealsAreHeldAsSixByteReals) {
    PlotHeader h;
    round_trip(crlf("-4\n1\n0.1\n123456789.123456789\nt\n1\n1\n"), &h);
    EXPECT_EQ(h.labels[0].x.value(), Real6(0.1).value());
    EXPECT_EQ(h.labels[0].y.value(), Real6(123456789.123456789).value());
}

TEST(PlotHeader, ValuesBeyondTheSixByteRangeAreKeptAsNumbers) {
    // The largest double would round up out of the double range: it becomes
    // the largest value of 40 bits, whose wide form reads back (its own would
    // be 1.79769313486232E+0308, past the double range).
    EXPECT_EQ(round_trip(crlf("-3\n1.7976931348623157e308\n-1.7976931348623157e308\n0\n0\n1\n1\n")),
              crlf("-3\n 1.79769313486068E+0308\n-1.79769313486068E+0308\n"
                   " 0.00000000000000E+0000\n 0.00000000000000E+0000\n1\n1\nbody: \n"));
}

TEST(PlotHeader, CountsAreThirtyTwoBit) {
    PlotHeader h;
    round_trip(crlf("40000\n100000\n"), &h);
    EXPECT_EQ(h.line_count, 40000);
    EXPECT_EQ(h.point_count, 100000);
}

TEST(BinaryPlotFile, HeaderRecordsAsInTheTextForm) {
    testkit::TempDir dir;
    std::string file = binary_record(-1) + binary_text_records("First title") +
                       binary_text_records("") + binary_record(-2) + binary_record(2) +
                       binary_text_records("icon a") + binary_text_records("icon b") +
                       binary_record(-3);
    for (float v : {1.f, 2.5f, -300.f, 0.125f}) file += binary_record(v);
    file += binary_record(-4) + binary_record(1) + binary_record(1.5f) + binary_record(-7) +
            binary_text_records("label one") + binary_record(-5) + binary_text_records("skipped") +
            binary_text_records("End") + binary_record(2) + binary_record(5) + binary_record(0.25f);
    dir.write("b.dat", file);
    dir.write("t.dat", "text");
    EXPECT_TRUE(is_binary_plot_file(dir / "b.dat"));
    EXPECT_FALSE(is_binary_plot_file(dir / "t.dat"));
    EXPECT_FALSE(is_binary_plot_file(dir / "missing.dat"));
    // Every line count, whatever its low bytes, and a large one only when a
    // whole point count follows; text that begins "12 K" stays text.
    for (float count : {1.f, 255.f, 257.f, 1001.f, 65535.f, 65537.f, 3e7f, 2147483520.f}) {
        dir.write("n.dat", binary_record(count) + binary_record(0));
        EXPECT_TRUE(is_binary_plot_file(dir / "n.dat")) << count;
    }
    for (const char* text : {"12 Kurven\r\n5\r\n", "1\r\n1\r\n", "-1\nKonzentration\n"}) {
        dir.write("n.dat", text);
        EXPECT_FALSE(is_binary_plot_file(dir / "n.dat")) << text;
    }

    BinaryPlotItems items(dir / "b.dat");
    items.open();
    PlotHeader h;
    clear_header(h);
    read_header_items(items, h);
    EXPECT_TRUE(h.has_titles);
    EXPECT_EQ(h.title_1, "First title");
    EXPECT_EQ(h.title_2, "");
    EXPECT_EQ(h.icon_count, 2);
    EXPECT_EQ(h.icons[1], "icon b");
    EXPECT_EQ(h.values[2].value(), -300);
    EXPECT_EQ(h.label_count, 1);
    EXPECT_EQ(h.labels[0].x.value(), 1.5);
    EXPECT_EQ(h.labels[0].text, "label one");
    EXPECT_TRUE(h.has_skip_block);
    EXPECT_EQ(h.line_count, 2);
    EXPECT_EQ(h.point_count, 5);
    float body;
    ASSERT_TRUE(items.record(body));  // the body follows
    EXPECT_EQ(body, 0.25f);
    EXPECT_TRUE(items.at_end());
    EXPECT_FALSE(items.record(body));
}

// The binary form is known by its first record, whichever of the header's
// flags or a line count it is; text is never taken for it.
TEST(BinaryPlotFile, KnownByItsFirstRecord) {
    struct Case {
        std::string bytes;
        bool binary;
    } cases[] = {
        {binary_record(-1), true},
        {binary_record(-2), true},
        {binary_record(-3), true},
        {binary_record(-4), true},
        {binary_record(-5) + binary_text_records("End"), true},  // a skip block first
        {binary_record(1), true},
        {binary_record(2), true},
        {"-5\r\nEnd\r\n1\r\n1\r\n", false},
        {"1\r\n", false},
        {binary_record(1).substr(0, 3), false},  // no whole record
    };
    testkit::TempDir dir;
    for (const Case& c : cases) {
        dir.write("in.dat", c.bytes);
        EXPECT_EQ(is_binary_plot_file(dir / "in.dat"), c.binary) << "case " << &c - cases;
    }
}

TEST(BinaryPlotFile, ACountThatIsNotWholeIsAnInvalidNumber) {
    testkit::TempDir dir;
    dir.write("b.dat", binary_record(2) + binary_record(2.5f));
    auto run = testkit::run_in_child(
        [&] {
            BinaryPlotItems items(dir / "b.dat");
            items.open();
            PlotHeader h;
            clear_header(h);
            read_header_items(items, h);
        },
        "");
    EXPECT_EQ(run.exit_code, 106);
    EXPECT_EQ(run.screen, "Runtime error 106 at reading " + dir / "b.dat" + ".\r\n");
}

}  // namespace
