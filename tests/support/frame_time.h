#pragma once
// The frame the tests step the runtime by: the runner's 60 fps.
namespace vh {
inline constexpr double kFrame = 1.0 / 60.0;  // s
}  // namespace vh
