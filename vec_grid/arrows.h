// The arrows of Vec_Grid: every element of a complex matrix (a plot data file
// in complex layout) becomes a curve of five points, an arrow at its grid
// position. All arithmetic is in 6-byte reals.
#pragma once

#include <cstdint>

#include "common/real6.h"

class TextFile;

struct DecibelScale {
    bool on = false;
    Real6 factor, minimum, maximum;
};

// The matrix shape of a body: LINES lines of COLUMNS values, two lines (real
// parts, imaginary parts) to a row.
struct MatrixShape {
    std::int32_t lines = 0;
    std::int32_t columns = 0;
};

Real6 vector_magnitude(Real6 re, Real6 im);

// The largest magnitude of the body that follows the header in input.
Real6 largest_magnitude(TextFile& input, MatrixShape shape);

// The arrow scale S: 0.5 on the decibel scale, otherwise 0.5 over the largest
// magnitude (1 for a matrix of zeros).
Real6 arrow_scale(const DecibelScale& decibels, Real6 largest);

// Writes one arrow curve per element of the body that follows the header in
// input; the output's header is already written.
void write_arrows(TextFile& input, MatrixShape shape, Real6 scale, const DecibelScale& decibels,
                  TextFile& output);
