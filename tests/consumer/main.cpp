// A main window with a list box and a button: each click adds a line to the list, and selecting
// a line shows it in the title bar. The hooks reach the program's state through the objects' user
// values and SenderOf: no globals, no casts.
#include "APIObjects.h"

// The program's state; every object below holds it as its user value.
struct TForm {
  TSDIMainWindow* Window = nullptr;  // freed by its window, after WM_DESTROY
  TAPIListBox* List = nullptr;       // freed when its window or the main window goes
  int Lines = 0;
};

void AddClicked(TMsgRecord& msg) {
  TForm* form = SenderOf<TAPIButton>(msg)->UserDataAs<TForm>();
  char text[32];
  (void)wsprintfA(text, "Line %d", ++form->Lines);
  (void)form->List->AddItem(text);
}

void ListSelChange(TMsgRecord& msg) {
  TAPIListBox* list = SenderOf<TAPIListBox>(msg);
  char text[32] = "";  // stays empty when nothing is selected (index -1)
  (void)list->GetItemText(list->GetItemIndex(), text, sizeof(text));
  (void)list->UserDataAs<TForm>()->Window->SetCaption(text);
}

void WindowCreate(TMsgRecord& msg) {
  TSDIMainWindow* window = SenderOf<TSDIMainWindow>(msg);
  TForm* form = window->UserDataAs<TForm>();
  form->List = CreateListBox(window->Handle, 10, 10, 200, 150, ListSelChange);
  form->List->UserData = form;
  TAPIButton* add = CreateButton(window->Handle, 10, 170, 200, 30, "Add a line", AddClicked);
  add->UserData = form;
  window->SetClientWidth(220);
  window->SetClientHeight(210);
}

void WindowDestroy(TMsgRecord&) { PostQuitMessage(0); }

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before the first window: the layer then finds its objects in process, not in the windows'
  // properties, at about raw C's cost per message.
  (void)UseInProcessBinding();
  TForm form;
  form.Window = new TSDIMainWindow;
  form.Window->Create(nullptr, "Consumer");  // the title, and the name of the window class
  form.Window->UserData = &form;
  form.Window->OnCreate = WindowCreate;
  form.Window->OnDestroy = WindowDestroy;
  if (!form.Window->Show()) return 1;  // no window: nothing to run
  // Every window of the layer gets its dialog keys (Tab, Enter, Esc); no cell to keep.
  return RunWindowsLoop();
}
