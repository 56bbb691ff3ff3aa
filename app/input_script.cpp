/*
 * Turns script text into events sorted by frame and plays them into the input model.
 * loadInputScript() reads a bounded file and hands it to parseInputScript(), which stops at the
 * first bad line. InputPlayer then moves through the events once, relying on their order, so
 * apply() has to be called with rising frame numbers.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace sniper {

namespace {

// Scripts are small by nature; a bigger file is a mistake, not a recording.
constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;

// The words are views into `line`, so they are valid only as long as the script text is.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Checking where parsing stopped refuses "1.5x", and isfinite() refuses "inf" and "nan", which
// from_chars() accepts.
bool toFloat(std::string_view s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Parses one non-empty line; returns an error text or an empty string.
std::string parseLine(const std::vector<std::string_view>& w, InputEvent& ev) {
  // Reads w[0] unchecked, so the caller must pass at least one word.
  auto [p, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), ev.frame);
  if (ec != std::errc() || p != w[0].data() + w[0].size() || ev.frame < 1)
    return "expected a frame number of at least 1, not '" + std::string(w[0]) + "'";
  if (w.size() < 2) return "expected an event after the frame number";
  std::string_view kind = w[1];
  if (kind == "key") {
    if (w.size() != 4) return "expected 'key NAME down|up'";
    auto key = platform::keyFromName(w[2]);
    if (!key) return "unknown key '" + std::string(w[2]) + "'";
    if (w[3] != "down" && w[3] != "up")
      return "expected 'down' or 'up', not '" + std::string(w[3]) + "'";
    ev.kind = InputEvent::Kind::Key;
    ev.key = *key;
    ev.down = w[3] == "down";
  } else if (kind == "axis") {
    if (w.size() != 4 || !toFloat(w[3], ev.x)) return "expected 'axis NAME VALUE'";
    ev.kind = InputEvent::Kind::Axis;
    ev.axis = std::string(w[2]);
  } else if (kind == "screen") {
    if (w.size() != 4 || !toFloat(w[2], ev.x) || !toFloat(w[3], ev.y) || ev.x < 1 || ev.y < 1)
      return "expected 'screen WIDTH HEIGHT' in pixels";
    ev.kind = InputEvent::Kind::Screen;
  } else if (kind == "pointer" || kind == "click") {
    if (w.size() != 4 || !toFloat(w[2], ev.x) || !toFloat(w[3], ev.y))
      return "expected '" + std::string(kind) + " X Y'";
    ev.kind = kind == "click" ? InputEvent::Kind::Click : InputEvent::Kind::Pointer;
  } else if (kind == "quit") {
    if (w.size() != 2) return "expected nothing after 'quit'";
    ev.kind = InputEvent::Kind::Quit;
  } else {
    return "unknown event '" + std::string(kind) + "' (key, axis, pointer, click, screen or quit)";
  }
  return {};
}

}  // namespace

std::optional<InputScript> parseInputScript(std::string_view text, std::string_view name,
                                            std::string& error) {
  InputScript script;
  int lineNo = 0;
  // Editors on some systems start a UTF-8 file with an invisible byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
    // Moving past text.size() after the last line ends the loop. A final newline leaves one empty
    // line, which is skipped: "a\n" has size 2, and pos = 2 still passes the test once.
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    if (line.find('\0') != std::string_view::npos) {
      error = std::string(name) + ":" + std::to_string(lineNo) + ": the line holds a NUL byte";
      return std::nullopt;
    }
    // A '#' starts a comment anywhere in the line, even inside a word.
    std::size_t hash = line.find('#');
    auto w = words(hash == std::string_view::npos ? line : line.substr(0, hash));
    if (w.empty()) continue;
    InputEvent ev;
    std::string why = parseLine(w, ev);
    if (!why.empty()) {
      error = std::string(name) + ":" + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    }
    script.events.push_back(std::move(ev));
  }
  // The sort must be stable: a key's down and up in the same frame would otherwise be free to
  // swap.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> loadInputScript(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the input script";
    return std::nullopt;
  }
  // Reads one byte past the limit at most, so that a device or a pipe that never ends is
  // refused rather than read into memory until there is none left.
  std::string text;
  // The last, partly filled read puts the stream in a failed state, yet gcount() still reports its
  // bytes, so the loop tests the count and not the stream.
  char chunk[64 * 1024];
  while (text.size() <= kMaxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {  // a folder opens, but reading it fails
    error = path + ": cannot read the input script";
    return std::nullopt;
  }
  if (text.size() > kMaxScriptBytes) {
    error = path + ": the input script is larger than 8 MiB";
    return std::nullopt;
  }
  return parseInputScript(text, path, error);
}

bool InputPlayer::apply(std::int64_t frame, platform::Input& input) {
  bool quit = false;
  // Taking earlier frames too means that events of a skipped frame are applied late rather than
  // lost. As next_ only moves forward, no event is applied twice.
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    const InputEvent& ev = script_.events[next_++];
    switch (ev.kind) {
      case InputEvent::Kind::Key: input.setKey(ev.key, ev.down); break;
      case InputEvent::Kind::Axis: input.setAxis(ev.axis, ev.x); break;
      case InputEvent::Kind::Pointer: input.setPointer({ev.x, ev.y}); break;
      case InputEvent::Kind::Click:
        // The pointer moves first, so that its position agrees with the click.
        input.setPointer({ev.x, ev.y});
        input.click({ev.x, ev.y});
        break;
      case InputEvent::Kind::Screen: input.setScreenSize({ev.x, ev.y}); break;
      case InputEvent::Kind::Quit: quit = true; break;
    }
  }
  // A quit does not cut the loop short: the frame's remaining events have been applied as well.
  return quit;
}

}  // namespace sniper
