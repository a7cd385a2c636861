// Dat2Svg: draws a plot data file as an SVG picture, reading the file twice:
// once for the ranges of the values and the kind of plot, once to draw them
// (a polar plot's grid and its data curves from a reading each).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/plot_reader.h"
#include "dat2svg/frame.h"
#include "dat2svg/shapes.h"
#include "dat2svg/svg_plot.h"

// What the command line asks for: the files, the scales, the grid and the
// size.
struct DrawOptions {
    std::string input, output;
    bool equal_scale = false;
    bool log_x = false, log_y = false;
    bool grid = false;
    int width = 800, height = 600;
};

// The command line: InFile (".dat" added when it has no extension), OutFile
// (by default InFile with the extension ".svg"; ".svg" added when it has
// none), the options /e, /lx, /ly, /g and /s WIDTHxHEIGHT. A parameter that
// begins with a slash and holds no other is an option; one that is not
// known, and any parameter after OutFile, ends the program with a message
// and exit code 1.
DrawOptions read_options();

// What the first reading of the file finds.
struct PlotSurvey {
    PlotHeader header;
    Layout layout = Layout::kLinear;
    bool binary = false;
    PlotKind kind = PlotKind::kCurves;
    std::int32_t grid_first = 0;  // of a polar plot
    Range x, y;                   // of the finite points and of the labels, on the axes' scales
    std::int32_t curves = 0;
    bool non_finite = false;          // a point with an infinite or NaN value was left out
    std::int64_t not_positive = 0;    // values left out of a logarithmic axis
    std::vector<LegendEntry> legend;  // the first curves, when there are two or more
    std::size_t legend_total = 0;     // the curves the legend stands for
};

// The legend entries kept: more than the tallest picture shows.
constexpr std::size_t kMaxLegendEntries = 2500;

PlotSurvey survey_plot(const DrawOptions& options);

// How the survey's plot is drawn, and its frame.
PlotStyle plot_style(const PlotSurvey& survey, const DrawOptions& options);
Frame plot_frame(const PlotSurvey& survey, const DrawOptions& options);

// Draws the file into the output: written beside it under a temporary name
// and renamed over it when complete.
void draw_plot(const DrawOptions& options, const PlotSurvey& survey);
