// What every stage repeats with its own values: the slide-in, the entry method with its 1 s
// timer, the pour chain, the mix chain, the tip of a plate or bowl and the stove toggle. A stage
// component derives from StageBase, lists its rows of values and overrides the hooks where its
// steps differ.
//
//   void EmOnPart1::AddOil() {
//     foroil = true;
//     entry({.pour = {.obj = oil, .rot1 = {0, 0, -120}, .pos1 = {-2.9f, 1, 0}, .obj2 = onion,
//                     .indi = indication2},
//            .place = {{indication2, {3.61f, -0.38f, 0}}}, .loop = &SoundManager::pouring});
//   }
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "platform/scene/component.h"
#include "platform/base/math.h"
#include "platform/scene/reflection.h"

// One call of the pour chain: onAdding(obj, rot1, pos1, n, obj2, cont, indi, plate).
struct PourSpec {
  rt::Obj obj{};        // the dropped item
  rt::Vec3 rot1{};      // pour angle, only z is used
  rt::Vec3 pos1{};      // pour position, world
  int32_t n = 0;        // pour number (entry() fills it from c)
  rt::Obj obj2{};       // next item, or none
  bool cont = false;    // settle takes the swap branch
  rt::Obj indi{};       // hint the next-item branch shows, or none
  bool plate = false;   // the item is a plate: fade its food, settle plays back
};

// The state a pour chain carries from its first step to its last.
struct PourChain {
  rt::Obj obj;
  int32_t n = 0;
  bool plate = false;
  rt::Vec3 home;  // the item's pos2 when the chain started
  bool cont = false;
  rt::Obj indi;
  rt::Obj obj2;
};

// How a stage's pour chain differs from the model one. Set once in the stage's constructor.
struct PourStyle {
  enum class Back {
    PlateOrBack2,  // back after a plate, back2 after anything else
    PlateOnly,     // back after a plate, silent otherwise
    None,          // the settle plays nothing
  };
  enum class Done {
    AtLeastLength,       // c >= layer3 length: finish
    AtLeastLengthLess1,  // c >= layer3 length - 1: finish
    BelowLengthIsNext,   // c < layer3 length: next item, otherwise finish
  };
  bool playMov = true;       // approach plays mov
  bool plateFade = true;     // pour step fades a plate's food
  double growthDelay = 0.4;  // layer3[n] growth start delay
  double hold = 2.2;         // pour hold before the return
  bool stopLoop = true;      // return step stops the loop channel
  bool layerBeforeHome = false;    // "Default" layer in the return step instead of the settle
  bool settleDefaultLayer = true;  // settle puts the item back in "Default"
  bool branches = true;  // false: the short chain, whose settle is only the stage's settleFlags
  Back back = Back::PlateOrBack2;  // the settle's sound, unless the stage overrides settleSound
  const char* returnLine = nullptr;  // debug line written in the return step
  const char* settleLine = nullptr;  // debug line written in the settle, before the branches
  Done done = Done::AtLeastLength;
};

// An indicator put somewhere at once.
struct Placement {
  rt::Obj indicator;
  rt::Vec3 at;
};

// One row of a stage's entry-method table.
struct EntrySpec {
  PourSpec pour{};                 // n is taken from c
  std::vector<Placement> place{};  // placed when the 1 s timer on indisound ends
  ClipSlot loop = nullptr;         // loop clip started then (nullptr: none)
  bool timerFirst = false;         // start the timer before calling the pour chain
  bool timer = true;               // false: no timer, no placement, no loop (meat stages)
};

// A plate or dish tipped over the pan and brought back, outside the pour chain: no pour number,
// no layer, the stage's own steps at arrival, at the end of the hold and back home.
struct TipSpec {
  rt::Obj obj{};
  float rot = 25;                   // tip angle about z
  rt::Vec3 pos{};                   // where it tips, world
  bool playMov = false;
  double hold = 1.0;                // from arrival to `tipped`
  double pause = 0;                 // from `tipped` to the turn back (0: at once)
  std::function<void()> before{};   // t = 0, after the lock (e.g. a hint put in place)
  std::function<void()> arrived{};  // t = 1 s
  std::function<void()> tipped{};   // t = 1 s + hold; the turn back follows after the pause
  std::function<void()> home{};     // back home
};

// The mix chain's values.
struct MixSpec {
  enum class Sound {
    None,
    Once,           // mix once on the effect channel at arrival
    Loop,           // mix on the loop channel, started by a timer on indisound
    LoopOnArrival,  // mix on the loop channel, started at arrival
  };
  rt::Obj spoon{};                       // the spoon that stirs (none: the stage's spoon)
  rt::Vec3 stirPos{-1.88f, 0.4f, 0};
  double stirTime = 3.5;                 // from arrival to the end of the stir
  rt::Obj stirTimer{};                   // object that carries the stir timer (scale 1)
  std::vector<rt::Obj> showOnArrival{};  // e.g. mixlayer, mixlayerup
  std::vector<rt::Obj> hideOnArrival{};  // e.g. layer12
  std::vector<rt::Obj> animateOnArrival{}; // animators enabled besides the spoon's (mixlayer)
  rt::Obj shine{};                       // particles shown and played while stirring
  Sound sound = Sound::Once;
  double loopDelay = 1.0;                // Loop: started by a timer on indisound
  std::vector<rt::Obj> hideAtEnd{};      // e.g. mixlayerup, mixlayer
  std::vector<rt::Obj> showAtEnd{};      // e.g. finallayer
  bool stopLoopAtEnd = false;
  bool spoonDefaultLayerAtEnd = false;
  bool moveOut = true;                   // after the move home, spoon x to outX over 1 s
  float outX = -12;
  const char* debugLine = nullptr;       // written just before the last action, e.g. "layer1Completed"
  std::function<void()> last;            // the last action (offactive, completion, ...)
};

class StageBase : public rt::Component {
 public:
  int32_t c = 0;                    // pour counter
  std::vector<rt::Obj> particles;   // one effect per pour number
  std::vector<rt::Obj> layer3;      // one layer per pour; its length ends the pouring
  rt::Obj indication1;
  rt::Obj indication2;
  rt::Obj indisound;                // carries the entry methods' 1 s timer
  rt::Obj spoon;

  // Registers the fields above; call it first from the stage's describe().
  template <class T>
  static void describeStage(rt::TypeBuilder<T>& b) {
    b.field("c", &T::c)
        .field("particles", &T::particles, rt::Needs::Particles)
        .field("layer3", &T::layer3)
        .field("indication1", &T::indication1)
        .field("indication2", &T::indication2)
        .field("indisound", &T::indisound)
        .field("spoon", &T::spoon);
  }

 protected:
  // Slide-in: item to its home pos2 (world) over 1.5 s; if forindi, on arrival show indi,
  // enable the item's shape and clear the interaction lock.
  void objectMove(rt::Obj obj, rt::Obj indi, bool forindi);
  // A group at once: `armed` with its hint, the rest unarmed.
  void slideIn(rt::Obj armed, rt::Obj indi, std::initializer_list<rt::Obj> unarmed);
  // Move each object's x over `seconds` (items leaving the counter).
  void moveAllX(std::initializer_list<std::pair<rt::Obj, float>> moves, double seconds);

  // The pour chain and the entry method that starts it (passes c as n, then adds 1).
  void onAdding(rt::Obj obj, rt::Vec3 rot1, rt::Vec3 pos1, int32_t n, rt::Obj obj2, bool cont,
                rt::Obj indi, bool plate);
  void onAdding(const PourSpec& p);
  void entry(const EntrySpec& e);

  // The mix chain, with the spoon MixSpec names or the stage's own.
  void mixChain(const MixSpec& m);
  // A tip over the pan and back (rotation and move 1 s each way).
  void tipChain(const TipSpec& t);

  // Stove building blocks.
  void armControl(rt::Obj hint, rt::Obj control);  // show the hint, enable the control's shape
  // Show fire, gas1, then `loop` on the loop channel (the burner's hiss, or what cooks on it).
  void stoveOn(rt::Obj fire, ClipSlot loop = &SoundManager::gasloop);
  void stoveOff(rt::Obj fire);                     // stop the loop channel, hide fire
  // Completion operation of the scene sequencer on the main camera, by name (traced).
  void report(const char* operation);
  // A debug line in the trace; it changes nothing in the game.
  void debugLine(const std::string& text) const;

  // A timer of `seconds` on `on` (scale to 1), then fn, owned by this stage.
  void after(rt::Obj on, double seconds, std::function<void()> fn);
  // The interaction lock.
  static void lock(bool on);

  // Hooks of the pour chain. Defaults follow the model stage with no stage flags.
  virtual void pourFlags(const PourChain&) {}     // pour step, after the particles and fade
  virtual void returnFlags(const PourChain&) {}   // return step, first thing
  virtual void settleSound(const PourChain& ch);  // back for a plate, else back2
  virtual void swapBranch(const PourChain&) {}
  virtual void finishBranch(const PourChain&) {}
  virtual void armExtra(const PourChain&) {}      // next-item branch, besides obj2 and indi
  virtual void settleFlags(const PourChain&) {}   // settle, before the branches (all of the short chain's)
  virtual bool fadesPlate(const PourChain& ch) const { return ch.plate && pourStyle.plateFade; }
  // The layers the chain grows and counts against (a stage may name its array otherwise).
  virtual const std::vector<rt::Obj>& pourLayers() const { return layer3; }

  PourStyle pourStyle;

 private:
  void pourStep(const PourChain& ch);
  void returnStep(const PourChain& ch);
  void settleStep(const PourChain& ch);
  bool pouringDone() const;
};

// Home position of an item: pos2 of its dragmain, or of its knifedrag.
rt::Vec3 homeOf(rt::Obj item);

// Entry i of a wired list, or none (a default value) outside it: an index the scene's wiring does
// not cover is a fault of the scene, and the step skips it rather than read past the end.
template <class T>
T nth(const std::vector<T>& list, int32_t i) {
  return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[i] : T{};
}
