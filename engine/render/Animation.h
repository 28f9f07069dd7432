#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A named clip of local-pose keyframes for one node: position, Euler rotation, scale.
struct AnimationClip {
  struct Key {
    float time = 0;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
  };
  std::vector<Key> keys;  // ascending time; the clip's length is the last key's time
  bool loop = false;
  bool animatePosition = false;
  bool animateRotation = true;
  bool animateScale = true;
  float length() const { return keys.empty() ? 0.0f : keys.back().time; }
  Key Sample(float time) const;
};

// Plays named clips on its object (the few animated nodes of the game: chests, icons).
class Animation final : public Component {
 public:
  void AddClip(const std::string& name, AnimationClip clip);
  bool HasClip(const std::string& name) const { return clips_.count(name) > 0; }
  // Starts a clip from its beginning; false (and a log line) when there is no such clip.
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return !current_.empty(); }
  bool IsPlaying(const std::string& name) const { return current_ == name; }
  const std::string& clip() const { return current_; }
  float time() const { return time_; }

 protected:
  void Update() override;

 private:
  void Apply(const AnimationClip& clip, float t);
  std::map<std::string, AnimationClip> clips_;
  std::string current_;
  float time_ = 0;
};

}  // namespace engine
