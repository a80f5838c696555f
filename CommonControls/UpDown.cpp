#include "CommonControls/UpDown.h"

#include "Diagnostics/Misuse.h"

const TClassTag TAPIUpDown::ClassTag(&TCommonControl::ClassTag, "TAPIUpDown", &TAPIUpDown::Kind);

void TAPIUpDown::DefaultHandler(TMsgRecord& msg) {
  if (IsNotify(msg, UDN_DELTAPOS)) {
    const auto* step = reinterpret_cast<const NMUPDOWN*>(msg.LParam);
    int min = 0, max = 0;
    GetRange(min, max);
    const long long to = static_cast<long long>(step->iPos) + step->iDelta;
    const bool wraps = (GetWindowLongPtrA(Handle, GWL_STYLE) & UDS_WRAP) != 0;
    if (!wraps && (to < min || to > max)) return;  // nothing would move: the platform says so too
    (void)CallAnsweringHook(OnChanging, *this, msg);  // nothing of the up-down read afterwards
    return;
  }
  if ((msg.Msg != WM_VSCROLL && msg.Msg != WM_HSCROLL) || !Handle ||
      reinterpret_cast<HWND>(msg.LParam) != Handle || LOWORD(msg.WParam) != SB_THUMBPOSITION)
    return;
  const int position = GetPosition();
  if (position == Told) return;  // refused, or at the range's end
  Told = position;
  TMsgRecord copy = msg;
  (void)CallObjectHook(OnChange, *this, copy);  // nothing of the up-down is read afterwards
}

bool TAPIUpDown::SetRange(int min, int max) {
  CheckLive(this, "TAPIUpDown", "SetRange");
  if (!Handle || min >= max) return false;
  (void)SendMessageA(Handle, UDM_SETRANGE32, static_cast<WPARAM>(min), max);
  // The platform keeps the position where it was: kept within the new range here, as the track
  // bar and the progress bar do.
  (void)SetPosition(GetPosition());
  return true;
}

void TAPIUpDown::GetRange(int& min, int& max) const {
  CheckLive(this, "TAPIUpDown", "GetRange");
  min = max = 0;
  if (Handle)
    (void)SendMessageA(Handle, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&min),
                       reinterpret_cast<LPARAM>(&max));
}

bool TAPIUpDown::SetPosition(int position) {
  CheckLive(this, "TAPIUpDown", "SetPosition");
  if (!Handle) return false;
  int min = 0, max = 0;
  GetRange(min, max);
  position = position < min ? min : position > max ? max : position;
  (void)SendMessageA(Handle, UDM_SETPOS32, 0, position);
  Told = position;
  return true;
}

int TAPIUpDown::GetPosition() const {
  CheckLive(this, "TAPIUpDown", "GetPosition");
  BOOL failed = FALSE;
  return Handle ? static_cast<int>(
                      SendMessageA(Handle, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)))
                : 0;
}

HWND TAPIUpDown::GetBuddy() const {
  CheckLive(this, "TAPIUpDown", "GetBuddy");
  return Handle ? reinterpret_cast<HWND>(SendMessageA(Handle, UDM_GETBUDDY, 0, 0)) : nullptr;
}

TAPIUpDown* CreateUpDown(HWND parent, TAPIEdit* buddy, int min, int max, THook onChange) {
  auto* arrows = CreateControl(new TAPIUpDown, parent, 0, 0, 16, 20);
  // The platform places the arrows at the buddy's edge and narrows the buddy.
  if (arrows->Handle && buddy && buddy->Handle)
    (void)SendMessageA(arrows->Handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->Handle), 0);
  if (!arrows->SetRange(min, max)) (void)arrows->SetRange(0, 100);  // not the platform's 100 to 0
  (void)arrows->SetPosition(min);
  arrows->OnChange = onChange;
  return arrows;
}
