#pragma once
// Where objects appear in a screenshot: for each object path, its rectangle in image pixels (origin
// top-left), from its rect transform for UI objects or from its mesh bounds seen by the active camera
// for 3D ones. Written as JSON next to the PNG, so that a check can point at "the play button"
// rather than at pixel numbers that move with the layout.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/letterbox.h"

namespace vh {
class Runtime;
}

namespace vh::desktop {

//   {"image": {"width": 540, "height": 960}, "picture": {"x": 0, "y": 0, "width": 540, "height": 960},
//    "time": 2.0, "scene": "ExampleUi",
//    "objects": {"Canvas/Heart": {"found": true, "active": true, "rect": [x0, y0, x1, y1]}}}
nlohmann::json ProbePicture(Runtime& rt, const std::vector<std::string>& paths, const Letterbox& box,
                            glm::ivec2 image);

}  // namespace vh::desktop
