/*
 * Walks a document once from front to back and returns the first thing found wrong, or an empty
 * string. svg_fault moves one index from tag to tag and keeps a stack of the open element names.
 * Text inside the root goes through data_fault, and so does an attribute value, which then goes on
 * to number_fault. data_fault checks the entities first and leaves the bytes themselves to
 * text_fault. Nothing that changes is kept between calls.
 */
#include "fuzz/xml_check.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

bool name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Valid UTF-8 without the C0 controls other than tab, LF and CR.
std::string text_fault(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return "a control character";
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow: 0xC3 asks for one, 0xE2 for two. 0x80 to 0xC1
        // and 0xF5 upward cannot begin a character and give -1.
        int more = c >= 0xC2 && c <= 0xDF   ? 1
                   : c >= 0xE0 && c <= 0xEF ? 2
                   : c >= 0xF0 && c <= 0xF4 ? 3
                                            : -1;
        // The last byte wanted stands at i + more, so a sequence cut off by the end is refused
        // before the loop below could read past the view. The test for -1 comes first because the
        // cast would turn it into a huge number.
        if (more < 0 || i + static_cast<std::size_t>(more) >= text.size())
            return "a byte that is not UTF-8";
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return "a byte that is not UTF-8";
        i += static_cast<std::size_t>(more) + 1;
    }
    return {};
}

// Character data or an attribute value: every & an entity, no <.
std::string data_fault(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') return "a < in character data";
        if (text[i] != '&') continue;
        std::size_t end = text.find(';', i);
        if (end == std::string_view::npos) return "an & without its ;";
        std::string_view entity = text.substr(i + 1, end - i - 1);
        bool known = entity == "amp" || entity == "lt" || entity == "gt" || entity == "quot" ||
                     entity == "apos";
        // For &#x41; the digits 41 are read in base 16 and give 65, which passes; &#7; names a
        // control character and does not. &#x; has no digits, so strtol is not called, stop stays
        // null and the entity counts as unknown.
        if (!known && entity.size() >= 2 && entity[0] == '#') {
            bool hex = entity[1] == 'x';
            std::string digits(entity.substr(hex ? 2 : 1));
            char* stop = nullptr;
            long code = digits.empty() ? -1 : std::strtol(digits.c_str(), &stop, hex ? 16 : 10);
            known = stop && *stop == 0 && code > 0 && code <= 0x10FFFF &&
                    (code >= 0x20 || code == 9 || code == 10 || code == 13);
        }
        if (!known) return "an unknown entity &" + std::string(entity) + ";";
        i = end;
    }
    return text_fault(text);
}

// A geometric attribute: finite numbers (a list for points), no negative size.
std::string number_fault(std::string_view name, std::string_view value) {
    static const std::set<std::string_view> numbers = {
        "x",  "y", "x1",    "y1",     "x2",           "y2",        "cx",
        "cy", "r", "width", "height", "stroke-width", "font-size", "stroke-dashoffset"};
    static const std::set<std::string_view> sizes = {"r", "width", "height", "stroke-width",
                                                     "font-size"};
    if (name == "points" || name == "stroke-dasharray" || name == "viewBox") {
        std::string list(value);
        for (char& c : list)
            if (c == ',') c = ' ';
        // strtod reads one number and leaves stop behind it, so "10,20 30" is taken as 10, 20 and
        // 30, and an empty list passes. When no number can be read stop stays at p; returning then
        // also keeps the loop from standing still.
        const char* p = list.c_str();
        for (;;) {
            while (*p == ' ') ++p;
            if (*p == 0) return {};
            char* stop;
            double v = std::strtod(p, &stop);
            if (stop == p || !std::isfinite(v)) return std::string(name) + " holds " + p;
            if (name != "points" && name != "viewBox" && v < 0) return "a negative dash";
            p = stop;
        }
    }
    if (!numbers.count(name)) return {};
    std::string text(value);
    if (text.ends_with("px")) text.resize(text.size() - 2);
    char* stop;
    double v = std::strtod(text.c_str(), &stop);
    // An empty text needs its own test: strtod leaves stop at the terminating zero, which looks
    // like a complete read, so a bare "px" would pass as 0. strtod also accepts "inf" and "nan",
    // hence isfinite.
    if (text.empty() || *stop != 0 || !std::isfinite(v))
        return std::string(name) + "=\"" + std::string(value) + "\" is no finite number";
    if (sizes.count(name) && v < 0) return std::string(name) + " is negative";
    return {};
}

}  // namespace

// An XML declaration is accepted at the very first byte only. Apart from comments, what follows a
// < must be a name or a closing tag, so a DOCTYPE or a CDATA section is reported as a tag without
// a name.
std::string svg_fault(std::string_view doc) {
    std::size_t i = 0;
    if (doc.starts_with("<?xml")) {
        i = doc.find("?>");
        if (i == std::string_view::npos) return "the XML declaration is not closed";
        i += 2;
    }
    std::vector<std::string> open;
    bool root_seen = false;
    while (i < doc.size()) {
        std::size_t lt = doc.find('<', i);
        std::string_view text =
            doc.substr(i, lt == std::string_view::npos ? doc.size() - i : lt - i);
        if (open.empty()) {
            for (char c : text)
                if (!space(c)) return "text outside the root element";
        } else if (std::string f = data_fault(text); !f.empty()) {
            return f;
        }
        if (lt == std::string_view::npos) break;
        i = lt + 1;
        if (doc.substr(i).starts_with("!--")) {
            std::size_t end = doc.find("-->", i);
            if (end == std::string_view::npos) return "a comment is not closed";
            i = end + 3;
            continue;
        }
        bool closing = i < doc.size() && doc[i] == '/';
        if (closing) ++i;
        std::size_t n = i;
        if (n >= doc.size() || !name_start(doc[n])) return "a tag without a name";
        while (n < doc.size() && name_char(doc[n])) ++n;
        std::string name(doc.substr(i, n - i));
        i = n;
        if (closing) {
            while (i < doc.size() && space(doc[i])) ++i;
            if (i >= doc.size() || doc[i] != '>') return "a closing tag </" + name + " not ended";
            if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
            open.pop_back();
            ++i;
            continue;
        }
        if (open.empty()) {
            // The stack is empty again once the root is closed, so root_seen is what tells a
            // second root from the first.
            if (root_seen) return "a second root element";
            if (name != "svg") return "the root element is " + name;
            root_seen = true;
        }
        std::set<std::string> attributes;
        for (;;) {
            // Blanks must come before each attribute: in a="1"b="2" the index has not moved since
            // the closing quote when b is reached, and b is refused.
            std::size_t before = i;
            while (i < doc.size() && space(doc[i])) ++i;
            if (i >= doc.size()) return "<" + name + " not ended";
            if (doc[i] == '>' || doc.substr(i).starts_with("/>")) break;
            if (i == before) return "attributes of <" + name + " not apart";
            std::size_t a = i;
            if (!name_start(doc[a])) return "an attribute without a name in <" + name;
            while (i < doc.size() && name_char(doc[i])) ++i;
            std::string attribute(doc.substr(a, i - a));
            if (!attributes.insert(attribute).second) return "a repeated attribute " + attribute;
            if (i + 1 >= doc.size() || doc[i] != '=' || (doc[i + 1] != '"' && doc[i + 1] != '\''))
                return "the attribute " + attribute + " is not quoted";
            char quote = doc[i + 1];
            std::size_t end = doc.find(quote, i + 2);
            if (end == std::string_view::npos) return "the value of " + attribute + " not closed";
            std::string_view value = doc.substr(i + 2, end - i - 2);
            if (std::string f = data_fault(value); !f.empty()) return f + " in " + attribute;
            if (std::string f = number_fault(attribute, value); !f.empty()) return f;
            i = end + 1;
        }
        // The loop above is left only at > or at />, so a slash here has its > behind it. Such an
        // element is complete and never goes on the stack.
        if (doc[i] == '/') {
            i += 2;
        } else {
            open.push_back(name);
            ++i;
        }
    }
    if (!root_seen) return "no root element";
    if (!open.empty()) return "<" + open.back() + "> is not closed";
    return {};
}
