// The console dialogue of every program, in one include: the start of the
// program and its parameters (program_start.h), the prompts (prompts.h), path
// names (platform/paths.h) and the input and output files of a converter
// (converter_files.h).
#pragma once

#include "common/converter_files.h"
#include "common/platform/files.h"  // file_exists, same_file
#include "common/platform/paths.h"
#include "common/program_start.h"
#include "common/prompts.h"
