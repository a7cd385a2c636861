// The line editor, the key pairs and the overwrite question, with keys given
// to the keyboard in-process and the screen model inspected.
#include <gtest/gtest.h>

#include "common/lineedit.h"
#include "common/platform/screen.h"
#include "tests/kit/testkit.h"

namespace {

// Extended keys as the keyboard delivers them from a script.
const std::string home("\0G", 2), left("\0K", 2), right("\0M", 2), end("\0O", 2), ins("\0R", 2),
    del("\0S", 2), f1("\0;", 2), f2("\0<", 2), up("\0H", 2);

class LineEditTest : public testkit::ScreenFixture {
protected:
    // Row y without its trailing blanks.
    static std::string row(int y) {
        std::string s = ScreenFixture::row(y);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    // Everything written so far.
    const std::string& output() {
        screen::flush();
        return sent;
    }
};

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct EditCase {
    const char* what;
    std::string keys;
    std::string result;
    std::string shown;  // row 1 afterwards
};

TEST_F(LineEditTest, EditsTheDefaultInPlace) {
    const EditCase cases[] = {
        {"Enter at once", "\r", "DATA.CMP", "Name: DATA.CMP"},
        {"Esc at once", "\x1b", "DATA.CMP", "Name: DATA.CMP"},
        {"End, three Backspaces, PIC", end + "\b\b\bPIC\r", "DATA.PIC", "Name: DATA.PIC"},
        {"overwrite in the middle", right + right + "XY\r", "DAXY.CMP", "Name: DAXY.CMP"},
        {"insert in the middle", right + right + ins + "XY\r", "DAXYTA.CMP", "Name: DAXYTA.CMP"},
        {"insert, then overwrite again", ins + "X" + ins + "Y\r", "XYATA.CMP", "Name: XYATA.CMP"},
        {"Left at the first character", left + "X\r", "XATA.CMP", "Name: XATA.CMP"},
        {"Right after the last character", end + right + "X\r", "DATA.CMPX", "Name: DATA.CMPX"},
        {"Home after moving", end + home + "Z\r", "ZATA.CMP", "Name: ZATA.CMP"},
        {"Del at the start and at the end", del + end + del + "\r", "ATA.CMP", "Name: ATA.CMP"},
        {"Backspace at the start does nothing", "\bQ\r", "QATA.CMP", "Name: QATA.CMP"},
        {"unknown extended keys first and later", f1 + "X" + f2 + up + "Y\r", "XYTA.CMP",
         "Name: XYTA.CMP"},
        {"Ctrl-Q as the first key", "\x11", "DATA.CMP", "Name: DATA.CMP"},
        {"Ctrl-X as the first key", "\x18", "DATA.CMP", "Name: DATA.CMP"},
        {"Ctrl-Q later takes the edit", "Z\x11", "ZATA.CMP", "Name: ZATA.CMP"},
        {"Ctrl-X later takes the edit", "Z\x18", "ZATA.CMP", "Name: ZATA.CMP"},
        {"Esc later abandons it, the typing stays shown", "ZZ\x1b", "DATA.CMP", "Name: ZZTA.CMP"},
        {"keys typed ahead all arrive", "abG\r", "abGA.CMP", "Name: abGA.CMP"},
        // The terminal's sequences for the same keys.
        {"terminal Right and Left", "\x1b[C\x1b[C\x1b[C\x1b[DX\r", "DAXA.CMP", "Name: DAXA.CMP"},
        {"terminal End, Left, Del, Home, Ins", "\x1bOF\x1bOD\x1b[3~\x1bOH\x1b[2~Z\r", "ZDATA.CM",
         "Name: ZDATA.CM"},
        {"terminal Home and End in their other forms", "\x1b[4~\x1b[1~X\x1b[8~\x1b[7~\x1bOCY\r",
         "XYTA.CMP", "Name: XYTA.CMP"},
        {"Ctrl-Z first and later is no character",
         "\x1a"
         "Z\x1a"
         "Y\x1a\r",
         "ZYTA.CMP", "Name: ZYTA.CMP"},
    };
    for (const EditCase& c : cases) {
        screen::reset();
        testkit::feed_keys(c.keys);
        std::string line = "DATA.CMP";
        edit_line("Name: ", line);
        EXPECT_EQ(line, c.result) << c.what;
        EXPECT_EQ(row(1), c.shown) << c.what;
    }
}

TEST_F(LineEditTest, CrLfIsOneEnter) {
    // CR LF ends the first edit; the second edit begins with Q.
    for (const std::string first : {"\r\n", "Z\r\n"}) {
        screen::reset();
        testkit::feed_keys(first + "Q\r\n");
        std::string a = "DATA.CMP", b = "DATA.CMP";
        edit_line("Name: ", a);
        edit_line("Name: ", b);
        EXPECT_EQ(a, first.size() == 2 ? "DATA.CMP" : "ZATA.CMP");
        EXPECT_EQ(b, "QATA.CMP");
    }
}

TEST_F(LineEditTest, CursorFollowsTheEdit) {
    testkit::feed_keys(end + "\b\b" + left + "\r");
    std::string line = "DATA.CMP";
    edit_line("Name: ", line);
    EXPECT_EQ(line, "DATA.C");
    EXPECT_EQ(screen::where_x(), 12);  // on the C
    EXPECT_EQ(screen::where_y(), 1);
}

TEST_F(LineEditTest, TheTextNeverGrowsBeyond80Characters) {
    std::string full(80, 'a');
    for (const std::string& keys : {end + "b\r", ins + "b\r"}) {
        screen::reset();
        testkit::feed_keys(keys);
        std::string line = full + "tail beyond the edit";
        edit_line("", line);
        EXPECT_EQ(line, full);
    }
    testkit::feed_keys("b\r");  // overwriting inside a full text is fine
    std::string line = full;
    edit_line("", line);
    std::string overwritten = full;
    overwritten[0] = 'b';
    EXPECT_EQ(line, overwritten);
}

TEST_F(LineEditTest, EditKeysAreOrdinaryKeysAndTheSixEditingKeys) {
    testkit::feed_keys(f1 + up + "x" + std::string("\0S", 2) + std::string("\0\x85", 2) + "\x1b");
    KeyPair k = get_edit_key();
    EXPECT_EQ(k.key, 'x');
    EXPECT_EQ(k.scan, ' ');
    k = get_edit_key();
    EXPECT_EQ(k.key, 27);
    EXPECT_EQ(k.scan, 83);
    k = get_edit_key();  // F11 is dropped; Esc alone is 27 with a blank
    EXPECT_EQ(k.key, 27);
    EXPECT_EQ(k.scan, ' ');
}

TEST_F(LineEditTest, ConfirmOverwrite) {
    testkit::TempDir dir;
    dir.write("old.dat", "x");
    dir.write("other.dat", "x");

    std::string name = dir / "new.dat";  // no such file: nothing asked
    confirm_overwrite(name);
    EXPECT_EQ(name, dir / "new.dat");
    EXPECT_EQ(output(), "");

    name = dir / "old.dat";  // keys other than y and n are not taken
    testkit::feed_keys("q" + f1 + "Y");
    confirm_overwrite(name);
    EXPECT_EQ(name, dir / "old.dat");
    EXPECT_EQ(output(), "\r\n" + name + " already exists; overwrite? (y or n) \r\n\r\n");

    // No, and the same name: asked again; then a name that exists too, then
    // one that does not.
    sent.clear();
    name = dir / "old.dat";
    std::string rename_to_other = end + "\b\b\b\b\b\b\bother.dat\r";
    std::string rename_to_fresh = end + "\b\b\b\b\b\b\b\b\bfresh.dat\r";
    testkit::feed_keys("n\rn" + rename_to_other + "N" + rename_to_fresh);
    confirm_overwrite(name);
    EXPECT_EQ(name, dir / "fresh.dat");
    EXPECT_EQ(occurrences(output(), dir / "old.dat already exists"), 2);
    EXPECT_EQ(occurrences(output(), dir / "other.dat already exists"), 1);
    EXPECT_EQ(occurrences(output(), "Enter a new filename: "), 3 * 2);  // each edit writes it twice
}

}  // namespace
