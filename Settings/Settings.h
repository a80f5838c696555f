// Settings per user: named texts and integers kept in a file of the program's own under the
// user's application data folder, "<AppData>\<program>\<program>.settings".
//
//   The file: UTF-8 without a byte-order mark (one is skipped on reading), one setting a line,
//   "name=value", lines ending with CR LF (LF alone is read too). The name ends at the first "="
//   that is not escaped; nothing is trimmed (spaces belong to the name or the value). In both a
//   backslash, a line feed and a carriage return are written \\, \n and \r; in a name an "=" is
//   written \= and a "#" at its start \#. An integer is its decimal digits, "-" before a negative
//   one. Lines that are no setting (empty, starting with "#", without "=", bad escapes, not UTF-8,
//   a name seen before) are kept as they are and written back in their place on the next save, so
//   that a file edited by hand or by a later version loses nothing.
#pragma once
#include "Files/Buffer.h"
#include "Files/SafeFile.h"
#include "UtilClass/Str.h"

// The settings of one program, read whole, changed in memory, saved whole through SaveFile (the
// old file or the new one, never neither). The names' and values' texts are the object's own, in
// one block of the layer's heap.
class TSettings {
public:
  TSettings() = default;
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;
  ~TSettings();

  // Reads the settings of program (its name; null: the executable's title, GetExeTitle) from
  // "<AppData>\<program>\<program>.settings", AppData being the user's roaming application data
  // folder (SHGetFolderPathW CSIDL_APPDATA, looked up in shell32 by name), as LoadFrom does.
  // False also for a program name that cannot name a file (empty, ".", "..", or holding
  // \ / : * ? " < > | or a control character: FileBadPath) and when the platform gives no
  // application data folder (FileNotFound).
  bool Load(const char* program = nullptr);
  // Reads the settings from the file path (UTF-8), dropping what was held, and saves there from
  // now on. A missing file is a first run: true, no settings. False for a file that cannot be
  // read (Status says why); the object then holds no settings and Save refuses, so that a file
  // that could not be read is not replaced by the few values set since.
  bool LoadFrom(const char* path);
  // Writes every setting and kept line to the file of the last Load (its folder is made when
  // missing). False, the file as it was, when the save fails, no Load succeeded, or the text
  // would be larger than MaxLoadBytes (FileTooLarge); Status says why.
  bool Save();

  // The value of name; fallback when there is none. Valid until the next Set, Remove or Load.
  const char* GetText(const char* name, const char* fallback = "") const;
  // The integer in name; fallback when there is none or it is no integer in the type's range.
  int GetInteger(const char* name, int fallback = 0) const;
  long long GetInteger64(const char* name, long long fallback = 0) const;
  // Sets name to value (null: empty), in the place the name has, else at the end. False, nothing
  // changed, for a null or empty name, or a name or value that is not valid UTF-8.
  bool SetText(const char* name, const char* value);
  bool SetInteger(const char* name, int value) { return SetInteger64(name, value); }
  bool SetInteger64(const char* name, long long value);
  // Removes name; false when there was none.
  bool Remove(const char* name);
  // The number of settings (kept lines not counted).
  int Count() const;
  // The file the settings are read from and saved to (UTF-8); "" before a Load.
  const char* Path() const { return File.c_str(); }

  // The answer of the last Load or Save.
  TFileStatus Status;

private:
  struct TEntry;
  TEntry* Find(const char* name) const;
  size_t AddText(const char* text, size_t size);
  void Compact(size_t room);
  void Clear();
  void Parse(const char* data, size_t size);
  bool Fail(TFileError error, DWORD code);

  TByteBuffer Entries;  // TEntry records, in the file's order
  TByteBuffer Text;     // their texts, one after the other
  size_t Garbage = 0;   // bytes of Text that no entry uses any more (replaced or removed)
  TString File;
  bool Loaded = false;
};

// The user's roaming application data folder, UTF-8 ("C:\Users\<user>\AppData\Roaming"), empty
// when the platform has none to give.
TString ApplicationDataFolder();
// The settings file of program under folder: "<folder>\<program>\<program>.settings". Empty
// when program cannot name a file (see TSettings::Load).
TString SettingsFileIn(const char* folder, const char* program);
// value's decimal digits, "-" before a negative one, at buffer (room for 21 bytes), terminated;
// answers their count.
int IntegerText(long long value, char* buffer);
// Text holding decimal digits only, "-" before them for a negative value, into value; false (value
// unchanged) for anything else: empty, a sign alone, other characters, beyond 64 bits.
bool ParseInteger64(const char* text, long long& value);
