/*
 * Splits a label's string into runs of one font size each, in one pass from left to right.
 * Characters gather in a buffer while a stack holds the sizes of the open tags, and each tag ends
 * the run before it. The first markup error stops the pass; the partial runs are then dropped and
 * the whole string becomes one run.
 */
#include "platform/ui/rich_text.h"

#include <array>

namespace platform {

namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";
constexpr int kMaxSize = 500;
constexpr std::size_t kMaxDepth = 16;

// Reads "N>" at `i`; returns the size and moves `i` past '>', or 0 when it is not a size.
int readSize(std::string_view text, std::size_t& i) {
  int value = 0;
  std::size_t digits = 0;
  // Four digits at most, so value cannot overflow: "0035>" reads as 35, while in "00035>" the
  // fifth digit stands where '>' must be and the tag fails.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
    value = value * 10 + (text[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || i >= text.size() || text[i] != '>' || value < 1 || value > kMaxSize) return 0;
  ++i;
  return value;
}

void flush(std::string& current, int size, std::vector<TextRun>& out) {
  if (current.empty()) return;
  out.push_back({std::move(current), size});
  current.clear();
}

bool parse(std::string_view text, int baseSize, std::vector<TextRun>& out) {
  std::array<int, kMaxDepth> stack{};
  std::size_t depth = 0;
  std::string current;
  std::size_t i = 0;
  auto size = [&] { return depth == 0 ? baseSize : stack[depth - 1]; };
  while (i < text.size()) {
    if (text.substr(i).starts_with(kOpen)) {
      std::size_t at = i + kOpen.size();
      int n = readSize(text, at);
      if (n == 0 || depth == kMaxDepth) return false;
      // Flushed before the push, because the text gathered so far belongs to the outer size.
      flush(current, size(), out);
      stack[depth++] = n;
      i = at;
    } else if (text.substr(i).starts_with(kClose)) {
      if (depth == 0) return false;
      flush(current, size(), out);
      --depth;
      i += kClose.size();
    } else {
      current += text[i++];
    }
  }
  if (depth != 0) return false;
  flush(current, size(), out);
  return true;
}

}  // namespace

void parseRichTextSize(std::string_view text, int baseSize, std::vector<TextRun>& out) {
  out.clear();
  if (parse(text, baseSize, out)) return;
  out.clear();
  if (!text.empty()) out.push_back({std::string(text), baseSize});
}

}  // namespace platform
