/*
 * Turns a command line into UTF-8 arguments: Split has the platform cut the UTF-16 line, then
 * converts each piece into Args, which Arg reads.
 */
#include "Settings/CommandLine.h"

#include <shellapi.h>

#include "Unicode/Utf8.h"

TCommandLine::TCommandLine() { Split(GetCommandLineW()); }

TCommandLine::TCommandLine(const char* line) {
  // The platform answers an empty line with the program's own path: that is no argument here.
  if (!line || !*line) return;
  const TWideText wide(line);
  if (wide.Data) Split(wide.Data);
}

void TCommandLine::Split(const wchar_t* line) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(line, &count);
  if (!argv) return;
  if (Args.Reserve(count)) {
    for (int i = 0; i < count; ++i) {
      const int units = lstrlenW(argv[i]);
      const int bytes = Utf8Length(argv[i], units) + 1;
      TScratch<char, 512> text(bytes);
      // Added even when the scratch buffer got no memory: an empty text holds the place, so that
      // later arguments keep their index.
      TString arg;
      if (text.Data) {
        (void)WideToUtf8(argv[i], units, text.Data, bytes);
        arg.Assign(text.Data);
      }
      (void)Args.Add(std::move(arg));
    }
  }
  (void)LocalFree(argv);
}

const char* TCommandLine::Arg(int index) const {
  return index >= 0 && index < Args.Count() ? Args[index].c_str() : "";
}
