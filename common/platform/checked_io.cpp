#include "common/platform/checked_io.h"

#include <vector>

#include "common/platform/exit.h"
#include "common/platform/text_file.h"

namespace io {

int remembered_code = 0;

namespace {
bool checking = true;
}  // namespace

int take_result() {
    int code = remembered_code;
    remembered_code = 0;
    return code;
}

void fail(int code) {
    if (remembered_code == 0) remembered_code = code;
}

void check(std::string_view where) {
    if (checking && remembered_code != 0) fatal_error(take_result(), where);
}

Unchecked::Unchecked() : was_checking_(checking) { checking = false; }
Unchecked::~Unchecked() { checking = was_checking_; }

namespace {

// The output files open now.
std::vector<TextFile*>& open_files() {
    static std::vector<TextFile*> files;
    return files;
}

void flush_open_files() {
    io::Unchecked quiet;
    for (TextFile* f : open_files()) f->flush();
}

}  // namespace

void track_output(TextFile* file, bool open) {
    auto& files = open_files();
    std::erase(files, file);
    if (open) {
        files.push_back(file);
        add_exit_hook(flush_open_files);
    }
}

}  // namespace io
