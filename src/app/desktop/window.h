#pragma once
// The SDL window with its OpenGL 3.3 core context. Off-screen runs (screenshots, measured runs) keep
// the window hidden and draw into a framebuffer of their own (render_target.h).
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace vh::desktop {

struct WindowOptions {
  std::string title = "Velmora Hearts";
  glm::ivec2 size{540, 960};  // window points
  bool hidden = false;     // never shown: an off-screen run (SDL's off-screen driver will do)
  bool showLater = false;  // a window that is made hidden and shown by Show()
  bool vsync = true;
};

class Window {
 public:
  // Throws std::runtime_error when no video driver or no OpenGL 3.3 core context is available.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  [[nodiscard]] SDL_Window* sdl() const { return window_; }
  [[nodiscard]] void* glContext() const { return context_; }
  // Drawable pixels (more than the window's points on a high-density display).
  [[nodiscard]] glm::ivec2 drawableSize() const;
  [[nodiscard]] glm::ivec2 windowSize() const;
  // Drawable pixels per window point.
  [[nodiscard]] glm::vec2 pixelRatio() const;
  [[nodiscard]] const std::string& videoDriver() const { return driver_; }
  [[nodiscard]] std::string glDescription() const;
  void Show();
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
};

}  // namespace vh::desktop
