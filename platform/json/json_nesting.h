// How deep a JSON text nests, measured on its bytes before any parser builds a value.
//
// Parsers and the values they build recurse once per level when they are copied, printed or
// destroyed, so a file of a few hundred kilobytes of brackets can exhaust the stack. Scanning
// the bytes first keeps the check linear in the file's length and touches nothing recursive.
#pragma once

#include <string_view>

namespace platform {

// True when no array or object in `text` opens deeper than `maxDepth` levels (the outermost
// value is level 1). Brackets inside strings do not count; with `comments`, neither do those
// inside // and /* */ comments. The text need not be valid JSON: the parser says what else is
// wrong with it.
bool jsonNestingWithin(std::string_view text, int maxDepth, bool comments);

}  // namespace platform
