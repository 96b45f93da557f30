/*
 * Bakes a font file into a one-channel glyph atlas on the CPU and uploads it as a mipmapped GL
 * texture. BakeFontAtlas reads the file, packs the code point ranges and converts the metrics to
 * em units, all without GL. The Font constructor then takes over those buffers, ties the font info
 * to the bytes again and creates the texture, so it needs a current GL context. After that Get and
 * Kerning only read.
 */
#include "app/desktop/font.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include <stb_truetype.h>


namespace vh::desktop {
namespace {

// Glyph offsets and advances are divided by this to get em units: 32 atlas pixels are 0.5 em.
constexpr float kBakeEm = 64.0f;  // atlas pixels per em
constexpr int kAtlasW = 2048, kAtlasH = 1024;
constexpr int kMipLevels = 4;  // down to 128x64

// Both ends are included, so 0x20 to 0x7E is 95 code points.
struct Range {
  std::uint32_t first, last;
};
// Latin text with its punctuation, and the symbols a romance game likes to print.
constexpr Range kRanges[] = {{0x20, 0x7E},     {0xA0, 0x17F},   {0x2010, 0x2027}, {0x2030, 0x203A},
                             {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x2605, 0x2606}, {0x2660, 0x2667},
                             {0x2713, 0x2717}, {0x2764, 0x2764}, {0xFFFD, 0xFFFD}};

}  // namespace

FontAtlas BakeFontAtlas(const std::filesystem::path& file) {
  FontAtlas a;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read font " + file.string());
  a.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  a.info.resize(sizeof(stbtt_fontinfo));
  auto* info = reinterpret_cast<stbtt_fontinfo*>(a.info.data());
  // Index 0 takes the first font of a collection; a negative offset means the bytes are not a
  // font. stbtt_InitFont then stores a pointer into a.data, which must not be resized afterwards.
  int offset = stbtt_GetFontOffsetForIndex(a.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(info, a.data.data(), offset)) throw std::runtime_error("not a font: " + file.string());

  // The scale for an em of one pixel turns font units into ems: with 2048 units per em it is
  // 1/2048, and an ascent of 1900 becomes about 0.93.
  a.emScale = stbtt_ScaleForMappingEmToPixels(info, 1.0f);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
  a.ascent = static_cast<float>(asc) * a.emScale;
  a.descent = static_cast<float>(desc) * a.emScale;
  // The descent is negative, so subtracting it adds its depth: 1900 - (-500) + 0 is 2400 units, or
  // about 1.17 em at 2048 units per em.
  a.lineHeight = static_cast<float>(asc - desc + gap) * a.emScale;

  std::vector<unsigned char> pixels(static_cast<std::size_t>(kAtlasW) * kAtlasH);
  stbtt_pack_context pack;
  // The two pixels of padding keep linear filtering and the smaller mip levels from mixing
  // neighbouring glyphs.
  if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasW, kAtlasH, 0, 2, nullptr))
    throw std::runtime_error("cannot pack font atlas");
  stbtt_PackSetOversampling(&pack, 1, 1);
  for (const Range& r : kRanges) {
    int n = static_cast<int>(r.last - r.first + 1);
    // STBTT_POINT_SIZE below makes the size mean the em and not ascent minus descent; the
    // divisions by kBakeEm depend on that.
    std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(n));
    // A range that does not fit leaves its glyphs out; they fall back to the box.
    stbtt_PackFontRange(&pack, a.data.data(), offset, STBTT_POINT_SIZE(kBakeEm), static_cast<int>(r.first), n,
                        chars.data());
    for (int k = 0; k < n; ++k) {
      const stbtt_packedchar& pc = chars[static_cast<std::size_t>(k)];
      std::uint32_t cp = r.first + static_cast<std::uint32_t>(k);
      // Glyph 0 stands for a code point the font lacks. Keeping it out of the map is what lets Get
      // return the fallback.
      if (cp != 0x20 && cp != 0xA0 && stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0) continue;
      Glyph g;
      // stb_truetype measures y downwards from the baseline and Glyph upwards, so the sign flips
      // and the lower edge yoff2 becomes the minimum: a yoff2 of 16 gives -0.25 em.
      g.min = {pc.xoff / kBakeEm, -pc.yoff2 / kBakeEm};
      g.max = {pc.xoff2 / kBakeEm, -pc.yoff / kBakeEm};
      // The bitmap's first row is its top, so the quad's bottom takes the larger row y1 and its
      // top takes y0.
      g.uvMin = {pc.x0 / float(kAtlasW), pc.y1 / float(kAtlasH)};
      g.uvMax = {pc.x1 / float(kAtlasW), pc.y0 / float(kAtlasH)};
      g.advance = pc.xadvance / kBakeEm;
      a.glyphs[cp] = g;
    }
  }
  stbtt_PackEnd(&pack);
  // With neither U+FFFD nor '?' in the font, the fallback stays a default Glyph of no size and no
  // advance.
  if (auto it = a.glyphs.find(0xFFFD); it != a.glyphs.end()) a.fallback = it->second;
  else if (auto q = a.glyphs.find('?'); q != a.glyphs.end()) a.fallback = q->second;

  // Mipmaps from the CPU, and only as deep as UI text gets minified (a 16th of the bake size).
  a.levels.push_back(MipLevel{kAtlasW, kAtlasH, std::move(pixels)});
  // The chain is collected in its own vector because appending to a.levels can move its front
  // element.
  std::vector<MipLevel> mips = MipChain(a.levels.front(), kMipLevels);
  for (MipLevel& m : mips) a.levels.push_back(std::move(m));
  return a;
}

Font::Font(const std::filesystem::path& file) : Font(BakeFontAtlas(file)) {}

// Only the members named here are moved out; atlas.levels stays for the upload below and is freed
// with the parameter.
Font::Font(FontAtlas atlas)
    : data_(std::move(atlas.data)),
      info_(std::move(atlas.info)),
      glyphs_(std::move(atlas.glyphs)),
      fallback_(atlas.fallback),
      ascent_(atlas.ascent),
      descent_(atlas.descent),
      lineHeight_(atlas.lineHeight),
      emScale_(atlas.emScale) {
  // The font info points into the file's bytes; point it at them where they are now.
  auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
  stbtt_InitFont(info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows of one-byte pixels have no padding, while GL's default alignment of 4 suits only widths
  // divisible by four. The setting stays in the context afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t i = 0; i < atlas.levels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_R8, atlas.levels[i].width, atlas.levels[i].height, 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.levels[i].pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // The chain stops before 1x1. Without this limit GL would count the texture as incomplete and
  // the mipmap filter could not sample it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(atlas.levels.size()) - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#ifdef GL_TEXTURE_LOD_BIAS  // not in OpenGL ES (the browser): there the text is a little softer
  // A little sharper when scaled far down.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.5f);
#endif
}

Font::~Font() {
  if (texture_) glDeleteTextures(1, &texture_);
}

// The map does not change after construction, so the reference holds as long as the Font does.
const Glyph& Font::Get(std::uint32_t cp) const {
  auto it = glyphs_.find(cp);
  return it != glyphs_.end() ? it->second : fallback_;
}

// Reads the kerning through info_, which points into data_, and scales font units to ems: -128
// units at 2048 per em is -0.0625.
float Font::Kerning(std::uint32_t a, std::uint32_t b) const {
  const auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
  return static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b))) * emScale_;
}

}  // namespace vh::desktop
