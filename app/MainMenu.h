// APIDemo demonstrates the core and is no model to copy: a model program is examples/todo/
// (app/README.md says why).
// The program's menu bar and what its commands do.
#pragma once
#include "APIWindow/Object.h"

// Menu identifiers, as WM_COMMAND carries them.
enum : WORD { MenuExit = 200, MenuTest = 201, MenuAbout = 202 };

// The About box's text: three lines, each followed by two carriage returns.
extern const char AboutText[];

// Builds the bar "&File" (E&xit), "&Test!", "&Help" (&About..) and attaches it to wnd.
void CreateMainMenu(HWND wnd);
// Carries out the menu command in msg.WParam for the window whose handle is in msg.Msg:
// Exit destroys it, Test! calls testAction with it, About.. shows the About box. Commands with a
// notification code other than 0, and other identifiers, do nothing.
void HandleMenuCommand(const TMsgRecord& msg, void (*testAction)(HWND wnd));
