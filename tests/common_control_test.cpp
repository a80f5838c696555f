// The base of the common controls on real comctl32 windows: WM_NOTIFY offered only to the control
// its header names (and only under that control's parent), the hook's answer reaching the
// control with 0 included, the W notification format answered, a hook that destroys the parent,
// and the progress bar's operations live and without a window.
#include <string>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"

namespace {

typedef ControlTest CommonControl;

HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

// A header control that hands every WM_NOTIFY from its window to OnNotify (CallAnsweringHook):
// a real comctl32 window, with the routing and the answer path of every common control.
class TNotifyProbe : public TCommonControl {
public:
  TNotifyProbe() : TCommonControl(ICC_LISTVIEW_CLASSES) {}
  static constexpr TControlDescription Kind = {WC_HEADERA, WS_CHILD | WS_VISIBLE, 0, "", 0, 0, 0,
                                               0};
  void DefaultHandler(TMsgRecord& msg) override {
    if (msg.Msg != WM_NOTIFY || !Handle || reinterpret_cast<NMHDR*>(msg.LParam)->hwndFrom != Handle)
      return;
    (void)CallAnsweringHook(OnNotify, *this, msg);
  }
  THook OnNotify = nullptr;
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TNotifyProbe TTagged;
};
const TClassTag TNotifyProbe::ClassTag(&TCommonControl::ClassTag, "TNotifyProbe",
                                       &TNotifyProbe::Kind);

TNotifyProbe* MakeProbe(HWND parent, THook hook) {
  auto* probe = CreateControl(new TNotifyProbe, parent, 0, 0, 100, 20);
  probe->OnNotify = hook;
  return probe;
}

// A plain registry object that logs every WM_NOTIFY its parent receives: the routes after the
// router's still see what the router did not take.
class TNotifyLog : public TSubClass {
public:
  void Create(HWND parent) override {
    TSubClass::Create(parent);
    MessageDispatcher->AddRoute(WM_NOTIFY, this);
  }
  void DefaultHandler(TMsgRecord& msg) override {
    if (msg.Msg == WM_NOTIFY) Events().push_back("log");
  }
};

void AnswerSeven(TMsgRecord& msg) {
  Events().push_back("seven:" + std::to_string(reinterpret_cast<NMHDR*>(msg.LParam)->code));
  msg.Answer(7);
}
void AnswerZero(TMsgRecord& msg) {
  Events().push_back("zero");
  msg.Answer(0);
}
void DestroyParent(TMsgRecord& msg) {
  Events().push_back("destroy");
  DestroyWindow(SenderOf<TNotifyProbe>(msg)->Parent);
}

LRESULT Notify(HWND parent, HWND from, UINT code) {
  NMHDR header = {from, 1, code};
  return SendMessageW(parent, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header));
}

TEST_F(CommonControl, WmNotifyReachesOnlyTheControlItNamesWithItsAnswer) {
  HWND p = Parent();
  HWND other = Parent("Other");
  TNotifyProbe* seven = MakeProbe(p, AnswerSeven);
  TNotifyProbe* zero = MakeProbe(p, AnswerZero);
  TNotifyProbe* elsewhere = MakeProbe(other, AnswerSeven);
  auto* log = new TNotifyLog;
  log->Create(p);
  HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, p, nullptr, nullptr, nullptr);
  const struct {
    const char* Case;
    HWND From;
    LRESULT Answer;
    TEvents Seen;
  } cases[] = {
      {"the first control: its hook and its answer", seven->Handle, 7, {"seven:1234"}},
      {"the second: an answer of 0 stops the walk", zero->Handle, 0, {"zero"}},
      {"a control under another parent: not this one's", elsewhere->Handle, 0, {"log"}},
      {"a window of no control: the other routes", plain, 0, {"log"}},
      {"no window", nullptr, 0, {"log"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Events().clear();
    EXPECT_EQ(Notify(p, c.From, 1234), c.Answer);
    EXPECT_EQ(Events(), c.Seen);
  }
  // A WM_NOTIFY without a header goes past the router untouched.
  Events().clear();
  EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 1, 0), 0);
  EXPECT_EQ(Events(), TEvents{"log"});
}

TEST_F(CommonControl, TheControlsAskForTheWideNotificationsAndGetThem) {
  HWND p = Parent();
  TNotifyProbe* probe = MakeProbe(p, nullptr);
  HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, p, nullptr, nullptr, nullptr);
  EXPECT_EQ(SendMessageA(p, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(probe->Handle), NF_QUERY),
            NFR_UNICODE);
  // Any other window gets the platform's answer for an ANSI window.
  EXPECT_EQ(SendMessageA(p, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(plain), NF_QUERY), NFR_ANSI);
  // The control asked again once bound, and now sends the W forms.
  EXPECT_EQ(SendMessageA(probe->Handle, CCM_GETUNICODEFORMAT, 0, 0), TRUE);
}

TEST_F(CommonControl, AHookThatDestroysTheParentEndsTheDeliveryCleanly) {
  HWND p = Parent();
  TNotifyProbe* probe = MakeProbe(p, DestroyParent);
  auto* log = new TNotifyLog;  // a route after the router's, freed with the parent: not reached
  log->Create(p);
  EXPECT_EQ(Notify(p, probe->Handle, 5), 0);
  EXPECT_FALSE(IsWindow(p));
  EXPECT_EQ(Events(), TEvents{"destroy"});
}

TEST_F(CommonControl, TheProgressBarActsLiveAndAnswersFailureWithoutAWindow) {
  HWND p = Parent();
  TAPIProgressBar* bars[] = {CreateProgressBar(p, 10, 10, 200, 20),
                             CreateProgressBar(NotAWindow(), 10, 10, 200, 20)};
  const char* const expected[] = {"range 1 0 -5 50 pos 1 20 50 step 1 1 30 marquee 1 1 0",
                                  "range 0 0 0 0 pos 0 0 0 step 0 0 0 marquee 0 0 0"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    TAPIProgressBar& bar = *bars[i];
    std::string seen = "range " + std::to_string(bar.SetRange(-5, 50));
    seen += " " + std::to_string(bar.SetRange(9, 9));  // refused: nothing changes
    int min = 1, max = 1;
    bar.GetRange(min, max);
    seen += " " + std::to_string(min) + " " + std::to_string(max);
    seen += " pos " + std::to_string(bar.SetPosition(20));
    seen += " " + std::to_string(bar.GetPosition());
    (void)bar.SetPosition(500);  // kept within the range
    seen += " " + std::to_string(bar.GetPosition());
    (void)bar.SetPosition(20);
    seen += " step " + std::to_string(bar.SetStep(10));
    seen += " " + std::to_string(bar.StepIt());
    seen += " " + std::to_string(bar.GetPosition());
    const auto marquee = [&] {
      return std::to_string((GetWindowLongPtrA(bar.Handle, GWL_STYLE) & PBS_MARQUEE) != 0);
    };
    seen += " marquee " + std::to_string(bar.SetMarquee(true, 50));
    seen += " " + marquee();
    (void)bar.SetMarquee(false);
    seen += " " + marquee();
    EXPECT_EQ(seen, expected[i]);
  }
  delete bars[1];
}

}  // namespace
