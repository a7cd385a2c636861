// Dat2Svg: the structure of the pictures of small plot files (their
// polylines, pixel positions, dash patterns, texts), the long curves, and the
// errors, which leave no picture behind.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/binplot.h"
#include "dat2svg/frame.h"
#include "dat2svg/svg_plot.h"
#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

struct Point {
    double x, y;
};

// The parts of a picture that the tests look at.
struct Svg {
    std::string text;

    std::vector<std::vector<Point>> polylines() const {
        std::vector<std::vector<Point>> lines;
        const std::string start = "<polyline points=\"";
        for (std::size_t p = text.find(start); p != std::string::npos;
             p = text.find(start, p + 1)) {
            std::vector<Point> points;
            std::size_t begin = p + start.size();
            std::string list = text.substr(begin, text.find('"', begin) - begin);
            double x, y;
            int used;
            for (const char* q = list.c_str(); std::sscanf(q, "%lf,%lf%n", &x, &y, &used) == 2;
                 q += used)
                points.push_back({x, y});
            lines.push_back(points);
        }
        return lines;
    }

    std::vector<Point> dots() const {
        std::vector<Point> points;
        static const std::regex circle("<circle cx=\"([^\"]*)\" cy=\"([^\"]*)\"");
        for (std::sregex_iterator i(text.begin(), text.end(), circle), end; i != end; ++i)
            points.push_back({std::stod((*i)[1]), std::stod((*i)[2])});
        return points;
    }

    // The text elements: position and content, in document order.
    struct Text {
        double x, y;
        std::string content;
    };
    std::vector<Text> texts() const {
        std::vector<Text> found;
        static const std::regex element("<text x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*>([^<]*)</text>");
        for (std::sregex_iterator i(text.begin(), text.end(), element), end; i != end; ++i)
            found.push_back({std::stod((*i)[1]), std::stod((*i)[2]), (*i)[3]});
        return found;
    }
    std::optional<Text> find_text(const std::string& content) const {
        for (const Text& t : texts())
            if (t.content == content) return t;
        return std::nullopt;
    }

    // The plot area: the frame rectangle.
    struct Box {
        double x = 0, y = 0, width = 0, height = 0;
    };
    Box frame() const {
        static const std::regex rect(
            "<rect x=\"([^\"]*)\" y=\"([^\"]*)\" width=\"([^\"]*)\" height=\"([^\"]*)\"");
        std::smatch m;
        Box b;
        if (std::regex_search(text, m, rect))
            b = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
        return b;
    }

    // The attributes of each curve's group, in order.
    std::vector<std::string> curve_groups() const {
        std::vector<std::string> groups;
        static const std::regex group("<g stroke=\"[^\"]*\"[^>]*>");
        for (std::sregex_iterator i(text.begin(), text.end(), group), end; i != end; ++i)
            groups.push_back(i->str());
        return groups;
    }

    std::size_t count(const std::string& what) const {
        std::size_t n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
            ++n;
        return n;
    }
};

struct Drawing {
    testkit::Run run;
    Svg svg;
};

// Writes in.dat, runs Dat2Svg with args and reads in.svg.
Drawing draw(const std::string& file, std::vector<std::string> args = {"in"}) {
    testkit::TempDir dir;
    dir.write("in.dat", file);
    Drawing d{testkit::run("Dat2Svg", args, "", dir.path()), {dir.read("in.svg")}};
    return d;
}

// Titles (with the characters XML reserves), a header label at the middle of
// the data, and three curves: one with a curve label, dotted 170, dotted 238.
const std::string three_curves = crlf(
    "-1\nTitle <one> & \"two\"\nsecond's line\n-4\n1\n 5\n 5\nmid & point\n"
    "3\n-1\n0\n10\ntop <label>\n2\ny\nn\n0\n0\n10\n10\n"
    "2\ny\nn\ndotted 170\n0\n10\n10\n0\n"
    "3\ny\nn\ndotted 238\n0\n5\n5\n5\n10\n0\n");

TEST(Dat2Svg, HelpWithoutParameters) {
    testkit::TempDir dir;
    auto run = testkit::run("Dat2Svg", {}, "", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.screen.find("\r\nProgram Dat2Svg: Draw a plot file as an SVG picture\r\n"),
              std::string::npos);
    EXPECT_NE(run.screen.find("Dat2Svg InFile [OutFile] [/e] [/lx] [/ly] [/g] [/s WIDTHxHEIGHT]"),
              std::string::npos);
}

TEST(Dat2Svg, ADocumentOfItsOwnSizeWithoutScriptsOrReferences) {
    auto d = draw(three_curves, {"in", "/s", "640x480"});
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    EXPECT_EQ(d.run.screen, "");
    EXPECT_TRUE(d.svg.text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg "));
    EXPECT_NE(
        d.svg.text.find(" version=\"1.1\" width=\"640\" height=\"480\" viewBox=\"0 0 640 480\""),
        std::string::npos);
    EXPECT_TRUE(d.svg.text.ends_with("</svg>\r\n"));
    for (const char* banned : {"<script", "href", "url(", "<image", "@import"})
        EXPECT_EQ(d.svg.count(banned), 0u) << banned;
    auto frame = d.svg.frame();
    EXPECT_GT(frame.width, 300);
    EXPECT_LT(frame.x + frame.width, 640);
    EXPECT_LT(frame.y + frame.height, 480);
}

TEST(Dat2Svg, CurvesPointsAndTicksAgree) {
    auto d = draw(three_curves);
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    auto lines = d.svg.polylines();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].size(), 2u);
    ASSERT_EQ(lines[2].size(), 3u);
    // The data run from 0 to 10 both ways with the same margin, so (5, 5)
    // is the middle of the frame.
    auto f = d.svg.frame();
    EXPECT_NEAR(lines[2][1].x, f.x + f.width / 2, 0.1);
    EXPECT_NEAR(lines[2][1].y, f.y + f.height / 2, 0.1);
    // (0, 0) and (10, 10) lie under the ticks 0 and 10 of each axis: the x
    // tick values stand below the frame, the y tick values left of it.
    auto x_tick = [&](const std::string& value) {
        for (const auto& t : d.svg.texts())
            if (t.content == value && t.y > f.y + f.height) return t.x;
        return -1.0;
    };
    auto y_tick = [&](const std::string& value) {
        for (const auto& t : d.svg.texts())
            if (t.content == value && t.x < f.x) return t.y - 4;
        return -1.0;
    };
    EXPECT_NEAR(lines[0][0].x, x_tick("0"), 0.1);
    EXPECT_NEAR(lines[0][1].x, x_tick("10"), 0.1);
    EXPECT_NEAR(lines[0][0].y, y_tick("0"), 0.1);
    EXPECT_NEAR(lines[0][1].y, y_tick("10"), 0.1);
    // Every tick in between, at equal steps.
    for (const char* v : {"2", "4", "6", "8"}) {
        EXPECT_GT(x_tick(v), 0) << v;
        EXPECT_GT(y_tick(v), 0) << v;
    }
    EXPECT_NEAR(x_tick("4") - x_tick("2"), x_tick("10") - x_tick("8"), 0.15);
}

TEST(Dat2Svg, LinePatternsAndColours) {
    auto d = draw(three_curves);
    auto groups = d.svg.curve_groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].find("dasharray"), std::string::npos);
    EXPECT_NE(groups[1].find("stroke-dasharray=\"3 3\""), std::string::npos)
        << groups[1];  // 10101010
    EXPECT_NE(groups[2].find("stroke-dasharray=\"9 3\""), std::string::npos)
        << groups[2];  // 11101110
    auto colour = [](const std::string& g) { return g.substr(0, g.find('"', 11)); };
    EXPECT_NE(colour(groups[0]), colour(groups[1]));
    EXPECT_NE(colour(groups[1]), colour(groups[2]));
    EXPECT_NE(colour(groups[0]), colour(groups[2]));
}

TEST(Dat2Svg, DashPatternsFromTheEightBits) {
    struct Case {
        int pattern;
        const char* dasharray;
        double offset;
    } cases[] = {
        {255, "", 0},
        {170, "3 3", 0},
        {238, "9 3", 0},
        {252, "18 6", 0},
        {250, "15 3 3 3", 0},
        {246, "12 3 6 3", 0},
        {1, "3 21", 3},  // 00000001: a gap first
        {0, "0 24", 0},  // every bit a gap: nothing drawn
        // Bit 7 comes first. The array begins with a run of set bits that
        // does not go on from the bit before, so a run that wraps round from
        // bit 0 to bit 7 is drawn whole; the offset puts the array's first
        // bit back in its place among the eight.
        {129, "6 18", 3},
        {195, "12 12", 6},
        {133, "3 3 6 12", 9},
    };
    for (const Case& c : cases) {
        DashPattern dash = dash_pattern(c.pattern, 3);
        EXPECT_EQ(dash.dasharray, c.dasharray) << c.pattern;
        EXPECT_EQ(dash.offset, c.offset) << c.pattern;
    }
}

TEST(Dat2Svg, TitlesAndLabelsInPlaceAndEscaped) {
    auto d = draw(three_curves);
    auto f = d.svg.frame();
    auto texts = d.svg.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].content, "Title &lt;one&gt; &amp; &quot;two&quot;");
    EXPECT_EQ(texts[1].content, "second&apos;s line");
    EXPECT_LT(texts[0].y, texts[1].y);
    EXPECT_LT(texts[1].y, f.y);
    // The header's label at (5, 5), the curve label at (0, 10): where the
    // curves have those points.
    auto lines = d.svg.polylines();
    auto mid = d.svg.find_text("mid &amp; point");
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->x, lines[2][1].x, 0.1);
    EXPECT_NEAR(mid->y, lines[2][1].y, 0.1);
    auto top = d.svg.find_text("top &lt;label&gt;");
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->x, lines[0][0].x, 0.1);
    EXPECT_NEAR(top->y, lines[0][1].y, 0.1);
    EXPECT_EQ(d.svg.count(" & "), 0u);
    // Code page 437 text comes out as UTF-8.
    EXPECT_EQ(xml_text("\x82t\xE9 <3"), "ét\xCE\x98 &lt;3");
    EXPECT_EQ(xml_text("20 \xC2\xB0"
                       "C <3"),
              "20 °C &lt;3");  // UTF-8 as it is
    // In a picture: a UTF-8 title, a code page 437 one (byte 255 the
    // no-break space) and a UTF-8 legend name shortened by characters.
    d =
        draw(crlf("-1\nTemperatur in \xC2\xB0"
                  "C\nDruck \xFD bar\xFF\n2\n-1\n0\n0\n\xC3\xA4" +
                  std::string(40, 'x') + "\n2\ny\nn\n0\n0\n1\n1\n2\ny\nn\n0\n1\n1\n0\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    EXPECT_TRUE(d.svg.find_text("Temperatur in °C"));
    EXPECT_TRUE(d.svg.find_text("Druck ² bar\u00A0"));
    EXPECT_TRUE(d.svg.find_text("ä" + std::string(26, 'x') + "…"));
    // A title wider than a small picture is shortened to its width.
    d = draw(crlf("-1\n" + std::string(80, 'T') + "\n\n1\n1\n1\n"), {"in", "/s", "200x150"});
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    const Svg::Text title = d.svg.texts().front();
    ASSERT_TRUE(title.content.ends_with("…")) << title.content;
    EXPECT_LE(16 * 0.6 * static_cast<double>(title.content.size() - 2), 200 - 2 * 14);
}

// A label near the right end of the data would run across the frame (and
// over the legend): it ends at its point instead. One at the left end, and a
// curve label too long to end inside the frame, start at their points.
TEST(Dat2Svg, LabelsAtTheRightEndStayInsideTheFrame) {
    auto d =
        draw(crlf("-1\nEdge labels\n\n-4\n2\n 10\n 10\nthe maximum of both curves\n"
                  " 0\n 0\norigin\n2\n2\ny\nn\n0\n0\n10\n10\n"
                  "-1\n10\n0\n" +
                  std::string(150, 'w') + "\n2\ny\nn\n0\n10\n10\n0\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    auto f = d.svg.frame();
    auto lines = d.svg.polylines();
    ASSERT_EQ(lines.size(), 2u);
    auto element = [&](const std::string& content) {
        std::size_t end = d.svg.text.find(">" + content + "</text>");
        if (end == std::string::npos) return std::string();
        std::size_t begin = d.svg.text.rfind("<text", end);
        return d.svg.text.substr(begin, end - begin);
    };
    std::string maximum = element("the maximum of both curves");
    EXPECT_NE(maximum.find(" text-anchor=\"end\""), std::string::npos) << maximum;
    auto at = d.svg.find_text("the maximum of both curves");
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, lines[0][1].x, 0.1);
    EXPECT_NEAR(at->x, f.x + f.width - 0.04 / 1.08 * f.width, 0.2);
    std::string origin = element("origin");
    ASSERT_FALSE(origin.empty());
    EXPECT_EQ(origin.find("text-anchor"), std::string::npos) << origin;
    // Too long for the frame: shortened to its width, ending at its right.
    auto texts = d.svg.texts();
    auto wide = std::find_if(texts.begin(), texts.end(), [](const Svg::Text& t) {
        return t.content.starts_with("www") && t.content.ends_with("…");
    });
    ASSERT_NE(wide, texts.end());
    std::size_t characters = wide->content.size() - 2;  // the ellipsis is 3 bytes
    EXPECT_LE(7.2 * static_cast<double>(characters), f.width);
    EXPECT_GT(7.2 * static_cast<double>(characters), f.width - 3 * 7.2);
    EXPECT_NEAR(wide->x, f.x + f.width, 0.1);
}

// The legend names every curve when there are two or more, in one or two
// columns inside the picture, or as many as fit and "+ N more"; a picture too
// small for it has none, and no size of the picture is negative.
TEST(Dat2Svg, ALegendThatFitsThePicture) {
    auto scatter = [](int curves) {
        std::string f = std::to_string(curves) + "\n";
        for (int k = 1; k <= curves; ++k)
            f += "2\ny\nn\n0\n" + std::to_string(k) + "\n1\n" + std::to_string(k) + "\n";
        return crlf(f);
    };
    struct Case {
        int curves;
        std::string size;
        std::size_t entries;  // named in the legend
        std::size_t more;     // in its "+ N more"
    } cases[] = {
        {1, "800x600", 0, 0},    {2, "800x600", 2, 0},   {19, "800x600", 19, 0},
        {20, "800x600", 20, 0},  {19, "800x300", 19, 0}, {40, "800x300", 27, 13},
        {40, "500x300", 13, 27}, {2, "200x150", 0, 0},   {19, "300x200", 0, 0},
    };
    for (const Case& c : cases) {
        auto d = draw(scatter(c.curves), {"in", "/s", c.size});
        std::string what = std::to_string(c.curves) + " at " + c.size;
        ASSERT_EQ(d.run.exit_code, 0) << what << d.run.screen;
        EXPECT_EQ(d.svg.polylines().size(), static_cast<std::size_t>(c.curves));
        int width = std::stoi(c.size), height = std::stoi(c.size.substr(4));
        std::size_t entries = 0;
        for (int k = 1; k <= c.curves; ++k)
            if (auto t = d.svg.find_text("curve " + std::to_string(k))) {
                ++entries;
                EXPECT_LE(t->x + 8 * 7.2, width) << what << " curve " << k;
                EXPECT_LE(t->y, height) << what << " curve " << k;
            }
        EXPECT_EQ(entries, c.entries) << what;
        auto more = d.svg.find_text("+ " + std::to_string(c.more) + " more");
        EXPECT_EQ(more.has_value(), c.more > 0) << what;
        if (more) {
            EXPECT_LE(more->y, height) << what;
        }
        EXPECT_EQ(d.svg.count("=\"-"), 0u) << what;  // no negative size or position
        auto f = d.svg.frame();
        EXPECT_GT(f.width, 0.4 * width) << what;
        EXPECT_GT(f.height, 0.2 * height) << what;
    }
    // The curve label names its curve in the legend.
    auto d = draw(three_curves);
    struct Entry {
        const char* text;
        std::size_t times;  // the curve label stands at its point and in the legend
    } entries[] = {{">top &lt;label&gt;<", 2}, {">curve 2<", 1}, {">curve 3<", 1}};
    for (const Entry& e : entries) EXPECT_EQ(d.svg.count(e.text), e.times) << e.text;
}

TEST(Dat2Svg, LinearAndComplexLayouts) {
    // Two lines of four items: item j at x = j, each line its polyline.
    auto d = draw(crlf("-1\nTwo lines\n\n2\n4\n1\n2\n3\n4\n4\n3\n2\n1\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    auto lines = d.svg.polylines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 4u);
    ASSERT_EQ(lines[1].size(), 4u);
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(lines[0][j].x, lines[1][j].x, 0.05) << j;
        EXPECT_NEAR(lines[0][j].y, lines[1][3 - j].y, 0.05) << j;
    }
    EXPECT_NEAR(lines[0][1].x - lines[0][0].x, lines[0][3].x - lines[0][2].x, 0.15);
    EXPECT_TRUE(d.svg.find_text("Two lines"));
    EXPECT_TRUE(d.svg.find_text("line 2"));
    // A complex matrix of one row and three columns: its real and imaginary
    // parts are two lines; numbers may be followed by text and preceded by
    // empty lines, as the suite's readers take them.
    d = draw(crlf("2\n3\n\n1.0 real\n2\n3\n-1\n-2\n-3E0\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    EXPECT_EQ(d.svg.polylines().size(), 2u);
}

TEST(Dat2Svg, CurveRecordsAndDirectives) {
    // Curve records -1, -2 and -3 in front of point counts, as the polar
    // plots have them; dotted lines in front of every point; an empty curve
    // with its dotted line, as Xy2Circ writes one.
    auto d = draw(
        crlf("3\n-1\n1\n1\nfirst\n-2\n-3\n1\n2\ny\nn\n0\n0\n1\n1\n"
             "0\ny\nn\ndotted 170\n"
             "-3\n1\n3\ny\nn\ndotted 204\n0\n1\ndotted 204\n1\ndotted 204\n0\n0.5\n0.5\n2\n2\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    auto lines = d.svg.polylines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[1].size(), 3u);
    EXPECT_TRUE(d.svg.find_text("first"));
    auto groups = d.svg.curve_groups();  // none for the empty curve
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_NE(groups[1].find("stroke-dasharray=\"6 6\""), std::string::npos) << groups[1];
    // 10000001: a dash of two bits, begun one bit early.
    d = draw(crlf("1\n2\ny\nn\ndotted 129\n0\n0\n1\n1\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    groups = d.svg.curve_groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_NE(groups[0].find("stroke-dasharray=\"6 18\" stroke-dashoffset=\"3\""),
              std::string::npos)
        << groups[0];
    // A third directive line in a row is taken for the number.
    d = draw(crlf("1\n1\ny\nn\ndotted 1\ndotted 2\ndotted 3\n0\n"));
    EXPECT_EQ(d.run.exit_code, 106);
}

TEST(Dat2Svg, OddCurves) {
    // An empty curve, a curve of one point (a dot), a curve of two.
    auto d = draw(crlf("3\n0\ny\nn\n1\ny\nn\n3\n4\n2\ny\nn\n0\n0\n1\n1\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    EXPECT_EQ(d.svg.polylines().size(), 1u);
    auto dots = d.svg.dots();
    ASSERT_EQ(dots.size(), 1u);
    // Nothing to draw: the frame and the titles still.
    d = draw(crlf("-1\nEmpty\nnothing here\n1\n0\ny\nn\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    EXPECT_EQ(d.svg.polylines().size(), 0u);
    EXPECT_GT(d.svg.frame().width, 0);
    EXPECT_TRUE(d.svg.find_text("Empty"));
    EXPECT_TRUE(d.svg.find_text("nothing here"));
}

TEST(Dat2Svg, EqualScaleKeepsShapes) {
    // A rectangle twice as wide as high.
    const std::string rectangle = crlf("1\n5\ny\nn\n0\n0\n2\n0\n2\n1\n0\n1\n0\n0\n");
    auto size = [](const Drawing& d) {
        auto line = d.svg.polylines().at(0);
        return Point{line[1].x - line[0].x, line[1].y - line[2].y};
    };
    Point plain = size(draw(rectangle, {"in"}));
    Point equal = size(draw(rectangle, {"in", "/e"}));
    EXPECT_GT(std::fabs(plain.x / plain.y - 2), 0.3);  // stretched to the frame without it
    EXPECT_NEAR(equal.x / equal.y, 2, 0.01);
    Point wide = size(draw(rectangle, {"in", "/E", "/s", "1000x300"}));
    EXPECT_NEAR(wide.x / wide.y, 2, 0.01);
}

// A scatter file of one curve of n points from f.
template <typename F>
std::string long_curve(int n, F f) {
    std::string file = crlf("1\n" + std::to_string(n) + "\ny\nn\n");
    char line[64];
    for (int i = 0; i < n; ++i) {
        Point p = f(i);
        std::snprintf(line, sizeof line, "%.9g\r\n%.9g\r\n", p.x, p.y);
        file += line;
    }
    return file;
}

TEST(Dat2Svg, LongCurvesAreMergedWithinPixelsKeepingTheExtremes) {
    constexpr int kPoints = 100000;
    constexpr double kPi = 3.14159265358979;
    struct Case {
        const char* shape;
        std::function<Point(int)> f;
    } cases[] = {
        // A noisy series with one spike up and one down.
        {"series",
         [](int i) {
             double y = std::sin(i * 0.001) + 0.3 * std::sin(i * 7.3);
             return Point{i * 1.0, i == 31337 ? 5.0 : i == 77777 ? -5.0 : y};
         }},
        // Three laps round a circle: x goes back and forth.
        {"circle",
         [](int i) {
             double a = 2 * kPi * 3 * i / kPoints;
             return Point{std::cos(a), std::sin(a)};
         }},
    };
    for (const Case& c : cases) {
        auto d = draw(long_curve(kPoints, c.f), {"in", "/e"});
        ASSERT_EQ(d.run.exit_code, 0) << c.shape << d.run.screen;
        auto lines = d.svg.polylines();
        ASSERT_EQ(lines.size(), 1u) << c.shape;
        EXPECT_LT(lines[0].size(), 6000u) << c.shape;
        EXPECT_LT(d.svg.text.size(), 100000u) << c.shape;
        // The extremes of the data are vertices: they touch the data range,
        // which lies a margin inside the frame.
        double x_min = 1e9, x_max = -1e9, y_min = 1e9, y_max = -1e9;
        for (Point p : lines[0]) {
            x_min = std::min(x_min, p.x), x_max = std::max(x_max, p.x);
            y_min = std::min(y_min, p.y), y_max = std::max(y_max, p.y);
        }
        auto f = d.svg.frame();
        double margin_x = (x_min - f.x), margin_y = (y_min - f.y);
        EXPECT_NEAR(f.x + f.width - x_max, margin_x, 0.15) << c.shape;
        EXPECT_NEAR(f.y + f.height - y_max, margin_y, 0.15) << c.shape;
    }
}

TEST(Dat2Svg, MemoryStaysFlatOnALongFile) {
    testkit::TempDir dir;
    auto write = [&](const std::string& name, int n) {
        std::FILE* out = std::fopen((dir / name).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fprintf(out, "1\r\n%d\r\n", n);
        for (int i = 0; i < n; ++i)
            std::fprintf(out, "%.6f\r\n", std::sin(i * 0.0001) * 1000 + (i % 17));
        std::fclose(out);
    };
    write("small.dat", 10000);
    write("big.dat", 1000000);
    auto peak = [&](const std::string& name) {
        auto run = testkit::run("Dat2Svg", {name}, "", dir.path(), 120);
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        rusage usage;
        getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_maxrss;  // KiB, the largest of the children so far
    };
    long small = peak("small");
    long big = peak("big");
    EXPECT_LT(big - small, 4096) << "peak KiB: " << small << " and " << big;
    EXPECT_LT(std::filesystem::file_size(dir / "big.svg"), 400000u);
}

TEST(Dat2Svg, BinaryForm) {
    // Raw_Demo's example: its titles and two lines of five items.
    testkit::TempDir dir;
    ASSERT_EQ(testkit::run("Raw_Demo", {}, "", dir.path()).exit_code, 0);
    auto run = testkit::run("Dat2Svg", {"Raw_Demo"}, "", dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.screen;
    Svg svg{dir.read("Raw_Demo.svg")};
    auto lines = svg.polylines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 5u);
    EXPECT_TRUE(svg.find_text("Binary data file: example data"));
    EXPECT_TRUE(svg.find_text("(This label is included in the data file)"));
    // Line 2 is twice line 1: with y = 0 at the bottom of the ticks, item 1
    // of line 2 (2.0) lies under the tick 2.0.
    auto two = svg.find_text("2.0");
    ASSERT_TRUE(two);
    EXPECT_NEAR(lines[1][0].y, two->y - 4, 0.1);

    // A NaN and an infinity break the line and are left out of the ranges,
    // with one warning for the file; a stretch of one point is a dot.
    const float nan = std::numeric_limits<float>::quiet_NaN(),
                inf = std::numeric_limits<float>::infinity();
    std::string file = binary_record(2) + binary_record(5);
    for (float v : {1.f, 2.f, nan, 3.f, 4.f}) file += binary_record(v);
    for (float v : {1.f, inf, 2.f, -inf, 3.f}) file += binary_record(v);
    dir.write("odd.dat", file);
    run = testkit::run("Dat2Svg", {"odd"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen,
              "Warning: odd.dat holds values that are not finite numbers; they are left out.\r\n");
    svg = {dir.read("odd.svg")};
    EXPECT_EQ(svg.polylines().size(), 2u);
    EXPECT_EQ(svg.dots().size(), 3u);
    EXPECT_EQ(svg.count("NaN") + svg.count("nan") + svg.count("inf"), 0u);
    EXPECT_TRUE(svg.find_text("4.0"));  // the range ends at 4, not at infinity

    // Line counts whose records hold no zero byte in front are binary too.
    for (int count : {257, 1001, 30000000}) {
        int points = count < 10000 ? 1 : 0;
        file = binary_record(static_cast<float>(count)) + binary_record(static_cast<float>(points));
        for (int i = 0; i < count * points; ++i) file += binary_record(static_cast<float>(i));
        dir.write("many.dat", file);
        run = testkit::run("Dat2Svg", {"many"}, "", dir.path());
        ASSERT_EQ(run.exit_code, 0) << count << run.screen;
        EXPECT_EQ(Svg{dir.read("many.svg")}.dots().size(),
                  static_cast<std::size_t>(count * points));
    }

    // A file that begins with a skip block (-5) is known as binary all the
    // same.
    auto skipping = draw(binary_record(-5) + binary_text_records("skipped") +
                         binary_text_records("End") + binary_record(1) + binary_record(3) +
                         binary_record(1) + binary_record(3) + binary_record(2));
    ASSERT_EQ(skipping.run.exit_code, 0) << skipping.run.screen;
    ASSERT_EQ(skipping.svg.polylines().size(), 1u);
    EXPECT_EQ(skipping.svg.polylines()[0].size(), 3u);

    // A binary scatter file: the flag lines are texts.
    file = binary_record(1) + binary_record(-1) + binary_record(1) + binary_record(1) +
           binary_text_records("here") + binary_record(3) + binary_text_records("y") +
           binary_text_records("n");
    for (float v : {0.f, 0.f, 1.f, 1.f, 2.f, 0.f}) file += binary_record(v);
    dir.write("scatter.dat", file);
    run = testkit::run("Dat2Svg", {"scatter"}, "", dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.screen;
    svg = {dir.read("scatter.svg")};
    ASSERT_EQ(svg.polylines().size(), 1u);
    EXPECT_EQ(svg.polylines()[0].size(), 3u);
    EXPECT_TRUE(svg.find_text("here"));
}

TEST(Dat2Svg, NamesAndReplacement) {
    testkit::TempDir dir;
    dir.write("curves.dat", three_curves);
    dir.write("curves.svg", "an older picture");
    auto run = testkit::run("Dat2Svg", {"curves"}, "", dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_TRUE(dir.read("curves.svg").starts_with("<?xml"));
    run = testkit::run("Dat2Svg", {"curves.dat", "picture", "/s", "300x200"}, "", dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_NE(dir.read("picture.svg").find("viewBox=\"0 0 300 200\""), std::string::npos);
    // A path that begins with a slash and holds another is a file, not an option.
    run =
        testkit::run("Dat2Svg", {"curves", dir.path() + "/absolute", "/S640X480"}, "", dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_NE(dir.read("absolute.svg").find("viewBox=\"0 0 640 480\""), std::string::npos);
    std::filesystem::remove(dir.path() + "/absolute.svg");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"curves.dat", "curves.svg", "picture.svg"}));
}

TEST(Dat2Svg, ErrorsLeaveThePictureAsItWas) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> args;
        int code;
        const char* screen;
        const char* directory = nullptr;  // made in the folder before the run
    } cases[] = {
        {"same file",
         three_curves,
         {"in", "in.dat"},
         1,
         "Error: the input file cannot be the same as the output file.\r\n"},
        {"line count 0",
         crlf("-1\nt\nu\n0\n5\n"),
         {"in"},
         1,
         "The data file contains erroneous information; the number of lines is less\r\n"
         "than 1, and is not a valid plot file \"flag\".\r\n"},
        {"not a number",
         crlf("1\n3\n1.5\nabc\n2\n"),
         {"in"},
         106,
         "Runtime error 106 at reading in.dat.\r\n"},
        {"not a count",
         crlf("2\n1\ny\nn\n0\n0\nx1\ny\nn\n"),
         {"in"},
         106,
         "Runtime error 106 at reading in.dat.\r\n"},
        {"inside a curve",
         crlf("1\n3\ny\nn\n0\n0\n1\n1\n2\n"),
         {"in"},
         1,
         "Error: in.dat ends inside curve 1, after 2 of its 3 points.\r\n"},
        {"before a curve",
         crlf("2\n1\ny\nn\n0\n0\n"),
         {"in"},
         1,
         "Error: in.dat ends before curve 2 of its 2 curves.\r\n"},
        {"inside a line",
         crlf("2\n3\n1\n2\n3\n4\n"),
         {"in"},
         1,
         "Error: in.dat ends inside line 2, after 1 of its 3 items.\r\n"},
        {"negative count",
         crlf("1\n-4\ny\nn\n"),
         {"in"},
         1,
         "Error: curve 1 of in.dat has the point count -4.\r\n"},
        {"missing input", "", {"none"}, 2, "Runtime error 2 at opening none.dat.\r\n"},
        {"no such directory",
         three_curves,
         {"in", "no/such.svg"},
         3,
         "Runtime error 3 at creating no/such.svg.\r\n"},
        {"bad size",
         three_curves,
         {"in", "/s", "10x10"},
         1,
         "Error: the picture size \"10x10\" is not valid; give it as WIDTHxHEIGHT, from 200x150 to 20000x20000.\r\n"},
        {"bad size glued to /s",
         three_curves,
         {"in", "/s99x99"},
         1,
         "Error: the picture size \"99x99\" is not valid; give it as WIDTHxHEIGHT, from 200x150 to 20000x20000.\r\n"},
        {"unknown option",
         three_curves,
         {"in", "/q"},
         1,
         "Error: the parameter /q is not understood.\r\n"},
        {"a word after /e",
         three_curves,
         {"in", "/equal"},
         1,
         "Error: the parameter /equal is not understood.\r\n"},
        {"a word after /s",
         three_curves,
         {"in", "out", "/scale"},
         1,
         "Error: the parameter /scale is not understood.\r\n"},
        {"a directory of the output's name",
         three_curves,
         {"in", "pictures"},
         5,
         "Runtime error 5 at creating pictures.svg.\r\n",
         "pictures.svg"},
    };
    for (const Case& c : cases) {
        testkit::TempDir dir;
        if (!c.file.empty()) dir.write("in.dat", c.file);
        dir.write("in.svg", "an older picture");
        if (c.directory) std::filesystem::create_directory(dir.path() + "/" + c.directory);
        auto run = testkit::run("Dat2Svg", c.args, "", dir.path());
        EXPECT_EQ(run.exit_code, c.code) << c.what;
        EXPECT_EQ(run.screen, c.screen) << c.what;
        EXPECT_EQ(dir.read("in.svg"), "an older picture") << c.what;
        std::size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            files += e.is_regular_file();
        EXPECT_EQ(files, c.file.empty() ? 1u : 2u) << c.what;  // nothing left behind
    }
}

TEST(Dat2Svg, InputThatComesOnceIsRefusedAtOnce) {
    testkit::TempDir dir;
    ASSERT_EQ(mkfifo((dir.path() + "/pipe.dat").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir.path() + "/device.dat");
    for (const std::string name : {"pipe.dat", "device.dat"}) {
        // No writer ever opens the pipe: a program that opened it would wait.
        auto run = testkit::run("Dat2Svg", {name, "out"}, "", dir.path(), 5);
        EXPECT_EQ(run.exit_code, 1) << name;
        EXPECT_EQ(run.screen, "Error: " + name +
                                  " is a pipe or a device, which cannot be read twice; give a "
                                  "file.\r\n")
            << name;
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out.svg")) << name;
    }
}

TEST(Dat2Svg, AFailedWriteLeavesNothingBehind) {
    testkit::TempDir dir;
    dir.write("in.dat", long_curve(20000, [](int i) {
                  return Point{std::sin(i * 0.37), std::cos(i * 0.11)};
              }));
    dir.write("in.svg", "an older picture");
    // A file-size limit that the picture exceeds: the write fails with 101.
    auto run = testkit::run_in_child(
        [&] {
            signal(SIGXFSZ, SIG_IGN);  // so that the write fails instead
            rlimit limit{20000, 20000};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string program = testkit::program("Dat2Svg");
            ASSERT_EQ(chdir(dir.path().c_str()), 0);
            execl(program.c_str(), program.c_str(), "in", static_cast<char*>(nullptr));
        },
        "");
    EXPECT_EQ(run.exit_code, 101);
    EXPECT_EQ(run.screen, "Runtime error 101 at writing in.svg.\r\n");
    EXPECT_EQ(dir.read("in.svg"), "an older picture");
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2u);
}

// A polar plot as Xy2Circ writes one: its grid of 36 radial lines and 3
// circles is drawn first, thin and grey with grey labels, then the data
// curves in colour, with a legend of the data curves alone and no frame.
TEST(Dat2Svg, PolarPlotsOnTheirGrid) {
    testkit::TempDir dir;
    std::string points = "2\ny\nn\n";  // two curves of (angle, amplitude)
    for (int curve = 1; curve <= 2; ++curve) {
        if (curve == 2) points += "37\ny\nn\n";
        for (int a = 0; a <= 360; a += 10)
            points += std::to_string(a) + "\n" +
                      std::to_string(0.2 + 0.8 * std::pow(std::cos(a * M_PI / 360), 2 * curve)) +
                      "\n";
    }
    dir.write("points.dat", crlf(points.substr(0, 2) + "37\n" + points.substr(2)));
    ASSERT_EQ(
        testkit::run("Xy2Circ", {"points", "polar", "2", "-30", "3", "10", "/deg"}, "", dir.path())
            .exit_code,
        0);
    ASSERT_EQ(testkit::run("Dat2Svg", {"polar"}, "", dir.path()).exit_code, 0);
    Svg svg{dir.read("polar.svg")};
    auto groups = svg.curve_groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], "<g stroke=\"#C8C8C8\" stroke-width=\"0.8\">");  // first, thin
    EXPECT_EQ(groups[1], "<g stroke=\"" + std::string(curve_colour(1)) + "\">");
    EXPECT_NE(groups[2].find(std::string(curve_colour(2))), std::string::npos);
    // The grid's 36 lines and 3 circles before the 2 data curves.
    auto lines = svg.polylines();
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0].size(), 2u);
    EXPECT_GT(lines[40].size(), 10u);
    for (const char* label : {"0", "90", "330", "-20.0", "0.0"}) {
        std::size_t at = svg.text.find(">" + std::string(label) + "</text>");
        ASSERT_NE(at, std::string::npos) << label;
        EXPECT_NE(svg.text.rfind("<text", at), std::string::npos);
        EXPECT_NE(svg.text.substr(svg.text.rfind("<text", at), at - svg.text.rfind("<text", at))
                      .find("fill=\"#707070\""),
                  std::string::npos)
            << label;
    }
    EXPECT_TRUE(svg.find_text("curve 1"));
    EXPECT_TRUE(svg.find_text("curve 2"));
    EXPECT_FALSE(svg.find_text("curve 3"));
    EXPECT_EQ(svg.count("<rect x="), 0u);     // no Cartesian frame, no ticks
    EXPECT_EQ(svg.count("<path d=\"M"), 2u);  // the two legend lines
    // One scale: the circle of radius 30 is as wide as it is high.
    const auto& outer = lines[38];
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const Point& p : outer) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_NEAR(right - left, bottom - top, 1.0);

    // A grid with its last radial line and its circles cut off is no polar
    // grid: the file is drawn as curves in a frame.
    std::string file = dir.read("polar.dat");
    const std::string radial = "\r\n2\r\ny\r\nn\r\n", records = "\r\n-2\r\n-3\r\n1";
    std::size_t at = 0;
    for (int k = 0; k < 36; ++k) at = file.find(radial, at + 1);
    ASSERT_EQ(file.substr(0, 4), "41\r\n");
    ASSERT_EQ(file.substr(at - records.size(), records.size()), records);
    dir.write("cut.dat", "37" + file.substr(2, at - records.size() - 2) + "\r\n");
    auto run = testkit::run("Dat2Svg", {"cut"}, "", dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.screen;
    svg = {dir.read("cut.svg")};
    EXPECT_EQ(svg.count("<rect x="), 1u);
    EXPECT_EQ(svg.count("#C8C8C8"), 0u);
    EXPECT_TRUE(svg.find_text("curve 37"));
}

// Vec_Grid's arrow fields: every arrow in one colour (a zero element a dot of
// that colour), at one scale on both axes, without a legend.
TEST(Dat2Svg, ArrowFieldsInOneColour) {
    testkit::TempDir dir;
    // A 2 x 2 matrix (square, so that Vec_Grid's arrows keep their lengths
    // at one scale): real parts, then imaginary parts of each row.
    dir.write("matrix.dat", crlf("4\n2\n1\n0\n0\n1\n-1\n0\n0\n0\n"));
    ASSERT_EQ(testkit::run("Vec_Grid", {"matrix", "arrows"}, "", dir.path()).exit_code, 0);
    ASSERT_EQ(testkit::run("Dat2Svg", {"arrows"}, "", dir.path()).exit_code, 0);
    Svg svg{dir.read("arrows.svg")};
    auto groups = svg.curve_groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], "<g stroke=\"" + std::string(curve_colour(1)) + "\">");
    auto lines = svg.polylines();  // (1, 0), (0, 1), (-1, 0), and a dot for 0
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(svg.dots().size(), 1u);
    EXPECT_NE(svg.text.find("<circle cx=\""), std::string::npos);
    EXPECT_NE(svg.text.find("fill=\"" + std::string(curve_colour(1)) + "\""), std::string::npos);
    EXPECT_FALSE(svg.find_text("curve 1"));
    // The arrows (1, 0), (0, 1), (-1, 0) are equally long in pixels.
    auto length = [](const std::vector<Point>& arrow) {
        return std::hypot(arrow[1].x - arrow[0].x, arrow[1].y - arrow[0].y);
    };
    EXPECT_NEAR(length(lines[0]), length(lines[1]), 0.3);
    EXPECT_NEAR(length(lines[0]), length(lines[2]), 0.3);
    // Five points that are no arrow: curves in their own colours.
    Drawing d =
        draw(crlf("2\n5\ny\nn\n0\n0\n1\n1\n2\n0\n3\n1\n4\n0\n"
                  "5\ny\nn\n0\n1\n1\n2\n2\n1\n3\n2\n4\n1\n"));
    EXPECT_EQ(d.svg.curve_groups().size(), 2u);
    EXPECT_TRUE(d.svg.find_text("curve 2"));
}

// Logarithmic axes: decades as powers of ten, values at or below zero left
// out with one warning, a line broken there.
TEST(Dat2Svg, LogarithmicAxes) {
    Drawing d = draw(crlf("1\n6\n0.5\n5\n0\n50\n500\n-3\n"), {"in", "/LY"});
    ASSERT_EQ(d.run.exit_code, 0);
    EXPECT_EQ(d.run.screen,
              "Warning: 2 values at or below zero are left out of the logarithmic axis.\r\n");
    auto f = d.svg.frame();
    std::vector<std::string> y_ticks;
    for (const auto& t : d.svg.texts())
        if (t.x < f.x) y_ticks.push_back(t.content);
    EXPECT_EQ(y_ticks, (std::vector<std::string>{"10⁻¹", "10⁰", "10¹", "10²", "10³"}));
    auto lines = d.svg.polylines();
    ASSERT_EQ(lines.size(), 2u);  // 0.5 and 5, then 50 and 500
    auto decade = [&](const std::string& tick) { return d.svg.find_text(tick)->y; };
    double per_decade = decade("10¹") - decade("10²");
    EXPECT_NEAR(decade("10²") - decade("10³"), per_decade, 0.15);
    EXPECT_NEAR(lines[0][1].y, decade("10⁰") - 4 - 0.699 * per_decade, 0.3);

    // Both axes: a scatter curve along y = x.
    d = draw(crlf("1\n3\ny\nn\n1\n1\n100\n100\n10000\n10000\n"), {"in", "/lx", "/ly"});
    ASSERT_EQ(d.run.exit_code, 0);
    EXPECT_EQ(d.run.screen, "");
    ASSERT_EQ(d.svg.polylines().size(), 1u);
    auto p = d.svg.polylines()[0];
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[1].x - p[0].x, p[2].x - p[1].x, 0.15);
    EXPECT_NEAR(p[1].y - p[0].y, p[2].y - p[1].y, 0.15);
    EXPECT_TRUE(d.svg.find_text("10⁴"));
}

// /g: light lines at every tick, under the curves; none without it.
TEST(Dat2Svg, GridLinesOnRequest) {
    Drawing d = draw(three_curves, {"in", "/g"});
    ASSERT_EQ(d.run.exit_code, 0);
    std::size_t at = d.svg.text.find("stroke=\"#E2E2E2\"");
    ASSERT_NE(at, std::string::npos);
    std::string path = d.svg.text.substr(d.svg.text.rfind("<path", at), at);
    path = path.substr(0, path.find('>'));
    // Six ticks 0 to 10 on each axis: a vertical and a horizontal line each.
    EXPECT_EQ(std::count(path.begin(), path.end(), 'V'), 6);
    EXPECT_EQ(std::count(path.begin(), path.end(), 'H'), 6);
    EXPECT_LT(at, d.svg.text.find("<g stroke="));
    EXPECT_EQ(draw(three_curves).svg.count("#E2E2E2"), 0u);
}

// The palette: eight colours, each at least 3:1 against white; with the
// dashes of the later rounds, 32 curves are drawn in 32 different ways, and
// a curve's own pattern is kept.
TEST(Dat2Svg, PaletteContrastAndRounds) {
    auto luminance = [](std::string_view hex) {
        double sum = 0;
        const double weight[] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            double c = std::stoi(std::string(hex.substr(1 + 2 * i, 2)), nullptr, 16) / 255.0;
            c = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            sum += weight[i] * c;
        }
        return sum;
    };
    std::set<std::string_view> colours;
    for (std::int32_t n = 1; n <= kPaletteSize; ++n) {
        double contrast = 1.05 / (luminance(curve_colour(n)) + 0.05);
        EXPECT_GE(contrast, 3.0) << curve_colour(n);
        colours.insert(curve_colour(n));
    }
    EXPECT_EQ(colours.size(), 8u);
    std::set<std::pair<std::string_view, int>> looks;
    for (std::int32_t n = 1; n <= 32; ++n) looks.insert({curve_colour(n), curve_pattern(n, 255)});
    EXPECT_EQ(looks.size(), 32u);
    EXPECT_EQ(curve_pattern(9, 170), 170);
    EXPECT_EQ(curve_pattern(1, 255), 255);
}

// Values near the ends of the double range: each is drawn inside the frame,
// in a range with at least two ticks of finite values.
// in a range whose ticks are finite numbers on both sides of it.
TEST(Dat2Svg, ValuesNearTheEndsOfTheDoubleRange) {
    for (const char* file : {
             "1\n1\n9E-324\n",
             "1\n3\n1E-310\n2E-310\n3E-310\n",
             "1\n1\n1.7E308\n",
             "1\n1\n-1.79E308\n",
             "1\n2\n1E308\n-1E308\n",
             "2\n1\ny\nn\n-1.7E308\n1.7E308\n1\ny\nn\n1.7E308\n-1.7E308\n",
         }) {
        Drawing d = draw(crlf(file));
        ASSERT_EQ(d.run.exit_code, 0) << file << d.run.screen;
        Svg::Box box = d.svg.frame();
        std::vector<Point> points = d.svg.dots();
        for (const auto& line : d.svg.polylines())
            points.insert(points.end(), line.begin(), line.end());
        ASSERT_FALSE(points.empty()) << file;
        for (const Point& p : points) {
            EXPECT_GE(p.x, box.x) << file;
            EXPECT_LE(p.x, box.x + box.width) << file;
            EXPECT_GE(p.y, box.y) << file;
            EXPECT_LE(p.y, box.y + box.height) << file;
        }
        // At least two y ticks, finite values.
        int y_ticks = 0;
        for (const Svg::Text& t : d.svg.texts()) {
            if (t.x >= box.x) continue;  // left of the frame: the y tick labels
            ++y_ticks;
            EXPECT_TRUE(std::isfinite(std::stod(t.content))) << file << t.content;
        }
        EXPECT_GE(y_ticks, 2) << file;
        EXPECT_EQ(d.svg.count("-nan") + d.svg.count("inf") + d.svg.count("\"-"), 0u) << file;
    }
}

// Curves without points cost nothing: a count of lines far beyond what the
// file holds gives the frame at once, without a group for each line.
TEST(Dat2Svg, CurvesWithoutPointsCostNothing) {
    for (const char* file : {"3000000", "2147483640", "2147483640\r\n0\r\n"}) {
        Drawing d = draw(file);
        ASSERT_EQ(d.run.exit_code, 0) << file << d.run.screen;
        EXPECT_LT(d.svg.text.size(), 10000u) << file;
        EXPECT_TRUE(d.svg.curve_groups().empty()) << file;
    }
    Drawing d = draw(crlf("3\n0\ny\nn\n0\ny\nn\n1\ny\nn\n1\n1\n"));
    ASSERT_EQ(d.run.exit_code, 0) << d.run.screen;
    EXPECT_EQ(d.svg.curve_groups().size(), 1u);
}

TEST(Dat2Svg, TicksAtOneTwoFiveSteps) {
    struct Case {
        double span, target, step;
    } cases[] = {{10.8, 7, 2},   {1, 10, 0.1},    {0.37, 4, 0.1},
                 {1234, 8, 200}, {3e-7, 5, 1e-7}, {90, 3, 50}};
    for (const Case& c : cases)
        EXPECT_NEAR(nice_step(c.span, c.target), c.step, c.step * 1e-9) << c.span;
}

// The labels of one axis are all in one form: fixed with the decimals of the
// step, or mantissas to one power of ten shown once, or decades.
TEST(Dat2Svg, OneNumberFormPerAxis) {
    struct Case {
        Axis axis;
        std::vector<std::string> texts;
        std::string exponent;
    } cases[] = {
        {{-0.05, 0.35, 0.1}, {"0.0", "0.1", "0.2", "0.3"}, ""},
        {{-2.2, 1.1, 1}, {"-2", "-1", "0", "1"}, ""},
        {{-1.2, 0.1, 0.5}, {"-1.0", "-0.5", "0.0"}, ""},
        {{400, 2100, 500}, {"500", "1000", "1500", "2000"}, ""},
        {{7.9e6, 1.21e7, 1e6}, {"0.8", "0.9", "1.0", "1.1", "1.2"}, "×10⁷"},
        {{-1e-5, 6.5e-5, 2e-5}, {"0", "2", "4", "6"}, "×10⁻⁵"},
        {{1.23456e7, 1.23458e7, 1e2}, {"1.23456", "1.23457", "1.23458"}, "×10⁷"},
        {{-1, 2, 1, true}, {"10⁻¹", "10⁰", "10¹", "10²"}, ""},
    };
    for (const Case& c : cases) {
        TickLabels labels = tick_labels(c.axis);
        EXPECT_EQ(labels.texts, c.texts) << c.axis.lo;
        EXPECT_EQ(labels.exponent_text, c.exponent) << c.axis.lo;
    }
    // In a picture: the y axis from 8 to 12 million, in one form, and the
    // power of ten once.
    Drawing d = draw(crlf("1\n3\n8000000\n10000000\n12000000\n"));
    ASSERT_EQ(d.run.exit_code, 0);
    auto f = d.svg.frame();
    std::size_t y_ticks = 0;
    for (const auto& t : d.svg.texts())
        if (t.x < f.x) {
            ++y_ticks;
            EXPECT_TRUE(std::regex_match(t.content, std::regex("[0-9]\\.[0-9]+"))) << t.content;
        }
    EXPECT_GE(y_ticks, 2u);
    EXPECT_EQ(d.svg.count(">×10⁷<"), 1u);
}

// A small picture has room for few ticks, but every axis still shows two
// values, so that its scale can be read (the demo's polar plot at /s 400x400
// /e showed only the 0 of its x axis).
TEST(Dat2Svg, EveryAxisShowsAtLeastTwoTicks) {
    struct Case {
        Range x, y;
        FrameLayout layout;
    } cases[] = {
        {{-35.5, 35.5}, {-35.5, 35.5}, {400, 400, true, 0, false}},
        {{0.3, 1.3}, {0.3, 1.3}, {200, 150, false, 0, false}},
        {{1, 5}, {0.2, 2}, {400, 300, false, 2, true}},
        {{-7, 1e6}, {0.001, 0.0021}, {250, 200, true, 1, false}},
    };
    for (const Case& c : cases) {
        Frame f = make_frame(c.x, c.y, c.layout);
        for (const Axis* a : {&f.x, &f.y}) {
            std::vector<double> values = ticks(*a);
            EXPECT_GE(values.size(), 2u) << c.layout.width << "x" << c.layout.height << " step "
                                         << a->step << " from " << a->lo << " to " << a->hi;
            for (double v : values) {
                EXPECT_GE(v, a->lo);
                EXPECT_LE(v, a->hi);
            }
        }
    }
}

}  // namespace
