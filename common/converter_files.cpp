/*
 * Settles a converter's two file names and opens the files, with the names completed and compared
 * before either file is touched.
 */
#include "common/converter_files.h"

#include "common/platform/exit.h"
#include "common/platform/paths.h"
#include "common/prompts.h"

void refuse_same_file(const std::string& input, const std::string& output) {
    if (input != output && !same_file(input, output)) return;
    end_with_error("Error: the input file cannot be the same as the output file.");
}

void get_input_and_output_names(std::string& input_name, std::string& output_name) {
    get_string_parameter(1, "Enter the input file name: ", input_name);
    get_string_parameter(2, "Enter the output file name: ", output_name);
    // The extensions are added before the comparison in open_input_and_output, so "a" and "a.dat"
    // are refused as the same file.
    default_extension(input_name, ".dat");
    default_extension(output_name, ".dat");
}

void open_input_and_output(TextFile& input, ReplacementFile& output) {
    std::string input_name, output_name;
    get_input_and_output_names(input_name, output_name);
    refuse_same_file(input_name, output_name);
    input.assign(input_name);
    input.reset();
    output.create(output_name);
}
