// Dat2Csv: writes the data of a plot data file of any layout, text or
// binary, as a table of delimited text that spreadsheets and data tools
// read (CSV or tab-separated), one observation a row, and the texts of its
// header as a small second table.
#pragma once

#include <cstdint>
#include <string>

#include "common/plot_reader.h"
#include "dat2csv/table_writer.h"

// What the command line asks for.
struct ExportOptions {
    std::string input, output;
    TableForm form = TableForm::kCsv;  // /t: tab-separated
    bool wide = false;                 // /w: one column a line
    bool complex = false;              // /c: the lines as a complex matrix
};

// The command line: InFile (".dat" added when it has no extension), OutFile
// (by default InFile with the extension ".csv", or ".tsv" with /t; that
// extension added when it has none) and the options /t, /w and /c. A
// parameter that is not understood ends the program with a message and exit
// code 1.
ExportOptions read_options();

// The rows of the table:
//   kLinear   line,index,value (every item of every line)
//   kWide     index,line 1,line 2,... (the lines side by side)
//   kScatter  curve,label,point,x,y
//   kComplex  row,column,real,imaginary (lines 2r - 1 and 2r: row r)
enum class TableShape { kLinear, kWide, kScatter, kComplex };

// The shape the options ask for on the file the reader has open; a /w or /c
// that the file's layout does not allow ends the program with a message and
// exit code 1.
TableShape table_shape(const ExportOptions& options, const PlotReader& reader);

// How many values the wide and complex shapes hold at a time (at least 1).
// A file that holds more is read more than once, for a block of rows (wide)
// or a block of one row's columns (complex) each time, so that memory stays
// the same whatever its size.
constexpr std::int64_t kValuesHeld = 1 << 20;

// The header row, then every row of the body of the file that reader has
// just opened (its name is read again for the blocks after the first).
void write_table(PlotReader& reader, TableShape shape, TableWriter& table,
                 std::int64_t values_held = kValuesHeld);

// The texts and values of the header as rows kind,x,y,text: "title" (text),
// "label" (x, y, text), "icon" (text: the specifier) and "value" (x: one of
// the four values). has_meta tells whether there is any.
bool has_meta(const PlotHeader& header);
void write_meta(const PlotHeader& header, TableWriter& table);

// The name of the header's table: the output's name with ".meta.csv".
std::string meta_name(const std::string& output);

// Reads the input and writes the table (and the header's table when the
// header holds texts or values), each under its name only when whole.
void export_plot(const ExportOptions& options);
