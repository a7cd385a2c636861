/*
 * Takes path names apart and completes them purely as text, without asking the file system;
 * replace_extension builds on the split of the last component, while default_extension scans the
 * whole name itself.
 */
#include "common/platform/paths.h"

#include "common/platform/short_string.h"

namespace dir {

std::string directory_part(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

void split_path(const std::string& path, std::string& dir, std::string& name, std::string& ext) {
    dir = directory_part(path);
    std::string last = path.substr(dir.size());
    auto dot = last.find_last_of('.');
    // A leading dot counts too: ".profile" gives an empty name and the extension ".profile".
    if (last == "." || last == ".." || dot == std::string::npos) {
        name = last;
        ext.clear();
    } else {
        name = last.substr(0, dot);
        ext = last.substr(dot);
    }
}

}  // namespace dir

void default_extension(std::string& name, std::string_view extension) {
    bool has_extension = !name.empty() && name.back() == '.';
    // Directory dots count here, so "a.b/c" is left alone; i + 1 < size() also holds for an empty
    // name, where size() - 1 would wrap.
    for (std::size_t i = 0; i + 1 < name.size() && !has_extension; ++i)
        has_extension = name[i] == '.' && name[i + 1] != '.';
    if (has_extension) return;
    // An empty extension still adds the dot: "data" becomes "data.".
    if (extension.empty() || extension[0] != '.') name.push_back('.');
    name.append(extension);
    name = cut(name);
}

std::string replace_extension(const std::string& path, const std::string& extension) {
    std::string directory, name, old_extension;
    dir::split_path(path, directory, name, old_extension);
    return directory + name + extension;
}
