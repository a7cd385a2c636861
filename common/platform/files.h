// Files with the old conventions, in one include: the DOS error numbers
// (dos_errors.h), the checked operations and their remembered failure
// (checked_io.h), what the file system tells of names (file_status.h), the
// text file (text_file.h), binary files (binary_files.h), and the files that
// take their name only when complete (replacement.h).
#pragma once

#include "common/platform/binary_files.h"
#include "common/platform/checked_io.h"
#include "common/platform/dos_errors.h"
#include "common/platform/file_status.h"
#include "common/platform/replacement.h"
#include "common/platform/text_file.h"
