/*
 * Puts the installer's questions on the screen, one function to a step, and stores the answers in
 * the Settings object that the caller passes from step to step. The small readers at the top turn
 * a typed line into a number, a letter or a text, and the ones with a limited choice ask again
 * until the answer fits. The steps print their menus and go through these readers. Later steps
 * read fields that earlier ones filled in, so their order matters. Nothing is written to a file
 * here.
 */
#include "install/dialogue_steps.h"

#include <initializer_list>

#include "common/dialogue.h"
#include "common/lineedit.h"
#include "common/numtext.h"
#include "common/platform/console.h"
#include "common/platform/files.h"
#include "common/platform/keyboard.h"
#include "common/platform/screen.h"
#include "common/program_help.h"
#include "install/plot_rules.h"

namespace {

constexpr int kBlue = 1, kYellow = 14, kBrightWhite = 15;
constexpr int kScreenWidth = 80;

// Screen elements, 80 characters each: the top and bottom lines of a title
// box, and blanks.
const std::string box_top = "\xD5" + std::string(78, '\xCD') + "\xB8";
const std::string box_bottom = "\xD4" + std::string(78, '\xCD') + "\xBE";
const std::string blanks(kScreenWidth, ' ');
// This is the number of "Special" in the menu of ask_port and has to change with it. The prefix
// below goes in front of a typed command when it is stored, and its eight characters are taken off
// again for editing.
constexpr int kSpecialPort = 6;
constexpr std::string_view kSpecialPrefix = "Special ";

void empty_line() { con::end_line(); }

// --- How answers are read ---

// The first blank-separated word of a line as a 16-bit whole number.
bool first_number(const std::string& line, std::int32_t& value) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    std::size_t end = line.find(' ', start);
    // With no blank after the word, end is npos and substr runs to the end of the line. "  12 abc"
    // gives 12; a line of blanks has already been turned away above.
    std::string_view word = std::string_view(line).substr(start, end - start);
    return parse_integer16(word, value) == 0;
}

// A menu or number answer: the prompt (possibly empty) is written again until
// a line begins with a number.
std::int16_t read_number(std::string_view prompt) {
    for (;;) {
        con::write(prompt);
        std::int32_t value;
        if (first_number(kbd::read_line(), value)) return static_cast<std::int16_t>(value);
    }
}

std::int16_t read_choice(std::string_view prompt, int low, int high) {
    for (;;) {
        std::int16_t value = read_number(prompt);
        if (value >= low && value <= high) return value;
    }
}

// A character answer: the first character of a line; an empty line gives none.
char read_character() {
    std::string line = kbd::read_line();
    return line.empty() ? '\0' : line[0];
}

bool yes_or_no(char c) { return c == 'y' || c == 'Y' || c == 'n' || c == 'N'; }

// Gives the letter back as typed, so a stored answer may be in either case. The zero that stands
// for an empty line is neither y nor n and brings the prompt again.
char read_yes_or_no(std::string_view prompt) {
    for (;;) {
        con::write(prompt);
        char c = read_character();
        if (yes_or_no(c)) return c;
    }
}

std::string read_text() { return cut(kbd::read_line()); }

// "Hit any key": takes the key; at the end of a script the run goes on.
void wait_for_any_key() {
    if (kbd::wait_key()) read_key_pair();
}

// --- The questions ---

void show_printers() {
    con::lines({"  1) Epson", "  2) C. Itoh Prowriter", "  3) HP laserjet", "  4) HP laserjet III",
                "  5) Epson 24 pin dot matrix"});
    empty_line();
}

// The menu number is itself the value stored for the printer. show_bit_map_advice, is_laserjet and
// fixed_density work from that number, so putting the list in another order would change what an
// answer means.
std::int16_t ask_printer() {
    show_printers();
    return read_choice("Enter 1, 2, 3, 4, or 5: ", 1, 5);
}

std::int16_t ask_port() {
    empty_line();
    con::line("What port is this printer connected to?");
    con::lines({"  1) Com1", "  2) Com2", "  3) Lpt1", "  4) Lpt2", "  5) Lpt3", "  6) Special"});
    empty_line();
    return read_choice("Enter choice (1-6): ", 1, 6);
}

// The numbers are those listed by display_color_options. The range is checked before the cast to a
// byte, which would otherwise turn 256 into 0, a valid color.
std::uint8_t ask_color(std::string_view question) {
    screen::clear();
    con::line(question);
    display_color_options();
    for (;;) {
        std::int16_t value = read_number("");
        if (value >= 0 && value <= 15) return static_cast<std::uint8_t>(value);
        con::line("Invalid color value");
    }
}

// Advice on the bit-map size for each printer.
void show_bit_map_advice(int printer) {
    switch (printer) {
    case 1:
        con::lines(
            {"For Epson printers 778 horizontal pixels by 960 vertical pixels is", "recommended."});
        break;
    case 2:
        con::lines(
            {"For the prowriter, 728 vertical pixels by 728 horizontal pixels is", "recommended"});
        break;
    case 5:
        con::lines(
            {"For the Epson 24 pin printer, 1792 horizontal pixels by 1216 vertical pixels is",
             "recommended"});
        break;
    default:
        con::lines({"For the HP laserjet printer, the plot density depends on the amount of",
                    "memory the printer has available for plots.  If the printer has full memory",
                    "then as high as 3000 horizontal pixels by 2000 vertical pixels is allowable",
                    "at 300 dots per inch print density.  Reasonably high resolution plots",
                    "will be produced if you select 1400 by 1100 pixels and 150 dots per inch",
                    "resolution."});
    }
}

// A question that names its recommended value R: BEFORE, R, " recommended", AFTER.
std::string recommended(std::string_view before, int r, std::string_view after) {
    std::string text(before);
    text.append(std::to_string(r)).append(" recommended").append(after);
    return text;
}

void ask_orientation(Settings& s) {
    header_screen("High resolution plot orientation");
    empty_line();
    con::write("What orientation do you want for the high-resolution plots (h or v)? ");
    // A key press, not echoed; an extended key comes with its scan code, so
    // that the scan code is never taken for a key of its own.
    for (;;) {
        KeyPair k = read_key_pair();
        if (k.key == 'h' || k.key == 'H' || k.key == 'v' || k.key == 'V') {
            s.orientation = static_cast<char>(k.key);
            return;
        }
    }
}

// Needs s.hires_printer, which decides both the advice shown and the density. A laserjet user is
// asked until the density is one of the three values; for the other printers it comes from
// fixed_density without a question.
void ask_bit_map(Settings& s) {
    header_screen("High resolution bit-map size specification");
    empty_line();
    con::line("What resolution, in pixels, do you want to use for high resolution plotting?");
    empty_line();
    show_bit_map_advice(s.hires_printer);
    empty_line();
    s.horizontal_pixels = read_number("Enter the number of horizontal pixels: ");
    s.vertical_pixels = read_number("Enter the number of vertical pixels:   ");
    if (is_laserjet(s.hires_printer)) {
        do s.density = read_number("Enter the pixel density (75, 150, or 300): ");
        while (s.density != 75 && s.density != 150 && s.density != 300);
    } else {
        s.density = static_cast<std::int16_t>(fixed_density(s.hires_printer));
    }
}

void ask_font(Settings& s) {
    header_screen("General plot characteristic specification");
    empty_line();
    con::write("Do you want to use a special font for high resolution plots? ");
    // The question above is written without a line end, so the first " (y or n): " completes it. A
    // wrong answer brings back only this part.
    do {
        con::line(" (y or n): ");
        s.special_font = read_character();
    } while (!yes_or_no(s.special_font));
    // Clearing comes before the test, so that after a "no" no file names from an earlier pass stay
    // in the settings.
    s.font_file_name1.clear();
    s.font_file_name2.clear();
    if (has_special_font(s)) {
        con::line("What is the filename of the font to use for the plot label ?");
        s.font_file_name1 = read_text();
        con::line("What is the filename of the font to use for everything else ?");
        s.font_file_name2 = read_text();
    }
}

std::int16_t ask_size(std::string_view question) {
    con::line(question);
    return read_number("");
}

// The recommendation is only shown. An empty line does not accept it but brings the prompt again.
char ask_perspective(std::string_view question, char recommendation) {
    con::line(question);
    return read_yes_or_no(std::string("(y or n; ") + recommendation + " is recommended): ");
}

}  // namespace

void start_screen() { screen::text_background(kBlue); }

std::string header_middle(std::string_view title) {
    // Cut so that the title fits between the box sides.
    title = title.substr(0, kScreenWidth - 2);
    // The blanks and the title must add up to 78: a title of 23 characters gets 27 blanks on the
    // left and 28 on the right, where the odd one goes. Without the cut above, a longer title
    // would make the unsigned subtraction wrap round.
    std::size_t left = (78 - title.size()) / 2;
    std::size_t right = 78 - left - title.size();
    std::string middle(1, '\xB3');
    middle.append(blanks, 0, left).append(title).append(blanks, 0, right).push_back('\xB3');
    return middle;
}

void header_screen(std::string_view title) {
    screen::clear();
    // Each element fills one row exactly, so the rows follow without line ends.
    con::write(box_top);
    con::write(header_middle(title));
    con::write(box_bottom);
    empty_line();
}

void display_color_options() {
    con::lines({" 0  Black", " 1  Blue", " 2  Green", " 3  Cyan", " 4  Red", " 5  Magenta",
                " 6  Brown", " 7  White", " 8  Gray", " 9  Light blue", "10  Light green",
                "11  Light cyan", "12  Pink", "13  Light magenta", "14  Yellow",
                "15  Bright white"});
}

void title_screen() {
    const std::string indent(25, ' ');
    header_screen("Plot Suite Installation");
    // Set after the header, so the box is drawn in the color that was in force before. The bright
    // white chosen further down stays on after the return, and no other step here changes the text
    // color.
    screen::text_color(kYellow);
    empty_line();
    con::line(indent + "Plot Suite graphics tools");
    empty_line();
    screen::text_color(kBrightWhite);
    // Author, first version, last revision, version number.
    const std::string version = "Version " + std::string(suite_version());
    // The last credit is a view into version, so that string must live until the loop is done;
    // building it inside this list would leave the view dangling.
    const std::string_view credits[] = {"Written by the Plot Suite team",
                                        "First version: December 2026",
                                        "Last revision: December 2026", version};
    for (std::string_view credit : credits) con::line(indent + std::string(credit));
    empty_line();
    empty_line();
}

bool in_graphics_directory(Settings& s) {
    s.path_name = dos::current_directory();
    // "/home" becomes "/home/", while the root stays "/". The field is filled in even when the
    // function goes on to return false.
    if (s.path_name.empty() || s.path_name.back() != '/') s.path_name.push_back('/');
    // The installer's own program file must be here; only opening it counts.
    for (const char* name : {"Install", "Install.exe"}) {
        io::Unchecked unchecked;
        TextFile program(name);
        program.reset();
        // The result is taken before the close, so it speaks for the open alone. Taking it also
        // forgets it, so a miss on the first name does not count against the second.
        bool found = io::take_result() == 0;
        program.close();
        if (found) return true;
    }
    return false;
}

void ask_screen_type(Settings& s) {
    header_screen("Screen type");
    con::line("What type of screen card do you have?");
    con::lines({"  1) CGA", "  2) EGA", "  3) HGC", "  4) VGA"});
    empty_line();
    s.screen_type = read_choice("Enter 1, 2, 3, or 4: ", 1, 4);
    // The screen type has to be stored by now, because the call below chooses by it. CGA and HGC
    // get 1 and 0 and leave on the first pass; for EGA and VGA two equal answers bring both color
    // questions again.
    for (;;) {
        get_foreground_and_background_colors(s);
        if (s.foreground_color != s.background_color) return;
        con::line("Error:  The foreground and background colors must not be the same.");
        con::line("hit any key to continue...");
        wait_for_any_key();
    }
}

void get_foreground_and_background_colors(Settings& s) {
    if (s.screen_type == 1 || s.screen_type == 3) {  // CGA and HGC have fixed colours
        s.foreground_color = 1;
        s.background_color = 0;
        return;
    }
    s.foreground_color = ask_color("What foreground color do you want to use?");
    s.background_color = ask_color("What background color do you want to use?");
}

void ask_screen_dump_printer(Settings& s) {
    header_screen("Low resolution printer selection");
    con::lines({"You may describe two different printers for hard-copy output.",
                "The first is for low resolution screen-dumps; the other is for",
                "high-resolution plotting.  The same printer may be used for both", "purposes."});
    empty_line();
    con::line("What printer do you want to use for screen-dumps?");
    s.screen_dump_printer = ask_printer();
    s.screen_dump_port = ask_port();
    if (s.screen_dump_port == kSpecialPort) {
        con::lines({"Enter the system command to be used for sending plots to the screen-",
                    "dump printer (i.e. send ZOVE.PLT to the output device): "});
        // The prefix is part of the stored value: the answer "lpr" is kept as "Special lpr". cut
        // is applied once more because read_text cut the typed part before the prefix made it
        // longer. For other ports the field keeps what it held.
        s.screen_dump_special_command = cut(std::string(kSpecialPrefix) + read_text());
    }
}

// Runs after ask_screen_dump_printer, whose port and command it reads. When both ports are
// special, the stored command must be at least as long as the prefix, since substr throws
// std::out_of_range when it starts beyond the end.
void ask_hires_printer(Settings& s) {
    header_screen("High resolution printer selection");
    con::line("What printer do you want to use for high resolution plots?");
    s.hires_printer = ask_printer();
    s.hires_port = ask_port();
    if (s.hires_port != kSpecialPort) return;
    con::lines({"Enter the system command to be used for sending plots to the high-",
                "resolution printer (i.e. send ZOVE.PLT to the output device): "});
    std::string command;
    if (s.screen_dump_port == kSpecialPort) {
        // The screen-dump printer's command is offered for editing.
        command = s.screen_dump_special_command.substr(kSpecialPrefix.size());
        edit_line("", command);
    } else {
        command = read_text();
    }
    s.hires_special_command = cut(std::string(kSpecialPrefix) + command);
}

void ask_disk_paging(Settings& s) {
    header_screen("Disk Buffer");
    empty_line();
    con::lines({"For plots using a large bit map, the available RAM may be insufficient",
                "to hold the entire plot.  In such cases, some of the bit map may be paged",
                "out to a disk drive.  This feature provides the capability of using larger",
                "bit maps than would otherwise be possible, but execution time will be",
                "significantly longer than without disk paging.  In general, this option",
                "is recommended only if you have a RAM disk (i.e. a Virtual Disk), but if",
                "very large bit maps are essential, this option may be used with a hard",
                "disk drive only (no RAM disk)."});
    empty_line();
    // The blank lies below 'A' and so starts the loop. Only the first character after leading
    // blanks counts: "c:" gives C and "none" gives N. A blank line leaves drive as it was, and the
    // question comes again. Because N means none, the drives on offer run from A to M.
    char drive = ' ';
    while (drive < 'A' || drive > 'N') {
        con::line("Please enter the drive letter for disk paging, or \"N\" for none:");
        s.disk_buffer_line = read_text();
        std::size_t first = s.disk_buffer_line.find_first_not_of(' ');
        if (first != std::string::npos) {
            drive = s.disk_buffer_line[first];
            if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
        }
    }
    s.disk_buffer = drive;
}

// True for n or N only. Any other answer, an empty line included, counts as skipping, with no
// second try. The character is kept in s.skip as typed, or as '\0' for an empty line.
bool wants_plot_questions(Settings& s) {
    header_screen("Additional plot specifications");
    empty_line();
    con::lines({"Several questions will now be asked about various plot parameters.",
                "Do you want to use the default parameters by skipping this section?"});
    con::write("(y or n): ");
    s.skip = read_character();
    return s.skip == 'n' || s.skip == 'N';
}

// The recommended values are worked out from s at the moment their question is put, so the order
// of the steps decides which answers they can reflect. ask_hires_printer must have run before, as
// ask_bit_map depends on its printer. disk_file is set to y without a question.
void ask_plot_parameters(Settings& s) {
    ask_orientation(s);
    ask_bit_map(s);
    ask_font(s);
    s.line_thickness_low =
        ask_size("What line width do you want for the low resolution plots (1 recommended) ?");
    s.line_thickness_high =
        ask_size(recommended("What line width do you want for high resolution plots (",
                             recommended_line_width(s), ") ?"));
    s.character_size_low =
        ask_size("What Character size do you want for the low resolution plots (1 recommended) ?");
    s.character_size_high =
        ask_size(recommended("What character size do you want for high resolution plots (",
                             recommended_character_size(s), ") ?"));
    s.perspective_text_low = ask_perspective(
        "Do you want the text on the low resolution plots to be drawn in perspective?", 'n');
    s.perspective_text_high = ask_perspective(
        "Do you want the text on the high resolution plots to be drawn in perspective?", 'y');
    s.perspective_header =
        ask_perspective("Do you want the plot header for hi-res plots to be in perspective?", 'n');
    con::line("What character size do you want for the header on high resolution plots?");
    s.header_size = ask_size(recommended("(", recommended_header_size(s), ")"));
    s.disk_file = 'y';
}

void closing_screen() {
    screen::clear();
    empty_line();
    con::line(" ********************** Installation complete ************************");
    empty_line();
    empty_line();
    con::lines({" The parameters specified during this installation procedure may be",
                " changed either by running INSTALL over again, or by using the command",
                " PARMTOOL (environment editor)."});
    empty_line();
    con::lines({" It is strongly recommended that the graphics directory be added to",
                " your path.  It is best to do this in the AUTOEXEC.BAT file which",
                " should exist in your root directory.  See your DOS manual for further",
                " information on the PATH statement and AUTOEXEC.BAT file."});
    // The text takes the first twelve rows; the cursor goes to row 24, so that whatever is written
    // next starts below it.
    screen::go_to(1, 24);
}
