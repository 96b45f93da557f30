// Checks regions of a screenshot of the desktop build, with tolerances: whether the picture is more
// than one flat colour, and how much of a region shows a colour. Regions are given in pixels or,
// better, as the rect of an object path from the probe file hearts writes next to the screenshot, so
// a check names "the play button" and survives layout changes.
//
//   png_region_check IMAGE [--not-blank] [--probes FILE] [--object PATH | --rect X0 Y0 X1 Y1]
//                    [--sub FX0 FY0 FX1 FY1] [--color R G B] [--tol T] [--at-least F] [--at-most F] ...
//
// Options apply in order: --object, --rect and --sub set the region (--sub takes fractions of the
// region set before it, origin top-left), --color and --tol the colour, and each --at-least and
// --at-most checks the share of the region's pixels within the tolerance of the colour (per channel,
// 0..255). exit 0: every check held; 1: one failed; 2: bad arguments or unreadable files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

namespace {

struct Region {
  double x0, y0, x1, y1;
};

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "png_region_check: %s\n", why.c_str());
  std::exit(2);
}

double Num(int& i, int argc, char** argv) {
  if (i + 1 >= argc) Usage(std::string(argv[i]) + " needs a value");
  char* end = nullptr;
  double v = std::strtod(argv[++i], &end);
  if (!*argv[i] || *end) Usage(std::string("'") + argv[i] + "' is not a number");
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Usage("usage: png_region_check IMAGE [checks...]");
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) Usage(std::string("cannot read ") + argv[1]);
  auto at = [&](int x, int y) { return px + (static_cast<std::size_t>(y) * w + x) * 3; };

  nlohmann::json probes;
  Region region{0, 0, static_cast<double>(w), static_cast<double>(h)};
  std::string regionName = "whole picture";
  int color[3] = {0, 0, 0};
  int tol = 40;
  int failures = 0;

  auto share = [&](const Region& r) {
    int x0 = std::clamp(static_cast<int>(r.x0), 0, w), x1 = std::clamp(static_cast<int>(r.x1), 0, w);
    int y0 = std::clamp(static_cast<int>(r.y0), 0, h), y1 = std::clamp(static_cast<int>(r.y1), 0, h);
    long total = 0, hits = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = at(x, y);
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - color[c]) <= tol;
        hits += near;
        ++total;
      }
    if (total == 0) Usage("region " + regionName + " is empty");
    return static_cast<double>(hits) / static_cast<double>(total);
  };

  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--not-blank") {
      // The most common colour (coarsely binned) must leave at least 1% of the picture to others.
      std::map<int, long> bins;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const unsigned char* p = at(x, y);
          ++bins[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
        }
      long top = 0;
      for (const auto& [k, v] : bins) top = std::max(top, v);
      double others = 1.0 - static_cast<double>(top) / (static_cast<double>(w) * h);
      bool ok = others >= 0.01;
      std::printf("%s not-blank: %.1f%% of the picture differs from its main colour (%zu colour bins)\n",
                  ok ? "ok  " : "FAIL", others * 100.0, bins.size());
      failures += !ok;
    } else if (a == "--probes") {
      if (i + 1 >= argc) Usage("--probes needs a file");
      std::ifstream in(argv[++i]);
      if (!in) Usage(std::string("cannot read ") + argv[i]);
      try {
        probes = nlohmann::json::parse(in);
      } catch (const std::exception& e) {
        Usage(std::string(argv[i]) + ": " + e.what());
      }
    } else if (a == "--object") {
      if (i + 1 >= argc) Usage("--object needs a path");
      std::string path = argv[++i];
      const auto& o = probes.contains("objects") ? probes["objects"] : nlohmann::json::object();
      if (!o.contains(path)) Usage("the probe file has no object '" + path + "' (pass --probe " + path + " to hearts)");
      const auto& e = o[path];
      if (!e.value("found", false)) {
        std::printf("FAIL object %s: not in the scene\n", path.c_str());
        return 1;
      }
      if (!e.value("active", false)) {
        std::printf("FAIL object %s: inactive\n", path.c_str());
        return 1;
      }
      if (!e.contains("rect")) Usage("object '" + path + "' has no rect in the picture");
      const auto& r = e["rect"];
      region = {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
      regionName = path;
    } else if (a == "--rect") {
      double x0 = Num(i, argc, argv), y0 = Num(i, argc, argv), x1 = Num(i, argc, argv), y1 = Num(i, argc, argv);
      region = {x0, y0, x1, y1};
      regionName = "rect";
    } else if (a == "--sub") {
      double fx0 = Num(i, argc, argv), fy0 = Num(i, argc, argv), fx1 = Num(i, argc, argv), fy1 = Num(i, argc, argv);
      double wr = region.x1 - region.x0, hr = region.y1 - region.y0;
      region = {region.x0 + fx0 * wr, region.y0 + fy0 * hr, region.x0 + fx1 * wr, region.y0 + fy1 * hr};
      char buf[96];
      std::snprintf(buf, sizeof buf, " sub %.2f %.2f %.2f %.2f", fx0, fy0, fx1, fy1);
      regionName += buf;
    } else if (a == "--color") {
      for (int& c : color) c = static_cast<int>(Num(i, argc, argv));
    } else if (a == "--tol") {
      tol = static_cast<int>(Num(i, argc, argv));
    } else if (a == "--at-least" || a == "--at-most") {
      double limit = Num(i, argc, argv);
      double s = share(region);
      bool ok = a == "--at-least" ? s >= limit : s <= limit;
      std::printf("%s %s [%.0f,%.0f..%.0f,%.0f]: %.1f%% within %d of (%d,%d,%d), want %s %.1f%%\n", ok ? "ok  " : "FAIL",
                  regionName.c_str(), region.x0, region.y0, region.x1, region.y1, s * 100.0, tol, color[0], color[1],
                  color[2], a == "--at-least" ? ">=" : "<=", limit * 100.0);
      failures += !ok;
    } else {
      Usage("unknown argument " + a);
    }
  }
  stbi_image_free(px);
  return failures ? 1 : 0;
}
