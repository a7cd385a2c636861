// Header round trips through files (label positions and the four values are
// 6-byte reals: 0.1 comes back as 1.00000000000023E-0001); the rejections end the program and are
// tested through ListCols.
#include "plotfile.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "testkit.h"

namespace {

using testkit::crlf;

// Sends input through read_header and write_header and returns the bytes of the copy. The one line
// after the header is copied behind "body: ", which shows where read_header stopped: a record read
// short or too far changes that line.
std::string round_trip(const std::string& input, PlotHeader* out = nullptr) {
    testkit::TempDir dir;
    dir.write("in.dat", input);
    // Declared after dir, so both files are destroyed before the directory is removed.
    TextFile in(dir / "in.dat"), copy(dir / "out.dat");
    in.reset();
    copy.rewrite();
    PlotHeader header;
    clear_header(header);
    read_header(in, header);
    write_header(copy, header);
    copy.write_line("body: " + in.read_line());
    // Closed before dir.read below, which opens the same file by name.
    copy.close();
    if (out) *out = header;
    return dir.read("out.dat");
}

TEST(PlotHeader, CountsOnly) {
    PlotHeader h;
    EXPECT_EQ(round_trip(crlf("3\n4\n1\n"), &h), crlf("3\n4\nbody: 1\n"));
    EXPECT_FALSE(h.has_titles || h.has_icons || h.has_values || h.has_skip_block);
    EXPECT_EQ(h.label_count, 0);
}

TEST(PlotHeader, AllRecordsComeBackInOrder) {
    // Text behind a number is dropped, so "3 icons" comes back as 3. The 1 after -3 is the first
    // of four values, not a count, and the -7 is the second label's x position, not a record code.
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
    // The blank line does not end the skipped block; the counts 1 and 2 come after "End of block".
    EXPECT_EQ(round_trip(crlf("-4\n0\n-5\nskipped\n\nEnd of block\n1\n2\nx\n"), &h),
              crlf("1\n2\nbody: x\n"));
    EXPECT_TRUE(h.has_skip_block);
}

TEST(PlotHeader, LongTitleIsCutAndLoneLineFeedsEndLines) {
    PlotHeader h;
    // The 45 characters beyond 255 are dropped, not carried over into title_2.
    round_trip("-1\n" + std::string(300, 'a') + "\nsecond\n1\n1\n", &h);
    EXPECT_EQ(h.title_1, std::string(255, 'a'));
    EXPECT_EQ(h.title_2, "second");
    EXPECT_EQ(h.line_count, 1);
}

TEST(PlotHeader, LabelRealsAreHeldAsSixByteReals) {
    PlotHeader h;
    round_trip(crlf("-4\n1\n0.1\n123456789.123456789\nt\n1\n1\n"), &h);
    // Compared with the rounded value, since a plain 0.1 differs from its 6-byte form.
    EXPECT_EQ(h.labels[0].x.value(), Real6(0.1).value());
    EXPECT_EQ(h.labels[0].y.value(), Real6(123456789.123456789).value());
}

TEST(PlotHeader, ValuesBeyondTheSixByteRangeAreKeptAsNumbers) {
    // The largest double would round up out of the double range.
    EXPECT_EQ(round_trip(crlf("-3\n1.7976931348623157e308\n-1.7976931348623157e308\n0\n0\n1\n1\n")),
              crlf("-3\n 1.79769313486232E+0308\n-1.79769313486232E+0308\n"
                   " 0.00000000000000E+0000\n 0.00000000000000E+0000\n1\n1\nbody: \n"));
}

TEST(PlotHeader, CountsAreThirtyTwoBit) {
    PlotHeader h;
    // 40000 is too large for a signed 16-bit count and 100000 for an unsigned one as well.
    round_trip(crlf("40000\n100000\n"), &h);
    EXPECT_EQ(h.line_count, 40000);
    EXPECT_EQ(h.point_count, 100000);
}

}  // namespace
