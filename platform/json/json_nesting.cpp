/*
 * Walks the bytes once with a depth counter, skipping strings and optionally comments, and stops
 * at the first bracket too deep.
 */
#include "platform/json/json_nesting.h"

namespace platform {

bool jsonNestingWithin(std::string_view text, int maxDepth, bool comments) {
  int depth = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '"') {
      // Skip to the closing quote; an unterminated string leaves nothing more to count.
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n') ++i;
    } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '*') {
      std::size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) return true;
      i = end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      // Without this floor, stray closers would hide later nesting: "]][[" must count to 2, not 0.
      if (depth > 0) --depth;
    }
  }
  return true;
}

}  // namespace platform
