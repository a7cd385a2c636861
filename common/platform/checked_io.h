// The checked operations of the file layer and their remembered failure.
//
// Every operation on a TextFile is checked by default: a failure ends the
// program with the fatal error line. Inside an io::Unchecked scope a failure
// is only remembered; while it is remembered every further file operation does
// nothing, and the next checked operation reports it as its own failure.
// Output files still open at any way out of the program are flushed.
#pragma once

#include <string_view>

class TextFile;

namespace io {

// The remembered failure, 0 when there is none: set by fail, cleared by
// take_result only. Every file operation asks for it, so it is read inline.
extern int remembered_code;
inline int remembered() { return remembered_code; }
int take_result();  // the remembered failure, which is then forgotten
void fail(int code);
// Reports a remembered failure when operations are checked.
void check(std::string_view where);

class Unchecked {
public:
    Unchecked();
    ~Unchecked();
    Unchecked(const Unchecked&) = delete;
    Unchecked& operator=(const Unchecked&) = delete;

private:
    bool was_checking_;
};

// An output file open for writing (open true) or no longer (false): the
// files open at any way out of the program are flushed, so that what was
// written before a fatal error or a halt is not lost.
void track_output(TextFile* file, bool open);

}  // namespace io
