// The arrows of Vec_Grid: every element of a complex matrix (a plot data file
// in complex layout) becomes a curve of five points, an arrow at its grid
// position. All arithmetic is in 6-byte reals.
#pragma once

#include <cstdint>

#include "real6.h"

class TextFile;

struct DECIBEL_SCALE {
    bool ON = false;
    Real6 FACTOR, MINIMUM, MAXIMUM;
};

// The matrix shape of a body: LINES lines of COLUMNS values, two lines (real
// parts, imaginary parts) to a row.
struct MATRIX_SHAPE {
    std::int32_t LINES = 0;
    std::int32_t COLUMNS = 0;
};

Real6 VECTOR_MAGNITUDE(Real6 re, Real6 im);

// The largest magnitude of the body that follows the header in input.
Real6 largest_magnitude(TextFile& input, MATRIX_SHAPE shape);

// The arrow scale S: 0.5 on the decibel scale, otherwise 0.5 over the largest
// magnitude (1 for a matrix of zeros).
Real6 arrow_scale(const DECIBEL_SCALE& decibels, Real6 largest);

// Writes one arrow curve per element of the body that follows the header in
// input; the output's header is already written.
void write_arrows(TextFile& input, MATRIX_SHAPE shape, Real6 scale, const DECIBEL_SCALE& decibels,
                  TextFile& output);
