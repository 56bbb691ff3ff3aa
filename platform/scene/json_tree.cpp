// The loader's own JSON reader. Sections: the values' accessors; the maker, which fills a tree
// from text (one pass, no recursion) or from a value of the JSON library; the entry points.
//
// The reader accepts only what the library accepts (strict JSON with // and /* */ comments, a
// byte order mark at the start, well-formed UTF-8), and gives up on anything else, rare and
// harmless cases included (a float that rounds to zero, say): the library then parses the text
// again and either names its fault or gives the values the tree is made from.
#include "platform/scene/internal/json_tree.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/scene/internal/load_context.h"

namespace platform::scene_internal {

std::int64_t JsonValue::asInt64() const {
  switch (kind_) {
    case Kind::Int: return scalar_.i;
    case Kind::Unsigned: return static_cast<std::int64_t>(scalar_.u);
    case Kind::Float: return static_cast<std::int64_t>(scalar_.d);
    default: return 0;
  }
}

std::uint64_t JsonValue::asUint64() const {
  switch (kind_) {
    case Kind::Int: return static_cast<std::uint64_t>(scalar_.i);
    case Kind::Unsigned: return scalar_.u;
    case Kind::Float: return static_cast<std::uint64_t>(scalar_.d);
    default: return 0;
  }
}

std::string JsonValue::integerText() const {
  if (kind_ == Kind::Int) return std::to_string(scalar_.i);
  if (kind_ == Kind::Unsigned) return std::to_string(scalar_.u);
  return {};
}

const JsonValue* JsonValue::find(std::string_view key) const {
  const std::span<const JsonMember> all = members();
  auto it = std::lower_bound(all.begin(), all.end(), key,
                             [](const JsonMember& m, std::string_view k) { return m.key < k; });
  return it != all.end() && it->key == key ? &it->value : nullptr;
}

class JsonTreeMaker {
 public:
  JsonTreeMaker(JsonTree& tree, int maxDepth, std::string text = {})
      : tree_(tree), maxDepth_(maxDepth) {
    tree_.text_ = std::move(text);
  }

  // False, with the tree left empty, at the first fault of the text.
  bool parseText() {
    const std::string& text = tree_.text_;
    if (text.size() > UINT32_MAX) return false;
    // The text ends in the NUL a string keeps after its bytes, which no scan takes for a space,
    // a digit or a string's byte: the scans stop there without a look at the end. They stop
    // at a NUL inside the text too, and the reader gives up on it.
    p_ = text.data();
    end_ = p_ + text.size();
    // A scene or template file holds an array's item for every forty-odd bytes and a member for
    // every thirty-odd, the densest files one for every two dozen: room for that many leaves
    // most trees in one block of each, and a small file's tree in small blocks.
    tree_.values_.expect(text.size() / 24 + 1);
    tree_.members_.expect(text.size() / 24 + 1);
    open_.reserve(32);
    items_.reserve(64);
    members_.reserve(64);
    if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
    if (!parseAll()) {
      tree_.values_.clear();
      tree_.members_.clear();
      tree_.strings_.clear();
      tree_.root_ = JsonValue();
      return false;
    }
    return true;
  }

  void copyFrom(const nlohmann::json& doc) { tree_.root_ = copy(doc); }

 private:
  struct Open {
    bool object;
    std::size_t first;  // in the scratch list of its kind
  };

  // Each value is read straight into its place: the root, the last member of the scratch list
  // of members or the last of the items. (Made in a local and copied there, it was read back
  // whole right after its fields were written one by one, which stalls the processor.)
  bool parseAll() {
    JsonValue* slot = &tree_.root_;
    for (;;) {
      if (!skipSpace()) return false;
      const char c = *p_;
      if (c == '{' || c == '[') {
        if (static_cast<int>(open_.size()) >= maxDepth_) return false;
        ++p_;
        const bool object = c == '{';
        open_.push_back(Open{object, object ? members_.size() : items_.size()});
        if (!skipSpace()) return false;
        if (*p_ != (object ? '}' : ']')) {
          slot = object ? readKey() : &items_.emplace_back();
          if (!slot) return false;
          continue;
        }
        ++p_;
        close();
      } else if (!scalar(*slot)) {
        return false;
      }
      // A value is whole: close every container that ends after it.
      for (;;) {
        if (open_.empty()) return skipSpace() && p_ == end_;
        if (!skipSpace()) return false;
        const bool object = open_.back().object;
        if (*p_ == ',') {
          ++p_;
          slot = object ? readKey() : &items_.emplace_back();
          if (!slot) return false;
          break;
        }
        if (*p_ != (object ? '}' : ']')) return false;
        ++p_;
        close();
      }
    }
  }

  // After ',' or '{': a member with its key, the colon and the space before the value; the
  // place of its value, or null at a fault. (The text's closing NUL is no byte any of these
  // checks wants, so they need no look at the end.)
  JsonValue* readKey() {
    if (!skipSpace() || *p_ != '"') return nullptr;
    ++p_;
    JsonMember& m = members_.emplace_back();
    if (!readString(m.key)) return nullptr;
    if (*p_ != ':' && (!skipSpace() || *p_ != ':')) return nullptr;
    ++p_;
    return &m.value;
  }

  // The place of the value being read in the container on top, or the root.
  JsonValue& openSlot() {
    if (open_.empty()) return tree_.root_;
    return open_.back().object ? members_.back().value : items_.back();
  }

  // The container on top, its items or members moved from the scratch lists into the tree,
  // and its value written into its place.
  void close() {
    const Open top = open_.back();
    open_.pop_back();
    if (!top.object) {
      const std::size_t n = items_.size() - top.first;
      const JsonValue* at = tree_.values_.append(items_.data() + top.first, n);
      items_.resize(top.first);
      JsonValue& v = openSlot();
      v.kind_ = JsonValue::Kind::Array;
      v.scalar_.items = at;
      v.n_ = static_cast<std::uint32_t>(n);
      return;
    }
    const auto first = members_.begin() + static_cast<long>(top.first);
    const auto last = members_.end();
    // Sorted by key, and of a key given twice the last value: what the library's map kept.
    // Keys that already ascend (as a short object's often do) cost one compare each.
    if (last - first <= kInsertionSortMembers ? insertionSort(first, last) : sortLong(first, last))
      dropRepeatedKeys(first, last);
    const std::size_t n = members_.size() - top.first;
    const JsonMember* at = tree_.members_.append(members_.data() + top.first, n);
    members_.resize(top.first);
    JsonValue& v = openSlot();
    v.kind_ = JsonValue::Kind::Object;
    v.scalar_.members = at;
    v.n_ = static_cast<std::uint32_t>(n);
  }

  // A long object's sort; true if a key comes twice.
  [[gnu::noinline]] static bool sortLong(std::vector<JsonMember>::iterator first,
                                         std::vector<JsonMember>::iterator last) {
    const auto unordered = [](const JsonMember& a, const JsonMember& b) {
      return !keyBefore(a, b);
    };
    if (std::adjacent_find(first, last, unordered) == last) return false;
    std::stable_sort(first, last, keyBefore);
    return std::adjacent_find(first, last, sameKey) != last;
  }

  // Of a run of one key the last member stays.
  [[gnu::noinline]] void dropRepeatedKeys(std::vector<JsonMember>::iterator first,
                                          std::vector<JsonMember>::iterator last) {
    auto kept = first;
    for (auto it = first; it != last; ++it)
      if (it + 1 == last || !sameKey(*it, *(it + 1))) *kept++ = *it;
    members_.erase(kept, last);
  }

  static bool sameKey(const JsonMember& a, const JsonMember& b) {
    return a.key.size() == b.key.size() && (a.key.empty() || a.key[0] == b.key[0]) &&
           a.key == b.key;
  }

  static bool keyBefore(const JsonMember& a, const JsonMember& b) {
    // Keys mostly differ in their first byte; only a tie needs the whole compare.
    if (!a.key.empty() && !b.key.empty() && a.key[0] != b.key[0])
      return static_cast<unsigned char>(a.key[0]) < static_cast<unsigned char>(b.key[0]);
    return a.key < b.key;
  }

  // A scene's objects have a dozen keys at most: sorted in place, stably, without the buffer
  // std::stable_sort allocates. True if a key comes twice: a member stops right after the last
  // one whose key is not greater, which is the one with its key if there is one.
  static constexpr long kInsertionSortMembers = 24;
  static bool insertionSort(std::vector<JsonMember>::iterator first,
                            std::vector<JsonMember>::iterator last) {
    bool twice = false;
    for (auto it = first + 1; it < last; ++it) {
      if (keyBefore(*(it - 1), *it)) continue;
      JsonMember m = *it;
      auto hole = it;
      for (; hole != first && keyBefore(m, *(hole - 1)); --hole) *hole = *(hole - 1);
      *hole = m;
      twice = twice || (hole != first && sameKey(*(hole - 1), m));
    }
    return twice;
  }

  // Into a value still null.
  bool scalar(JsonValue& v) {
    const char c = *p_;
    if (c == '"') {
      ++p_;
      std::string_view s;
      if (!readString(s)) return false;
      v.kind_ = JsonValue::Kind::String;
      v.scalar_.s = s.data();
      v.n_ = static_cast<std::uint32_t>(s.size());
      return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return readNumber(v);
    if (word("true")) {
      v.kind_ = JsonValue::Kind::Bool;
      v.scalar_.b = true;
      return true;
    }
    if (word("false")) {
      v.kind_ = JsonValue::Kind::Bool;
      v.scalar_.b = false;
      return true;
    }
    return word("null");
  }

  bool word(std::string_view w) {
    if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
      return false;
    p_ += w.size();
    return true;
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // The digits are summed as they are scanned: a scene's numbers are short decimals and small
  // integers, which that sum gives exactly (see below); the rest take the full conversion.
  bool readNumber(JsonValue& v) {
    const char* q = p_;
    const bool negative = *q == '-';
    q += negative;
    const char* first = q;
    std::uint64_t m = 0;
    if (*q == '0') {
      ++q;
    } else {
      if (!digit(*q)) return false;
      do m = m * 10 + static_cast<std::uint64_t>(*q++ - '0');
      while (digit(*q));
    }
    // Up to 19 digits the sum has not wrapped; an integer's is the integer.
    if (*q != '.' && (*q | 0x20) != 'e') {
      if (q - first <= 19) {
        if (!negative) {
          p_ = q;
          v.kind_ = JsonValue::Kind::Unsigned;
          v.scalar_.u = m;
          return true;
        }
        if (m <= std::uint64_t{1} << 63) {
          p_ = q;
          v.kind_ = JsonValue::Kind::Int;
          v.scalar_.i = static_cast<std::int64_t>(~m + 1);
          return true;
        }
      }
      return convert(v, q, true);
    }
    std::ptrdiff_t fraction = 0;
    if (*q == '.') {
      ++q;
      if (!digit(*q)) return false;
      const char* point = q;
      do m = m * 10 + static_cast<std::uint64_t>(*q++ - '0');
      while (digit(*q));
      fraction = q - point;
    }
    if ((*q | 0x20) == 'e') {
      ++q;
      if (*q == '+' || *q == '-') ++q;
      if (!digit(*q)) return false;
      while (digit(*q)) ++q;
      return convert(v, q, false);
    }
    // A decimal of at most 15 digits without an exponent, as a scene's numbers are. Its digits
    // and a power of ten up to 1e15 are exact doubles, so the one division rounds as the full
    // conversion does.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (q - first - 1 <= 15) {  // the digits, the point aside
      p_ = q;
      const double d = static_cast<double>(m) / kPowers[fraction];
      v.kind_ = JsonValue::Kind::Float;
      v.scalar_.d = negative ? -d : d;
      return true;
    }
    return convert(v, q, false);
  }

  // The number from `p_` to `end` by the full conversion, as the library converts it.
  [[gnu::noinline]] bool convert(JsonValue& v, const char* end, bool integer) {
    const char* start = p_;
    const char* q = end;
    p_ = end;
    if (integer && *start == '-') {
      auto [at, ec] = std::from_chars(start, q, v.scalar_.i);
      if (ec == std::errc() && at == q) {
        v.kind_ = JsonValue::Kind::Int;
        return true;
      }
    } else if (integer) {
      auto [at, ec] = std::from_chars(start, q, v.scalar_.u);
      if (ec == std::errc() && at == q) {
        v.kind_ = JsonValue::Kind::Unsigned;
        return true;
      }
    }
    // Too long an integer becomes a double, as in the library.
    double d = 0;
    auto [at, ec] = std::from_chars(start, q, d);
    if (ec != std::errc() || at != q || !std::isfinite(d)) return false;
    if (d == 0 && !integer && !zeroDigits(start, q)) return false;
    v.kind_ = JsonValue::Kind::Float;
    v.scalar_.d = d;
    return true;
  }

  // True when every digit of the mantissa is 0 (a zero written as a zero, not one too small).
  static bool zeroDigits(const char* p, const char* end) {
    for (; p != end && *p != 'e' && *p != 'E'; ++p)
      if (*p >= '1' && *p <= '9') return false;
    return true;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Bytes of one well-formed UTF-8 sequence at `p` of at least two bytes, or 0.
  std::size_t utf8Length(const char* p) const {
    const auto at = [&](std::size_t i) {
      return p + i < end_ ? static_cast<unsigned char>(p[i]) : 0u;
    };
    const unsigned b0 = at(0), b1 = at(1);
    const auto cont = [](unsigned b) { return b >= 0x80 && b <= 0xBF; };
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(b1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
      const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
      return b1 >= lo && b1 <= hi && cont(at(2)) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
      const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
      return b1 >= lo && b1 <= hi && cont(at(2)) && cont(at(3)) ? 4 : 0;
    }
    return 0;
  }

  // Strings and spaces are scanned sixteen bytes at a time where the processor has the
  // instructions for it, else eight at a time in a word `w`: these mark the high bit of each
  // byte of `w` that holds zero, that is below `n` (n <= 0x80), or that is not zero. The first
  // and second are exact only for the lowest byte they mark, which is the only one read.
  static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  static constexpr std::uint64_t kHighs = kOnes * 0x80;
  static std::uint64_t zeroBytes(std::uint64_t w) { return (w - kOnes) & ~w & kHighs; }
  static std::uint64_t bytesBelow(std::uint64_t w, unsigned n) {
    return (w - kOnes * n) & ~w & kHighs;
  }
  static std::uint64_t nonZeroBytes(std::uint64_t w) {
    return (((w & ~kHighs) + ~kHighs) | w) & kHighs;
  }
  static constexpr bool kWordAtATime = std::endian::native == std::endian::little;

  // Moves on by whole blocks of 16 bytes while `stops` (a bit for each byte to stop at) marks
  // none, and stops at the first marked byte; true if it stopped there.
#if defined(__SSE2__)
  template <class Stops>
  bool skipBlocks16(Stops stops) {
    while (end_ - p_ >= 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
      if (const auto mask = static_cast<unsigned>(stops(b))) {
        p_ += std::countr_zero(mask);
        return true;
      }
      p_ += 16;
    }
    return false;
  }
#endif
  // The same by words of 8 bytes, `stops` marking the high bit of each byte to stop at.
  template <class Stops>
  void skipWords(Stops stops) {
    if constexpr (kWordAtATime) {
      while (end_ - p_ >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p_, 8);
        if (const std::uint64_t mask = stops(w)) {
          p_ += std::countr_zero(mask) / 8;
          return;
        }
        p_ += 8;
      }
    }
  }

#if defined(__SSE2__)
  // A bit for each byte of `b` that is the quote, the backslash, below a space or not ASCII.
  static int plainStops(__m128i b) {
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    const __m128i below = _mm_set1_epi8(0x20);  // signed: bytes of 0x80 and up are below too
    return _mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, backslash)),
                     _mm_cmplt_epi8(b, below)));
  }
#endif
  // Inside a string: past the bytes that stand for themselves (printable ASCII other than the
  // quote and the backslash), up to the next byte that needs a look.
  void skipPlainBytes() {
#if defined(__SSE2__)
    if (skipBlocks16(plainStops)) return;
#endif
    skipWords([](std::uint64_t w) {
      return zeroBytes(w ^ (kOnes * '"')) | zeroBytes(w ^ (kOnes * '\\')) | bytesBelow(w, 0x20) |
             (w & kHighs);
    });
  }

  // After the opening quote: the string up to its closing quote. Most are plain bytes to the
  // quote, found by one scan; the rest go the long way.
  // A key or a name is most often shorter than sixteen bytes: one block's look, made in line.
  [[gnu::always_inline]] bool readString(std::string_view& out) {
    const char* start = p_;
#if defined(__SSE2__)
    if (end_ - p_ >= 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
      const auto mask = static_cast<unsigned>(plainStops(b));
      if (mask == 0) {
        p_ += 16;
      } else if (const char* at = p_ + std::countr_zero(mask); *at == '"') {
        out = std::string_view(start, static_cast<std::size_t>(at - start));
        p_ = at + 1;
        return true;
      }
    }
#endif
    return readStringOn(start, out);
  }

  // The rest of a string from `start` on, `p_` in it (not past a byte that needs a look).
  [[gnu::noinline]] bool readStringOn(const char* start, std::string_view& out) {
    std::string* written = nullptr;
    const char* copied = start;  // where the bytes not yet written out begin
    while (p_ != end_) {
      skipPlainBytes();
      if (p_ == end_) break;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        if (!written) {
          out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        } else {
          written->append(copied, p_);
          out = *written;
        }
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const std::size_t n = utf8Length(p_);
        if (n == 0) return false;
        p_ += n;
        continue;
      }
      if (c != '\\') {
        ++p_;
        continue;
      }
      if (!written) written = &tree_.strings_.emplace_front();
      written->append(copied, p_);
      if (!escape(*written)) return false;
      copied = p_;
    }
    return false;
  }

  // At a backslash: its escape, written out.
  bool escape(std::string& out) {
    if (end_ - p_ < 2) return false;
    const char e = p_[1];
    p_ += 2;
    switch (e) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    long cp = hex4();
    if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      const long low = hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    const auto put = [&](long b) { out += static_cast<char>(b); };
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
    return true;
  }

  long hex4() {
    if (end_ - p_ < 4) return -1;
    long v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = hex(p_[i]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    p_ += 4;
    return v;
  }

  // A run of spaces, as a file's indentation is.
  void skipSpaces() {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    if (skipBlocks16([&](__m128i b) {
          return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, space))) & 0xFFFFu;
        }))
      return;
#endif
    skipWords([](std::uint64_t w) { return nonZeroBytes(w ^ (kOnes * ' ')); });
  }

  static constexpr std::uint64_t kSpaceBits =
      (1ull << ' ') | (1ull << '\n') | (1ull << '\r') | (1ull << '\t');
  static bool isSpace(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' && ((kSpaceBits >> u) & 1) != 0;
  }

  // Whitespace and comments; false at a broken comment. The parse asks some fifty thousand
  // times a scene, and most times there is nothing to skip, the one space after a colon or a
  // comma, or a line's end and the next one's indentation: that much is looked at before the
  // call of the whole loop.
  [[gnu::always_inline]] bool skipSpace() {
    if (*p_ == ' ') {
      ++p_;
    } else if (*p_ == '\n') {
      ++p_;
      skipSpaces();
    }
    if (static_cast<unsigned char>(*p_) > ' ' && *p_ != '/') return true;
    return skipSpaceRun();
  }

  [[gnu::noinline]] bool skipSpaceRun() {
    for (;;) {
      while (isSpace(*p_)) {
        ++p_;
        // A run of spaces is a line's indentation; the one space after a colon or a comma
        // is not worth a scan.
        if (*p_ == ' ') skipSpaces();
      }
      if (*p_ != '/') return true;
      if (end_ - p_ < 2) return false;
      // For the library a NUL byte ends a comment: a line comment stops at one, which the
      // caller gives up on unless it is the text's closing NUL; a block comment with one in it
      // is left open, a fault.
      if (p_[1] == '/') {
        p_ += 2;
        while (*p_ != '\n' && *p_ != '\r' && *p_ != '\0') ++p_;
      } else if (p_[1] == '*') {
        const std::string_view rest(p_ + 2, static_cast<std::size_t>(end_ - p_ - 2));
        const std::size_t close = rest.find("*/");
        if (close == std::string_view::npos || std::memchr(rest.data(), '\0', close)) return false;
        p_ += 2 + close + 2;
      } else {
        return false;
      }
    }
  }

  JsonValue copy(const nlohmann::json& j) {
    JsonValue v;
    using T = nlohmann::json::value_t;
    switch (j.type()) {
      case T::boolean:
        v.kind_ = JsonValue::Kind::Bool;
        v.scalar_.b = j.get<bool>();
        break;
      case T::number_integer:
        v.kind_ = JsonValue::Kind::Int;
        v.scalar_.i = j.get<std::int64_t>();
        break;
      case T::number_unsigned:
        v.kind_ = JsonValue::Kind::Unsigned;
        v.scalar_.u = j.get<std::uint64_t>();
        break;
      case T::number_float:
        v.kind_ = JsonValue::Kind::Float;
        v.scalar_.d = j.get<double>();
        break;
      case T::string: {
        const std::string& s = tree_.strings_.emplace_front(j.get_ref<const std::string&>());
        v.kind_ = JsonValue::Kind::String;
        v.scalar_.s = s.data();
        v.n_ = static_cast<std::uint32_t>(s.size());
        break;
      }
      case T::array: {
        std::vector<JsonValue> items;
        for (const auto& e : j) items.push_back(copy(e));
        v.kind_ = JsonValue::Kind::Array;
        v.scalar_.items = tree_.values_.append(items.data(), items.size());
        v.n_ = static_cast<std::uint32_t>(items.size());
        break;
      }
      case T::object: {
        std::vector<JsonMember> members;
        for (auto it = j.begin(); it != j.end(); ++it) {
          const std::string& key = tree_.strings_.emplace_front(it.key());
          members.push_back(JsonMember{key, copy(*it)});
        }
        v.kind_ = JsonValue::Kind::Object;
        v.scalar_.members = tree_.members_.append(members.data(), members.size());
        v.n_ = static_cast<std::uint32_t>(members.size());
        break;
      }
      default: break;
    }
    return v;
  }

  JsonTree& tree_;
  int maxDepth_;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  std::vector<Open> open_;
  std::vector<JsonValue> items_;
  std::vector<JsonMember> members_;
};

std::shared_ptr<const JsonTree> parseJsonTree(std::string text, const std::string& file,
                                              const SceneLimits& limits,
                                              std::vector<SceneProblem>& problems) {
  auto tree = std::make_shared<JsonTree>();
  JsonTreeMaker maker(*tree, limits.maxDepth, std::move(text));
  if (tree->text().size() <= limits.maxFileBytes && maker.parseText()) return tree;
  nlohmann::json doc;
  if (!parseJson(tree->text(), file, limits, doc, problems)) return nullptr;
  maker.copyFrom(doc);
  return tree;
}

namespace {

bool findPath(const JsonValue& at, const JsonValue& value, std::vector<std::string>& steps) {
  if (&at == &value) return true;
  const auto elements = at.elements();
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (findPath(elements[i], value, steps)) {
      steps.push_back(std::to_string(i));
      return true;
    }
  for (const JsonMember& m : at.members())
    if (findPath(m.value, value, steps)) {
      steps.emplace_back(m.key);
      return true;
    }
  return false;
}

}  // namespace

std::string jsonPathTo(const JsonValue& top, const JsonValue& value) {
  std::vector<std::string> steps;
  std::string out;
  if (!findPath(top, value, steps)) return out;
  for (std::size_t i = steps.size(); i-- > 0;) out += "/" + steps[i];
  return out;
}

std::shared_ptr<const JsonTree> jsonTreeOf(const nlohmann::json& doc) {
  auto tree = std::make_shared<JsonTree>();
  JsonTreeMaker(*tree, 0).copyFrom(doc);
  return tree;
}

}  // namespace platform::scene_internal
