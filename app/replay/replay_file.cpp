/*
 * Reads replay files into a ReplayFile and holds the escaping that reader and recorder share.
 * readReplayFile checks the file and loads its text, and parseReplay splits it into lines and
 * fields. The Parser then stores each record, keeping track of the last frame, whether a
 * checkpoint is open and whether the end was seen. The first problem stops the reading with a
 * message that names the line, so a caller gets a complete file or nothing.
 */
#include "app/replay/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sniper {

namespace {

// A long recording is a few megabytes; a bigger file is not one of ours.
constexpr std::uintmax_t kMaxReplayBytes = 512ull * 1024 * 1024;

// Empty fields are kept: "a", two tabs and "b" give three fields. A line without tabs gives one
// field, so the first field exists for any line.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// Accepts a number only if it fills the whole field and fits the type: "12x", " 12" and "+12" are
// all refused. The output may already be changed when this returns false.
template <class T>
bool whole(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Takes one to sixteen bare hex digits. A "0x" prefix is refused, as reading stops at the x.
bool hexValue(const std::string& s, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return !s.empty() && s.size() <= 16 && ec == std::errc() && p == s.data() + s.size();
}

// Parses the records of one line into `file`; returns an error text or an empty string.
class Parser {
 public:
  explicit Parser(ReplayFile& file) : file_(file) {}

  // Records without a frame order are handled first. The rest carry a frame number in their second
  // field, which is checked once here before the record's own method runs.
  std::string line(const std::vector<std::string>& f) {
    const std::string& kind = f[0];
    if (ended_) return "nothing may follow the 'end' line";
    if (kind == "version" || kind == "commit" || kind == "scene") return text(f);
    if (kind == "seed") return f.size() == 2 && whole(f[1], file_.seed) ? "" : "expected 'seed N'";
    if (kind == "autoplay") {
      if (f.size() != 2 || (f[1] != "0" && f[1] != "1")) return "expected 'autoplay 0|1'";
      file_.autoplay = f[1] == "1";
      return {};
    }
    if (kind == "every") {
      if (f.size() != 2 || !whole(f[1], file_.every) || file_.every < 1)
        return "expected 'every N' with N at least 1";
      return {};
    }
    if (kind == "mission") {
      if (f.size() != 2 || !whole(f[1], file_.mission) || file_.mission < -1)
        return "expected 'mission N' with N at least -1";
      return {};
    }
    if (kind == "pref") return entry(f, file_.prefs);
    if (kind == "setting") return entry(f, file_.settings);
    if (kind == "in") {
      if (f.size() != 2) return "expected 'in' and one input-script line";
      // The line break is put back because the script is kept as one text with an event on each
      // line.
      file_.inputScript += unescapeField(f[1]) + '\n';
      return {};
    }
    std::int64_t frame = 0;
    if (f.size() < 2 || !whole(f[1], frame) || frame < 0)
      return "expected a frame number after '" + kind + "'";
    // Equal frames are allowed, since one frame may have dt, state, hash and end lines. Only a
    // step backwards is an error.
    if (frame < lastFrame_)
      return "frame " + f[1] + " comes after frame " + std::to_string(lastFrame_);
    lastFrame_ = frame;
    if (kind == "dt") return dt(f, frame);
    if (kind == "state" || kind == "gone") return change(f, frame);
    if (kind == "hash" || kind == "end") return checkpoint(f, frame, kind == "end");
    return "unknown record '" + kind + "'";
  }

  bool ended() const { return ended_; }

 private:
  std::string text(const std::vector<std::string>& f) {
    if (f.size() != 2) return "expected '" + f[0] + "' and one value";
    std::string value = unescapeField(f[1]);
    if (f[0] == "version") file_.version = value;
    else if (f[0] == "commit") file_.commit = value;
    else file_.scene = value;
    return {};
  }

  // Checks the type word before storing, so each entry goes back into a preference store with the
  // type it was recorded with.
  std::string entry(const std::vector<std::string>& f,
                    std::vector<platform::PrefStore::Entry>& into) {
    if (f.size() != 4 || (f[2] != "int" && f[2] != "string"))
      return "expected '" + f[0] + " KEY int|string VALUE'";
    platform::PrefStore::Entry e;
    e.key = unescapeField(f[1]);
    e.isString = f[2] == "string";
    if (e.isString) e.stringValue = unescapeField(f[3]);
    else if (!whole(f[3], e.intValue)) return "the int value '" + f[3] + "' is not a whole number";
    into.push_back(std::move(e));
    return {};
  }

  std::string dt(const std::vector<std::string>& f, std::int64_t frame) {
    if (f.size() != 3) return "expected 'dt FRAME SECONDS'";
    char* end = nullptr;
    double seconds = std::strtod(f[2].c_str(), &end);
    // Also refuses infinity and NaN, which strtod would read without complaint.
    if (end != f[2].c_str() + f[2].size() || !std::isfinite(seconds) || seconds < 0 || seconds > 1)
      return "the frame length '" + f[2] + "' is not between 0 and 1 second";
    file_.frameSeconds[frame] = seconds;
    return {};
  }

  // The first value of a group opens a checkpoint with a hash of 0 as a placeholder; later ones
  // join it until the hash line arrives.
  std::string change(const std::vector<std::string>& f, std::int64_t frame) {
    const bool gone = f[0] == "gone";
    if (f.size() != (gone ? 3u : 4u))
      return gone ? "expected 'gone FRAME NAME'" : "expected 'state FRAME NAME VALUE'";
    // After "hash 60", a further "state 60" is refused, because that checkpoint is already closed.
    if (!file_.checkpoints.empty() && file_.checkpoints.back().frame == frame && !open_)
      return "a checkpoint's values come before its hash";
    if (!open_) {
      file_.checkpoints.push_back({frame, 0, {}});
      open_ = true;
    } else if (file_.checkpoints.back().frame != frame) {
      return "values of frame " + f[1] + " inside the checkpoint of frame " +
             std::to_string(file_.checkpoints.back().frame);
    }
    auto& changes = file_.checkpoints.back().changes;
    // An empty optional marks removal, which keeps it apart from a value that is an empty text.
    if (gone) changes.emplace_back(unescapeField(f[2]), std::nullopt);
    else changes.emplace_back(unescapeField(f[2]), unescapeField(f[3]));
    return {};
  }

  std::string checkpoint(const std::vector<std::string>& f, std::int64_t frame, bool end) {
    std::uint64_t hash = 0;
    if (f.size() != 3 || !hexValue(f[2], hash)) return "expected '" + f[0] + " FRAME HEX'";
    if (open_ && file_.checkpoints.back().frame != frame)
      return "the hash of frame " + f[1] + " closes the values of frame " +
             std::to_string(file_.checkpoints.back().frame);
    // No value changed since the last checkpoint, so none is open and one without changes is
    // added.
    if (!open_) file_.checkpoints.push_back({frame, 0, {}});
    file_.checkpoints.back().hash = hash;
    open_ = false;
    // The end is stored as a checkpoint like the others, so the last one in the list has the end
    // frame.
    if (end) {
      ended_ = true;
      file_.endFrame = frame;
    }
    return {};
  }

  ReplayFile& file_;
  // Shared by all records that carry a frame number, whatever their kind.
  std::int64_t lastFrame_ = 0;
  bool open_ = false;  // a checkpoint's values have begun and its hash has not come yet
  bool ended_ = false;
};

}  // namespace

// The backslash is escaped too. Otherwise a text that really holds a backslash and a "t" would
// come back as a tab.
std::string escapeField(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescapeField(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it stands.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char n = text[++i];
    // Any other escaped character stands for itself, which is how a doubled backslash becomes a
    // single one.
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

std::optional<ReplayFile> parseReplay(const std::string& text, const std::string& name,
                                      std::string& error) {
  ReplayFile file;
  Parser parser(file);
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Lets files with Windows line ends through. A carriage return that belongs to a value is
    // written escaped, so none is lost here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f = fields(line);
    std::string why;
    // The format line must be the very first. Blank lines are skipped only after it.
    if (number == 1) {
      if (f.size() != 2 || f[0] != "sniper-replay")
        why = "not a replay file (no 'sniper-replay' line first)";
      else if (f[1] != "1") why = "replay format " + f[1] + " is not one this program reads (1)";
    } else if (!line.empty()) {
      why = parser.line(f);
    }
    if (!why.empty()) {
      error = name + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
  }
  if (number == 0) {
    error = name + ": the file is empty";
    return std::nullopt;
  }
  // Without the end line there is no last frame to play to, so a file that stops early is refused
  // as a whole.
  if (!parser.ended()) {
    error =
        name +
        ": the file has no 'end' line (the recorded run did not finish, or the file is cut short)";
    return std::nullopt;
  }
  return file;
}

std::optional<ReplayFile> readReplayFile(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": not a file that can be read";
    return std::nullopt;
  }
  // If the size cannot be read, file_size returns the largest possible number, and the file is
  // refused here as well.
  if (std::filesystem::file_size(path, ec) > kMaxReplayBytes) {
    error = path + ": too big for a replay file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // An empty file copies nothing, and parseReplay then reports it as empty.
  text << in.rdbuf();
  if (!in && !in.eof()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return parseReplay(text.str(), path, error);
}

}  // namespace sniper
