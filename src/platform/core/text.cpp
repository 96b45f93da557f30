/*
 * Walks text by UTF-8 sequence and builds output that stays valid whatever bytes come in.
 * SequenceAt judges one position; the checker, the replacer and the excerpt step through the text
 * by its answer, one byte at a time where it gives 0. MessageText splits a message into lines and
 * passes each through TextExcerpt.
 */
#include "platform/core/text.h"

#include <fmt/format.h>

namespace vh {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the byte there does not start one
// (overlong forms, surrogates and code points beyond U+10FFFF are invalid).
std::size_t SequenceAt(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  // Only the second byte's range depends on the lead byte; E0 80 80, an overlong form, fails
  // because E0 needs at least A0.
  unsigned lo = 0x80;
  unsigned hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = SequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string ToValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = SequenceAt(text, i);
    if (n == 0) {
      out += kReplacement;
      // Only one byte is skipped, so a cut-off E2 82 at the end becomes two replacement
      // characters.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string TextExcerpt(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  for (; i < text.size() && chars < maxChars; ++chars) {
    const std::size_t n = SequenceAt(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    if (n == 0) {
      out += kReplacement;
      ++i;
    } else if (n == 1 && (c < 0x20 || c == 0x7f)) {
      out += fmt::format("\\x{:02x}", c);
      ++i;
    } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[i + 1]));  // C1 controls
      i += 2;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  // An escape counts as one character, though it prints as several; "abcdef" cut at 3 gives
  // "abc... (6 bytes)".
  if (i < text.size()) out += fmt::format("... ({} bytes)", text.size());
  return out;
}

std::string MessageText(std::string_view message, std::size_t lineChars, std::size_t maxLines) {
  std::string out;
  std::size_t lines = 0;
  while (true) {
    const std::size_t nl = message.find('\n');
    // Tested before a line is added, so "..." appears only when a newline led to a further line.
    if (lines == maxLines) {
      out += "...";
      break;
    }
    out += TextExcerpt(message.substr(0, nl), lineChars);
    ++lines;
    if (nl == std::string_view::npos) break;
    out += '\n';
    message.remove_prefix(nl + 1);
  }
  return out;
}

}  // namespace vh
