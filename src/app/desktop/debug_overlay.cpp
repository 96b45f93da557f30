/*
 * Draws the debug window with Dear ImGui over the running game and tells the event loop which
 * input the window keeps. Nothing of ImGui exists until the overlay is first used while open:
 * Handle and Draw both go through Start. Each Draw builds a whole frame from the live runtime,
 * store, ad rows, analytics and log, then saves ImGui's capture flags, which Handle answers with
 * until the next Draw. The window and GL context come from outside and must outlive the overlay
 * once it has started.
 */
#include "app/desktop/debug_overlay.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/sim/firebase_sim.h"
#include "platform/store/player_prefs.h"
#include "platform/store/progress_store.h"

namespace vh::desktop {

DebugOverlay::DebugOverlay(SDL_Window* window, void* glContext) : window_(window), glContext_(glContext) {}

// Safe to call repeatedly: started_ lets only the first call through, and it also tells the
// destructor whether there is anything to shut down.
void DebugOverlay::Start() {
  if (started_) return;
  started_ = true;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written next to the game
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Alpha = 0.94f;
  // The default font has no em dash, which the Mediation tab prints for ids never requested: a rule
  // drawn into the atlas stands in for it.
  ImFont* font = io.Fonts->AddFontDefault();
  // The rectangle has to be registered before Build packs the atlas; its place in the texture is
  // known only afterwards.
  int dash = io.Fonts->AddCustomRectFontGlyph(font, 0x2014, 7, 1, 7.0f, ImVec2(0, 7));
  io.Fonts->Build();
  unsigned char* pixels = nullptr;
  int atlasWidth = 0, atlasHeight = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
  // The atlas keeps this RGBA buffer and the OpenGL back end uploads it later, so the pixels must
  // be written before the first frame. For a rectangle at X 10, Y 20 in an atlas 512 wide, the row
  // starts at index 10250.
  if (const ImFontAtlasCustomRect* r = io.Fonts->GetCustomRectByIndex(dash); pixels && r->IsPacked())
    for (int x = 0; x < r->Width; ++x)
      reinterpret_cast<ImU32*>(pixels)[r->Y * atlasWidth + r->X + x] = IM_COL32(255, 255, 255, 255);
  ImGui_ImplSDL2_InitForOpenGL(window_, glContext_);
#ifdef __EMSCRIPTEN__
  ImGui_ImplOpenGL3_Init(nullptr);  // the back end's own choice for WebGL
#else
  ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
}

// The back ends go before the ImGui context that holds their state, and the GL context must still
// be usable here because the renderer frees its GL objects.
DebugOverlay::~DebugOverlay() {
  if (!started_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// Returns true when the overlay takes the event and the game should not see it. ImGui gets every
// event while open, but the answer rests on the flags of the last drawn frame.
bool DebugOverlay::Handle(const SDL_Event& e) {
  if (!open_) return false;
  Start();
  ImGui_ImplSDL2_ProcessEvent(&e);
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return wantsMouse_;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return wantsKeyboard_;
    default:
      return false;
  }
}

void DebugOverlay::Draw(Runtime& rt, double frameMs) {
  // Clearing the flags while closed keeps an old answer from swallowing input between reopening
  // and the next Draw.
  if (!open_) {
    wantsMouse_ = wantsKeyboard_ = false;
    return;
  }
  Start();
  // The back ends go first: they supply the display size, time and input that ImGui::NewFrame
  // reads.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
  ImGui::Begin("Velmora Hearts - debug (F1)");
  ImGui::Text("scene %s   t %.2f s   frame %llu   %.2f ms", rt.sceneName().c_str(), rt.clock().time,
              static_cast<unsigned long long>(rt.clock().frameCount), frameMs);
  if (recording_.empty()) ImGui::TextDisabled("F2 records a play (the game starts again from its first scene)");
  else ImGui::TextColored(ImVec4(1.0f, 0.35f, 0.35f, 1.0f), "REC %s", recording_.c_str());
  // The stand-alone kits live in a scene of their own, outside the level cycle.
  if (rt.HasScene("Playground") && rt.sceneName() != "Playground" && ImGui::Button("Open the Playground"))
    rt.LoadScene("Playground");
  // Only the selected tab's body runs in a frame. EndTabBar and EndTabItem are called only when
  // their Begin returned true, whereas End below must follow Begin whatever it returned.
  if (ImGui::BeginTabBar("tabs")) {
    if (ImGui::BeginTabItem("Scene")) {
      SceneTree(rt);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Store")) {
      Store();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Ads")) {
      Ads();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Mediation")) {
      // Its tables want more room than the other tabs: widen the window while it is open, as far
      // as the screen allows (the tables scroll sideways beyond that).
      float want = std::min(MediationPanel::kWidth, ImGui::GetIO().DisplaySize.x - 16.0f);
      // The window only grows here and keeps the width after another tab is chosen. On a display
      // 800 wide, want is at most 784.
      if (ImGui::GetWindowWidth() < want) ImGui::SetWindowSize(ImVec2(want, ImGui::GetWindowHeight()));
      mediation_.Draw(rt);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Analytics")) {
      Analytics(rt);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Log")) {
      Log();
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  ImGui::End();

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  wantsMouse_ = ImGui::GetIO().WantCaptureMouse;
  wantsKeyboard_ = ImGui::GetIO().WantCaptureKeyboard;
}

namespace {

// Roots start open, so the first look shows the scene's main parts.
void ObjectNode(GameObject& go, int depth) {
  // Every node has the label "obj", so the object's address is what keeps siblings apart, even
  // those with equal names.
  ImGui::PushID(&go);
  bool active = go.activeInHierarchy();
  if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
  // The conditional covers the whole "or": an object with children or components gets no flag, and
  // one with neither becomes a leaf.
  ImGuiTreeNodeFlags flags = go.transform().childCount() || !go.components().empty() ? 0 : ImGuiTreeNodeFlags_Leaf;
  if (depth == 0) flags |= ImGuiTreeNodeFlags_DefaultOpen;
  // An object under an inactive parent is dimmed too, but the suffix marks only one whose own flag
  // is off.
  bool open = ImGui::TreeNodeEx("obj", flags,
                                "%s%s", go.name.c_str(), go.activeSelf() ? "" : "  (inactive)");
  if (!active) ImGui::PopStyleColor();
  if (open) {
    for (const auto& c : go.components()) {
      const TypeInfo& type = c->type();
      if (type.name.empty() || type.name[0] == '<') continue;
      ImGui::PushID(c.get());
      if (ImGui::TreeNode("comp", "[%s]%s", type.name.c_str(), c->enabled() ? "" : " (disabled)")) {
        type.ForEachField([&](const FieldInfo& f) {
          std::string value;
          try {
            // A getter that throws shows its message as the value; if the exception escaped, the
            // TreePop and PopID calls below would be skipped and ImGui's stacks left unbalanced.
            value = f.text(*c);
          } catch (const std::exception& e) {
            value = std::string("<") + e.what() + ">";
          }
          // Cuts at 120 bytes, dots included: 200 bytes become 117 plus 3, while exactly 120 stay
          // whole.
          if (value.size() > 120) {
            value.resize(117);
            value += "...";
          }
          ImGui::BulletText("%s = %s", f.name.c_str(), value.c_str());
        });
        ImGui::TreePop();
      }
      ImGui::PopID();
    }
    // Children are visited only under an open node, so folded branches cost nothing.
    for (Transform* child : go.transform().children()) ObjectNode(child->gameObject(), depth + 1);
    ImGui::TreePop();
  }
  ImGui::PopID();
}

}  // namespace

void DebugOverlay::SceneTree(Runtime& rt) {
  ImGui::Text("%zu objects", rt.objectCount());
  ImGui::BeginChild("tree");
  for (GameObject* root : rt.Roots()) ObjectNode(*root, 0);
  ImGui::EndChild();
}

void DebugOverlay::Store() {
  ProgressStore* store = PlayerPrefs::Bound();
  if (!store) {
    ImGui::TextDisabled("no progress store bound yet");
    return;
  }
  ImGui::Text("%s", store->FilePath().empty() ? "(in memory)" : store->FilePath().string().c_str());
  if (ImGui::BeginTable("store", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY)) {
    ImGui::TableSetupColumn("key");
    ImGui::TableSetupColumn("type");
    ImGui::TableSetupColumn("value");
    ImGui::TableHeadersRow();
    for (const std::string& key : store->Keys()) {
      auto type = store->TypeOf(key);
      if (!type) continue;
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(key.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(std::string(PrefTypeName(*type)).c_str());
      ImGui::TableNextColumn();
      // The getter follows the stored type, and quotes set the string "1" apart from the number 1.
      std::string v = *type == PrefType::Int     ? std::to_string(store->GetInt(key))
                      : *type == PrefType::Float ? FormatFloat(store->GetFloat(key))
                                                 : "\"" + store->GetString(key) + "\"";
      ImGui::TextUnformatted(v.c_str());
    }
    ImGui::EndTable();
  }
}

void DebugOverlay::Ads() {
  // The rows are collected afresh each frame; with no adRows_ callback set, the list stays empty
  // and the message below appears.
  rows_.clear();
  if (adRows_) adRows_(rows_);
  if (rows_.empty()) {
    ImGui::TextDisabled("no ad units yet");
    return;
  }
  if (ImGui::BeginTable("ads", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY)) {
    ImGui::TableSetupColumn("network");
    ImGui::TableSetupColumn("format / tier");
    ImGui::TableSetupColumn("state");
    ImGui::TableSetupColumn("id");
    ImGui::TableHeadersRow();
    for (const AdUnitRow& r : rows_) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(r.network.c_str());
      ImGui::TableNextColumn();
      ImGui::Text("%s %s", r.format.c_str(), r.tier.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(r.state.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(r.id.c_str());
    }
    ImGui::EndTable();
  }
}

void DebugOverlay::Analytics(Runtime& rt) {
  auto* fb = rt.GetSubsystem<sim::FirebaseSim>();
  if (!fb) {
    ImGui::TextDisabled("no analytics in this run");
    return;
  }
  const auto& events = fb->events();
  ImGui::Text("%zu events", events.size());
  // Names the real service would drop: the simulation keeps the events, the overlay says so.
  for (const auto& [name, why] : fb->refusedNames())
    ImGui::TextColored(ImVec4(1.0f, 0.7f, 0.2f, 1.0f), "! \"%s\" would be refused: %s", name.c_str(), why.c_str());
  ImGui::BeginChild("events");
  // Shows at most the newest 200, latest first: with 250 events first is 50 and i runs from 249
  // down to 50. The test compares before decrementing, so an empty list never enters the body.
  std::size_t first = events.size() > 200 ? events.size() - 200 : 0;
  for (std::size_t i = events.size(); i-- > first;) {
    const auto& e = events[i];
    std::string params;
    for (const auto& p : e.parameters) {
      params += params.empty() ? "" : ", ";
      params += p.name + "=";
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) params += v;
            else if constexpr (std::is_same_v<V, double>) params += FormatFloat(static_cast<float>(v));
            else params += std::to_string(v);
          },
          p.value);
    }
    if (e.refused.empty()) ImGui::Text("%8.2f  %s", e.time, e.name.c_str());
    else ImGui::TextColored(ImVec4(1.0f, 0.7f, 0.2f, 1.0f), "%8.2f  %s  (!)", e.time, e.name.c_str());
    if (!params.empty()) {
      ImGui::SameLine();
      ImGui::TextDisabled("%s", params.c_str());
    }
  }
  ImGui::EndChild();
}

void DebugOverlay::Log() {
  ImGui::InputTextWithHint("##filter", "filter", logFilter_, sizeof logFilter_);
  ImGui::BeginChild("log", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
  const LogSink& log = LogSink::Get();
  std::uint64_t next = log.NextIndex();
  std::string_view filter(logFilter_);
  // The indices are unsigned, so next is compared with 500 before subtracting. With next 1200 and
  // FirstIndex 900 the loop starts at 900, not 700. The filter searches only this range and is
  // case-sensitive.
  for (std::uint64_t i = std::max(log.FirstIndex(), next > 500 ? next - 500 : 0); i < next; ++i) {
    const LogLine& l = log.At(i);
    if (!filter.empty() && l.text.find(filter) == std::string::npos) continue;
    ImVec4 color = l.level == LogLevel::Error     ? ImVec4(1.0f, 0.45f, 0.45f, 1.0f)
                   : l.level == LogLevel::Warning ? ImVec4(1.0f, 0.85f, 0.4f, 1.0f)
                                                  : ImGui::GetStyle().Colors[ImGuiCol_Text];
    ImGui::TextColored(color, "%8.2f  %s", l.time, l.text.c_str());
  }
  // Follows new lines only while the view is already at the bottom, so scrolling up to read is not
  // undone.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

}  // namespace vh::desktop
