// Path names as the old run-time took them apart: the directory part, name
// and extension of a path, the default extension of a name and the
// replacement of an extension.
#pragma once

#include <string>
#include <string_view>

namespace dir {

// The directory part of path: up to and including its last "/"; empty when it
// has none.
std::string directory_part(const std::string& path);

// Splits path into its directory part (up to and including the last "/"), the
// name and the extension of the last component (from its last ".", the dot
// included; "." and ".." have none). Joined again they give the path.
void split_path(const std::string& path, std::string& dir, std::string& name, std::string& ext);

}  // namespace dir

// Adds extension (with a dot before it when it has none) to name unless name
// has one: a dot followed by anything but a dot, anywhere in it, or a dot at
// its end. The result is cut to 255 characters.
void default_extension(std::string& name, std::string_view extension);
// The path with the extension of its last component replaced by extension
// (which includes its dot), or extension appended when that component has
// none. Dots in directory names do not count.
std::string replace_extension(const std::string& path, const std::string& extension);
