// Obj: a checked handle to a scene object, and the flat verb-noun API the game uses on it.
// Every call checks the id; on a destroyed object reads give defaults and writes do nothing.
#pragma once
#include <string>
#include <vector>

#include "platform/base/ids.h"
#include "platform/base/math.h"

namespace rt {

class World;
class Component;
struct Sprite;
struct Shape;
struct Animator;
struct ParticleEffect;
struct AudioSource;
struct UiElement;
struct Button;

class Obj {
 public:
  Obj() = default;
  Obj(World* world, ObjectId id) : world_(world), id_(id) {}

  bool valid() const;  // refers to a live object
  explicit operator bool() const { return valid(); }
  ObjectId id() const { return id_; }
  World* world() const { return world_; }
  friend bool operator==(const Obj& a, const Obj& b) { return a.id_ == b.id_; }

  // Identity and hierarchy.
  const std::string& name() const;
  const std::string& tag() const;
  std::string path() const;  // "parent/child"
  Obj parent() const;
  int childCount() const;
  Obj child(int i) const;

  // Active state: own flag, and effective through the parents.
  void setActive(bool on) const;
  bool activeSelf() const;
  bool activeInHierarchy() const;

  // Transform. Rotation is about z in degrees; scale is local.
  Vec3 position() const;
  void setPosition(Vec3 p) const;
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p) const;
  float rotation() const;
  void setRotation(float zDeg) const;
  float localRotation() const;
  void setLocalRotation(float zDeg) const;
  Vec3 localScale() const;
  void setLocalScale(Vec3 s) const;
  Affine worldMatrix() const;

  // Components.
  template <class T> T* get() const;
  std::vector<Component*> components() const;
  template <class T> void removeComponent() const;
  void removeComponent(Component* c) const;  // deferred to the end of the frame

  // Sprite.
  Sprite* sprite() const;  // nullptr without one
  void setSprite(const std::string& image) const;
  void setSpriteLayer(const std::string& layer) const;
  void setColor(Color c) const;
  Color color() const;

  // Collision shape.
  Shape* shape() const;  // nullptr without one
  void setShapeEnabled(bool on) const;
  bool shapeEnabled() const;
  void addBoxShape(Vec2 size, Vec2 offset = {}) const;
  void addPolygonShape(std::vector<Vec2> points) const;
  void destroyShape() const;  // removed, not disabled

  // Animator.
  Animator* animator() const;
  void setAnimatorEnabled(bool on) const;
  void resetAnimator() const;

  // Particle effect.
  ParticleEffect* particles() const;
  void playParticles() const;
  void stopParticles() const;

  // Audio source. Plays, stops and volume changes are traced with the source's channel label.
  AudioSource* audio() const;
  void audioPlay() const;                               // from the start, replacing what played
  void audioStop() const;
  void audioPlayOneShot(const std::string& clip) const; // overlaps earlier one-shots
  void setAudioClip(const std::string& clip) const;
  void setAudioVolume(float v) const;

  // UI element and button.
  UiElement* ui() const;
  Button* button() const;
  void setInteractable(bool on) const;
  void setImage(const std::string& image) const;  // the UI image's sprite

 private:
  World* world_ = nullptr;
  ObjectId id_;
};

}  // namespace rt
