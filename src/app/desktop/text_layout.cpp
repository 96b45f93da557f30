/*
 * Turns rich text into positioned glyph quads. The text is parsed into characters that each carry
 * a size and colour, Wrap cuts them into lines, and LayoutText places the lines by alignment and
 * walks each one from left to right. Advance supplies the step between characters for wrapping,
 * measuring and placing alike, so the three agree. The y axis points up, so lines go down by
 * subtracting their heights.
 */
#include "app/desktop/text_layout.h"

#include "app/common/rich_text.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace vh::desktop {
namespace {

struct Line {
  std::size_t begin, end;  // characters [begin, end)
  float width = 0.0f;
  float height = 0.0f;  // canvas units
  float ascent = 0.0f;
};

// Glyph metrics are per em: an advance of 0.5 at size 20 moves 10 units. Kerning applies only
// between neighbours of equal size.
float Advance(const Font& f, const std::vector<RichChar>& cs, std::size_t k) {
  float a = f.Get(cs[k].cp).advance;
  if (k + 1 < cs.size() && cs[k + 1].size == cs[k].size) a += f.Kerning(cs[k].cp, cs[k + 1].cp);
  return a * cs[k].size;
}

// Greedy wrapping. With characters 10 wide and maxWidth 50, "aaa bbb" overflows at the second b,
// goes back to the space and gives "aaa" and "bbb". Empty input gives one empty line, and a final
// newline adds one.
std::vector<Line> Wrap(const Font& f, const std::vector<RichChar>& cs, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start <= cs.size()) {
    Line l{start, start};
    float width = 0.0f;
    std::size_t lastSpace = std::string::npos;
    std::size_t k = start;
    for (; k < cs.size() && cs[k].cp != '\n'; ++k) {
      float adv = Advance(f, cs, k);
      // The slack absorbs rounding. k > start keeps at least one character on a line, so the loop
      // advances even when maxWidth is tiny. A word with no space before it is cut where it
      // overflows.
      if (wrap && width + adv > maxWidth + 1e-3f && k > start && cs[k].cp != ' ') {
        if (lastSpace != std::string::npos) k = lastSpace;  // break at the last space
        break;
      }
      if (cs[k].cp == ' ') lastSpace = k;
      width += adv;
    }
    l.end = k;
    // Trailing spaces do not count towards the line's width.
    std::size_t e = l.end;
    while (e > l.begin && cs[e - 1].cp == ' ') --e;
    l.width = 0.0f;
    float maxSize = 0.0f;
    for (std::size_t j = l.begin; j < e; ++j) {
      l.width += Advance(f, cs, j);
      maxSize = std::max(maxSize, cs[j].size);
    }
    // A blank line takes its height from the character it starts at, or from the last one when it
    // starts past the end.
    if (maxSize == 0.0f) maxSize = cs.empty() ? 0.0f : cs[std::min(l.begin, cs.size() - 1)].size;
    l.height = maxSize * f.lineHeight();
    l.ascent = maxSize * f.ascent();
    lines.push_back(l);
    if (k >= cs.size()) break;
    // Skip the break: a newline, or the space a wrap broke at.
    start = k + ((cs[k].cp == '\n' || cs[k].cp == ' ') ? 1 : 0);
    if (start > cs.size()) break;
  }
  return lines;
}

}  // namespace

// Tags are parsed out and add no width. Unlike in Wrap, trailing spaces count and a newline does
// not start a new line.
float MeasureLine(const Font& font, std::string_view text, float size) {
  auto cs = ParseRichText(text, TextBlock{}.color, size);
  float w = 0.0f;
  for (std::size_t k = 0; k < cs.size(); ++k) w += Advance(font, cs, k);
  return w;
}

void LayoutText(const Font& font, std::string_view text, const Rect& rect, const TextBlock& block,
                std::vector<Quad>& out) {
  if (text.empty() || block.size <= 0.0f) return;
  std::vector<RichChar> cs = ParseRichText(text, block.color, block.size);
  std::vector<Line> lines = Wrap(font, cs, rect.size.x, block.wrap);
  float total = 0.0f;
  for (const Line& l : lines) total += l.height;

  // The alignment is a cell of a 3 by 3 grid, row by row: 5 gives column 2 and row 1, right and
  // middle.
  int a = static_cast<int>(block.alignment);
  int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = rect.max().y;
  // A 40-unit block in a rect from 0 to 100 starts at 50 + 20 = 70, leaving 30 above and below.
  if (row == 1) top = rect.min.y + rect.size.y * 0.5f + total * 0.5f;
  if (row == 2) top = rect.min.y + total;

  float y = top;
  for (const Line& l : lines) {
    float baseline = y - l.ascent;
    float x = rect.min.x;
    if (column == 1) x = rect.min.x + (rect.size.x - l.width) * 0.5f;
    if (column == 2) x = rect.max().x - l.width;
    for (std::size_t k = l.begin; k < l.end; ++k) {
      const RichChar& c = cs[k];
      const Glyph& g = font.Get(c.cp);
      // Glyphs with an empty box get no quad, but x still moves on below.
      if (c.cp != ' ' && g.max.x > g.min.x) {
        Quad q;
        glm::vec2 p0 = glm::vec2(x, baseline) + g.min * c.size;
        glm::vec2 p1 = glm::vec2(x, baseline) + g.max * c.size;
        q.corners[0] = p0;
        q.corners[1] = {p1.x, p0.y};
        q.corners[2] = p1;
        q.corners[3] = {p0.x, p1.y};
        q.uv0 = g.uvMin;
        q.uv1 = g.uvMax;
        q.color = c.colour;
        q.shape = QuadShape::Glyph;
        out.push_back(q);
      }
      x += Advance(font, cs, k);
    }
    y -= l.height;
  }
}

}  // namespace vh::desktop
