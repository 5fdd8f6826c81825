#pragma once
// Whether a file reads whole as a content file of its kind, with no picture
// decoded or registered: it touches no graphics cache, so any thread may ask,
// such as the online worker before a download takes the place of a file.
#include <string_view>

#include "content/ContentFile.h"

// True when the kind's reader would read the file at the device path: the
// header's kind, every block's header and name, each block's data beginning
// with a PNG header, and the trailer, as the reader takes it.
bool ReadsAsContentFile(std::u16string_view devicePath, ContentKind kind);
