// Long work on the window's thread in short turns: TSlices runs a step procedure again and again
// for at most a given time per turn, then lets the window's messages through (paint, input,
// messages sent from other threads and programs) before the next turn, until the step answers
// that the work is done. For work that must call the window (filling a control with many items),
// where a background job (Background/Job.h) may not.
#pragma once
#include "Commands/Timer.h"

class TSlices;

// One small piece of the work, on the window's thread; answers true when the whole work is done.
// It may cancel or delete its TSlices or destroy the window (then it answers what it likes).
typedef bool (*TSliceStep)(TSlices& slices);

// Work in turns on a window of the program (a window of the layer, a dialog or a control window),
// made by RunInSlices. Each turn calls Step until it answers true or the turn has lasted
// TurnLimit milliseconds (so a turn lasts at most TurnLimit plus one step: keep steps short);
// the next turn comes once the window's thread has taken the messages that wait. A turn is
// started by a message the layer posts, or, when input, painting or a timer waits, by a tick of
// its own timer, which comes after them. OnDone runs once, when the step answered true or after
// Cancel (WasCancelled), and the object is freed right after it: a pointer kept to it is cleared
// there. Freed early by its owner's delete (also from its own step or hook) or with its window:
// no step or hook runs again.
class TSlices : public TTimer {
public:
  // Registers under wnd and hears its turn messages; starts nothing.
  void Create(HWND wnd) override;
  // Starts the turns (the first from the message loop); false when the window is gone.
  bool Start();
  // No step runs again; OnDone still runs, from the message loop.
  void Cancel();
  // True until OnDone.
  bool IsRunning() const { return Running; }
  // True after Cancel.
  bool WasCancelled() const { return Cancelled; }
  // The turn messages and ticks: runs a turn.
  void DefaultHandler(TMsgRecord& msg) override;

  TSliceStep Step = nullptr;
  void* Input = nullptr;   // the program's value for Step (RunInSlices's input)
  UINT TurnLimit = 20;     // milliseconds of steps per turn
  THook OnDone = nullptr;  // the object in msg.Msg (SenderOf<TSlices>)
  int Turns = 0;           // turns begun since Start
  long long Steps = 0;     // step calls since Start

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TSlices TTagged;

private:
  // Runs steps for one turn, then asks for the next or ends.
  void Turn();
  // Calls Step once (done: its answer); false when the object was freed meanwhile.
  bool CallStep(bool& done);
  // Posts the next turn's message, or starts the tick when input or painting waits.
  void Continue();
  // Runs OnDone and frees the object.
  void Finish();

  UINT_PTR Serial = 0;  // the posted turn message's WParam while one is on its way
  bool Running = false;
  bool Cancelled = false;
};

// Starts step in turns of at most turnLimit milliseconds on window, with input for it
// (TSlices::Input) and onDone. Null when window is no window or step is null (nothing is left).
TSlices* RunInSlices(HWND window, TSliceStep step, void* input, THook onDone, UINT turnLimit = 20);
