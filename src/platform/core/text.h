#pragma once
// Outside text (keys, ids, script words, lines read from files) as it may be shown or written:
// valid UTF-8 always, and in messages a short excerpt with control characters escaped.
#include <cstddef>
#include <string>
#include <string_view>

namespace vh {

// The text with every byte that is not part of a valid UTF-8 sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);
[[nodiscard]] bool IsValidUtf8(std::string_view text);

// For messages: at most about `maxChars` characters of the text, valid UTF-8, with control
// characters (a NUL, an escape, a newline) written as \xNN so that they can neither cut, clear nor
// forge a line; "..." and the full length in bytes follow a cut.
std::string TextExcerpt(std::string_view text, std::size_t maxChars = 80);

// A whole message for a terminal or a log: each line as TextExcerpt gives it (at most `lineChars`
// characters, controls escaped, valid UTF-8), at most `maxLines` lines.
std::string MessageText(std::string_view message, std::size_t lineChars = 1000, std::size_t maxLines = 60);

}  // namespace vh
