// The program's command line in UTF-8, split into its arguments by the platform's rule (blanks
// separate, double quotes group, backslashes before a quote escape it: CommandLineToArgvW).
#pragma once
#include "Containers/Array.h"
#include "UtilClass/Str.h"

class TCommandLine {
public:
  // Reads this process's command line. Count() is 0 when it could not be read or split (no
  // memory).
  TCommandLine();
  // Splits line (UTF-8) by the same rule, its first word taken as a program's name; an empty or
  // null line has no arguments.
  explicit TCommandLine(const char* line);
  TCommandLine(const TCommandLine&) = delete;
  TCommandLine& operator=(const TCommandLine&) = delete;

  // The arguments, the program's own name first.
  int Count() const { return Args.Count(); }
  // Argument index, "" out of range.
  const char* Arg(int index) const;

private:
  void Split(const wchar_t* line);

  TArray<TString> Args;
};
