// Linked against the shared C++ runtime on purpose: it imports mingw DLLs that Windows does not
// ship, so the import check must reject it. Built only for that check; never run.
#include <string>

int main(int argc, char** argv) {
  std::string s(argc > 0 ? argv[0] : "");
  return static_cast<int>(s.size() % 7);
}
